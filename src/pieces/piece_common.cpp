/*
 * Gives the piece kinds their shared steps: scaling, redrawing, finding the scene's controllers,
 * and firing along the board. Controllers are looked up afresh on each call and may be absent, in
 * which case the step is skipped. A firing piece holds the flow, lets Travel hand each cell to
 * Take with a growing delay, and then schedules the release from the count Travel returns.
 */
#include "pieces/piece_common.h"

#include <algorithm>

#include "board/board_tween.h"
#include "board/grid_data.h"
#include "board/grid_spawner.h"
#include "board/ref.h"
#include "board/tile.h"
#include "board/tile_spawner.h"
#include "frontend/sound_controller.h"
#include "pieces/effect_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

namespace PieceCommon {

void Shrink(Tile* tile, float time) {
  if (tile && tile->gameObject()) BoardTween::ScaleTo(tile->gameObject(), {0, 0, 0}, time);
}

void Redraw(Tile* tile) {
  if (!tile || !tile->gameObject()) return;
  // Undoes an earlier Shrink, which would otherwise leave the redrawn piece at zero scale.
  tile->gameObject()->SetLocalScale({1, 1, 1});
  if (TileSpawner* s = TileSpawner::Current()) s->SetTileMainRender(tile);
}

EffectController* Effects() {
  GamePlayController* gp = GamePlayController::Get();
  return gp ? gp->effectControll.Get() : nullptr;
}

SoundController* Sound() {
  return SoundController::sound.Get();
}

GridSpawner* Cells() {
  GamePlayController* gp = GamePlayController::Get();
  MapController* mc = gp ? gp->mapController.Get() : nullptr;
  return mc ? mc->gridSpawner.Get() : nullptr;
}

void ColorShockLater(Tile* tile, float delay) {
  // The delay has no owning object, so the tile's fate is checked through this handle when the
  // call runs.
  TileLife life(tile);
  BoardTween::Delay(nullptr, delay, [life] {
    Tile* t = life.Get();
    EffectController* fx = Effects();
    if (t && fx) fx->CreateEffectTileColor(t);
  });
}

void HoldFlow() {
  if (GamePlayController* gp = GamePlayController::Get()) gp->HoldFlow();
}

void ReleaseFlowAfter(float after) {
  GamePlayController* gp = GamePlayController::Get();
  // HoldFlow also does nothing without a controller, so the pair stays balanced. Each HoldFlow
  // needs one release.
  if (!gp) return;
  Ref<GamePlayController> flow(gp);
  nw::Engine::Current().scheduler().DelayedCall(after, [flow] {
    if (GamePlayController* g = flow.Get()) g->ReleaseFlow();
  });
}

void Take(Grid* cell, float delay) {
  if (!cell || cell->gridData.gridType == GridData::GridType::NULL_GRID) return;
  Tile* t = cell->GetTile();
  // Whether the piece is free is judged now, not when the delay ends; a busy piece is passed over.
  if (!t || !t->IsFree()) return;
  GamePlayController* gp = GamePlayController::Get();
  if (MapController* mc = gp ? gp->mapController.Get() : nullptr)
    mc->ExecuteTile(t, cell, false, false, delay);
}

int Travel(Grid* grid, const std::vector<Grid::Direction>& directions, float step) {
  constexpr int kMaxStep = 10;  // 11 cells a direction
  int longest = 0;
  if (!grid) return 0;
  for (Grid::Direction d : directions) {
    int i = 0;
    for (Grid* cell = grid->GetGridInDir(d); cell; cell = cell->GetGridInDir(d)) {
      // The delay uses the count before it is raised: three cells get 0, step and 2 x step, and
      // the count ends at 3.
      Take(cell, static_cast<float>(i) * step);
      // Breaks once the count reaches 11, which bounds the walk even if the neighbour links never
      // end.
      if (++i > kMaxStep) {
        nw::Log::Debug("Out of map");
        break;
      }
    }
    longest = std::max(longest, i);
  }
  return longest;
}

}  // namespace PieceCommon
