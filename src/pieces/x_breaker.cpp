#include "pieces/x_breaker.h"

#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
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
  if (PieceCommon::Effects()) PieceCommon::Effects()->CreateEffectTileColor(tile);
  return GameConstants::TIME_CLEAR_TILE;
}

void XBreaker::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
}

void XBreaker::Activate(Grid*) {}
