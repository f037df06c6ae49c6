#pragma once
// The coconut, first stage. Static operations only.

class Tile;
class Grid;

class Coconut1 {
 public:
  Coconut1() = delete;
  static void OnCreated(Tile* tile);
  static void OnTurnEnded(Tile* tile);
  static void Activate(Grid* grid);
  static float TransformProcess(Tile* tile);
  // A hit cracks it into coconut_2.
  static void OnUpgrade(Tile* tile);
  static float OnClear(Tile* tile);
  static void UpdateGraphic(Tile* tile);
};
