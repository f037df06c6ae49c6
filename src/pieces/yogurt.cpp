#include "pieces/yogurt.h"

#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "board/tile_data.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"

void Yogurt::OnCreated(Tile*) {}
void Yogurt::OnUpgrade(Tile*) {}
float Yogurt::OnTurnEnded(Tile*) {
  return 0;
}
void Yogurt::Activate(Grid*) {}
float Yogurt::TransformProcess(Tile*) {
  return 0.105f;
}
void Yogurt::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
}

float Yogurt::OnClear(Tile* tile) {
  if (!tile) return 0;
  convertedThisTurn = true;
  if (tile->tileData.tileType != TileData::TileType::yogurt) return 0;
  PieceCommon::Shrink(tile, GameConstants::TIME_CLEAR_TILE);
  if (EffectController* fx = PieceCommon::Effects()) fx->CreateEffectYogurt(tile);
  return GameConstants::TIME_CLEAR_TILE;
}
