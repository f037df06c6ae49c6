// Spawner streams: each column's empty top is refilled from its spawner cell, the new pieces
// entering one after another just above the spawner (or through the column's portal pair) so
// that the pieces of a column land together.
#include <algorithm>
#include <cstdlib>

#include "board/board_tween.h"
#include "board/cell_queries.h"
#include "board/game_constants.h"
#include "board/grid.h"
#include "board/grid_data.h"
#include "board/move_finish_type.h"
#include "board/pooling_manager.h"
#include "board/ref.h"
#include "board/tile.h"
#include "board/tile_manager_match3.h"
#include "board/tile_spawner.h"
#include "platform/engine/log.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "turn/map_controller.h"

namespace {

constexpr float kStep = GameConstants::SPEED_DROP_TILE_EACH_STEP;

// Vector from cell g to a board position, in cells; g must not be null.
nw::Vec3 Offset(int column, int row, const Grid* g) {
  return {static_cast<float>(column - g->gridPosition.column), static_cast<float>(row - g->gridPosition.row),
          0.f};
}

}  // namespace

// Starts one stream per column bottom, using the startedIndexList built by ConfigureIndexLists,
// and returns the time until the last new piece has landed. Cells in ignoredGrids start no stream.
float TileSpawner::SpawnTiles(Grid::Direction direction) {
  float longest = 0.f;
  for (int id : startedIndexList) {
    Grid* g = GridAt(id);
    if (!g || IsHole(g)) continue;
    if (std::find(ignoredGrids.begin(), ignoredGrids.end(), g) != ignoredGrids.end()) continue;
    longest = std::max(longest, SpawnTileAtGridPatch(g, direction, false));
  }
  return longest;
}

// Collects the column into processingGroup, finds the empty run at its top and fills that run.
// Index 0 is the root and the last index the spawner, so a higher index means further upstream.
// Returns the longest landing time, or 0 if nothing is spawned.
float TileSpawner::SpawnTileAtGridPatch(Grid* rootGrid, Grid::Direction direction, bool /*skipQueued*/) {
  if (!rootGrid) return 0.f;
  const Grid::Direction up = Grid::GetOpposedDir(direction);

  // 1. The column group, from the root up to the spawner (through portal pairs).
  processingGroup.clear();
  processingGroup.emplace_back(rootGrid);
  if (!IsSpawner(rootGrid)) {
    Grid* current = rootGrid->GetGridInDir(up);
    while (current && current != rootGrid && !current->isBottom) {
      if (static_cast<int>(processingGroup.size()) >= GameConstants::MAX_SIZE_ON_PORTAL) {
        // More cells than a column can hold: the portals form a loop.
        nw::Log::Debug("SpawnTileAtGridPatch: Out of check");
        break;
      }
      processingGroup.emplace_back(current);
      Grid* next = nullptr;
      if (Grid* inlet = InletOfOutletCell(current)) {
        next = inlet;
      } else if (IsSpawner(current)) {
        break;
      } else {
        next = current->GetGridInDir(up);
      }
      // The walk ends at a flagged bottom. Holes directly below it may already be in the group and
      // are taken out, so that the last entry is not one of them when it is tested as the spawner.
      if (next && next->isBottom) {
        for (Grid* hole = next->GetGridInDir(direction); hole && IsHole(hole);
             hole = hole->GetGridInDir(direction)) {
          auto it = std::find(processingGroup.begin(), processingGroup.end(), hole);
          if (it != processingGroup.end()) processingGroup.erase(it);
        }
      }
      current = next;
    }
  }
  const int n = static_cast<int>(processingGroup.size());
  Grid* spawner = processingGroup.back().Get();
  // 2. A column without a spawner at its top is never refilled.
  if (!spawner || !IsSpawner(spawner)) return 0.f;

  // 3. The empty top run, and the highest outlet met while looking for it.
  int runStart = -1;
  int outletIndex = -1;
  Grid* outlet = nullptr;
  Grid* inlet = nullptr;
  // Overwrites the earlier find, so after an upward scan the outlet with the highest index
  // remains.
  auto record = [&](int i) {
    Grid* g = processingGroup[static_cast<size_t>(i)].Get();
    if (!g) return;
    if (Grid* in = InletOfOutlet(g)) {
      outlet = g;
      inlet = in;
      outletIndex = i;
    }
  };
  auto holdsPiece = [&](int i) {
    Grid* g = processingGroup[static_cast<size_t>(i)].Get();
    return g && g->GetTile() != nullptr;
  };
  // Finds the lowest empty cell with no piece anywhere above it. With five cells and pieces at 0
  // and 2, cell 1 is rejected because of the piece at 2, and cell 3 becomes runStart. Cells below
  // a piece are left to gravity.
  for (int i = 0; i < n && runStart < 0; ++i) {
    if (holdsPiece(i)) continue;
    record(i);
    bool pieceAbove = false;
    for (int j = i + 1; j < n; ++j) {
      record(j);
      if (holdsPiece(j)) {
        pieceAbove = true;
        break;
      }
    }
    if (!pieceAbove) runStart = i;
  }
  if (runStart < 0) return 0.f;

  // 4. Spawn into the run, bottom up.
  MapController* mc = mapController.Get();
  TileManagerMatch3* manager = mc ? mc->tileManager.get() : nullptr;
  PoolingManager* pool = PoolingManager::poolingManager.Get();
  const float m = Grid::GetDropTimeModifierWithDirection(direction);
  const GridPosition P = spawner->gridPosition;
  float longest = 0.f;
  // Counts the pieces spawned so far. Holes advance idx but not k.
  int k = 0;
  for (int idx = runStart; idx < n; ++idx) {
    Grid* g = processingGroup[static_cast<size_t>(idx)].Get();
    if (!g || IsHole(g)) continue;
    Tile* tile = pool ? pool->GetTile() : CreateNewTile();
    if (!tile) {
      nw::Log::Error("SpawnTileAtGridPatch: no piece to spawn");
      break;
    }
    if (tile->gameObject()) tile->gameObject()->SetActive(true);
    if (manager) {
      tile->SetTileData(manager->GetTileData(spawner));
    } else {
      tile->SetTileData(nullptr);
    }
    tile->UpdateTileDisplay();
    g->SetTile(tile, false);

    const nw::Vec3 spawnPoint = Offset(P.column, P.row + 1, g);
    const int row = g->gridPosition.row;
    float time = 0.f;
    if (direction == Grid::CENTER) {
      time = g->MoveTileToCenter(0.3f, TileMoveFinishType::GROW) + 0.3f;
    } else if (!outlet || outletIndex < idx) {
      // d is the fall distance from the point above the spawner. Wait plus fall is n + k - idx
      // steps, which stays constant while k and idx rise together. With rows 6, 7, 8 empty and the
      // spawner at 8, the waits are 0, 1, 2 and the falls 3, 2, 1, so each piece lands after 3
      // steps.
      const int d = P.row + 1 - row;
      const float wait = static_cast<float>(n + k - idx - d) * kStep * m;
      const float fall = static_cast<float>(d) * kStep * m;
      g->MoveTileFromSpawner(spawnPoint, wait, fall, TileMoveFinishType::BOUNCE);
      time = wait + fall;
    } else {
      const GridPosition I = inlet->gridPosition, O = outlet->gridPosition;
      // F is the distance from the spawn point to the inlet, G from above the outlet to the
      // target. With spawner row 8, inlet 7, outlet 3 and target rows 2 and 3, n is 4: the first
      // piece has delay 0, in 3, out 2; the second has delay 1, in 3, out 1. Both take 5 steps.
      const int F = std::abs(P.row + 1 - I.row);
      const int G = std::abs(row - 1 - O.row);
      const float delay = static_cast<float>(n + k - idx - F - G) * kStep * m;
      const float timeIn = static_cast<float>(std::abs(P.row + 2 - I.row)) * kStep * m;
      const float timeOut = static_cast<float>(G) * kStep * m;
      const nw::Vec3 entry = Offset(I.column, I.row - 1, g);
      const nw::Vec3 exit = Offset(O.column, O.row + 1, g);
      Ref<Grid> cell(g);
      // May run after a delay, so it looks up the cell's piece again and does nothing if the piece
      // or its object is gone. The piece is placed at the spawn point only at this moment.
      auto enter = [cell, spawnPoint, entry, exit, timeIn, timeOut] {
        Grid* c = cell.Get();
        Tile* piece = c ? c->GetTile() : nullptr;
        if (!piece || !piece->gameObject()) return;
        piece->gameObject()->SetLocalPosition(spawnPoint);
        c->MoveTileThroughPortal(entry, exit, timeIn, timeOut, TileMoveFinishType::BOUNCE);
      };
      // A delay of zero or less starts the portal move immediately.
      if (delay > 0.f) {
        BoardTween::Delay(g->gameObject(), delay, enter);
      } else {
        enter();
      }
      time = delay + timeIn + timeOut;
    }
    ++k;
    longest = std::max(longest, time);
  }
  return longest;
}
