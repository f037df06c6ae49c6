/*
 * OnClear returns how long its shrink takes; the creation, upgrade, turn-end and activation hooks
 * are empty.
 */
#pragma once
// The coconut, second stage. Static operations only.

class Tile;
class Grid;

class Coconut2 {
 public:
  Coconut2() = delete;
  static void OnCreated(Tile* tile);
  static void OnUpgrade(Tile* tile);
  static void OnTurnEnded(Tile* tile);
  static void Activate(Grid* grid);
  static float TransformProcess(Tile* tile);
  static float OnClear(Tile* tile);
  static void UpdateGraphic(Tile* tile);
};
