#pragma once
// The x rainbow: a special made by combinations. Static operations only.

class Tile;
class Grid;

class XRainbow {
 public:
  XRainbow() = delete;
  static void OnCreated(Tile* tile);
  static void OnUpgrade(Tile* tile);
  static void OnTurnEnded(Tile* tile);
  static float TransformProcess(Tile* tile);
  static float OnClear(Tile* tile);
  static void UpdateGraphic(Tile* tile);
  static void Activate(Grid* grid);
};
