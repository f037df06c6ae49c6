#pragma once
// The ice cage that can lock any piece. Static operations only.

class Tile;
class Grid;

class IceCage {
 public:
  IceCage() = delete;
  static void OnCreated(Tile* tile);
  static void OnTurnEnded(Tile* tile);
  static void Activate(Grid* grid);
  static float TransformProcess(Tile* tile);
  static float OnClear(Tile* tile);
  static void UpdateGraphic(Tile* tile);
  // The first hit on a caged piece: the cage fades and the piece gets its kind's flags back.
  static void OnUpgrade(Tile* tile);
};
