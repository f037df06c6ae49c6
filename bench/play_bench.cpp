// Shipped levels played by the hint from the scene's build to their last move, frame by frame as
// in the game: the whole level's time, the mean time of a turn (touch to idle) and the heaviest
// frame of play seen (the board's build left out).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "frontend/scenes/game_play_scene.h"
#include "level/level_file.h"
#include "platform/audio/audio_device.h"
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
using Clock = std::chrono::steady_clock;

const std::vector<std::string>& ShippedLevels() {
  static const std::vector<std::string> levels =
      LevelFile::SplitLevels(LevelFile::ReadText(std::string(NW_SOURCE_DIR) + "/assets/levels/levels.json"));
  return levels;
}

// The thread's CPU time in microseconds: a frame's own work, without the time other programs of a
// loaded machine took the core.
double ThreadCpuUs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

struct Run {
  bool cpuClock = false;  // frames timed by ThreadCpuUs instead of the wall clock
  double heaviestFrameUs = 0;
  double turnUs = 0;
  int turns = 0;
};

// One level of the shipped file, its scene built as in play, its frames timed one by one.
class Level {
 public:
  Level(int number, std::uint32_t seed, Run& run) : run_(run) {
    nw::Log::SetConsoleQuiet(true);
    nw::Random::Seed(seed);
    Contance::ResetAllForTests();
    Contance::NUMBER_LEVEL = number;
    const GamePlayScene::Objects o = GamePlayScene::Open(GamePlayScene::TextsSource(ShippedLevels()));
    gp_ = o.gamePlayController;
    mc_ = o.mapController;
    Settle();
    timing_ = true;  // the board's build is not a play frame
  }

  // Hint moves until the level ends or no move is left.
  void Play(int maxMoves) {
    for (int k = 0; k < maxMoves && PlayHint(); ++k) {
    }
  }

 private:
  void Step() {
    if (run_.cpuClock) {
      const double t0 = ThreadCpuUs();
      engine_.Step(kFrame);
      if (timing_) run_.heaviestFrameUs = std::max(run_.heaviestFrameUs, ThreadCpuUs() - t0);
      return;
    }
    const auto t0 = Clock::now();
    engine_.Step(kFrame);
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    if (timing_) run_.heaviestFrameUs = std::max(run_.heaviestFrameUs, us);
  }
  bool Idle() const {
    return GameManager::gameState == GameManager::GameState::PLAYING && !mc_->isProcessing &&
           !mc_->isSwapping && gp_->gameInterceptorCount <= 0 && !mc_->HasProcessingGrids();
  }
  void Settle() {
    int quiet = 0;
    for (double t = 0; t < 120 && quiet < 3; t += kFrame) {
      quiet = Idle() ? quiet + 1 : 0;
      Step();
    }
  }
  static nw::Vec2 ScreenOf(const Grid* g) {
    return nw::Camera::main()->WorldToScreenPoint(g->gameObject()->position());
  }
  bool PlayHint() {
    if (GameManager::gameState != GameManager::GameState::PLAYING) return false;
    Grid* from = nullptr;
    Grid* to = nullptr;
    const auto t0 = Clock::now();
    const bool any = mc_->mapConditionChecker->CheckAvailableMove() ||
                     mc_->mapConditionCheckerMatch2x2->CheckAvailableMove();
    if (!any || !mc_->GetHelpSwap(from, to)) return false;
    nw::Input::InjectTouch(nw::TouchPhase::Began, ScreenOf(from));
    Step();
    nw::Input::InjectTouch(nw::TouchPhase::Moved, ScreenOf(to));
    Step();
    nw::Input::InjectTouch(nw::TouchPhase::Ended, ScreenOf(to));
    for (int i = 0; i < 12; ++i) Step();
    Settle();
    run_.turnUs += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    ++run_.turns;
    return true;
  }

  Run& run_;
  bool timing_ = false;
  // A run of the game has one engine and one sound device; the built-in device would carry the
  // voices of earlier levels, whose clock started again.
  nw::SilentAudioDevice audio_;
  nw::AudioDeviceScope audioScope_{audio_};
  nw::Engine engine_;
  GamePlayController* gp_ = nullptr;
  MapController* mc_ = nullptr;
};

// Level 4 (30 moves) and level 3 (25 moves), every move played. The time of an iteration is the
// whole level, build included.
void PlayShippedLevel(benchmark::State& state, bool cpuClock) {
  const int number = int(state.range(0));
  const int moves = int(state.range(1));
  std::vector<double> heaviest;
  double turnUs = 0;
  long turns = 0;
  for (auto _ : state) {
    Run run;
    run.cpuClock = cpuClock;
    {
      Level level(number, 21, run);
      level.Play(moves);
    }
    heaviest.push_back(run.heaviestFrameUs);
    turnUs += run.turnUs;
    turns += run.turns;
  }
  Contance::ResetAllForTests();
  std::sort(heaviest.begin(), heaviest.end());
  state.counters["heaviest_frame_us"] = heaviest.empty() ? 0 : heaviest[heaviest.size() / 2];
  state.counters["turn_us"] = turns ? turnUs / double(turns) : 0;
  state.counters["turns"] = benchmark::Counter(double(turns), benchmark::Counter::kAvgIterations);
}
void BM_PlayShippedLevel(benchmark::State& state) {
  PlayShippedLevel(state, false);
}
BENCHMARK(BM_PlayShippedLevel)->Args({4, 30})->Args({3, 25})->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same levels with each frame timed in the thread's CPU time, so that the heaviest frame is
// the game's work even when the machine is busy. The clock's reads slow the whole run a little:
// take the level's time from BM_PlayShippedLevel.
void BM_PlayShippedLevelFrameCpu(benchmark::State& state) {
  PlayShippedLevel(state, true);
}
BENCHMARK(BM_PlayShippedLevelFrameCpu)
    ->Args({4, 30})
    ->Args({3, 25})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
