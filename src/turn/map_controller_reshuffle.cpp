// The reshuffle of a board without a move. The bottle's show is not drawn yet: the flow is held
// while the shuffled pieces travel to their new cells, then the turn goes on with a state check
// and a cascade, as after the show.
#include <vector>

#include "board/grid.h"
#include "board/tile.h"
#include "board/tile_spawner.h"
#include "platform/engine/engine.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

namespace {
constexpr const char* kReshuffleTag = "NoMoreMove";
constexpr float kTravel = 0.5f;  // the pieces' way to their new cells
constexpr float kEndAfterTravel = 0.177f;
}  // namespace

void MapController::NoMoreMove() {
  GamePlayController* gp = GamePlayController::Get();
  nw::GameObject* self = gameObject();
  if (!gp || !self || gp->noAnyMove) return;
  nw::Scheduler& scheduler = nw::Engine::Current().scheduler();
  if (scheduler.HasTagged(self, kReshuffleTag)) return;
  gp->HoldFlow();

  std::vector<Ref<Grid>> cells;
  for (const Ref<Grid>& r : gridList) {
    Grid* g = r.Get();
    if (!g || g->gridData.gridType == GridData::GridType::NULL_GRID) continue;
    Tile* t = g->GetTile();
    if (t && t->isHit && t->isColored && t->isSwappable && t->isDroppable && !t->isSpecialActivable)
      cells.emplace_back(g);
  }
  if (TileSpawner* ts = tileSpawner.Get()) ts->ResetBoard(cells);
  for (const Ref<Grid>& r : cells)
    if (Grid* g = r.Get()) g->MoveTileToCenter(kTravel, TileMoveFinishType::NO_ACTION);

  nw::Handle<GamePlayController> flow(gp);
  scheduler.DelayedCall(
      kTravel + kEndAfterTravel,
      [flow] {
        GamePlayController* f = flow.Get();
        if (!f) return;
        f->SetExecutionDelay(0.5f);
        f->ReleaseFlow();
        f->isSwapFlag = true;
        f->cascadeFlag = true;
      },
      self, false, kReshuffleTag);
}
