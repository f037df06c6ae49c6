#pragma once
// The yogurt cup and the yogurt piece it spreads. Static operations only.

class Tile;
class Grid;

class Yogurt {
 public:
  Yogurt() = delete;
  // True once a yogurt has spread or been hit in this turn.
  static inline bool convertedThisTurn = false;
  static void OnCreated(Tile* tile);
  static void OnUpgrade(Tile* tile);
  // Turn end of a cup or yogurt piece; the time the turn end waits.
  static float OnTurnEnded(Tile* tile);
  static void Activate(Grid* grid);
  // A hit on a cup, or the clear of a yogurt piece.
  static float OnClear(Tile* tile);
  static void UpdateGraphic(Tile* tile);
  static float TransformProcess(Tile* tile);
};
