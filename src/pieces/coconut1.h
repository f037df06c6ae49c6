#pragma once
// The coconut, first stage. Static operations only.
#include <vector>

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
  // At the centre of a match it cracks, and a match of four or more cracks as many coconuts
  // next to it, less two, among the matched cells.
  static void UpgradeAsCentre(Tile* tile, const std::vector<Grid*>& matched);
  static float OnClear(Tile* tile);
  static void UpdateGraphic(Tile* tile);
};
