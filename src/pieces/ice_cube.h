#pragma once
// The ice cube. Static operations only.

class Tile;
class Grid;

class IceCube {
 public:
  IceCube() = delete;
  static void OnCreated(Tile* tile);
  static void OnUpgrade(Tile* tile);
  static void OnTurnEnded(Tile* tile);
  static void UpdateGraphic(Tile* tile);
  // The ice shards of the piece 0.1 s from now.
  static void EffectUpdate(Tile* tile);
};
