#pragma once
// Small helpers shared by the two move-rule sets.
#include <algorithm>
#include <vector>

#include "board/cell_queries.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/tile.h"
#include "turn/map_controller.h"

namespace move_rules {

inline bool IsRainbowOrMagnet(const Tile* t) {
  return t->tileData.tileType == TileData::TileType::rainbow ||
         t->tileData.tileType == TileData::TileType::magnet;
}

inline bool InGroup(const std::vector<Grid*>& group, const Grid* g) {
  return std::find(group.begin(), group.end(), g) != group.end();
}

// Adds a piece to the move hint once.
inline void AddHelpTile(MapController& mc, Tile* t) {
  if (!t) return;
  for (const Ref<Tile>& r : mc.helpTileList)
    if (r.Get() == t) return;
  mc.helpTileList.emplace_back(t);
}

// In the popsicle and clear-juice modes the replaced piece's cell also counts toward the goals.
inline bool OddCellCounts() {
  return GameManager::gameMode == GameManager::GameMode::popsicle ||
         GameManager::gameMode == GameManager::GameMode::clear_juice;
}

// Whether the rule set finds a plain move at any cell; the search stops at the first move toward
// the goals (towardGoals). Each found move replaces the hint, so the hint shows the last found.
template <class Rules>
bool AnyNormalMove(const MapController& mc, Rules& rules, bool& towardGoals) {
  towardGoals = false;
  bool found = false;
  for (const Ref<Grid>& ref : mc.gridList) {
    bool optimize = false;
    if (rules.CheckNormalGemMoveInGrid(ref.Get(), optimize)) {
      found = true;
      if (optimize) {
        towardGoals = true;
        return true;
      }
    }
  }
  return found;
}

}  // namespace move_rules
