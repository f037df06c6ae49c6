/*
 * Answers a hit with a sound and the type effect straight away, skipping either one whose
 * controller is absent. Nothing here shrinks the piece or counts layers.
 */
#include "pieces/sugar.h"

#include "board/tile.h"
#include "frontend/sound_controller.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"

void Sugar::OnCreated(Tile*) {}
void Sugar::OnUpgrade(Tile*) {}
void Sugar::OnTurnEnded(Tile*) {}
void Sugar::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
}

void Sugar::HandleEffectYollowData(Tile* tile) {
  if (SoundController* s = PieceCommon::Sound()) s->BreakSugar(0.25f);
  if (EffectController* fx = PieceCommon::Effects()) fx->CreateEffectTileType(tile);
}
