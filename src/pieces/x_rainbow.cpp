#include "pieces/x_rainbow.h"

#include "board/board_tween.h"
#include "board/game_constants.h"
#include "board/grid.h"
#include "board/grid_spawner.h"
#include "board/tile.h"
#include "board/tile_spawner.h"
#include "frontend/sound_controller.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"
#include "turn/game_play_controller.h"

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
