/*
 * Declares the plain piece's hooks, which keep no state: the deleted constructor leaves only calls
 * on the class with the tile passed in.
 */
#pragma once
// The plain coloured piece. Static operations only.

class Tile;
class Grid;

class MatchObject {
 public:
  MatchObject() = delete;
  static void OnCreated(Tile* tile);
  static float TransformProcess(Tile* tile);
  static void OnUpgrade(Tile* tile);
  static void OnTurnEnded(Tile* tile);
  static float OnClear(Tile* tile);
  static void UpdateGraphic(Tile* tile);
  static void Activate(Grid* grid, Tile* tile);
};
