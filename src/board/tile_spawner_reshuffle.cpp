// The reshuffle of a board without moves: random swaps among the given cells until the board has
// no ready match and at least one move, or MAX_RESET further passes have failed.
#include "board/game_constants.h"
#include "board/grid.h"
#include "board/ref.h"
#include "board/tile.h"
#include "board/tile_spawner.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "turn/game_play_controller.h"

void TileSpawner::RandomSwapTiles(const std::vector<Ref<Grid>>& swappableGrids) {
  const int n = static_cast<int>(swappableGrids.size());
  for (int i = 0; i < (n + 1) / 2; ++i) {
    Grid* a = swappableGrids[static_cast<size_t>(nw::Random::Range(0, n))].Get();
    Grid* b = swappableGrids[static_cast<size_t>(nw::Random::Range(0, n))].Get();
    if (!a || !b) continue;
    Tile* ta = a->GetTile();
    Tile* tb = b->GetTile();
    a->SetTile(tb, false);
    b->SetTile(ta, false);
  }
}

void TileSpawner::ResetBoard(const std::vector<Ref<Grid>>& swappableGrids) {
  RandomSwapTiles(swappableGrids);
  if (!CheckInitialMatch()) return;
  for (int pass = 0; pass < GameConstants::MAX_RESET; ++pass) {
    RandomSwapTiles(swappableGrids);
    if (!CheckInitialMatch()) return;
  }
  nw::Log::Debug("ResetBoard:::::::: No any move");
  if (GamePlayController* gp = GamePlayController::Get()) gp->noAnyMove = true;
}
