/*
 * Fires along the diagonals from a cell, taking pieces outwards with a growing delay while the
 * flow is held until the longest arm is done. The transform and clear hooks return their time at
 * once and leave the colour shock to a delayed call.
 */
#include "pieces/x_breaker.h"

#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/sound_controller.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"

void XBreaker::OnCreated(Tile*) {}
void XBreaker::OnUpgrade(Tile*) {}
void XBreaker::OnTurnEnded(Tile*) {}

float XBreaker::TransformProcess(Tile* tile) {
  PieceCommon::ColorShockLater(tile, GameConstants::TIME_TRANSFORM_PROCESS);
  return GameConstants::TIME_TRANSFORM_PROCESS;
}

float XBreaker::OnClear(Tile* tile) {
  PieceCommon::Shrink(tile, GameConstants::TIME_CLEAR_TILE);
  PieceCommon::ColorShockLater(tile, 0.125f);
  return GameConstants::TIME_CLEAR_TILE;
}

void XBreaker::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
}

void XBreaker::Activate(Grid* grid) {
  if (!grid) return;
  // Diagonal neighbours lie a factor of the square root of two further apart, so the longer step
  // keeps the beam's speed equal to that along a row.
  const float step = GameConstants::SPEED_LIGHTNING_PROJECTILE_PER_GRID * GameConstants::SQRT2;
  PieceCommon::HoldFlow();
  const int n = PieceCommon::Travel(grid, GameConstants::DIRECTIONS_TILE_CLEAR_X, step);
  if (EffectController* fx = PieceCommon::Effects()) {
    const struct {
      bool top;
      float angle;
    } beams[] = {{true, -45.f}, {false, 45.f}, {true, 45.f}, {false, -45.f}};
    // Reuses the column beam turned by 45 degrees, one for each arm. All four get the longest
    // arm's length plus the firing cell, so arms of 3, 1, 2 and 0 cells are all drawn with 4.
    for (const auto& b : beams) fx->CreateEffectColumnBreaker(grid, n + 1, 1, b.top, b.angle);
  }
  // One diagonal step after the last cell of the longest diagonal is executed.
  PieceCommon::ReleaseFlowAfter(static_cast<float>(n) * step);
  if (SoundController* s = PieceCommon::Sound()) s->ExplodeX(0.25f);
}
