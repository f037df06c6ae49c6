/*
 * Applies the line-of-three rules: which neighbours may trade places, whether the trade does
 * something, and whether a move is left. A swap is judged by imagining each piece in the other's
 * cell and counting matches along each axis, then by the special pairs that fire without a line.
 * The search for a move tries windows of three cells holding a matching pair and an odd piece,
 * then specials beside a suitable partner. Each find rewrites the controller's hint list, so the
 * order of the searches decides which move is shown.
 */
#include <algorithm>

#include "board/game_constants.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/tile.h"
#include "turn/map_condition_checker.h"
#include "turn/map_condition_checker_util.h"
#include "turn/map_controller.h"
#include "turn/objective.h"

using namespace move_rules;

MapConditionCheckerMatch3::MapConditionCheckerMatch3(MapController* mc) : mapController(mc) {
  checkingGroup.reserve(GameConstants::CACHE_NUMBER_GRID_CHECKING);
  helpGridListTmp.reserve(GameConstants::CACHE_NUMBER_GRID_CHECKING);
}

// Judges position and state, not benefit: CheckSwapExecutable tells whether the swap achieves
// something, and in turn does not test adjacency or motion.
bool MapConditionCheckerMatch3::CheckSwappable(Grid* grid1, Grid* grid2) {
  if (!IsReal(grid1) || !IsReal(grid2)) return false;
  const auto& dirs = GameConstants::DIRECTIONS_SWAPPABLE;
  if (std::none_of(dirs.begin(), dirs.end(),
                   [&](Grid::Direction d) { return grid1->GetGridInDir(d) == grid2; })) {
    return false;
  }
  const Tile* t1 = grid1->GetTile();
  const Tile* t2 = grid2->GetTile();
  if (!t1 || !t2 || !t1->isSwappable || !t2->isSwappable) return false;
  return !t1->isMoving && !t1->isOnClearingProcess && !t2->isMoving && !t2->isOnClearingProcess;
}

bool MapConditionCheckerMatch3::CheckSwapExecutable(Grid* grid1, Grid* grid2) {
  if (!IsReal(grid1) || !IsReal(grid2)) return false;
  Tile* t1 = grid1->GetTile();
  Tile* t2 = grid2->GetTile();
  if (!t1 || !t2) return false;
  // Both pieces are tried, since one may complete a line in its new cell while the other does not.
  if (CheckMatchSwap(t1, grid2, grid2->GetDirOfGrid(grid1))) return true;
  if (CheckMatchSwap(t2, grid1, grid1->GetDirOfGrid(grid2))) return true;
  if (t1->isSpecialActivable && t2->isSpecialActivable) return true;
  if (IsRainbowOrMagnet(t1) && t2->isColored && t2->isHit) return true;
  if (IsRainbowOrMagnet(t2) && t1->isColored && t1->isHit) return true;
  return false;
}

bool MapConditionCheckerMatch3::CheckMatchSwap(Tile* testIile, Grid* targetGrid, Grid::Direction comeDir) {
  if (!testIile || !testIile->isHit) return false;
  return CheckMatchNormalSwap(testIile, targetGrid, comeDir);
}

bool MapConditionCheckerMatch3::CheckMatchNormalSwap(Tile* testTile, Grid* targetGrid,
                                                     Grid::Direction comeDir) {
  if (!testTile || !targetGrid) return false;
  for (Grid::Direction axis : GameConstants::DIRECTIONS_CHECK_MATCHABLE3) {
    // Both sides of the target add to one count, which leaves out the moved piece: one match to
    // the left and one to the right give 2, a line of three. The count restarts per axis, so one
    // match above and one beside do not add up.
    int count = 0;
    for (Grid::Direction d : {axis, Grid::GetOpposedDir(axis)}) {
      if (d == comeDir) continue;
      const Grid* cur = targetGrid;
      while (true) {
        cur = cur->GetGridInDir(d);
        if (!IsReal(cur)) break;
        const Tile* t = cur->GetTile();
        if (!t || !t->isHit || !Tile::CheckSameHit(testTile, t)) break;
        ++count;
      }
    }
    if (count >= 2) return true;
  }
  return false;
}

bool MapConditionCheckerMatch3::CheckHitInGrid(Grid* grid) {
  if (!IsReal(grid)) return false;
  const Tile* t1 = grid->GetTile();
  if (!t1 || !t1->isHit) return false;
  // Walks outward from the cell, so a line of three is seen from an end and not from its middle
  // cell.
  for (Grid::Direction d : GameConstants::DIRECTIONS_CHECK_MATCHABLE3) {
    const Grid* g2 = grid->GetGridInDir(d);
    if (!IsReal(g2)) continue;
    const Grid* g3 = g2->GetGridInDir(d);
    if (!IsReal(g3)) continue;
    const Tile* t2 = g2->GetTile();
    const Tile* t3 = g3->GetTile();
    if (!t2 || !t3 || !t2->isHit || !t3->isHit) continue;
    if (Tile::CheckSameHit(t1, t2) && Tile::CheckSameHit(t2, t3)) return true;
  }
  return false;
}

bool MapConditionCheckerMatch3::CheckNormalGemMoveInGrid(Grid* grid, bool& checkOptimize) {
  checkOptimize = false;
  if (!IsReal(grid)) return false;
  Tile* t1 = grid->GetTile();
  if (!t1 || !t1->isHit) return false;

  for (Grid::Direction d : GameConstants::DIRECTIONS_CHECK_MATCHABLE3) {
    // Emptied for each direction, or cells of the previous axis would be ruled out as neighbours
    // below and would join the hint.
    checkingGroup.clear();
    checkingGroup.push_back(grid);
    Grid* g2 = grid->GetGridInDir(d);
    Tile* t2 = IsReal(g2) ? g2->GetTile() : nullptr;
    if (!t2 || !t2->isSwappable) continue;
    Grid* g3 = g2->GetGridInDir(d);
    Tile* t3 = IsReal(g3) ? g3->GetTile() : nullptr;
    if (!t3 || !t3->isSwappable) continue;
    checkingGroup.push_back(g2);
    checkingGroup.push_back(g3);

    Grid* pairA;
    Grid* pairB;
    Grid* odd;
    // With A A B the odd cell is g3, with B A A it is the cell itself, and with A B A it is g2.
    // Another A beside the odd cell, outside the window, then completes the line by swapping in.
    if (Tile::CheckSameHit(t1, t2)) {
      pairA = grid, pairB = g2, odd = g3;
    } else if (Tile::CheckSameHit(t2, t3)) {
      pairA = g2, pairB = g3, odd = grid;
    } else if (Tile::CheckSameHit(t1, t3)) {
      pairA = grid, pairB = g3, odd = g2;
    } else {
      continue;
    }
    const Tile* oddTile = odd->GetTile();
    if (!oddTile->isDroppable || !oddTile->isSwappable) continue;
    const Tile* pairTile = pairA->GetTile();

    for (Grid::Direction sd : GameConstants::DIRECTIONS_SWAPPABLE) {
      Grid* n = odd->GetGridInDir(sd);
      if (!IsReal(n) || InGroup(checkingGroup, n)) continue;
      Tile* nt = n->GetTile();
      if (!nt || !nt->isHit || !nt->isSwappable || !Tile::CheckSameHit(pairTile, nt)) continue;
      if (MapController* mc = mapController.Get()) {
        mc->helpTileList.clear();
        for (Grid* g : checkingGroup) AddHelpTile(*mc, g->GetTile());
        AddHelpTile(*mc, nt);
      }
      checkOptimize = Objective::CheckGridInObjective(pairA) || Objective::CheckGridInObjective(pairB);
      if (OddCellCounts()) checkOptimize = checkOptimize || Objective::CheckGridInObjective(odd);
      return true;
    }
  }
  return false;
}

bool MapConditionCheckerMatch3::CheckToSwapBoosterItem(Grid* grid) {
  if (!IsReal(grid)) return false;
  Tile* s = grid->GetTile();
  if (!s || !s->isSpecialActivable) return false;
  const bool wild = IsRainbowOrMagnet(s);
  for (Grid::Direction d : GameConstants::DIRECTIONS_SWAPPABLE) {
    Grid* n = grid->GetGridInDir(d);
    if (!IsReal(n)) continue;
    Tile* p = n->GetTile();
    if (!p) continue;
    // An activable special that is neither coloured nor wild does not fit when s is a rainbow or
    // magnet. The scan in CheckAvailableMove picks up that pair when it visits the other special.
    const bool fits =
        wild ? ((p->isSwappable && p->isColored && p->isHit) || IsRainbowOrMagnet(p)) : p->isSpecialActivable;
    if (!fits) continue;
    if (MapController* mc = mapController.Get()) {
      mc->helpTileList.clear();
      AddHelpTile(*mc, s);
      AddHelpTile(*mc, p);
    }
    return true;
  }
  return false;
}

bool MapConditionCheckerMatch3::CheckAvailableMove() {
  MapController* mc = mapController.Get();
  if (!mc) return false;
  bool towardGoals = false;
  const bool found = AnyNormalMove(*mc, *this, towardGoals);
  // A plain move toward the goals wins outright. Otherwise a special beside a partner overwrites
  // the hint, and if there is none, the hint of the last plain move found stands.
  if (towardGoals) return true;
  for (const Ref<Grid>& ref : mc->gridList) {
    if (CheckToSwapBoosterItem(ref.Get())) return true;
  }
  return found;
}

bool MapConditionCheckerMatch3::TestColorMatchWildCard(Tile* testIile, Grid* targetGrid,
                                                       Grid::Direction comeDir) {
  if (!targetGrid) return false;
  (void)testIile;
  for (Grid::Direction axis : GameConstants::DIRECTIONS_CHECK_MATCHABLE3) {
    for (Grid::Direction d : {axis, Grid::GetOpposedDir(axis)}) {
      if (d == comeDir) continue;
      const Grid* g1 = targetGrid->GetGridInDir(d);
      const Grid* g2 = g1 ? g1->GetGridInDir(d) : nullptr;
      // Needs two cells in a row on the same side with equal colours; one on either side of the
      // target does not count. The moved piece has no say in the result.
      if (g1 && g2 && g1->GetTile() && g2->GetTile() && Tile::CheckSameColor(g1->GetTile(), g2->GetTile())) {
        return true;
      }
    }
  }
  return false;
}
