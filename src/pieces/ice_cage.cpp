/*
 * Removes the cage from a locked piece: OnUpgrade fades the cage picture and then clears the
 * modifier, while the piece itself stays. isTransforming is true during the fade, and its end is
 * reported to the game flow.
 */
#include "pieces/ice_cage.h"

#include "board/board_tween.h"
#include "board/game_constants.h"
#include "board/grid.h"
#include "board/move_action.h"
#include "board/ref.h"
#include "board/tile.h"
#include "board/tile_data.h"
#include "pieces/piece_common.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "turn/game_play_controller.h"

void IceCage::OnCreated(Tile*) {}
void IceCage::OnTurnEnded(Tile*) {}
void IceCage::Activate(Grid*) {}
float IceCage::TransformProcess(Tile*) {
  return GameConstants::TIME_TRANSFORM_PROCESS;
}
float IceCage::OnClear(Tile*) {
  return GameConstants::TIME_CLEAR_TILE;
}
void IceCage::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
}

void IceCage::OnUpgrade(Tile* tile) {
  if (!tile || tile->tileData.tileModifierType != TileData::TileModifierType::ice_cage) return;
  tile->isTransforming = true;
  Ref<Tile> tr(tile);
  auto removed = [tr] {
    Tile* p = tr.Get();
    // A second hit during the fade ends after the first has taken the cage off.
    if (!p || p->tileData.tileModifierType != TileData::TileModifierType::ice_cage) return;
    // The faded renderer is kept for later use, so its colour goes back to white along with the
    // picture being cleared.
    if (auto* r = p->enhanceRender.Get()) {
      r->sprite.clear();
      r->color = nw::Color::white();
    }
    p->tileData.tileModifierType = TileData::TileModifierType::none;
    // Setting the same type again restores the flags of the piece's kind.
    p->SetTileType(p->tileData.tileType);
    p->isTransforming = false;
    if (GamePlayController* gp = GamePlayController::Get()) gp->OnTileFinishedMoving();
  };
  // When no fade can be started, a plain delay of equal length still takes the cage off.
  if (!BoardTween::FadeTo(tile->enhanceRender.Get(), 0.3f, 0.315f, removed))
    BoardTween::Delay(tile->gameObject(), 0.315f, removed);
}
