/*
 * Fires along the row from a cell, taking pieces outwards one step at a time while the flow is
 * held. The cells walked set both the length of the beams and the moment of release. Its other
 * hooks shrink, flash or redraw the piece.
 */
#include "pieces/row_breaker.h"

#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/sound_controller.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"

void RowBreaker::OnCreated(Tile*) {}
void RowBreaker::OnUpgrade(Tile*) {}
void RowBreaker::OnTurnEnded(Tile*) {}

float RowBreaker::TransformProcess(Tile* tile) {
  PieceCommon::ColorShockLater(tile, GameConstants::TIME_TRANSFORM_PROCESS);
  return GameConstants::TIME_TRANSFORM_PROCESS;
}

float RowBreaker::OnClear(Tile* tile) {
  PieceCommon::Shrink(tile, GameConstants::TIME_CLEAR_TILE);
  PieceCommon::ColorShockLater(tile, 0.125f);
  return GameConstants::TIME_CLEAR_TILE;
}

void RowBreaker::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
  // Runs after the redraw so that the overlay sprite ends up hidden.
  if (tile) tile->SetEnableSpriteRender(tile->enhanceRender.Get(), false);
}

void RowBreaker::Activate(Grid* grid, bool showEffect, int scale) {
  if (!grid) return;
  const float step = GameConstants::SPEED_LIGHTNING_PROJECTILE_PER_GRID;
  // No return may come between this and ReleaseFlowAfter, or the flow stays held.
  PieceCommon::HoldFlow();
  const int n = PieceCommon::Travel(grid, GameConstants::DIRECTIONS_TILE_CLEAR_ROW, step);
  if (showEffect)
    if (EffectController* fx = PieceCommon::Effects()) {
      // Counts the firing cell too: with 4 cells on one side and 2 on the other, n is 4 and both
      // beams get 5.
      fx->CreateEffectRowBreaker(grid, n + 1, scale, true);
      fx->CreateEffectRowBreaker(grid, n + 1, scale, false);
    }
  // One step after the last cell of the longer side is executed.
  PieceCommon::ReleaseFlowAfter(static_cast<float>(n) * step);
  if (SoundController* s = PieceCommon::Sound()) s->ExplodeThunder(0.25f);
}
