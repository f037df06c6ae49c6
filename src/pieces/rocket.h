#pragma once
// The rocket a 2x2 square sends out; not a piece kind of its own. Static operations only.
#include "board/tile_data.h"

class Tile;
class Grid;

class Rocket {
 public:
  Rocket() = delete;
  static void OnCreated(Tile* tile);
  static void OnUpgrade(Tile* tile);
  static void OnTurnEnded(Tile* tile);
  static float TransformProcess(Tile* source, Tile* dest, TileData::TileType tileType);
  static float OnClear(Tile* tile);
  static void UpdateGraphic(Tile* tile);
  static void Activate(Grid* grid);
};
