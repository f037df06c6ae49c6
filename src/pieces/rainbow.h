#pragma once
// The rainbow: clears every piece of one colour. Static operations only.

class Tile;
class Grid;

class Rainbow {
 public:
  Rainbow() = delete;
  static void OnCreated(Tile* tile);
  static void OnUpgrade(Tile* tile);
  static void OnTurnEnded(Tile* tile);
  static float TransformProcess(Tile* tile);
  static float OnClear(Tile* tile);
  static void UpdateGraphic(Tile* tile);
  static void Activate(Grid* grid);

  // Shared with the magnet: the shrink with the overlay's animation hidden 0.24 s in (a missing
  // animation is logged), and the redraw with the overlay shown.
  static float ClearMagic(Tile* tile);
  static void ShowMagic(Tile* tile);
};
