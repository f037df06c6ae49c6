#include "pieces/rainbow.h"

#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/sound_controller.h"
#include "pieces/piece_common.h"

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
