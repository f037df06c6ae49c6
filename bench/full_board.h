#pragma once
// A full 9x8 game board of random plain pieces with spawners on the top row, its scene built as
// in play; frames stepped until the board is quiet, timing the heaviest one in thread CPU time.
#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "board/contance.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/scenes/game_play_scene.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "thread_cpu.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

namespace bench {

// A full 9x8 board of random pieces, refilled from the top, with `moves` moves.
inline std::string FullBoardLevel(int moves = 100000) {
  std::string objects, spawners;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 9; ++c) {
      if (!objects.empty()) objects += ",";
      objects += fmt::format(R"("{}_{}": {{"type": "match_object", "color": ""}})", c, r);
    }
  for (int c = 0; c < 9; ++c) {
    if (!spawners.empty()) spawners += ",";
    spawners += fmt::format(R"("{}_7": {{"type": "spawner", "data": {{"name": "empty"}}}})", c);
  }
  return fmt::format(
      R"({{"title": "Bench", "mode": "order_fulfillment", "width": 9, "height": 8,
          "limit": [{{"type": "move", "value": {}}}], "scores": [100, 200, 300],
          "colors": {{"red": 0.2, "green": 0.2, "blue": 0.2, "yellow": 0.2, "purple": 0.2}},
          "objects": {{{}}}, "layers": {{"18": {{{}}}}}}})",
      moves, objects, spawners);
}

class FullBoard {
 public:
  static constexpr double kFrame = 1.0 / 60;

  FullBoard() {
    nw::Log::SetConsoleQuiet(true);
    nw::Random::Seed(5);
    Contance::ResetAllForTests();
    Contance::NUMBER_LEVEL = 1;
    const GamePlayScene::Objects o = GamePlayScene::Open(GamePlayScene::TextsSource({FullBoardLevel()}));
    gp = o.gamePlayController;
    mc = o.mapController;
    Settle();
  }
  bool Idle() const {
    return GameManager::gameState == GameManager::GameState::PLAYING && !mc->isProcessing &&
           !mc->isSwapping && gp->gameInterceptorCount <= 0 && !mc->HasProcessingGrids();
  }
  Tile* At(int c, int r) const {
    Grid* g = mc->gridList[static_cast<size_t>(c + r * 9)].Get();
    return g ? g->GetTile() : nullptr;
  }
  // Frames until the board is quiet; the longest one in seconds of the thread's CPU time.
  double Settle() {
    double heaviest = 0;
    int quiet = 0;
    for (double t = 0; t < 120 && quiet < 3; t += kFrame) {
      quiet = Idle() ? quiet + 1 : 0;
      const double a = ThreadCpuSeconds();
      engine.Step(kFrame);
      heaviest = std::max(heaviest, ThreadCpuSeconds() - a);
    }
    return heaviest;
  }

  nw::Engine engine;
  GamePlayController* gp = nullptr;
  MapController* mc = nullptr;
};

}  // namespace bench
