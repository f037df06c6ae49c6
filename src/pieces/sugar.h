#pragma once
// Sugar: loses a layer per hit. Static operations only.

class Tile;
class Grid;

class Sugar {
 public:
  Sugar() = delete;
  static void OnCreated(Tile* tile);
  static void OnUpgrade(Tile* tile);
  static void OnTurnEnded(Tile* tile);
  static void UpdateGraphic(Tile* tile);
  // A hit that leaves layers, and the clear.
  static void HandleEffectYollowData(Tile* tile);
};
