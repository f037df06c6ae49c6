#pragma once
// The ice layer of a cell. Static operations only.

class Tile;
class Grid;

class Ice {
 public:
  Ice() = delete;
  // A piece was cleared on a cell whose layer is ice: one strength less.
  static void UpdateGraphic(Grid* grid);
};
