/*
 * Declares static hooks that each take the muffin's tile, since no instance can exist to hold
 * state.
 */
#pragma once
// The muffin. Static operations only.

class Tile;
class Grid;

class Muffin {
 public:
  Muffin() = delete;
  static void OnCreated(Tile* tile);
  static void OnUpgrade(Tile* tile);
  static void OnTurnEnded(Tile* tile);
  static void UpdateGraphic(Tile* tile);
  static float OnClear(Tile* tile);
  static void HandleEffectYollowData(Tile* tile);
};
