#pragma once
// The x breaker: fires along both diagonals. Static operations only.

class Tile;
class Grid;

class XBreaker {
 public:
  XBreaker() = delete;
  static void OnCreated(Tile* tile);
  static void OnUpgrade(Tile* tile);
  static void OnTurnEnded(Tile* tile);
  static float TransformProcess(Tile* tile);
  static float OnClear(Tile* tile);
  static void UpdateGraphic(Tile* tile);
  static void Activate(Grid* grid);
};
