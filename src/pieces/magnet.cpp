/*
 * Gives the magnet its look and its clear by passing both to Rainbow's shared code, adding its own
 * sound.
 */
#include "pieces/magnet.h"

#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/sound_controller.h"
#include "pieces/piece_common.h"
#include "pieces/rainbow.h"

void Magnet::OnCreated(Tile*) {}
void Magnet::OnUpgrade(Tile*) {}
void Magnet::OnTurnEnded(Tile*) {}
void Magnet::Activate(Grid*) {}

float Magnet::TransformProcess(Tile*) {
  return GameConstants::TIME_TRANSFORM_PROCESS;
}

// The returned time is the one ClearMagic reports; the sound does not lengthen it.
float Magnet::OnClear(Tile* tile) {
  const float t = Rainbow::ClearMagic(tile);
  if (SoundController* s = PieceCommon::Sound()) s->ExplodeMagnet(0.25f);
  return t;
}

void Magnet::UpdateGraphic(Tile* tile) {
  Rainbow::ShowMagic(tile);
}
