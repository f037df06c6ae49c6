/*
 * A hit dims the piece's sprite, turns it into coconut_2 at the dimmest point and fades it back,
 * with isTransforming set from start to end. UpgradeAsCentre converts the centre at once instead,
 * then passes hits to touching matched pieces through Tile::OnUpgrade. Clearing only shrinks the
 * piece and returns the time that takes.
 */
#include "pieces/coconut1.h"

#include <algorithm>

#include "board/board_tween.h"
#include "board/game_constants.h"
#include "board/grid.h"
#include "board/move_action.h"
#include "board/ref.h"
#include "board/tile.h"
#include "board/tile_data.h"
#include "pieces/piece_common.h"
#include "platform/engine/object.h"
#include "turn/game_play_controller.h"

void Coconut1::OnCreated(Tile*) {}
void Coconut1::OnTurnEnded(Tile*) {}
void Coconut1::Activate(Grid*) {}
float Coconut1::TransformProcess(Tile*) {
  return GameConstants::TIME_TRANSFORM_PROCESS;
}
void Coconut1::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
}

float Coconut1::OnClear(Tile* tile) {
  PieceCommon::Shrink(tile, GameConstants::TIME_CLEAR_TILE);
  return GameConstants::TIME_CLEAR_TILE;
}

void Coconut1::OnUpgrade(Tile* tile) {
  if (!tile) return;
  tile->isTransforming = true;
  Ref<Tile> tr(tile);
  const float t = GameConstants::TIME_TRANSFORM_PROCESS;
  // Runs after the dimming, t long; the fade back takes t / 2, so a crack lasts 1.5 t. Both
  // callbacks look the piece up again because it may be gone by then.
  auto crack = [tr, t] {
    Tile* p = tr.Get();
    if (!p) return;
    p->SetProperties(TileData::TileType::coconut_2, p->tileData.tileColor, 0);
    // SetProperties clears the mark; the crack holds it until the fade back ends.
    p->isTransforming = true;
    auto done = [tr] {
      Tile* q = tr.Get();
      if (!q) return;
      q->isTransforming = false;
      if (GamePlayController* gp = GamePlayController::Get()) gp->OnTileFinishedMoving();
    };
    // If no fade starts, a plain delay runs the same callback; without it isTransforming would
    // stay set.
    if (!BoardTween::FadeTo(p->mainRender.Get(), 1.f, t / 2, done))
      BoardTween::Delay(p->gameObject(), t / 2, done);
  };
  if (!BoardTween::FadeTo(tile->mainRender.Get(), 0.2f, t, crack))
    BoardTween::Delay(tile->gameObject(), t, crack);
}

void Coconut1::UpgradeAsCentre(Tile* tile, const std::vector<Grid*>& matched) {
  tile->TransformInto(TileData(TileData::TileType::coconut_2, TileData::TileModifierType::none,
                               TileData::TileColor::blue, 0));
  const size_t k = matched.size();
  // Also keeps the unsigned k - 2 below from wrapping. The limit counts the centre: with k = 5,
  // spread stops at 3 cells, so two more pieces are hit.
  if (k < 4) return;
  std::vector<Grid*> spread{tile->grid.Get()};
  for (Grid* g : matched) {
    if (spread.size() >= k - 2) break;
    if (!g || std::find(spread.begin(), spread.end(), g) != spread.end()) continue;
    Tile* t = g->GetTile();
    if (!t || t->isTransforming) continue;
    const bool near =
        std::any_of(spread.begin(), spread.end(), [g](const Grid* s) { return s && s->CheckIsAdjacent(g); });
    if (!near) continue;
    spread.push_back(g);
    t->OnUpgrade();
  }
}
