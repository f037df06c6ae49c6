#include "pieces/x_rainbow.h"

#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "pieces/piece_common.h"

void XRainbow::OnCreated(Tile*) {}
void XRainbow::OnUpgrade(Tile*) {}
void XRainbow::OnTurnEnded(Tile*) {}
void XRainbow::Activate(Grid*) {}

float XRainbow::TransformProcess(Tile*) {
  return GameConstants::TIME_TRANSFORM_PROCESS;
}

float XRainbow::OnClear(Tile* tile) {
  PieceCommon::Shrink(tile, GameConstants::TIME_CLEAR_TILE);
  return GameConstants::TIME_CLEAR_TILE;
}

void XRainbow::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
}
