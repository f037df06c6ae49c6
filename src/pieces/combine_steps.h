#pragma once
// Steps shared by the combinations: spinning a piece, its swirl, firing a taken piece, holding
// and releasing the flow. For combine_booster.cpp and magnet_combinations.cpp only.
#include <functional>

#include "board/ref.h"
#include "board/tile.h"
#include "platform/engine/object.h"
#include "turn/map_controller.h"

class Grid;
class GamePlayController;

namespace CombineSteps {

// A full turn of the piece in `time` seconds; onEnd when the turn ends (not when it is killed).
void Spin(Tile* tile, float time, std::function<void()> onEnd = {});
// The spinning glow on the piece for `time` seconds, following it; nothing on an empty pool.
void Swirl(Tile* tile, float time);
// A free-standing call `time` seconds from now (at once for 0 or less).
void Wait(float time, std::function<void()> fn);

// Raises the interceptor counter; the returned handle lowers it once.
Ref<GamePlayController> Hold();
void Release(const Ref<GamePlayController>& flow);

// A piece the combination took, with the cell it fires at.
struct Taken {
  nw::Handle<MapController> map;
  TileLife piece;
  Ref<Grid> cell;
};
// Executes the piece at its cell `delay` seconds from now. A piece that has left the board or
// started to clear by then (a blast of the same combination reached it first) is left alone: it
// would hit its cell's layer twice and fire again.
void Fire(const Taken& taken, bool ignoreEffect, bool affectNearby, float delay = 0.f);

// The combination's own piece swirls `swirl` seconds and spins `spin` seconds; then it fires at
// its cell and the flow is released `releaseAfter` seconds later.
void SpinThenFire(const nw::Handle<MapController>& map, const Ref<GamePlayController>& flow, Tile* piece,
                  float swirl, float spin, float releaseAfter = 0.f);

// The counters of a combination that fires its pieces one after another: the pieces it took and
// the pieces fired so far.
struct Staggered {
  int count = 0;
  int length = 0;
};

// Both of the piece's renderers to the sorting layer.
void SetLayer(Tile* tile, const char* layer);

}  // namespace CombineSteps
