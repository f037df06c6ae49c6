// Combinations on a full 9x8 game board, run through their frames until the board is quiet; game
// logic only, no drawing. Two rainbows take every piece of the board at one frame; a magnet pulls
// the pieces of a colour, each through its target search.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "board/contance.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/scenes/game_play_scene.h"
#include "pieces/combine_booster.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

namespace {

constexpr double kFrame = 1.0 / 60;

std::string Level() {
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
          "limit": [{{"type": "move", "value": 100000}}], "scores": [100, 200, 300],
          "colors": {{"red": 0.2, "green": 0.2, "blue": 0.2, "yellow": 0.2, "purple": 0.2}},
          "objects": {{{}}}, "layers": {{"18": {{{}}}}}}})",
      objects, spawners);
}

class Board {
 public:
  Board() {
    nw::Log::SetConsoleQuiet(true);
    nw::Random::Seed(5);
    Contance::ResetAllForTests();
    Contance::NUMBER_LEVEL = 1;
    const GamePlayScene::Objects o = GamePlayScene::Open(GamePlayScene::TextsSource({Level()}));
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
  // The two pieces at 4_3 and 5_3 made into `a` and `b` and combined as a swap combines them; the
  // frames run until the board is quiet. Returns the longest frame in seconds.
  double CombineTurn(TileData::TileType a, TileData::TileType b) {
    Tile* t1 = At(4, 3);
    Tile* t2 = At(5, 3);
    t1->SetProperties(a, t1->tileData.tileColor, 0);
    if (b != TileData::TileType::match_object) t2->SetProperties(b, t2->tileData.tileColor, 0);
    mc->StartProcessingPhase(true);
    gp->executeFlag = true;
    CombineBooster::Active(mc, t1, t2);
    return Settle();
  }
  double Settle() {
    double heaviest = 0;
    int quiet = 0;
    for (double t = 0; t < 120 && quiet < 3; t += kFrame) {
      quiet = Idle() ? quiet + 1 : 0;
      const auto a = std::chrono::steady_clock::now();
      engine.Step(kFrame);
      heaviest =
          std::max(heaviest, std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
    }
    return heaviest;
  }

  nw::Engine engine;
  GamePlayController* gp = nullptr;
  MapController* mc = nullptr;
};

using T = TileData::TileType;

// Rainbow with rainbow: every piece spins and is executed on one frame (manual time: the
// longest frame of each turn).
void BM_CombineMagicXMagicHeaviestFrame(benchmark::State& state) {
  Board board;
  for (auto _ : state) state.SetIterationTime(board.CombineTurn(T::rainbow, T::rainbow));
}
BENCHMARK(BM_CombineMagicXMagicHeaviestFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Magnet with a plain piece: the whole turn, pulls, firing, drops and cascades, to idle.
void BM_CombineMagnetXNormalWholeTurn(benchmark::State& state) {
  Board board;
  for (auto _ : state) board.CombineTurn(T::magnet, T::match_object);
}
BENCHMARK(BM_CombineMagnetXNormalWholeTurn)->Unit(benchmark::kMillisecond);

// Magnet with a bomb, whose converted pieces search past one another: the heaviest frame.
void BM_CombineMagnetXBombHeaviestFrame(benchmark::State& state) {
  Board board;
  for (auto _ : state) state.SetIterationTime(board.CombineTurn(T::magnet, T::bomb_breaker));
}
BENCHMARK(BM_CombineMagnetXBombHeaviestFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
