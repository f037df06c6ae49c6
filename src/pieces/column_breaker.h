#pragma once
// The column breaker: fires along its column. Static operations only.

class Tile;
class Grid;

class ColumnBreaker {
 public:
  ColumnBreaker() = delete;
  static void OnCreated(Tile* tile);
  static void OnUpgrade(Tile* tile);
  static void OnTurnEnded(Tile* tile);
  static float TransformProcess(Tile* tile);
  static float OnClear(Tile* tile);
  static void UpdateGraphic(Tile* tile);
  static void Activate(Grid* grid, bool showEffect, int scale);
};
