/*
 * Clears a muffin by shrinking it and queuing its type effect, without waiting for either.
 */
#include "pieces/muffin.h"

#include "board/board_tween.h"
#include "board/game_constants.h"
#include "board/ref.h"
#include "board/tile.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"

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
  // This shrink has its own 0.2 s while OnClear reports TIME_CLEAR_TILE, so changing one does not
  // move the other.
  PieceCommon::Shrink(tile, 0.2f);
  Ref<Tile> tr(tile);
  BoardTween::Delay(nullptr, 0.125f, [tr] {
    // Looked up only when the delay ends, so a tile gone by then gets no effect.
    Tile* t = tr.Get();
    EffectController* fx = PieceCommon::Effects();
    if (t && fx) fx->CreateEffectTileType(t);
  });
}
