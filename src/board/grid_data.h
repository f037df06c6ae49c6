#pragma once
// A cell's record and its address on the board.

// The kind of a cell and the layer under its piece.
class GridData {
 public:
  enum class GridType { NORMAL_GRID = 0, NULL_GRID = 1 };
  enum class GridStaticType { NORMAL_GRID = 0, SPAWNER_GRID = 1, PORTAL_GRID = 2 };
  enum class GridDynamicType { NORMAL_GRID = 0, HONEY_GRID = 1, ICE_GRID = 2, CRACKER_GRID = 3 };

  GridData() = default;
  GridData(GridType gtype, GridStaticType gStaticType, GridDynamicType gDynamicType, int gDynamicData)
      : gridType(gtype),
        gridStaticType(gStaticType),
        gridDynamicType(gDynamicType),
        gridDynamicData(gDynamicData) {}

  // Sets the whole record.
  void SetGridData(GridType gtype, GridStaticType gStaticType, GridDynamicType gDynamicType,
                   int gDynamicData) {
    gridType = gtype;
    gridStaticType = gStaticType;
    gridDynamicType = gDynamicType;
    gridDynamicData = gDynamicData;
  }

  GridType gridType = GridType::NORMAL_GRID;
  GridStaticType gridStaticType = GridStaticType::NORMAL_GRID;
  GridDynamicType gridDynamicType = GridDynamicType::NORMAL_GRID;
  int gridDynamicData = 0;  // the layer's strength; -1 right after the types were set
};

// A cell's row and column, row 0 at the bottom. Negative values are refused.
class GridPosition {
 public:
  GridPosition() = default;
  GridPosition(int row, int column) {
    Row(row);
    Column(column);
  }

  int Row() const { return row; }
  void Row(int value);
  int Column() const { return column; }
  void Column(int value);

  bool operator==(const GridPosition&) const = default;

  int row = 0;
  int column = 0;
};
