/*
 * Decides whether a move would complete a 2x2 square of matching pieces, and whether a square is
 * already there. A proposed swap is tried by putting each piece into the other's cell and testing
 * the corners around it. The search for a move goes over the board's cells, looks for three
 * matching pieces with an odd one among them, and leaves the pieces of the move in the
 * controller's hint list. checkingGroup is scratch for that search and is refilled for each cell
 * examined.
 */
#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "turn/map_condition_checker.h"
#include "turn/map_condition_checker_util.h"
#include "turn/map_controller.h"
#include "turn/objective.h"

using namespace move_rules;

MapConditionCheckerMatch2x2::MapConditionCheckerMatch2x2(MapController* mapCtrl) : mapController(mapCtrl) {
  checkingGroup.reserve(GameConstants::CACHE_NUMBER_GRID_CHECKING);
}

bool MapConditionCheckerMatch2x2::CheckSwappable(Grid*, Grid*) {
  return false;
}

bool MapConditionCheckerMatch2x2::CheckSwapExecutable(Grid* grid1, Grid* grid2) {
  if (!IsReal(grid1) || !IsReal(grid2)) return false;
  Tile* t1 = grid1->GetTile();
  Tile* t2 = grid2->GetTile();
  if (!t1 || !t2) return false;
  // The direction points from the target back to the cell the piece leaves. Without it, the piece
  // could be matched against the cell it is about to vacate.
  return CheckMatchSwap(t1, grid2, grid2->GetDirOfGrid(grid1)) ||
         CheckMatchSwap(t2, grid1, grid1->GetDirOfGrid(grid2));
}

bool MapConditionCheckerMatch2x2::CheckMatchSwap(Tile* testIile, Grid* targetGrid, Grid::Direction comeDir) {
  if (!testIile || !testIile->isHit) return false;
  return CheckMatchNormalSwap(testIile, targetGrid, comeDir);
}

bool MapConditionCheckerMatch2x2::CheckMatchNormalSwap(Tile* testTile, Grid* targetGrid,
                                                       Grid::Direction comeDir) {
  if (!testTile || !targetGrid) return false;
  for (const auto& corner : GameConstants::CORNER_ARRAY) {
    bool complete = true;
    for (Grid::Direction d : corner) {
      // The cell the piece comes from is treated as empty, so a piece arriving from LEFT cannot
      // complete a corner that lists LEFT.
      const Grid* g = d == comeDir ? nullptr : targetGrid->GetGridInDir(d);
      const Tile* t = IsReal(g) ? g->GetTile() : nullptr;
      if (!t || !t->isHit || !Tile::CheckSameHit(testTile, t)) {
        complete = false;
        break;
      }
    }
    if (complete) return true;
  }
  return false;
}

bool MapConditionCheckerMatch2x2::CheckHitInGrid(Grid* grid) {
  if (!IsReal(grid)) return false;
  const Tile* t = grid->GetTile();
  if (!t || !t->isHit) return false;
  for (Grid::Direction d : GameConstants::DIRECTIONS_CHECK_MATCHABLE_2X2) {
    const Grid* n = grid->GetGridInDir(d);
    const Tile* nt = IsReal(n) ? n->GetTile() : nullptr;
    if (!nt || !nt->isHit || !Tile::CheckSameHit(t, nt)) return false;
  }
  return true;
}

bool MapConditionCheckerMatch2x2::CheckNormalGemMoveInGrid(Grid* grid, bool& checkOptimize) {
  checkOptimize = false;
  if (!IsReal(grid)) return false;
  const Tile* t = grid->GetTile();
  if (!t || !t->isHit) return false;

  checkingGroup.clear();
  checkingGroup.push_back(grid);
  for (Grid::Direction d : GameConstants::DIRECTIONS_CHECK_MATCHABLE_2X2) {
    Grid* n = grid->GetGridInDir(d);
    const Tile* nt = IsReal(n) ? n->GetTile() : nullptr;
    if (!nt || !nt->isSwappable) break;
    checkingGroup.push_back(n);
  }
  // A hole, a missing neighbour or a fixed piece ends the loop above early, and with fewer than 4
  // cells there is no block to complete.
  if (checkingGroup.size() != 4) return false;

  for (Grid* r : checkingGroup) {
    const Tile* rt = r->GetTile();
    int k = 1;
    for (Grid* o : checkingGroup) {
      if (o == r) continue;
      const Tile* ot = o->GetTile();
      if (Tile::CheckSameHit(rt, ot)) {
        ++k;
        continue;
      }
      if (k <= 2 || !ot->isHit || !ot->isSwappable) continue;
      // o is the odd cell of a square of three matching pieces: look for a fourth next to it.
      for (Grid::Direction sd : GameConstants::DIRECTIONS_SWAPPABLE) {
        Grid* n = o->GetGridInDir(sd);
        // A neighbour inside the block is already one of the four, and pulling it over would just
        // open another gap.
        if (!IsReal(n) || InGroup(checkingGroup, n)) continue;
        Tile* nt = n->GetTile();
        if (!nt || !nt->isDroppable || !nt->isSwappable || !Tile::CheckSameHit(rt, nt)) continue;
        if (MapController* mc = mapController.Get()) {
          // The incoming piece goes in last because GetHelpSwap takes the last entry as the piece
          // that moves into the group.
          mc->helpTileList.clear();
          for (Grid* g : checkingGroup) AddHelpTile(*mc, g->GetTile());
          AddHelpTile(*mc, nt);
        }
        checkOptimize = Objective::CheckGridInObjective(r);
        if (OddCellCounts()) checkOptimize = checkOptimize || Objective::CheckGridInObjective(o);
        return true;
      }
    }
  }
  return false;
}

bool MapConditionCheckerMatch2x2::CheckAvailableMove() {
  MapController* mc = mapController.Get();
  if (!mc) return false;
  bool towardGoals = false;
  return AnyNormalMove(*mc, *this, towardGoals);
}
