#include "pieces/row_breaker.h"

#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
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
  if (PieceCommon::Effects()) PieceCommon::Effects()->CreateEffectTileColor(tile);
  return GameConstants::TIME_CLEAR_TILE;
}

void RowBreaker::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
}

void RowBreaker::Activate(Grid*, bool, int) {}
