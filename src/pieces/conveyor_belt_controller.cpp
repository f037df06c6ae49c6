/*
 * Shifts what lies on the conveyor cells one cell along each closed loop, in a single step guarded
 * by conveyTurned. InitCacheData readies the snapshot lists and marks the ways as not yet worked
 * out. HandleConvey copies the contents of the segments' cells, has FindMoves supply the
 * destinations, writes the copies there and starts the slides. The snapshot lists run in parallel,
 * and snapshotOf_ turns a segment's index into an entry of them. The game flow is held at the
 * start and released by a scheduled call.
 */
#include "pieces/conveyor_belt_controller.h"

#include <algorithm>

#include "board/cell_queries.h"
#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/sound_controller.h"
#include "pieces/color_changer.h"
#include "pieces/conveyor.h"
#include "platform/engine/engine.h"
#include "turn/game_play_controller.h"

ConveyorBelt::ConveyorBelt(Conveyor* from, Conveyor* to) : fromConveyor(from), toConveyor(to) {}

void ConveyorBeltController::InitCacheData(int numberCache) {
  movesFound_ = false;
  // A negative count would become a huge size_t and make reserve throw, so it is treated as 0.
  const size_t n = static_cast<size_t>(std::max(numberCache, 0));
  newTileList = {};
  newGridDynamicTypeList = {};
  newDynamicDataList = {};
  newDynamicTransformList = {};
  newColorChangerList = {};
  newTileList.reserve(n);
  newGridDynamicTypeList.reserve(n);
  newDynamicDataList.reserve(n);
  newDynamicTransformList.reserve(n);
  newColorChangerList.reserve(n);
}

bool ConveyorBeltController::CheckConveyorInBelt(const Conveyor* conveyor, Conveyor*& toConveyor) const {
  toConveyor = nullptr;
  // A link with no start also yields null, so a null conveyor is turned away here before it could
  // match one.
  if (!conveyor || conveyorBeltList.empty()) return false;
  for (const ConveyorBelt& belt : conveyorBeltList) {
    if (belt.fromConveyor.Get() != conveyor) continue;
    toConveyor = belt.toConveyor.Get();
    return true;
  }
  return false;
}

namespace {
nw::Vec3 CellOf(const Grid* g) {
  return {static_cast<float>(g->gridPosition.Column()), static_cast<float>(g->gridPosition.Row()), 0};
}
}  // namespace

void ConveyorBeltController::FindMoves() {
  // Segments and links never change during play: the ways are worked out at the first step and
  // kept, so later steps allocate nothing.
  const size_t n = conveyorList.size();
  // The kept ways are checked against the list's length only. Replacing segments without changing
  // their number needs InitCacheData first, which clears movesFound_ and so drops the stored cell
  // pointers.
  if (movesFound_ && destinations_.size() == n) return;
  movesFound_ = true;
  destinations_.assign(n, nullptr);
  // The segment lying on a conveyor cell, or -1.
  auto segmentOn = [&](const Grid* dest) -> int {
    for (size_t i = 0; i < n; ++i) {
      const Conveyor* c = conveyorList[i].Get();
      const Grid* g = c ? c->grid.Get() : nullptr;
      // The cell must also name this segment as its conveyor, so of two segments set on one cell
      // only the one the cell points to can receive.
      if (g == dest && IsReal(g) && g->conveyor.Get() == c) return static_cast<int>(i);
    }
    return -1;
  };
  // Each segment's way: to another segment's cell, or none.
  std::vector<int> next(n, -1);
  for (size_t i = 0; i < n; ++i) {
    Conveyor* c = conveyorList[i].Get();
    if (!c || !IsReal(c->grid.Get())) continue;
    Conveyor* to = nullptr;
    // A link replaces the neighbour even when it has no target: the segment then has no way out
    // and holds still.
    Grid* dest = CheckConveyorInBelt(c, to) ? (to ? to->grid.Get() : nullptr) : c->GetDestGrid();
    if (IsReal(dest)) next[i] = segmentOn(dest);
  }
  // One way out of each segment: the ways form loops with chains running into them or ending.
  // The loops move; a chain holds still, so a cell fed by a chain and a loop is fed by the loop.
  std::vector<int> state(n, 0);  // 0 not seen, 1 on this walk, 2 done
  std::vector<size_t> walk;
  // With the ways 0 to 1, 1 to 2 and 2 to 1, the walk from 0 collects 0, 1, 2 and meets 1 again.
  // Unwinding from the end gives 2 the cell of 1, then 1 the cell of 2, and stops there, so 0
  // keeps no destination.
  for (size_t start = 0; start < n; ++start) {
    walk.clear();
    for (int i = static_cast<int>(start); i >= 0 && state[static_cast<size_t>(i)] == 0;
         i = next[static_cast<size_t>(i)]) {
      state[static_cast<size_t>(i)] = 1;
      walk.push_back(static_cast<size_t>(i));
      const int j = next[static_cast<size_t>(i)];
      if (j >= 0 && state[static_cast<size_t>(j)] == 1) {  // back on this walk: j onward is a loop
        for (size_t k = walk.size(); k-- > 0;) {
          const size_t s = walk[k];
          destinations_[s] = conveyorList[static_cast<size_t>(next[s])]->grid.Get();
          if (s == static_cast<size_t>(j)) break;
        }
        break;
      }
    }
    // A finished walk must not stay in state 1, or a later chain running into it would be taken
    // for a loop of its own.
    for (size_t k : walk) state[k] = 2;
  }
}

bool ConveyorBeltController::HandleConvey(float& time) {
  time = 0;
  if (!hasConveyor || conveyTurned) return false;
  GamePlayController* gp = GamePlayController::Get();
  if (gp) gp->HoldFlow();
  conveyTurned = true;

  newTileList.clear();
  newGridDynamicTypeList.clear();
  newDynamicDataList.clear();
  newDynamicTransformList.clear();
  newColorChangerList.clear();
  snapshotOf_.assign(conveyorList.size(), -1);
  // All contents are copied before any cell is written, because in a loop a destination is also a
  // source and would be overwritten before its turn. A segment without a real cell gets no entry:
  // if the middle one of three lacks a cell, snapshotOf_ holds 0, -1, 1.
  for (size_t i = 0; i < conveyorList.size(); ++i) {
    const Conveyor* c = conveyorList[i].Get();
    const Grid* g = c ? c->grid.Get() : nullptr;
    if (!IsReal(g)) continue;
    snapshotOf_[i] = static_cast<int>(newTileList.size());
    newTileList.emplace_back(g->GetTile());
    newGridDynamicTypeList.push_back(g->gridData.gridDynamicType);
    newDynamicDataList.push_back(g->gridData.gridDynamicData);
    newDynamicTransformList.emplace_back(g->dynamicComponents.Get());
    newColorChangerList.emplace_back(g->colorChanger.Get());
  }

  FindMoves();
  for (size_t i = 0; i < conveyorList.size(); ++i) {
    Conveyor* c = conveyorList[i].Get();
    Grid* dest = destinations_[i];
    const int k = snapshotOf_[i];
    if (!c || !dest || k < 0) continue;
    const size_t e = static_cast<size_t>(k);
    dest->gridData.gridDynamicType = newGridDynamicTypeList[e];
    dest->gridData.gridDynamicData = newDynamicDataList[e];
    ColorChanger* changer = newColorChangerList[e].Get();
    dest->colorChanger = changer;
    dest->hasColorChanger = changer != nullptr;
    dest->SetDynamicComponent(newDynamicTransformList[e].Get());
    dest->SetTile(newTileList[e].Get(), false);

    Conveyor* to = nullptr;
    // The contents already belong to the receiving cell here, so the two points of the jump are
    // passed as offsets from that cell.
    if (CheckConveyorInBelt(c, to) && to) {
      const nw::Vec3 d = CellOf(dest);
      dest->MoveDynamicComponentByBelt(c->GetDestPosition() - d, to->GetSourcePosition() - d, BELT_JUMP_HALF,
                                       BELT_JUMP_HALF);
    } else {
      dest->MoveDynamicComponentToCenter(GameConstants::SPEED_CONVEY_BELT);
    }
  }

  // The callback is built once and kept; it looks the controller up when it runs instead of
  // holding a pointer to it.
  if (!release_)
    release_ = [] {
      if (GamePlayController* g = GamePlayController::Get()) g->ReleaseFlow();
    };
  nw::Engine::Current().scheduler().DelayedCall(GameConstants::SPEED_CONVEY_BELT, release_, gameObject());
  // The time handed back does not cover the slide; the held flow does that.
  time = 0.01f;
  if (SoundController* s = SoundController::sound.Get()) s->ConveyBelt();
  return true;
}
