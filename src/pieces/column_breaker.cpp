/*
 * Activate holds the turn flow, sends the clearing along the column cell by cell, draws the beams
 * and books the release of the flow. The remaining work is the colour shock on transforming, the
 * shrink on clearing and the redraw.
 */
#include "pieces/column_breaker.h"

#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/sound_controller.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"

void ColumnBreaker::OnCreated(Tile*) {}
void ColumnBreaker::OnUpgrade(Tile*) {}
void ColumnBreaker::OnTurnEnded(Tile*) {}

float ColumnBreaker::TransformProcess(Tile* tile) {
  // The shock is booked for the same time that is returned, so it falls at the end of the
  // transformation.
  PieceCommon::ColorShockLater(tile, GameConstants::TIME_TRANSFORM_PROCESS);
  return GameConstants::TIME_TRANSFORM_PROCESS;
}

float ColumnBreaker::OnClear(Tile* tile) {
  PieceCommon::Shrink(tile, GameConstants::TIME_CLEAR_TILE);
  if (EffectController* fx = PieceCommon::Effects()) fx->CreateEffectTileColor(tile);
  return GameConstants::TIME_CLEAR_TILE;
}

void ColumnBreaker::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
  if (tile) tile->SetEnableSpriteRender(tile->enhanceRender.Get(), false);
}

void ColumnBreaker::Activate(Grid* grid, bool showEffect, int scale) {
  if (!grid) return;
  const float step = GameConstants::SPEED_LIGHTNING_PROJECTILE_PER_GRID;
  // Comes after the null check, so every hold is matched by the release below.
  PieceCommon::HoldFlow();
  // The count sets both length and timing: with n = 4 the beams get length 5 and the flow is
  // released after 4 steps.
  const int n = PieceCommon::Travel(grid, GameConstants::DIRECTIONS_TILE_CLEAR_COLUMN, step);
  if (showEffect)
    if (EffectController* fx = PieceCommon::Effects()) {
      fx->CreateEffectColumnBreaker(grid, n + 1, scale, true, -90.f);
      fx->CreateEffectColumnBreaker(grid, n + 1, scale, false, -90.f);
    }
  // One step after the last cell of the longer end is executed.
  PieceCommon::ReleaseFlowAfter(static_cast<float>(n) * step);
  if (SoundController* s = PieceCommon::Sound()) s->ExplodeThunder(0.25f);
}
