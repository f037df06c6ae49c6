#include "pieces/column_breaker.h"

#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"

void ColumnBreaker::OnCreated(Tile*) {}
void ColumnBreaker::OnUpgrade(Tile*) {}
void ColumnBreaker::OnTurnEnded(Tile*) {}

float ColumnBreaker::TransformProcess(Tile* tile) {
  PieceCommon::ColorShockLater(tile, GameConstants::TIME_TRANSFORM_PROCESS);
  return GameConstants::TIME_TRANSFORM_PROCESS;
}

float ColumnBreaker::OnClear(Tile* tile) {
  PieceCommon::Shrink(tile, GameConstants::TIME_CLEAR_TILE);
  if (PieceCommon::Effects()) PieceCommon::Effects()->CreateEffectTileColor(tile);
  return GameConstants::TIME_CLEAR_TILE;
}

void ColumnBreaker::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
}

void ColumnBreaker::Activate(Grid*, bool, int) {}
