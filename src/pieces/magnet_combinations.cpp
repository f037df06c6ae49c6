// The magnet's combinations: the pieces of the partner's colour are pulled next to the magnet,
// then spin and fire, converted first when the partner is a special.
#include <algorithm>
#include <memory>

#include "board/cell_queries.h"
#include "board/game_constants.h"
#include "board/grid.h"
#include "board/move_finish_type.h"
#include "board/pooling_manager.h"
#include "board/tile.h"
#include "pieces/combine_booster.h"
#include "pieces/combine_steps.h"
#include "platform/engine/object.h"
#include "turn/map_controller.h"

using T = TileData::TileType;
using namespace CombineSteps;

// Serves as both the queue and the visited set of the search around the magnet. Each combination
// empties it and enters the magnet's cell first; the capacity of 16 is a starting size, not a
// limit.
std::vector<Ref<Grid>> CombineBooster::nearMagnetGridList = [] {
  std::vector<Ref<Grid>> list;
  list.reserve(16);
  return list;
}();

namespace {

constexpr float PULL_TIME = 0.36f;       // a gathered piece's flight to its cell
// Half of PULL_TIME, so the displaced piece goes while the new one is still on its way.
constexpr float DISPLACED_TIME = 0.18f;  // the piece it displaces leaves the board then

bool Listed(const Grid* g) {
  const auto& list = CombineBooster::nearMagnetGridList;
  return std::any_of(list.begin(), list.end(), [g](const Ref<Grid>& r) { return r.Get() == g; });
}

void List(Grid* g) {
  if (!Listed(g)) CombineBooster::nearMagnetGridList.emplace_back(g);
}

// Pieces that are moving or already being cleared are passed over, so a combination does not take
// them a second time.
bool TakesColor(const Grid* cell, const Tile* t, TileData::TileColor color) {
  return IsReal(cell) && t && t->tileData.tileType == T::match_object && t->tileData.tileColor == color &&
         !t->isMoving && !t->isOnClearingProcess;
}

// Leaves the board without a clear: no score, no notice, no effect.
void Park(Tile* tile) {
  if (PoolingManager* pool = PoolingManager::poolingManager.Get())
    pool->AddTileToPool(tile);
  else if (nw::GameObject* obj = tile->gameObject())
    nw::GameObject::Destroy(obj);
}

}  // namespace

// Finds the next cell to pull a piece into: the nearest one, in steps from the magnet, that holds
// a normal piece of another colour. Pieces of the wanted colour are entered and walked through but
// not returned. With red wanted and neighbours red and blue, the blue cell is returned; the next
// call skips both and can go on from them. Null means that nothing is left.
Grid* CombineBooster::GetGridNearMagnet(Tile* rootTile, Tile* targetTile) {
  if (!rootTile || !targetTile) return nullptr;
  Grid* home = rootTile->grid.Get();
  if (!IsReal(home)) return nullptr;
  const TileData::TileColor color = targetTile->tileData.tileColor;
  // The list grows while it is walked: breadth-first from the magnet's cell.
  for (size_t i = 0; i < nearMagnetGridList.size(); ++i) {
    const Grid* g = nearMagnetGridList[i].Get();
    if (!g) continue;
    // Bounded by both the direction count and the list's real size, since connectedList may be
    // shorter.
    for (int slot = 0; slot < Grid::DIR_NUM && slot < static_cast<int>(g->connectedList.size()); ++slot) {
      Grid* n = g->connectedList[static_cast<size_t>(slot)].Get();
      if (!n || IsHole(n) || Listed(n)) continue;
      const Tile* p = n->GetTile();
      // Such a cell is not entered in the list, so the search does not spread through it.
      if (!p || !p->IsFree() || !p->isDroppable || !p->isSwappable) continue;
      // Entered before the colour test, so a cell that gets returned is also taken for later
      // calls.
      nearMagnetGridList.emplace_back(n);
      if (p->tileData.tileType == T::match_object && p->tileData.tileColor != color) return n;
    }
  }
  return nullptr;
}

// Returns the cell the piece belongs to afterwards: its own when it cannot move, already touches
// the magnet or finds no place, otherwise the new one.
Grid* CombineBooster::Gather(Tile* magnet, Tile* partner, Tile* piece, Grid* cell) {
  if (!piece->isDroppable || !piece->isSwappable) return cell;
  if (const Grid* home = magnet->grid.Get(); home && cell->CheckIsAdjacent(home)) {
    // A piece already beside the magnet stays, and listing its cell keeps later searches from
    // handing it out.
    List(cell);
    return cell;
  }
  Grid* near = GetGridNearMagnet(magnet, partner);
  if (!IsReal(near)) return cell;
  // Must be read before SetTile replaces it. The board changes at once; only the picture takes
  // PULL_TIME to arrive.
  Tile* displaced = near->GetTile();
  near->SetTile(piece, false);
  cell->SetTile(nullptr, false);
  SetLayer(piece, effectLayerName);
  near->MoveTileToCenter(PULL_TIME, TileMoveFinishType::NO_ACTION);
  if (displaced) {
    displaced->grid.Reset();
    const TileLife life(displaced);
    Wait(DISPLACED_TIME, [life] {
      if (Tile* t = life.Get()) Park(t);
    });
  }
  return near;
}

void CombineBooster::MagnetXNormal(MapController* mapController, Tile* magnet, Tile* normal) {
  nearMagnetGridList.clear();
  if (!mapController || !magnet || !normal) return;
  constexpr float spin = GameConstants::TIME_ROTATE_TILE;
  // Gathered pieces fly 0.36 s and then spin for TIME_ROTATE_TILE. The magnet is given the same
  // total, so it fires as they finish.
  constexpr float end = PULL_TIME + spin;
  const nw::Handle<MapController> map(mapController);
  const Ref<GamePlayController> flow = Hold();
  magnet->isTransforming = true;
  // The search starts from this entry; with an empty list it would find nothing.
  if (Grid* home = magnet->grid.Get()) List(home);

  const TileData::TileColor color = normal->tileData.tileColor;
  for (const Ref<Grid>& r : mapController->gridList) {
    Grid* cell = r.Get();
    Tile* t = cell ? cell->GetTile() : nullptr;
    if (!TakesColor(cell, t, color)) continue;
    // Gather runs inside this initialiser, so taken records the cell the piece was moved to, not
    // the one it came from.
    const Taken taken{map, TileLife(t), Ref<Grid>(Gather(magnet, normal, t, cell))};
    Wait(PULL_TIME, [taken] {
      // The piece may have gone during the flight; then it neither spins nor fires.
      Tile* p = taken.piece.Get();
      if (!p) return;
      Spin(p, spin, [taken] {
        SetLayer(taken.piece.Get(), tileLayerName);
        Fire(taken, false, true);
      });
      Swirl(p, spin);
    });
  }
  SpinThenFire(map, flow, magnet, end, end);
}

void CombineBooster::MagnetXRowColumnBreaker(MapController* mapController, Tile* magnet, Tile* thunder) {
  MagnetXSpecial(mapController, magnet, thunder, Conversion::line);
}
void CombineBooster::MagnetXBombBreaker(MapController* mapController, Tile* magnet, Tile* bomb) {
  MagnetXSpecial(mapController, magnet, bomb, Conversion::bombRainbow);
}
void CombineBooster::MagnetXXBreaker(MapController* mapController, Tile* magnet, Tile* xBreaker) {
  MagnetXSpecial(mapController, magnet, xBreaker, Conversion::xRainbow);
}

// Shared by the three special partners, which differ only in the conversion they pass. Pieces fly,
// spin, wait out settle and then fire one after another, fireStep apart.
void CombineBooster::MagnetXSpecial(MapController* mapController, Tile* magnet, Tile* partner,
                                    Conversion conversion) {
  nearMagnetGridList.clear();
  if (!mapController || !magnet || !partner) return;
  constexpr float spin = GameConstants::TIME_ROTATE_TILE;
  constexpr float settle = 0.2f;
  constexpr float fireStep = 0.1f;
  constexpr float magnetSwirl = PULL_TIME + spin;
  constexpr float end = PULL_TIME + spin + settle;
  const nw::Handle<MapController> map(mapController);
  const Ref<GamePlayController> flow = Hold();
  magnet->isTransforming = true;
  if (Grid* home = magnet->grid.Get()) List(home);
  // Shared by the delayed calls, which outlive this function. length counts the pieces taken, and
  // count hands out the firing places.
  const auto run = std::make_shared<Staggered>();

  const TileData::TileColor color = partner->tileData.tileColor;
  for (const Ref<Grid>& r : mapController->gridList) {
    Grid* cell = r.Get();
    Tile* t = cell ? cell->GetTile() : nullptr;
    if (!TakesColor(cell, t, color)) continue;
    // A line is pulled before it turns; the bomb and x rainbows turn first, so that their own
    // search already passes over them.
    const TileData converted(ConvertedKind(conversion), t->tileData.tileColor);
    Grid* target = nullptr;
    if (conversion == Conversion::line) {
      target = Gather(magnet, partner, t, cell);
      t->TransformInto(converted);
    } else {
      t->TransformInto(converted);
      target = Gather(magnet, partner, t, cell);
    }
    const Taken taken{map, TileLife(t), Ref<Grid>(target)};
    Wait(PULL_TIME, [taken, run] {
      Tile* p = taken.piece.Get();
      if (!p) return;
      SetLayer(p, tileLayerName);
      Spin(p, spin, [taken, run] {
        // The place is drawn when settle ends, so a piece lost on the way leaves no gap: three
        // pieces wait 0, 0.1 and 0.2 s.
        Wait(settle, [taken, run] { Fire(taken, false, true, static_cast<float>(run->count++) * fireStep); });
      });
      Swirl(p, spin);
    });
    // Counted in the loop rather than at firing, because the total is needed right after it.
    ++run->length;
  }
  // The last argument covers the staggered shots: three pieces give 3 * 0.1 = 0.3 s on top of end.
  SpinThenFire(map, flow, magnet, magnetSwirl, end, static_cast<float>(run->length) * fireStep);
}
