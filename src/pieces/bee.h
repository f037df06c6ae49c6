/*
 * Clearing takes the cell as well as the tile, because the honey is left on the cell.
 */
#pragma once
// The bee. Static operations only.

class Tile;
class Grid;

class Bee {
 public:
  Bee() = delete;
  static void OnCreated(Tile* tile);
  static void OnUpgrade(Tile* tile);
  static void OnTurnEnded(Tile* tile);
  static void UpdateGraphic(Tile* tile);
  static void OnClear(Grid* grid, Tile* tile);
};
