#include "pieces/color_pie.h"

#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "pieces/piece_common.h"

void ColorPie::OnCreated(Tile*) {}
void ColorPie::OnUpgrade(Tile*) {}
void ColorPie::OnTurnEnded(Tile*) {}
void ColorPie::Activate(Grid*, Tile*) {}
float ColorPie::TransformProcess(Tile*) {
  return GameConstants::TIME_TRANSFORM_PROCESS;
}

bool ColorPie::UpdateGraphic(Tile* tile, TileData::TileColor) {
  if (tile) ++tile->tileData.data;
  return false;
}

bool ColorPie::CheckToClear(Tile*) {
  return false;
}

float ColorPie::OnClear(Tile* tile) {
  if (!CheckToClear(tile)) return 0;
  PieceCommon::Shrink(tile, GameConstants::TIME_CLEAR_TILE);
  return GameConstants::TIME_CLEAR_TILE;
}
