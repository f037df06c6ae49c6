// Gravity: the column bottoms and processing order, the straight pull and the diagonal slide.
#include <cstdlib>

#include "board/cell_queries.h"
#include "board/game_constants.h"
#include "board/grid.h"
#include "board/grid_data.h"
#include "board/map_utilities.h"
#include "board/move_finish_type.h"
#include "board/ref.h"
#include "board/tile.h"
#include "board/tile_spawner.h"
#include "platform/engine/log.h"
#include "platform/engine/math.h"
#include "turn/map_controller.h"

namespace {

// A moving or clearing piece fails this test, so it stays in its cell and also blocks what lies
// above it in the straight pull.
bool IsFreeDroppable(const Tile* t) {
  return t && t->isDroppable && !t->isMoving && !t->isOnClearingProcess;
}

constexpr float kStep = GameConstants::SPEED_DROP_TILE_EACH_STEP;

}  // namespace

// Rebuilds the cell lists that the gravity and spawn passes iterate, so it has to run before
// ShrinkTiles or SpawnTiles and again whenever the gravity direction changes.
void TileSpawner::InitProcessData() {
  predefinedGrids.clear();
  ignoredGrids.clear();
  processingGroup.clear();
  ConfigureIndexLists();
}

void TileSpawner::ConfigureIndexLists() {
  MapController* mc = mapController.Get();
  static const std::vector<Ref<Grid>> kNoCells;
  const std::vector<Ref<Grid>>& cells = mc ? mc->gridList : kNoCells;
  if (!mc) nw::Log::Error("TileSpawner::ConfigureIndexLists: no turn controller");
  startedIndexList = MapUtilities::GetStartedIndexList(cells, gravitationDirection);
  SetStartedGrids(startedIndexList);
  indexList = MapUtilities::GetIndexListFromStartedIndex(cells, startedIndexList, gravitationDirection);
}

// Only sets the flag and never clears it. The upward walks in ShrinkTileAtGrid and
// SpawnTileAtGridPatch stop at a flagged cell, which keeps one column from taking cells of the
// next.
void TileSpawner::SetStartedGrids(const std::vector<int>& idList) {
  for (int id : idList)
    if (Grid* g = GridAt(id)) g->isBottom = true;
}

// The straight pass fills empty cells and returns the longest fall time. The diagonal pass instead
// pushes pieces out of occupied cells and reports 0. List order matters: a cell emptied by a pull
// is refilled in the same pass only if its id comes later in indexList.
float TileSpawner::ShrinkTiles(Grid::Direction direction, bool diagonalDrop) {
  float longest = 0.f;
  for (int id : indexList) {
    Grid* g = GridAt(id);
    if (!g || IsHole(g)) continue;
    Tile* t = g->GetTile();
    if (diagonalDrop) {
      if (IsFreeDroppable(t)) ShrinkTileAtGridDiagonal(g, direction);
    } else if (!t) {
      bool hasDropPortal = false;
      float time = ShrinkTileAtGrid(g, direction, hasDropPortal);
      if (time > longest) longest = time;
    }
  }
  return diagonalDrop ? 0.f : longest;
}

// Pulls the nearest free piece above an empty root into it and returns the fall time, or 0 if
// nothing can fall. The board changes at once; only the animation takes time.
float TileSpawner::ShrinkTileAtGrid(Grid* rootGrid, Grid::Direction direction, bool& hasDropPortal) {
  hasDropPortal = false;
  if (!rootGrid || direction == Grid::UNKNOWN || direction == Grid::CENTER) return 0.f;
  const Grid::Direction up = Grid::GetOpposedDir(direction);

  Grid* inlet = nullptr;
  Grid* outlet = nullptr;
  Grid* current = nullptr;
  if (Grid* matched = InletOfOutletCell(rootGrid)) {
    outlet = rootGrid;
    inlet = matched;
    current = matched;
  } else {
    current = rootGrid->GetGridInDir(up);
  }

  // Walk up to the nearest piece; empty outlets continue at their inlet. A walk of more cells
  // than a column can hold has run into a portal loop and gives up.
  int steps = 1;
  Grid* source = nullptr;
  // The first piece met ends the walk whether or not it is free, so pieces never overtake a
  // blocked one.
  while (current && current != rootGrid && !current->isBottom) {
    Tile* t = current->GetTile();
    if (t) {
      if (IsFreeDroppable(t)) source = current;
      break;
    }
    if (steps >= GameConstants::MAX_SIZE_ON_PORTAL) {
      nw::Log::Debug("ShrinkTileAtGrid: Out of check");
      break;
    }
    if (Grid* jump = InletOfOutlet(current)) {
      // A later portal pair replaces an earlier one, so the animation uses the pair nearest the
      // source.
      outlet = current;
      inlet = jump;
      current = jump;
    } else {
      current = current->GetGridInDir(up);
    }
    ++steps;
  }
  if (!source) return 0.f;

  Tile* piece = source->GetTile();
  // The piece must belong to root before the move calls below, because they animate whatever root
  // holds.
  rootGrid->SetTile(piece, false);
  source->SetTile(nullptr, false);

  const float m = Grid::GetDropTimeModifierWithDirection(direction);
  hasDropPortal = inlet && outlet;
  if (!hasDropPortal) {
    // steps is the distance in cells: a piece directly above gives 1, one with a single empty cell
    // between gives 2.
    const float t = static_cast<float>(steps) * kStep * m;
    rootGrid->MoveTileToCenter(t, TileMoveFinishType::BOUNCE);
    return t;
  }
  const GridPosition I = inlet->gridPosition, O = outlet->gridPosition, S = source->gridPosition,
                     R = rootGrid->gridPosition;
  // Offsets are relative to root. The piece leaves one row below the inlet and reappears one row
  // above the outlet. With source row 7, inlet 5, outlet 3 and root 2, it takes |7-5+1| = 3 steps
  // in and |2-3-1| = 2 steps out.
  const nw::Vec3 entry(static_cast<float>(I.column - R.column), static_cast<float>(I.row - 1 - R.row), 0.f);
  const nw::Vec3 exit(static_cast<float>(O.column - R.column), static_cast<float>(O.row + 1 - R.row), 0.f);
  const float timeIn = static_cast<float>(std::abs(S.row - I.row + 1)) * kStep * m;
  const float timeOut = static_cast<float>(std::abs(R.row - O.row - 1)) * kStep * m;
  rootGrid->MoveTileThroughPortal(entry, exit, timeIn, timeOut, TileMoveFinishType::BOUNCE);
  return timeIn + timeOut;
}

// Slides root's piece one cell into the first open diagonal neighbour. Root must hold a piece;
// ShrinkTiles checks that first.
float TileSpawner::ShrinkTileAtGridDiagonal(Grid* rootGrid, Grid::Direction direction) {
  if (!rootGrid || direction == Grid::UNKNOWN || direction == Grid::CENTER) return 0.f;
  const Grid::Direction up = Grid::GetOpposedDir(direction);
  for (Grid::Direction diagonal : Grid::GetDroppableDiagonalDirections(direction)) {
    Grid* target = rootGrid->GetGridInDir(diagonal);
    if (!target || IsHole(target)) continue;
    // The cell beside root will fill the target straight.
    Grid* above = target->GetGridInDir(up);
    if (above && !IsHole(above) && above->GetTile() && above->GetTile()->isDroppable) continue;
    // Nothing may still be falling in the real cells below the target.
    bool falling = false;
    for (Grid* below = target->GetGridInDir(direction); below && !IsHole(below);
         below = below->GetGridInDir(direction)) {
      if (below->GetTile() && below->GetTile()->isMoving) {
        falling = true;
        break;
      }
    }
    if (falling) continue;
    if (target->GetTile()) continue;
    Tile* piece = rootGrid->GetTile();
    target->SetTile(piece, false);
    rootGrid->SetTile(nullptr, false);
    const float t = Grid::GetDropTimeModifierWithDirection(diagonal) * kStep;
    target->MoveTileToCenter(t, TileMoveFinishType::NO_ACTION_DIAGONAL);
    // Root is empty now, so trying another diagonal would move a null piece.
    break;
  }
  return 0.f;
}
