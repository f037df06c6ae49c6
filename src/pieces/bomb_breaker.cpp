#include "pieces/bomb_breaker.h"

#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"

void BombBreaker::OnCreated(Tile*) {}
void BombBreaker::OnUpgrade(Tile*) {}
void BombBreaker::OnTurnEnded(Tile*) {}

float BombBreaker::TransformProcess(Tile* tile) {
  PieceCommon::ColorShockLater(tile, GameConstants::TIME_TRANSFORM_PROCESS);
  return GameConstants::TIME_TRANSFORM_PROCESS;
}

float BombBreaker::OnClear(Tile* tile) {
  PieceCommon::Shrink(tile, GameConstants::TIME_CLEAR_TILE);
  if (PieceCommon::Effects()) PieceCommon::Effects()->CreateEffectTileColor(tile);
  return GameConstants::TIME_CLEAR_TILE;
}

void BombBreaker::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
}

void BombBreaker::Activate(Grid*) {}
