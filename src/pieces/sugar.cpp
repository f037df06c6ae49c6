#include "pieces/sugar.h"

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
