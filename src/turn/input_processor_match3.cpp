#include "turn/input_processor_match3.h"

#include <algorithm>

#include "board/board_tween.h"
#include "board/cell_queries.h"
#include "board/game_constants.h"
#include "board/grid_data.h"
#include "board/map_utilities.h"
#include "board/tile.h"
#include "board/tile_data.h"
#include "board/tile_kind.h"
#include "frontend/sound_controller.h"
#include "pieces/rocket.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

namespace {

using T = TileData::TileType;

bool Holds(const std::vector<Grid*>& list, const Grid* g) {
  return std::find(list.begin(), list.end(), g) != list.end();
}

void Append(std::vector<Grid*>& list, Grid* g) {
  if (g && !Holds(list, g)) list.push_back(g);
}

void ResetList(std::vector<Grid*>& list) {
  list.clear();
  list.reserve(GameConstants::CACHE_NUMBER_GRID_CHECKING);
}

SoundController* Sound() {
  return SoundController::sound.Get();
}

}  // namespace

// ---- InputProcessorMatch3 ----

InputProcessorMatch3::InputProcessorMatch3(MapController* mapControl) : mapController(mapControl) {
  for (GridList* l : {&matchedList, &additionalList, &boundCheckTempList, &findMatchTempList, &addMagnetList,
                      &match2x2List})
    ResetList(*l);
}

bool InputProcessorMatch3::ProcessInput(const std::vector<Ref<Grid>>& grids,
                                        GameEnum::ProcessType processType) {
  switch (processType) {
    case GameEnum::ProcessType::CASCADE:
      return ProcessCascade(grids);
    case GameEnum::ProcessType::SWAP:
      if (grids.size() < 2) {
        nw::Log::Error("InputProcessorMatch3: a swap needs two cells");
        return false;
      }
      return ProcessSwap(grids[0].Get(), grids[1].Get());
    default:
      return false;
  }
}

bool InputProcessorMatch3::ProcessSwap(Grid* grid1, Grid* grid2) {
  MapController* mc = mapController.Get();
  if (!mc || !grid1 || !grid2) {
    nw::Log::Error("InputProcessorMatch3::ProcessSwap: no turn controller or cell");
    return false;
  }
  mc->isSwapping = true;
  Ref<MapController> mcRef(mc);
  BoardTween::Delay(mc->gameObject(), SWAPPING_TIME, [mcRef] {
    if (MapController* m = mcRef.Get()) m->isSwapping = false;
  });
  mc->StartProcessingPhase(true);
  if (GamePlayController* gp = GamePlayController::Get()) gp->executeFlag = true;

  Tile* t1 = grid1->GetTile();
  Tile* t2 = grid2->GetTile();
  if (t1 && t2) {
    const auto magic = [](const Tile* t) {
      return t->tileData.tileType == T::rainbow || t->tileData.tileType == T::magnet;
    };
    const bool pair = (magic(t1) && t2->isColored && t2->isHit) ||
                      (magic(t2) && t1->isColored && t1->isHit) ||
                      (t1->isSpecialActivable && t2->isSpecialActivable);
    if (pair) {
      mc->ActiveBoosterSwapped(t1, t2);
      return true;
    }
  }
  const bool r1 = ActiveMatchProcessAt(grid1, true, grid1->GetDirOfGrid(grid2));
  const bool r2 = ActiveMatchProcessAt(grid2, true, grid2->GetDirOfGrid(grid1));
  return r1 || r2;
}

bool InputProcessorMatch3::ProcessCascade(const std::vector<Ref<Grid>>& needCheckGrids) {
  bool any = false;
  for (const Ref<Grid>& r : needCheckGrids) {
    Grid* g = r.Get();
    if (!IsReal(g)) continue;
    if (ActiveMatchProcessAt(g, false, Grid::UNKNOWN)) any = true;
  }
  return any;
}

bool InputProcessorMatch3::Joins(const Grid* g, const Tile* s) {
  if (!IsReal(g)) return false;
  const Tile* t = g->GetTile();
  // A piece being turned into another kind holds its new record with its old flags: a fruit
  // becoming a rainbow reads as a hittable blue piece until it is done. It joins nothing.
  return t && !t->isMoving && !t->isOnClearingProcess && !t->isTransforming && Tile::CheckSameHit(s, t);
}

void InputProcessorMatch3::FindMatchInfoAt(Grid* grid, GridList& matched, int& lengthCount, int& dirCount,
                                           Grid::Direction& matchDirection, bool& hitMatch2x2) {
  lengthCount = 0;
  dirCount = 0;
  matchDirection = Grid::UNKNOWN;
  hitMatch2x2 = false;
  const Tile* s = grid ? grid->GetTile() : nullptr;
  if (!s || !s->isHit) return;

  // Per axis of DIRECTIONS_CHECK_MATCHABLE3, `line` counts the pieces beside the start that join
  // it along the axis, both ways; `keptAside` counts the cells of addMagnetList, the pieces met on
  // the earlier axes (single neighbours, and the lines). The directions counted:
  //   - a line of 2 or 3 (three or four in a row with the start) counts 1 and joins the match;
  //   - a line of 4 or more (five in a row) counts 1, or 2 when cells were kept aside, which then
  //     join the match too;
  //   - a line of 1 to 3 with 4 or more cells kept aside counts 1 more and brings them along;
  //   - a single neighbour joins nothing yet: it is kept aside;
  //   - the start inside its line (joined on both sides) counts 1 more while no line so far is
  //     longer than 3.
  // lengthCount is the longest line; dirCount the directions counted, 1 for a match of 3 cells or
  // fewer.
  addMagnetList.clear();
  int directions = 0;
  int longestLine = 0;
  for (Grid::Direction d : GameConstants::DIRECTIONS_CHECK_MATCHABLE3) {
    findMatchTempList.clear();
    const auto walk = [&](Grid::Direction dir) {
      bool found = false;
      for (Grid* cur = grid->GetGridInDir(dir); Joins(cur, s); cur = cur->GetGridInDir(dir)) {
        if (Holds(findMatchTempList, cur)) break;  // a looped link never walks forever
        findMatchTempList.push_back(cur);
        found = true;
      }
      return found;
    };
    const bool sideA = walk(d);
    const bool sideB = walk(Grid::GetOpposedDir(d));
    const int line = static_cast<int>(findMatchTempList.size());
    const int keptAside = static_cast<int>(addMagnetList.size());
    if (line >= 1 && line < 4 && keptAside >= 4) {
      AddRangeList(matched, addMagnetList);
      AddRangeList(matched, findMatchTempList);
      directions += 1;
    }
    if (line == 1) Append(addMagnetList, findMatchTempList[0]);
    if (line >= 2) {
      if (line >= 4 && keptAside >= 1) {
        AddRangeList(matched, addMagnetList);
        directions += 2;
      } else {
        directions += 1;
      }
      longestLine = std::max(longestLine, line);
      AddRangeList(matched, findMatchTempList);
      AddRangeList(addMagnetList, findMatchTempList);
      matchDirection = d;
    }
    if (sideA && sideB && longestLine <= 3) directions += 1;
  }
  lengthCount = longestLine;
  dirCount = matched.size() <= 3 ? 1 : directions;
  if (lengthCount <= 1) matched.clear();

  // The square: the first corner whose three cells all match.
  bool complete = false;
  for (const auto& corner : GameConstants::CORNER_ARRAY) {
    match2x2List.clear();
    int counted = 0;
    for (Grid::Direction d : corner) {
      Grid* g = grid->GetGridInDir(d);
      if (!Joins(g, s)) break;
      ++counted;
      if (!Holds(matched, g)) match2x2List.push_back(g);
    }
    if (counted == static_cast<int>(corner.size())) {
      complete = true;
      break;
    }
  }
  if (!complete) return;
  const size_t inLines = matched.size();
  AddRangeList(matched, match2x2List);
  hitMatch2x2 = inLines < 3;
}

void InputProcessorMatch3::AddRangeList(GridList& sources, const GridList& added) {
  for (Grid* g : added) Append(sources, g);
}

bool InputProcessorMatch3::ActiveMatchProcessAt(Grid* grid, bool swapGem, Grid::Direction swapDirection) {
  MapController* mc = mapController.Get();
  Tile* start = grid ? grid->GetTile() : nullptr;
  if (!mc || !start || start->isMoving || start->isOnClearingProcess) return false;

  matchedList.clear();
  // The shape at the start cell: longest line, directions, the axis of the last line, a square.
  int length = 0, directions = 0;
  Grid::Direction axis = Grid::UNKNOWN;
  bool square = false;
  FindMatchInfoAt(grid, matchedList, length, directions, axis, square);
  if (!square && length < 2) return false;
  Append(matchedList, grid);
  additionalList.clear();
  Grid* centre = grid;
  bool centreSquare = false;  // the centre moved to a cell whose own shape is a square

  if (!swapGem) {
    // A cascade moves the centre to the cell whose own shape is the strongest; a special piece
    // raises the shape but never becomes the centre.
    for (size_t k = 0; k < matchedList.size(); ++k) {
      Grid* q = matchedList[k];
      if (q == grid) continue;
      boundCheckTempList.clear();
      int cellLength = 0, cellDirections = 0;
      Grid::Direction cellAxis = Grid::UNKNOWN;
      bool cellSquare = false;
      FindMatchInfoAt(q, boundCheckTempList, cellLength, cellDirections, cellAxis, cellSquare);
      const Tile* qt = q->GetTile();
      const bool special = qt && qt->isSpecialActivable;
      const auto choose = [&](bool isSquare) {
        if (special) return;
        centre = q;
        additionalList = boundCheckTempList;
        centreSquare = isSquare;
      };
      if (!cellSquare || centreSquare || matchedList.size() > 3) {
        if (cellLength > length) {
          length = cellLength;
          axis = cellAxis;
          choose(false);
        }
        if (cellDirections > directions && length <= 3) {
          directions = cellDirections;
          axis = cellAxis;
          choose(false);
        }
      } else {
        centreSquare = false;
        choose(true);
      }
    }
  }
  AddRangeList(matchedList, additionalList);
  const bool squareMatch = square || centreSquare;

  Tile* centreTile = centre->GetTile();
  const bool upgraded =
      mc->UpgradeTile(centreTile, length, directions, swapDirection, axis, matchedList, squareMatch);

  const auto executeOther = [&](Grid* e) {
    Tile* t = e->GetTile();
    if (!t) return;
    if (upgraded) t->combinedTarget = centreTile;
    mc->ExecuteTile(t, e, false, true, 0);
  };
  if (squareMatch) {
    // The centre of a square is cleared like the rest; a special centre fires here, once (the
    // square's upgrade does not fire it).
    for (Grid* e : matchedList)
      if (e != centre) executeOther(e);
    mc->ExecuteTile(centre->GetTile(), centre, false, true, 0);
  } else {
    for (size_t k = 0; k < matchedList.size(); ++k) {
      Grid* e = matchedList[k];
      if (e != centre) {
        executeOther(e);
        continue;
      }
      if (upgraded) {
        // The new special stays; its cell reacts as if its piece had been cleared.
        Grid* next = k + 1 < matchedList.size() ? matchedList[k + 1] : (k > 0 ? matchedList[k - 1] : nullptr);
        centre->OnTileCleared();
        centre->AffectNearbyGrid(next ? next->GetTile() : nullptr);
      } else {
        mc->ExecuteTile(centre->GetTile(), centre, false, true, 0);
      }
    }
  }
  return true;
}

// ---- special creation (the turn controller's step, kept with the shapes it reads) ----

namespace {

// A special centre fires before it turns into the new special, without damaging its own cell.
void FireBeforeTransform(MapController* mc, Tile* tile) {
  if (tile->tileData.tileType == T::match_object) return;
  tile->isTransforming = true;
  mc->ExecuteTile(tile, tile->grid.Get(), false, false, 0);
}

}  // namespace

bool MapController::UpgradeTile(Tile* tile, int lengthCount, int dirCount, Grid::Direction swapDirection,
                                Grid::Direction matchDirection, const std::vector<Grid*>& matchedList,
                                bool matched2x2) {
  if (!tile) return false;
  const TileKind& kind = KindOf(tile->tileData.tileType);
  if (kind.centreUpgrade) {
    kind.centreUpgrade(tile, matchedList);
    return true;
  }
  if (!kind.makesSpecial) return false;

  tile->OnUpgrade();
  const TileData::TileColor color = tile->tileData.tileColor;
  if (matched2x2) {
    // The rocket turns a same-coloured piece elsewhere into a line breaker. A special centre is
    // not fired here: the match processor clears and fires the centre of a square once.
    const MapUtilities::GridList except(matchedList.begin(), matchedList.end());
    if (Tile* target = MapUtilities::GetRandomTileFromList(gridList, color, except, true)) {
      const T kind = nw::Random::Range(0, 2) == 1 ? T::column_breaker : T::row_breaker;
      Rocket::TransformProcess(tile, target, kind);
    }
    return true;
  }
  // The special the match's shape makes: a long line a rainbow, or a magnet where lines cross;
  // crossing lines a bomb, or an x breaker for three; a line of four a line breaker along the
  // swap's axis (a cascade's across the line). Its kind's row gives its colour and its sound.
  const auto vertical = [](Grid::Direction d) { return d == Grid::BOTTOM || d == Grid::TOP; };
  const auto horizontal = [](Grid::Direction d) { return d == Grid::LEFT || d == Grid::RIGHT; };
  T made = T::empty;
  bool transforms = true;
  if (lengthCount >= 4) {
    made = dirCount >= 2 ? T::magnet : T::rainbow;
  } else if (dirCount >= 2) {
    made = dirCount >= 3 ? T::x_breaker : T::bomb_breaker;
  } else if (lengthCount == 3) {
    const bool column = vertical(swapDirection) || (!horizontal(swapDirection) && horizontal(matchDirection));
    made = column ? T::column_breaker : T::row_breaker;
    transforms = column || horizontal(swapDirection) || vertical(matchDirection);
  }
  if (made == T::empty) return false;

  FireBeforeTransform(this, tile);
  const TileKind& madeKind = KindOf(made);
  if (transforms)
    tile->TransformInto(TileData(made, TileData::TileModifierType::none,
                                 madeKind.caps.colored ? color : TileData::TileColor::blue, 0));
  if (SoundController* s = Sound(); s && madeKind.createdSound) (s->*madeKind.createdSound)();
  return true;
}

// ---- InputProcessorMatch2x2 ----

InputProcessorMatch2x2::InputProcessorMatch2x2(MapController* mapControl) : mapController(mapControl) {
  for (GridList* l : {&matchedList, &additionalList, &boundCheckTempList, &findMatchTempList}) ResetList(*l);
}

bool InputProcessorMatch2x2::ProcessInput(const std::vector<Ref<Grid>>&, GameEnum::ProcessType) {
  return false;
}

void InputProcessorMatch2x2::FindMatchInfoAt(Grid* grid, GridList* matched, int& lengthCount, int& dirCount,
                                             Grid::Direction& matchDirection) {
  lengthCount = 0;
  dirCount = 0;
  matchDirection = Grid::UNKNOWN;
  const Tile* s = grid ? grid->GetTile() : nullptr;
  if (!s) return;
  const auto joins = [s](const Grid* g) {
    if (!g || !g->isGemContainer || !g->isGemMatchEnabled) return false;
    const Tile* t = g->GetTile();
    return t && !t->isMoving && !t->isOnClearingProcess && Tile::CheckSameColor(s, t);
  };
  for (Grid::Direction d : GameConstants::DIRECTIONS_CHECK_MATCHABLE3) {
    findMatchTempList.clear();
    for (Grid::Direction dir : {d, Grid::GetOpposedDir(d)})
      for (Grid* cur = grid->GetGridInDir(dir); joins(cur) && !Holds(findMatchTempList, cur);
           cur = cur->GetGridInDir(dir))
        findMatchTempList.push_back(cur);
    const int line = static_cast<int>(findMatchTempList.size());
    if (line < 2) continue;
    if (matched) InputProcessorMatch3::AddRangeList(*matched, findMatchTempList);
    ++dirCount;
    matchDirection = d;
    lengthCount = std::max(lengthCount, line);
  }
}
