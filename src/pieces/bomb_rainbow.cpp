#include "pieces/bomb_rainbow.h"

#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "pieces/piece_common.h"

void BombRainbow::OnCreated(Tile*) {}
void BombRainbow::OnUpgrade(Tile*) {}
void BombRainbow::OnTurnEnded(Tile*) {}
void BombRainbow::Activate(Grid*) {}

float BombRainbow::TransformProcess(Tile*) {
  return GameConstants::TIME_TRANSFORM_PROCESS;
}

float BombRainbow::OnClear(Tile* tile) {
  PieceCommon::Shrink(tile, GameConstants::TIME_CLEAR_TILE);
  return GameConstants::TIME_CLEAR_TILE;
}

void BombRainbow::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
}
