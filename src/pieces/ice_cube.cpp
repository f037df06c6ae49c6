/*
 * Redraws the ice cube and shows its shards after a short delay; its other hooks do nothing.
 */
#include "pieces/ice_cube.h"

#include "board/board_tween.h"
#include "board/ref.h"
#include "board/tile.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"

void IceCube::OnCreated(Tile*) {}
void IceCube::OnUpgrade(Tile*) {}
void IceCube::OnTurnEnded(Tile*) {}
void IceCube::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
}

void IceCube::EffectUpdate(Tile* tile) {
  Ref<Tile> tr(tile);
  // Piece and controller are looked up when the delay ends, and either may be gone.
  BoardTween::Delay(nullptr, 0.1f, [tr] {
    Tile* t = tr.Get();
    EffectController* fx = PieceCommon::Effects();
    if (t && fx) fx->CreateEffectTileType(t);
  });
}
