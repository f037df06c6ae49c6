#include "turn/map_controller.h"

#include <algorithm>

#include "board/grid.h"
#include "board/tile.h"
#include "turn/game_play_controller.h"

void MapController::StartProcessingPhase(bool newTurn) {
  if (!isProcessing && newTurn) canRunFinishTurn = true;
  HideHelp();
  if (GamePlayController* gp = GamePlayController::Get()) gp->helpDelay = 3.6f;
  isProcessing = true;
}

void MapController::HideHelp() {
  for (auto& t : helpTileList)
    if (Tile* p = t.Get())
      if (p->gameObject()) p->gameObject()->SetLocalScale({1, 1, 1});
  helpTileList.clear();
}

bool MapController::IsProcessingGrid(const Grid* grid) const {
  return std::any_of(processingGrids.begin(), processingGrids.end(),
                     [grid](const Ref<Grid>& g) { return g.Get() == grid; });
}

void MapController::AddProcessingGrid(Grid* grid) {
  if (grid && !IsProcessingGrid(grid)) processingGrids.emplace_back(grid);
}

void MapController::RemoveProcessingGrid(const Grid* grid) {
  std::erase_if(processingGrids, [grid](const Ref<Grid>& g) { return !g || g.Get() == grid; });
}

void MapController::RemoveEmptyGrid(const Grid* grid) {
  std::erase_if(emptyGrids, [grid](const Ref<Grid>& g) { return !g || g.Get() == grid; });
}
