#include "pieces/rainbow.h"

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

void Rainbow::OnCreated(Tile*) {}
void Rainbow::OnUpgrade(Tile*) {}
void Rainbow::OnTurnEnded(Tile*) {}
void Rainbow::Activate(Grid*) {}

float Rainbow::TransformProcess(Tile*) {
  return GameConstants::TIME_TRANSFORM_PROCESS;
}

float Rainbow::OnClear(Tile* tile) {
  PieceCommon::Shrink(tile, GameConstants::TIME_CLEAR_TILE);
  if (SoundController* s = PieceCommon::Sound()) s->ExplodeRainbow(0.25f);
  return GameConstants::TIME_CLEAR_TILE;
}

void Rainbow::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
}
