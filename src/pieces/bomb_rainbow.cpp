/*
 * Clears the cells around the bomb all at once, so there are no rings to time as with the breaker
 * bomb. Activate starts the takes, the effect and the sound in one call, while OnClear shrinks the
 * bomb piece and returns how long that lasts.
 */
#include "pieces/bomb_rainbow.h"

#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/sound_controller.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"

void BombRainbow::OnCreated(Tile*) {}
void BombRainbow::OnUpgrade(Tile*) {}
void BombRainbow::OnTurnEnded(Tile*) {}

// The neighbours' free pieces at once; the flow is not held.
void BombRainbow::Activate(Grid* grid) {
  if (!grid) return;
  for (Grid::Direction d : GameConstants::DIRECTIONS_TILE_CLEAR_AFFECTING)
    PieceCommon::Take(grid->GetGridInDir(d), 0.f);
  if (EffectController* fx = PieceCommon::Effects()) fx->CreateBombRainBow(grid, 0.4f, 45.f);
  if (SoundController* s = PieceCommon::Sound()) s->ExplodeBoom(0.25f);
}

float BombRainbow::TransformProcess(Tile*) {
  return GameConstants::TIME_TRANSFORM_PROCESS;
}

float BombRainbow::OnClear(Tile* tile) {
  PieceCommon::Shrink(tile, GameConstants::TIME_CLEAR_TILE);
  return GameConstants::TIME_CLEAR_TILE;
}

void BombRainbow::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
  // Switched off after the redraw, so that a sprite the redraw may have enabled does not stay
  // visible.
  if (tile) tile->SetEnableSpriteRender(tile->enhanceRender.Get(), false);
}
