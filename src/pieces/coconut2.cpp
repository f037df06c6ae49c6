/*
 * Clearing shrinks the piece and adds a break effect shortly after the shrink starts; redrawing
 * goes to PieceCommon, and the other hooks do nothing.
 */
#include "pieces/coconut2.h"

#include "board/board_tween.h"
#include "board/game_constants.h"
#include "board/grid.h"
#include "board/ref.h"
#include "board/tile.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"

void Coconut2::OnCreated(Tile*) {}
void Coconut2::OnUpgrade(Tile*) {}
void Coconut2::OnTurnEnded(Tile*) {}
void Coconut2::Activate(Grid*) {}
float Coconut2::TransformProcess(Tile*) {
  return GameConstants::TIME_TRANSFORM_PROCESS;
}
void Coconut2::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
}

float Coconut2::OnClear(Tile* tile) {
  PieceCommon::Shrink(tile, GameConstants::TIME_CLEAR_TILE);
  Ref<Tile> tr(tile);
  // The delay is given no owner object, so the callback itself checks that the piece still exists.
  BoardTween::Delay(nullptr, 0.125f, [tr] {
    Tile* t = tr.Get();
    EffectController* fx = PieceCommon::Effects();
    if (t && fx) fx->CreateEffectTileType(t);
  });
  return GameConstants::TIME_CLEAR_TILE;
}
