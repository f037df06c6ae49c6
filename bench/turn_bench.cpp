// The turn engine in the game scene on a 9x8 board of plain pieces: one idle frame of the flow,
// one frame that runs every phase's board scan (drop, diagonal drop, cascade check, turn-end
// pass), a whole turn from the touch to idle, and 100 hint-chosen moves of a level.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "frontend/scenes/game_play_scene.h"
#include "full_board.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "turn/game_play_controller.h"
#include "turn/map_condition_checker.h"
#include "turn/map_controller.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// The game scene of a level, with the turn engine's input wired where the scene lacks it.
class Game {
 public:
  explicit Game(std::uint32_t seed, int moves = 1000) {
    nw::Log::SetConsoleQuiet(true);
    nw::Random::Seed(seed);
    Contance::ResetAllForTests();
    Contance::NUMBER_LEVEL = 1;
    const GamePlayScene::Objects o =
        GamePlayScene::Open(GamePlayScene::TextsSource({bench::FullBoardLevel(moves)}));
    gp = o.gamePlayController;
    mc = o.mapController;
    Settle();
  }

  bool Idle() const {
    return GameManager::gameState == GameManager::GameState::PLAYING && !mc->isProcessing &&
           !mc->isSwapping && gp->gameInterceptorCount <= 0 && !mc->HasProcessingGrids();
  }
  void Settle() {
    int quiet = 0;
    for (double t = 0; t < 120 && quiet < 3; t += kFrame) {
      quiet = Idle() ? quiet + 1 : 0;
      engine.Step(kFrame);
    }
  }
  static nw::Vec2 ScreenOf(const Grid* g) {
    return nw::Camera::main()->WorldToScreenPoint(g->gameObject()->position());
  }
  // One hint-chosen move, from the touch to idle; false when no move is left.
  bool PlayHint() {
    Grid* from = nullptr;
    Grid* to = nullptr;
    const bool any = mc->mapConditionChecker->CheckAvailableMove() ||
                     mc->mapConditionCheckerMatch2x2->CheckAvailableMove();
    if (!any || !mc->GetHelpSwap(from, to)) return false;
    nw::Input::InjectTouch(nw::TouchPhase::Began, ScreenOf(from));
    engine.Step(kFrame);
    nw::Input::InjectTouch(nw::TouchPhase::Moved, ScreenOf(to));
    engine.Step(kFrame);
    nw::Input::InjectTouch(nw::TouchPhase::Ended, ScreenOf(to));
    for (int i = 0; i < 12; ++i) engine.Step(kFrame);
    Settle();
    return true;
  }

  nw::Engine engine;
  GamePlayController* gp = nullptr;
  MapController* mc = nullptr;
};

// The flow's frame on a quiet board after the hint is shown: gate, touch read, countdown.
void BM_TurnIdleFrame(benchmark::State& state) {
  Game game(11);
  game.engine.RunSeconds(4.0);  // past the hint
  for (auto _ : state) game.gp->Update();
}
BENCHMARK(BM_TurnIdleFrame);

// The whole engine frame on the same quiet board (every component, tweens, timers).
void BM_TurnIdleEngineFrame(benchmark::State& state) {
  Game game(11);
  game.engine.RunSeconds(4.0);
  for (auto _ : state) game.engine.Step(kFrame);
}
BENCHMARK(BM_TurnIdleEngineFrame);

// A processing frame whose wait is over: the straight drop with spawn, the diagonal drop, the
// cascade check over the board and the turn-end pass of the cells, all finding nothing to move.
void BM_TurnCascadeFrame(benchmark::State& state) {
  Game game(11);
  GamePlayController* gp = game.gp;
  MapController* mc = game.mc;
  for (auto _ : state) {
    mc->isProcessing = true;
    mc->canRunFinishTurn = true;
    gp->dropFlag = true;
    gp->executionDelay = -1.f;
    gp->UpdateGameFlow(static_cast<float>(kFrame));
  }
  state.counters["processing"] = mc->isProcessing;
}
BENCHMARK(BM_TurnCascadeFrame);

// One turn simulated headless: touch, swap, matches, drops, cascades, turn end, idle.
void BM_TurnWholeTurn(benchmark::State& state) {
  Game game(12, 100000);
  long turns = 0;
  for (auto _ : state)
    if (game.PlayHint()) ++turns;
  state.counters["turns"] = static_cast<double>(turns);
}
BENCHMARK(BM_TurnWholeTurn)->Unit(benchmark::kMillisecond);

// A level from its scene's build to 100 hint-chosen moves.
void BM_TurnHundredHintMoves(benchmark::State& state) {
  long played = 0;
  for (auto _ : state) {
    Game game(13, 200);
    for (int k = 0; k < 100 && game.PlayHint(); ++k) ++played;
  }
  state.counters["moves"] =
      benchmark::Counter(static_cast<double>(played), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TurnHundredHintMoves)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
