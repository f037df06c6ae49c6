#pragma once
// The match processor: decides what a swap or a cascade check clears. For one cell at a time it
// finds the same pieces in line with it and any 2x2 square it belongs to, measures the shape,
// picks the cell where a special is born (the centre), has the turn controller upgrade the
// centre's piece (MapController::UpgradeTile) and executes the other pieces, which fly into the
// centre when a special was made. A swap of two specials, or of a rainbow or magnet with a
// coloured piece, goes to the special combinations instead.
//
// Shapes (L: longest run beside the cell, D: arms; the special a swap makes):
//   line of 3      L 2 D 1   none               2x2 square          rocket
//   line of 4      L 3 D 1   line breaker       L or T, 3 + 3       bomb (D 2), x breaker (D 3+)
//   line of 5      L 4 D 1   rainbow            line of 5 + arm     magnet
#include <vector>

#include "board/grid.h"
#include "board/ref.h"
#include "turn/game_enum.h"
#include "turn/i_game_input_processor.h"

class MapController;

class InputProcessorMatch3 : public IGameInputProcessor {
 public:
  using GridList = std::vector<Grid*>;

  explicit InputProcessorMatch3(MapController* mapControl);

  // ---- fields: scratch lists of cells, emptied before each use ----
  Ref<MapController> mapController;
  GridList matchedList;         // the match being processed
  GridList additionalList;      // the chosen centre's own match, added in a cascade
  GridList boundCheckTempList;  // the match of a candidate centre
  GridList findMatchTempList;   // the cells found on one axis
  GridList addMagnetList;       // the cells of the axes already walked
  GridList match2x2List;        // the new cells of a square

  // CASCADE: ProcessCascade(grids); SWAP: ProcessSwap(grids[0], grids[1]); else false.
  bool ProcessInput(const std::vector<Ref<Grid>>& grids, GameEnum::ProcessType processType) override;
  // A new turn; a special pair goes to the combinations, else both cells are processed.
  bool ProcessSwap(Grid* grid1, Grid* grid2);
  // Every real cell in list order; true when any made a match.
  bool ProcessCascade(const std::vector<Ref<Grid>>& needCheckGrids);
  // The match at one cell: find, choose the centre (cascade only), upgrade, execute.
  bool ActiveMatchProcessAt(Grid* grid, bool swapGem, Grid::Direction swapDirection);
  // The shape at grid: lengthCount, the most same pieces in line with the cell on one axis (the
  // cell not counted); dirCount, the arms; matchDirection, the axis of the last line (TOP vertical,
  // LEFT horizontal, UNKNOWN none); hitMatch2x2, a square counts for the cell. The shape's cells,
  // the cell itself excluded, are appended to matchedList.
  void FindMatchInfoAt(Grid* grid, GridList& matchedList, int& lengthCount, int& dirCount,
                       Grid::Direction& matchDirection, bool& hitMatch2x2);
  // Appends each cell of added that sources does not hold yet.
  static void AddRangeList(GridList& sources, const GridList& added);
  void ActiveSpecialSwap(Grid* grid1, Grid* grid2) {
    (void)grid1;
    (void)grid2;
  }
  void ActiveMagicSwap(Grid* magicGrid, Grid* normalGrid) {
    (void)magicGrid;
    (void)normalGrid;
  }

  // How long the swapped pair stays in isSwapping once its processing starts (seconds).
  static constexpr float SWAPPING_TIME = 0.197f;

 private:
  // A piece that may join a match with s: idle and CheckSameHit.
  static bool Joins(const Grid* g, const Tile* s);
};

// The 2x2 twin, which nothing creates: it finds lines of plain colours and does nothing else.
class InputProcessorMatch2x2 : public IGameInputProcessor {
 public:
  using GridList = std::vector<Grid*>;

  explicit InputProcessorMatch2x2(MapController* mapControl);

  Ref<MapController> mapController;
  GridList matchedList;
  GridList additionalList;
  GridList boundCheckTempList;
  GridList findMatchTempList;

  bool ProcessInput(const std::vector<Ref<Grid>>& grids, GameEnum::ProcessType processType) override;
  bool ProcessSwap(Grid*, Grid*) { return false; }
  bool ActiveMatchProcessAt(Grid*, bool, Grid::Direction) { return false; }
  void ActiveSpecialSwap(Grid*, Grid*) {}
  void ActiveMagicSwap(Grid*, Grid*) {}
  // The TOP and LEFT axes through matchable cells with idle pieces of the same colour; each axis
  // with two or more such cells is appended to matchedList (when given) and counts one arm.
  void FindMatchInfoAt(Grid* grid, GridList* matchedList, int& lengthCount, int& dirCount,
                       Grid::Direction& matchDirection);
};
