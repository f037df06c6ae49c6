#include "pieces/muffin.h"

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

void Muffin::OnCreated(Tile*) {}
void Muffin::OnUpgrade(Tile*) {}
void Muffin::OnTurnEnded(Tile*) {}
void Muffin::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
}

float Muffin::OnClear(Tile* tile) {
  HandleEffectYollowData(tile);
  return GameConstants::TIME_CLEAR_TILE;
}

void Muffin::HandleEffectYollowData(Tile* tile) {
  PieceCommon::Shrink(tile, 0.2f);
  Ref<Tile> tr(tile);
  BoardTween::Delay(nullptr, 0.125f, [tr] {
    Tile* t = tr.Get();
    EffectController* fx = PieceCommon::Effects();
    if (t && fx) fx->CreateEffectTileType(t);
  });
}
