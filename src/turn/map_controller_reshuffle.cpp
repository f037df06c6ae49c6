// The reshuffle of a board without a move, behind the bottle's show. The pieces are given their
// new cells at once, when they start flying into the bottle; the show is planned up front from the
// durations the bottle's operations return, and the flow is held until it is over.
#include <algorithm>
#include <vector>

#include "board/grid.h"
#include "board/tile.h"
#include "board/tile_spawner.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"
#include "turn/no_more_move_bottle.h"

namespace {
constexpr float kPutInStagger = 0.005f;  // between two pieces' flights into the bottle
constexpr float kEndAfterHide = 0.177f;
constexpr float kDelayAfterShow = 0.5f;  // the execution delay asked at the end
}  // namespace

void MapController::NoMoreMove() {
  GamePlayController* gp = GamePlayController::Get();
  nw::GameObject* self = gameObject();
  if (!gp || !self || gp->noAnyMove) return;
  if (!noMoreMoveBottle) {
    nw::Log::Debug("NoMoreMove: the scene has no bottle; a bare one is made");
    noMoreMoveBottle = NoMoreMoveBottle::Make(self);
  }
  NoMoreMoveBottle* bottle = noMoreMoveBottle.Get();
  if (bottle->animating) return;
  gp->HoldFlow();

  const float shown = bottle->ShowBottle(0.f);
  const float opened = bottle->OpenCap(shown);
  Ref<MapController> map(this);
  nw::Engine::Current().scheduler().DelayedCall(
      shown + opened,
      [map] {
        MapController* mc = map.Get();
        NoMoreMoveBottle* b = mc ? mc->noMoreMoveBottle.Get() : nullptr;
        if (!b) return;
        std::vector<Ref<Grid>> cells;
        for (const Ref<Grid>& r : mc->gridList) {
          Grid* g = r.Get();
          if (!g || g->gridData.gridType == GridData::GridType::NULL_GRID) continue;
          const Tile* t = g->GetTile();
          if (t && t->isHit && t->isColored && t->isSwappable && t->isDroppable && !t->isSpecialActivable)
            cells.emplace_back(g);
        }
        float d = 0.f;
        for (size_t k = 0; k < cells.size(); ++k)
          d = std::max(
              d, b->PutTileInBottle(cells[k].Get()->GetTile(), static_cast<float>(k + 1) * kPutInStagger));
        if (TileSpawner* ts = mc->tileSpawner.Get()) ts->ResetBoard(cells);

        const float closed = b->CloseCap(d);
        const float rocked = b->ActiveSwapping(d + closed);
        const float reopened = b->OpenCap(d + closed + rocked);
        const float r = d + closed + rocked + reopened;
        b->CloseCap(r);
        b->ReturnAllTilesToGrids(r);
        const float hidden = b->HideBottle(r);
        nw::Engine::Current().scheduler().DelayedCall(
            r + hidden + kEndAfterHide,
            [] {
              GamePlayController* f = GamePlayController::Get();
              if (!f) return;
              f->SetExecutionDelay(kDelayAfterShow);
              f->ReleaseFlow();
              f->isSwapFlag = true;
              f->cascadeFlag = true;
            },
            mc->gameObject());
      },
      self);
}
