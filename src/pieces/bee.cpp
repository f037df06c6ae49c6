#include "pieces/bee.h"

#include "board/grid.h"
#include "board/tile.h"
#include "frontend/sound_controller.h"
#include "pieces/piece_common.h"

void Bee::OnCreated(Tile*) {}
void Bee::OnUpgrade(Tile*) {}
void Bee::OnTurnEnded(Tile*) {}
void Bee::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
}

void Bee::OnClear(Grid*, Tile* tile) {
  PieceCommon::Shrink(tile, 0.125f);
  if (SoundController* s = PieceCommon::Sound()) s->HitBee(0.25f);
}
