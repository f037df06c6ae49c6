#include "turn/input_processor_match3.h"

#include <algorithm>

#include "board/board_tween.h"
#include "board/cell_queries.h"
#include "board/game_constants.h"
#include "board/grid_data.h"
#include "board/map_utilities.h"
#include "board/tile.h"
#include "board/tile_data.h"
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
  return t && !t->isMoving && !t->isOnClearingProcess && Tile::CheckSameHit(s, t);
}

void InputProcessorMatch3::FindMatchInfoAt(Grid* grid, GridList& matched, int& lengthCount, int& dirCount,
                                           Grid::Direction& matchDirection, bool& hitMatch2x2) {
  lengthCount = 0;
  dirCount = 0;
  matchDirection = Grid::UNKNOWN;
  hitMatch2x2 = false;
  const Tile* s = grid ? grid->GetTile() : nullptr;
  if (!s || !s->isHit) return;

  addMagnetList.clear();
  int n = 0;
  int maxLength = 0;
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
    const int i = static_cast<int>(findMatchTempList.size());
    const int c = static_cast<int>(addMagnetList.size());
    if (i < 4) {
      if (i >= 1 && c >= 4) {
        AddRangeList(matched, addMagnetList);
        AddRangeList(matched, findMatchTempList);
        n += 1;
      }
      if (i <= 1) {
        if (i == 1) Append(addMagnetList, findMatchTempList[0]);
      } else {
        n += 1;
        maxLength = std::max(maxLength, i);
        AddRangeList(matched, findMatchTempList);
        AddRangeList(addMagnetList, findMatchTempList);
        matchDirection = d;
      }
    } else {
      if (c >= 1) {
        AddRangeList(matched, addMagnetList);
        n += 2;
      } else {
        n += 1;
      }
      maxLength = std::max(maxLength, i);
      AddRangeList(matched, findMatchTempList);
      AddRangeList(addMagnetList, findMatchTempList);
      matchDirection = d;
    }
    if (sideA && sideB && maxLength <= 3) n += 1;
  }
  lengthCount = maxLength;
  dirCount = matched.size() <= 3 ? 1 : n;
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
  const size_t m = matched.size();
  AddRangeList(matched, match2x2List);
  hitMatch2x2 = m < 3;
}

void InputProcessorMatch3::AddRangeList(GridList& sources, const GridList& added) {
  for (Grid* g : added) Append(sources, g);
}

bool InputProcessorMatch3::ActiveMatchProcessAt(Grid* grid, bool swapGem, Grid::Direction swapDirection) {
  MapController* mc = mapController.Get();
  Tile* start = grid ? grid->GetTile() : nullptr;
  if (!mc || !start || start->isMoving || start->isOnClearingProcess) return false;

  matchedList.clear();
  int L = 0, D = 0;
  Grid::Direction M = Grid::UNKNOWN;
  bool H = false;
  FindMatchInfoAt(grid, matchedList, L, D, M, H);
  if (!H && L < 2) return false;
  Append(matchedList, grid);
  additionalList.clear();
  Grid* centre = grid;
  bool F = false;

  if (!swapGem) {
    // A cascade moves the centre to the cell whose own shape is the strongest; a special piece
    // raises the shape but never becomes the centre.
    for (size_t k = 0; k < matchedList.size(); ++k) {
      Grid* q = matchedList[k];
      if (q == grid) continue;
      boundCheckTempList.clear();
      int L1 = 0, D1 = 0;
      Grid::Direction M1 = Grid::UNKNOWN;
      bool H1 = false;
      FindMatchInfoAt(q, boundCheckTempList, L1, D1, M1, H1);
      const Tile* qt = q->GetTile();
      const bool special = qt && qt->isSpecialActivable;
      const auto choose = [&](bool square) {
        if (special) return;
        centre = q;
        additionalList = boundCheckTempList;
        F = square;
      };
      if (!H1 || F || matchedList.size() > 3) {
        if (L1 > L) {
          L = L1;
          M = M1;
          choose(false);
        }
        if (D1 > D && L <= 3) {
          D = D1;
          M = M1;
          choose(false);
        }
      } else {
        F = false;
        choose(true);
      }
    }
  }
  AddRangeList(matchedList, additionalList);
  const bool square = H || F;

  Tile* centreTile = centre->GetTile();
  const bool upgraded = mc->UpgradeTile(centreTile, L, D, swapDirection, M, matchedList, square);

  const auto executeOther = [&](Grid* e) {
    Tile* t = e->GetTile();
    if (!t) return;
    if (upgraded) t->combinedTarget = centreTile;
    mc->ExecuteTile(t, e, false, true, 0);
  };
  if (square) {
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
  switch (tile->tileData.tileType) {
    case T::match_object:
    case T::row_breaker:
    case T::column_breaker:
    case T::bomb_breaker:
    case T::rainbow:
    case T::x_breaker:
    case T::magnet:
      break;
    case T::coconut_1: {
      tile->TransformInto(
          TileData(T::coconut_2, TileData::TileModifierType::none, TileData::TileColor::blue, 0));
      const size_t k = matchedList.size();
      if (k >= 4) {
        std::vector<Grid*> spread{tile->grid.Get()};
        for (Grid* g : matchedList) {
          if (spread.size() >= k - 2) break;
          if (!g || Holds(spread, g)) continue;
          Tile* t = g->GetTile();
          if (!t || t->isTransforming) continue;
          const bool near = std::any_of(spread.begin(), spread.end(),
                                        [g](const Grid* s) { return s && s->CheckIsAdjacent(g); });
          if (!near) continue;
          spread.push_back(g);
          t->OnUpgrade();
        }
      }
      return true;
    }
    default:
      return false;
  }

  tile->OnUpgrade();
  const TileData::TileColor color = tile->tileData.tileColor;
  const auto become = [tile, color](T kind) {
    tile->TransformInto(TileData(kind, TileData::TileModifierType::none, color, 0));
  };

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
  if (lengthCount >= 4) {
    FireBeforeTransform(this, tile);
    const bool magnet = dirCount >= 2;
    tile->TransformInto(TileData(magnet ? T::magnet : T::rainbow, TileData::TileModifierType::none,
                                 TileData::TileColor::blue, 0));
    if (SoundController* s = Sound()) magnet ? s->CreateMagnet() : s->CreateRainbow();
    return true;
  }
  if (dirCount >= 2) {
    FireBeforeTransform(this, tile);
    const bool x = dirCount >= 3;
    become(x ? T::x_breaker : T::bomb_breaker);
    if (SoundController* s = Sound()) x ? s->CreateX() : s->CreateBomb();
    return true;
  }
  if (lengthCount == 3) {
    FireBeforeTransform(this, tile);
    // A swap makes the breaker along the swap's axis; a cascade one across the line.
    switch (swapDirection) {
      case Grid::BOTTOM:
      case Grid::TOP:
        become(T::column_breaker);
        break;
      case Grid::LEFT:
      case Grid::RIGHT:
        become(T::row_breaker);
        break;
      default:
        switch (matchDirection) {
          case Grid::BOTTOM:
          case Grid::TOP:
            become(T::row_breaker);
            break;
          case Grid::LEFT:
          case Grid::RIGHT:
            become(T::column_breaker);
            break;
          default:
            break;
        }
    }
    if (SoundController* s = Sound()) s->CreateThunder();
    return true;
  }
  return false;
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
    const int i = static_cast<int>(findMatchTempList.size());
    if (i < 2) continue;
    if (matched) InputProcessorMatch3::AddRangeList(*matched, findMatchTempList);
    ++dirCount;
    matchDirection = d;
    lengthCount = std::max(lengthCount, i);
  }
}
