#pragma once
// The magnet: pulls the pieces of one colour together. Static operations only.

class Tile;
class Grid;

class Magnet {
 public:
  Magnet() = delete;
  static void OnCreated(Tile* tile);
  static void OnUpgrade(Tile* tile);
  static void OnTurnEnded(Tile* tile);
  static float TransformProcess(Tile* tile);
  static float OnClear(Tile* tile);
  static void UpdateGraphic(Tile* tile);
  static void Activate(Grid* grid);
};
