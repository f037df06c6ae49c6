#pragma once
// The brownie plate: a 2x2 block eaten piece by piece. Static operations only.

class Tile;
class Grid;

class BrowniePlate {
 public:
  BrowniePlate() = delete;
  static void OnCreated(Tile* tile);
  static void OnTurnEnded(Tile* tile);
  static void Activate(Grid* grid, Tile* tile);
  static float TransformProcess(Tile* tile);
  // A hit on any plate piece that does not clear it.
  static void OnUpgrade(Tile* tile);
  static void UpdateGraphic(Tile* tile);
  static float OnClear(Tile* tile);
};
