#pragma once
// The cow: never cleared; every hit makes it moo. Static operations only.

class Tile;
class Grid;

class Cow {
 public:
  Cow() = delete;
  static constexpr const char* ANIMATION_NAME = "cow";
  static void OnCreated(Tile* tile);
  static void OnUpgrade(Tile* tile);
  static void OnTurnEnded(Tile* tile);
  static float TransformProcess(Tile* tile);
  static float OnClear(Tile* tile);
  static void UpdateGraphic(Tile* tile);
  // Every hit on a cow.
  static void Activate(Grid* grid);
};
