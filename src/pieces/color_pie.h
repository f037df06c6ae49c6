#pragma once
// The colour pies: lose a slice per cleared neighbour of the slice colour. Static operations only.
#include "board/tile_data.h"

class Tile;
class Grid;

class ColorPie {
 public:
  ColorPie() = delete;
  static void OnCreated(Tile* tile);
  static void OnUpgrade(Tile* tile);
  static void OnTurnEnded(Tile* tile);
  static void Activate(Grid* grid, Tile* tile);
  static float TransformProcess(Tile* tile);
  // A neighbour of `color` was cleared; true when a slice broke.
  static bool UpdateGraphic(Tile* tile, TileData::TileColor color);
  // True when every slice is broken.
  static bool CheckToClear(Tile* tile);
  static float OnClear(Tile* tile);
};
