/*
 * Answers questions about the board without keeping state: processing orders for gravity, cell id
 * lists by direction, random picks and a neighbour search. For gravity, GetStartedIndexList finds
 * the column bottoms and GetIndexListFromStartedIndex climbs from them through holes and portals.
 * Two numberings are in use and must not be mixed: the gravity order counts column + row *
 * Contance::width, while the id lists count column * MAP_HEIGHT + row. The random picks draw with
 * repetition up to a limit, so they can miss a cell that would fit.
 */
#include "board/map_utilities.h"

#include <algorithm>

#include "board/cell_queries.h"
#include "board/contance.h"
#include "board/game_constants.h"
#include "board/grid_data.h"
#include "board/tile.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_manager.h"

namespace {

using GridList = MapUtilities::GridList;

// Needs a piece; callers test for null first.
bool IsPlain(const Tile* t) {
  return t->tileData.tileType == TileData::TileType::match_object;
}

bool Contains(const GridList& list, const Grid* g) {
  return std::any_of(list.begin(), list.end(), [g](const Ref<Grid>& r) { return r.Get() == g; });
}

bool ContainsColor(const MapUtilities::ColorList& list, TileData::TileColor c) {
  return std::find(list.begin(), list.end(), c) != list.end();
}

// Below the cell b (a hole) only holes until the board's edge or a spawner cell.
bool HolesEndAtEdgeOrSpawner(const Grid* b, Grid::Direction direction) {
  const Grid* cur = b;
  // The step limit ends the walk even if the links never reach an edge.
  for (int steps = 0; steps < GameConstants::MAX_SIZE_ON_PORTAL; ++steps) {
    if (!cur) return true;
    if (IsSpawner(cur)) return true;
    // A real cell further down means pieces can still fall past the holes into it, so the cell
    // above isn't a bottom.
    if (!IsHole(cur)) return false;
    cur = cur->GetGridInDir(direction);
  }
  nw::Log::Debug("GetStartedIndexList: Out of check");
  return false;
}

// The list must not be empty; callers check that. The same cell can be drawn again, and an entry
// may hold no cell.
Grid* Draw(const GridList& list) {
  return list[nw::Random::Range(0, static_cast<int>(list.size()))].Get();
}

void LogMaxReset() {
  nw::Log::Debugf("GameConstants.MAX_RESET: {}", GameConstants::MAX_RESET);
}

}  // namespace

// ---- column order ----

std::vector<int> MapUtilities::GetStartedIndexList(const GridList& gridList, Grid::Direction direction) {
  // Returns positions in gridList. With holes in rows 0 and 1, the cell in row 2 is a bottom,
  // since the holes run out at the edge. If row 0 is a real cell instead, row 0 is the bottom and
  // row 2 is not.
  std::vector<int> result;
  for (size_t i = 0; i < gridList.size(); ++i) {
    const Grid* g = gridList[i].Get();
    // A cell holding a portal inlet passes its piece on, so it can't be where a column ends.
    if (!g || IsHole(g) || HoldsInlet(g)) continue;
    const Grid* b = g->GetGridInDir(direction);
    if (!b || (IsHole(b) && HolesEndAtEdgeOrSpawner(b, direction))) result.push_back(static_cast<int>(i));
  }
  return result;
}

// Lists each column from its bottom upwards, one after another, so a cell comes before those that
// feed it. Without cells or bottoms it falls back to plain board order.
std::vector<int> MapUtilities::GetIndexListFromStartedIndex(const GridList& gridList,
                                                            const std::vector<int>& startedIndexList,
                                                            Grid::Direction direction) {
  if (gridList.empty() || startedIndexList.empty()) {
    return GetIndexList(Contance::width, Contance::height, direction);
  }
  // A bottom is known by its flag or by the given list. The test is applied to the next cell, not
  // the current one, as otherwise a climb would stop at its own start.
  auto isStart = [&](const Grid* g) {
    if (g->isBottom) return true;
    return std::any_of(startedIndexList.begin(), startedIndexList.end(), [&](int i) {
      return i >= 0 && i < static_cast<int>(gridList.size()) && gridList[i].Get() == g;
    });
  };
  const Grid::Direction up = Grid::GetOpposedDir(direction);
  std::vector<int> result;
  result.reserve(gridList.size());
  for (int start : startedIndexList) {
    if (start < 0 || start >= static_cast<int>(gridList.size())) {
      nw::Log::Errorf("GetIndexListFromStartedIndex: bottom index {} is off the board", start);
      continue;
    }
    const Grid* cell = gridList[start].Get();
    int visited = 0;
    while (cell) {
      // A column chained through portals is cut after MAX_SIZE_ON_PORTAL cells, also when the
      // chain loops back on itself.
      if (++visited > GameConstants::MAX_SIZE_ON_PORTAL) {
        nw::Log::Debug("GetIndexListFromStartedIndex: Out of check");
        break;
      }
      // Holes are left out of the result, but the climb continues through them.
      if (!IsHole(cell)) {
        // The index comes from the cell's position, not its place in gridList: on a board 9 wide,
        // column 3, row 2 gives 3 + 2 * 9 = 21.
        result.push_back(cell->gridPosition.Column() + cell->gridPosition.Row() * Contance::width);
      }
      // Above an outlet, pieces come from the paired inlet, so the climb jumps there before trying
      // the cell overhead.
      const Grid* next = InletOfOutletCell(cell);
      if (!next) next = cell->GetGridInDir(up);
      if (!next || isStart(next)) break;
      cell = next;
    }
  }
  return result;
}

// The direction is ignored. A size outside 1 to the maximum is replaced by the maximum, not by the
// nearest limit, so a width of 0 gives the full MAP_WIDTH.
std::vector<int> MapUtilities::GetIndexList(int width, int height, Grid::Direction) {
  if (width < 1 || width > GameConstants::MAP_WIDTH) width = GameConstants::MAP_WIDTH;
  if (height < 1 || height > GameConstants::MAP_HEIGHT) height = GameConstants::MAP_HEIGHT;
  std::vector<int> result(static_cast<size_t>(width * height));
  for (int i = 0; i < width * height; ++i) result[i] = i;
  return result;
}

namespace {
constexpr int W = GameConstants::MAP_WIDTH, H = GameConstants::MAP_HEIGHT;
// Counts up each column over the largest board, whatever the level's own size: column 2, row 1 is
// 2 * H + 1.
int Id(int col, int row) {
  return col * H + row;
}

std::vector<int> Rows(bool bottomUp, bool leftToRight) {
  std::vector<int> r;
  for (int i = 0; i < H; ++i) {
    int row = bottomUp ? i : H - 1 - i;
    for (int j = 0; j < W; ++j) r.push_back(Id(leftToRight ? j : W - 1 - j, row));
  }
  return r;
}
// Only the order of the columns is reversible; within a column the rows run from the bottom up.
std::vector<int> Columns(bool leftToRight) {
  std::vector<int> r;
  for (int j = 0; j < W; ++j)
    for (int row = 0; row < H; ++row) r.push_back(Id(leftToRight ? j : W - 1 - j, row));
  return r;
}
void AddRow(std::vector<int>& r, int row) {
  for (int c = 0; c < W; ++c) r.push_back(Id(c, row));
}
void AddColumn(std::vector<int>& r, int col) {
  for (int row = 0; row < H; ++row) r.push_back(Id(col, row));
}
}  // namespace

// Orders all ids so that those nearest the side named by the direction come first: BOTTOM starts
// with row 0, RIGHT with the last column. For the diagonals the rows decide first, then the side
// within each row.
std::vector<int> MapUtilities::GetIDList(Grid::Direction direction) {
  switch (direction) {
    case Grid::BOTTOM_LEFT:
    case Grid::BOTTOM:
      return Rows(true, true);
    case Grid::BOTTOM_RIGHT:
      return Rows(true, false);
    case Grid::RIGHT:
      return Columns(false);
    case Grid::TOP_LEFT:
    case Grid::TOP:
      return Rows(false, true);
    case Grid::TOP_RIGHT:
      return Rows(false, false);
    case Grid::CENTER:
      return {};
    default:
      return Columns(true);  // LEFT and anything outside 1..9
  }
}

// Gives the edge cells a sweep starts from. A diagonal takes a full row and a full column, so
// their shared corner is listed twice: BOTTOM_LEFT has W + H entries with id 0 in both parts.
// CENTER gives every cell here, but none in GetIDList.
std::vector<int> MapUtilities::GetGroupStartIDList(Grid::Direction direction) {
  std::vector<int> r;
  switch (direction) {
    case Grid::BOTTOM_LEFT:
      AddRow(r, 0);
      AddColumn(r, 0);
      break;
    case Grid::BOTTOM_RIGHT:
      AddRow(r, 0);
      AddColumn(r, W - 1);
      break;
    case Grid::LEFT:
      AddColumn(r, 0);
      break;
    case Grid::RIGHT:
      AddColumn(r, W - 1);
      break;
    case Grid::TOP:
      AddRow(r, H - 1);
      break;
    case Grid::TOP_LEFT:
      AddRow(r, H - 1);
      AddColumn(r, 0);
      break;
    case Grid::TOP_RIGHT:
      AddRow(r, H - 1);
      AddColumn(r, W - 1);
      break;
    case Grid::CENTER:
      for (int i = 0; i < W * H; ++i) r.push_back(i);
      break;
    default:
      AddRow(r, 0);
      break;  // BOTTOM and anything outside 1..9
  }
  return r;
}

// ---- random picks ----

Tile* MapUtilities::GetRandomTileFromList(const GridList& containsList, TileData::TileColor tileColor,
                                          const GridList& exceptList, bool sameColor) {
  if (containsList.empty()) return nullptr;
  // Unsuitable draws use up attempts too, so null doesn't prove that no piece fits.
  for (int i = 0; i < GameConstants::MAX_RESET; ++i) {
    const Grid* g = Draw(containsList);
    if (!IsReal(g) || Contains(exceptList, g)) continue;
    Tile* t = g->GetTile();
    // tileColor counts only when sameColor is set; otherwise a plain piece of any colour will do.
    if (t && t->isHit && IsPlain(t) && (!sameColor || t->tileData.tileColor == tileColor) && t->IsFree()) {
      return t;
    }
  }
  return nullptr;
}

namespace {

// What a random pick does with a drawn cell.
enum class PickAs { Skip, Fallback, Take };

// Draws up to MAX_RESET usable cells of containsList outside exceptList; the first one classified
// Take wins, else the last Fallback (none when there was none).
template <class Classify>
Grid* PickRandomGrid(const MapUtilities::GridList& containsList, const MapUtilities::GridList& exceptList,
                     Classify classify) {
  if (containsList.empty()) return nullptr;
  Grid* fallback = nullptr;
  for (int i = 0; i < GameConstants::MAX_RESET; ++i) {
    Grid* g = Draw(containsList);
    if (!IsReal(g) || Contains(exceptList, g)) continue;
    switch (classify(g, g->GetTile())) {
      case PickAs::Take:
        return g;
      case PickAs::Fallback:
        // A fallback doesn't end the search; later draws may still find a better cell or replace
        // this one.
        fallback = g;
        break;
      case PickAs::Skip:
        break;
    }
  }
  LogMaxReset();
  return fallback;
}

}  // namespace

// An empty cell is taken at once. A free plain piece of an excluded colour is used only if no
// better draw turns up.
Grid* MapUtilities::GetGridForDropFruitFountain(const GridList& containsList, const GridList& exceptList,
                                                const ColorList& exceptColorList) {
  return PickRandomGrid(containsList, exceptList, [&](const Grid*, const Tile* t) {
    if (!t) return PickAs::Take;
    // The fountain puts the piece it replaces away: a busy one, even as the last choice, would
    // be put away twice (its clear parks it too).
    if (!IsPlain(t) || !t->IsFree()) return PickAs::Skip;
    return ContainsColor(exceptColorList, t->tileData.tileColor) ? PickAs::Fallback : PickAs::Take;
  });
}

Grid* MapUtilities::GetGridForDropHoneyComb(const GridList& containsList, const GridList& exceptList) {
  return PickRandomGrid(containsList, exceptList, [](const Grid* g, const Tile* t) {
    if (!t || !IsPlain(t)) return PickAs::Skip;
    // Honey is tested before IsFree, so a cell that already has honey can become the fallback even
    // while its piece is busy.
    if (g->gridData.gridDynamicType == GridData::GridDynamicType::HONEY_GRID) return PickAs::Fallback;
    return t->IsFree() ? PickAs::Take : PickAs::Skip;
  });
}

// Here an empty cell is second choice, unlike for the fountain. A piece that passes the flag test
// but is busy or not plain also serves as fallback.
Grid* MapUtilities::GetRandomGridBossDrop(const GridList& containsList, const GridList& exceptList) {
  return PickRandomGrid(containsList, exceptList, [](const Grid*, const Tile* t) {
    if (!t) return PickAs::Fallback;
    if (!(t->isHit && t->isDroppable && t->isSwappable && !t->isSpecialActivable)) return PickAs::Skip;
    return IsPlain(t) && t->IsFree() ? PickAs::Take : PickAs::Fallback;
  });
}

// ---- neighbour search ----

Grid* MapUtilities::FindNearGridInList(const GridList& containsList, const GridList& exceptList,
                                       const ColorList& exceptColorList) {
  // Nothing is random here: the first fit wins, by list order and then by slot number, so
  // BOTTOM_LEFT is tried before TOP_RIGHT.
  for (const Ref<Grid>& ref : containsList) {
    const Grid* cell = ref.Get();
    if (!cell) continue;
    // A cell that was never linked has an empty list and is passed over.
    const int slots = std::min<int>(Grid::DIR_NUM, static_cast<int>(cell->connectedList.size()));
    for (int d = 0; d < slots; ++d) {
      if (d == Grid::CENTER) continue;
      Grid* n = cell->connectedList[d].Get();
      if (!IsReal(n) || Contains(exceptList, n)) continue;
      const Tile* t = n->GetTile();
      // An empty neighbour is accepted whatever colours are excluded.
      if (!t) return n;
      if (t->IsFree() && IsPlain(t) && !ContainsColor(exceptColorList, t->tileData.tileColor)) return n;
    }
  }
  return nullptr;
}

// Gives the two directions at right angles to a straight one; diagonals, CENTER and UNKNOWN have
// none.
std::vector<Grid::Direction> MapUtilities::GetPossibleMoveDirections(Grid::Direction dir) {
  switch (dir) {
    case Grid::BOTTOM:
    case Grid::TOP:
      return {Grid::LEFT, Grid::RIGHT};
    case Grid::LEFT:
    case Grid::RIGHT:
      return {Grid::TOP, Grid::BOTTOM};
    default:
      return {};
  }
}

// Slides the piece to its parent's origin, then switches its object off; the position argument is
// unused.
void MapUtilities::FakeDropTileInPortal(Tile* tile, nw::Vec3, float time) {
  if (!tile || !tile->gameObject()) return;
  nw::GameObject* obj = tile->gameObject();
  // The tween outlasts this call and the object may be destroyed meanwhile, so the callback holds
  // a handle and checks it instead of keeping the raw pointer.
  nw::Handle<nw::GameObject> handle(obj);
  nw::tween::MoveLocal(obj, nw::Vec3{0.f, 0.f, 0.f}, time).Ease(nw::Ease::OutSine).OnComplete([handle] {
    if (nw::GameObject* o = handle.Get()) o->SetActive(false);
  });
}
