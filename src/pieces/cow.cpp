#include "pieces/cow.h"

#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/sound_controller.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"

void Cow::OnCreated(Tile*) {}
void Cow::OnUpgrade(Tile*) {}
void Cow::OnTurnEnded(Tile*) {}
float Cow::TransformProcess(Tile*) {
  return GameConstants::TIME_TRANSFORM_PROCESS;
}
float Cow::OnClear(Tile*) {
  return GameConstants::TIME_CLEAR_TILE;
}
void Cow::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
}

void Cow::Activate(Grid* grid) {
  Tile* tile = grid ? grid->GetTile() : nullptr;
  if (!tile) return;
  if (EffectController* fx = PieceCommon::Effects()) fx->CreateEffectTileType(tile);
  if (SoundController* s = PieceCommon::Sound()) s->ActiveCow(0.25f);
}
