/*
 * Clears a plain piece by starting its shrink, queuing its colour shock and returning the clear
 * time at once, so the waiting is left to the caller. The remaining hooks are empty, hand back a
 * constant or pass the redraw to PieceCommon.
 */
#include "pieces/match_object.h"

#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/sound_controller.h"
#include "pieces/piece_common.h"

void MatchObject::OnCreated(Tile*) {}
float MatchObject::TransformProcess(Tile*) {
  return GameConstants::TIME_TRANSFORM_PROCESS;
}
void MatchObject::OnUpgrade(Tile*) {}
void MatchObject::OnTurnEnded(Tile*) {}
void MatchObject::Activate(Grid*, Tile*) {}

float MatchObject::OnClear(Tile* tile) {
  PieceCommon::Shrink(tile, GameConstants::TIME_CLEAR_TILE);
  PieceCommon::ColorShockLater(tile, 0.125f);
  if (SoundController* s = PieceCommon::Sound()) s->MatchSwap(0.25f);
  return GameConstants::TIME_CLEAR_TILE;
}

void MatchObject::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
}
