#include "pieces/ice_cube.h"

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

void IceCube::OnCreated(Tile*) {}
void IceCube::OnUpgrade(Tile*) {}
void IceCube::OnTurnEnded(Tile*) {}
void IceCube::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
}

void IceCube::EffectUpdate(Tile* tile) {
  Ref<Tile> tr(tile);
  BoardTween::Delay(nullptr, 0.1f, [tr] {
    Tile* t = tr.Get();
    EffectController* fx = PieceCommon::Effects();
    if (t && fx) fx->CreateEffectTileType(t);
  });
}
