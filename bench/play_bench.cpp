// Shipped levels played by the hint from the scene's build to their end, frame by frame as in the
// game: the whole level's time, the mean time of a turn (touch to idle) and the heaviest frame of
// play seen (the board's build left out), that one in the thread's CPU time; and the heaviest
// frame of every shipped level from seeds 1 to 5.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "frontend/scenes/game_play_scene.h"
#include "level/level_file.h"
#include "platform/audio/asset_dir.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "thread_cpu.h"
#include "turn/game_play_controller.h"
#include "turn/map_condition_checker.h"
#include "turn/map_controller.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kHeavyUs = 100;  // the aim for a frame of play
using Clock = std::chrono::steady_clock;

const std::vector<std::string>& ShippedLevels() {
  static const std::vector<std::string> levels =
      LevelFile::SplitLevels(LevelFile::ReadText(std::string(NW_SOURCE_DIR) + "/assets/levels/levels.json"));
  return levels;
}

double ThreadCpuUs() {
  return bench::ThreadCpuSeconds() * 1e6;
}

struct Run {
  bool cpuClock = false;  // frames timed in the thread's CPU time (the heaviest one kept)
  double heaviestFrameUs = 0;
  std::vector<float>* frameUs = nullptr;  // each frame's time, when given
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
    if (!gp_ || !mc_) return;
    Settle();
    timing_ = true;  // the board's build is not a play frame
  }

  // Hint moves until the level ends (won, lost, out of moves) or no move is left.
  void Play(int maxMoves) {
    if (!gp_ || !mc_) return;
    for (int k = 0; k < maxMoves && PlayHint(); ++k) {
    }
  }

 private:
  void Step() {
    if (!run_.cpuClock) {
      engine_.Step(kFrame);
      return;
    }
    const double t0 = ThreadCpuUs();
    engine_.Step(kFrame);
    if (!timing_) return;
    const double us = ThreadCpuUs() - t0;
    run_.heaviestFrameUs = std::max(run_.heaviestFrameUs, us);
    if (run_.frameUs) run_.frameUs->push_back(float(us));
  }
  bool Idle() const {
    return GameManager::gameState == GameManager::GameState::PLAYING && !mc_->isProcessing &&
           !mc_->isSwapping && gp_->gameInterceptorCount <= 0 && !mc_->HasProcessingGrids();
  }
  // As the level tool has it: no touch plays a turn any more.
  bool Over() const {
    const bool outOfMoves =
        GameManager::limitType == GameManager::LimitType::MOVE_LIMIT && GameManager::MOVE <= 0;
    return Contance::GAME_WIN || Contance::GAME_LOSE || outOfMoves || gp_->noAnyMove ||
           GameManager::gameState != GameManager::GameState::PLAYING;
  }
  // Until the level's opening has let the player in and the board is quiet, as the level tool
  // waits: the opening is not hint play.
  void Settle() {
    int quiet = 0;
    for (double t = 0; t < 120 && quiet < 3; t += kFrame) {
      opened_ = opened_ || gp_->isReceivingInput;
      quiet = opened_ && Idle() ? quiet + 1 : 0;
      Step();
    }
  }
  static nw::Vec2 ScreenOf(const Grid* g) {
    return nw::Camera::main()->WorldToScreenPoint(g->gameObject()->position());
  }
  bool PlayHint() {
    if (Over()) return false;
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
  bool opened_ = false;
  // A run of the game has one engine and one sound device; the built-in device would carry the
  // voices of earlier levels, whose clock started again.
  nw::SilentAudioDevice audio_;
  nw::AudioDeviceScope audioScope_{audio_};
  nw::Engine engine_;
  GamePlayController* gp_ = nullptr;
  MapController* mc_ = nullptr;
};

// Level 4 (30 moves) and level 3 (25 moves), played to their end. The time of an iteration is the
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
  if (cpuClock) state.counters["heaviest_frame_us"] = heaviest.empty() ? 0 : heaviest[heaviest.size() / 2];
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

// Every sound's length read before the runs start: a frame that plays a sound first would
// otherwise read its file, in every run.
void ReadSoundLengths() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(nw::AssetDir() / "sounds", ec))
    if (entry.path().extension() == ".wav") nw::AudioClip(entry.path().stem().string()).length();
}

// The heap this run will need, taken and touched first, every writable page the child shares with
// its parent copied and every mapped page of the program read in: a frame that grows the heap or
// first touches a page would count the kernel's page faults, which a game that has run a while no
// longer meets.
void OwnWarmMemory() {
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  if (void* room = std::malloc(48 << 20)) {
    std::memset(room, 1, 48 << 20);
    std::free(room);
  }
  if (FILE* maps = std::fopen("/proc/self/maps", "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
      unsigned long from = 0, to = 0;
      char perms[5] = {};
      if (std::sscanf(line, "%lx-%lx %4s", &from, &to, perms) != 3 || perms[0] != 'r' || perms[3] != 'p')
        continue;
      madvise(reinterpret_cast<void*>(from), to - from,
              perms[1] == 'w' ? MADV_POPULATE_WRITE : MADV_POPULATE_READ);
    }
    std::fclose(maps);
  }
  // The first exception of a process binds the unwinder's symbols and reads its tables; so does
  // the game's, once, however long it runs.
  try {
    throw std::runtime_error("warm");
  } catch (const std::exception&) {
  }
}

// One level from one seed played in a child process (the game keeps its state in statics),
// which sends back the time of each frame of play.
struct Worker {
  pid_t pid = -1;
  int fd = -1;
  size_t job = 0;
  std::string out;
};

Worker StartWorker(int level, int seed, size_t job) {
  Worker w;
  w.job = job;
  int fds[2];
  if (pipe(fds) != 0) return w;
  std::fflush(nullptr);
  w.pid = fork();
  if (w.pid == 0) {
    close(fds[0]);
    OwnWarmMemory();
    std::vector<float> frames;
    frames.reserve(1 << 16);
    Run run;
    run.cpuClock = true;
    run.frameUs = &frames;
    auto* played = new Level(level, std::uint32_t(seed), run);  // not torn down: the process ends
    played->Play(1000);
    const char* bytes = reinterpret_cast<const char*>(frames.data());
    size_t left = frames.size() * sizeof(float);
    while (left > 0) {
      const ssize_t n = write(fds[1], bytes, left);
      if (n <= 0) _exit(1);
      bytes += n;
      left -= size_t(n);
    }
    _exit(0);
  }
  close(fds[1]);
  w.fd = w.pid > 0 ? fds[0] : -1;
  if (w.pid < 0) close(fds[0]);
  return w;
}

// Every shipped level (NW_BENCH_LEVELS=N-M for a part) from seeds 1 to 5, NW_BENCH_JOBS runs at
// a time (default 4). Each run is played twice and each frame counts at the lower of its two
// times: a frame the machine interrupted is not the game's. Reports the heaviest frame, where it
// was, and how many frames went over the aim in how many runs.
void BM_PlayShippedLevelsHeaviestFrame(benchmark::State& state) {
  int first = 1, last = int(ShippedLevels().size());
  if (const char* range = std::getenv("NW_BENCH_LEVELS")) std::sscanf(range, "%d-%d", &first, &last);
  const char* jobsText = std::getenv("NW_BENCH_JOBS");
  const int jobs = std::max(1, jobsText ? std::atoi(jobsText) : 4);
  ReadSoundLengths();
  struct Job {
    int level, seed;
    std::vector<std::vector<float>> times;
  };
  double worst = 0;
  int worstLevel = 0, worstSeed = 0;
  long frames = 0, heavy = 0, heavyRuns = 0, failed = 0;
  for (auto _ : state) {
    std::vector<Job> queue;
    for (int level = first; level <= last; ++level)
      for (int seed = 1; seed <= 5; ++seed) queue.push_back({level, seed, {}});
    std::vector<Worker> running;
    size_t next = 0;
    const size_t runs = queue.size() * 2;
    while (next < runs || !running.empty()) {
      while (next < runs && int(running.size()) < jobs) {
        const size_t job = next++ / 2;
        Worker w = StartWorker(queue[job].level, queue[job].seed, job);
        if (w.fd < 0) {
          ++failed;
          continue;
        }
        running.push_back(std::move(w));
      }
      std::vector<pollfd> polls;
      for (const Worker& w : running) polls.push_back({w.fd, POLLIN, 0});
      if (poll(polls.data(), polls.size(), -1) < 0) continue;
      for (size_t i = running.size(); i-- > 0;) {
        if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        Worker& w = running[i];
        char buf[1 << 14];
        const ssize_t n = read(w.fd, buf, sizeof buf);
        if (n > 0) {
          w.out.append(buf, size_t(n));
          continue;
        }
        close(w.fd);
        int status = 0;
        waitpid(w.pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
        std::vector<float> times(w.out.size() / sizeof(float));
        if (!times.empty()) std::memcpy(times.data(), w.out.data(), times.size() * sizeof(float));
        queue[w.job].times.push_back(std::move(times));
        running.erase(running.begin() + long(i));
      }
    }
    for (const Job& job : queue) {
      if (job.times.size() != 2) continue;
      const size_t n = std::min(job.times[0].size(), job.times[1].size());
      double runWorst = 0;
      for (size_t f = 0; f < n; ++f) {
        const double us = std::min(job.times[0][f], job.times[1][f]);
        runWorst = std::max(runWorst, us);
        heavy += us > kHeavyUs;
      }
      frames += long(n);
      heavyRuns += runWorst > kHeavyUs;
      if (runWorst > worst) worst = runWorst, worstLevel = job.level, worstSeed = job.seed;
    }
  }
  state.counters["heaviest_frame_us"] = worst;
  state.counters["at_level"] = worstLevel;
  state.counters["seed"] = worstSeed;
  state.counters["runs_over_100us"] = double(heavyRuns);
  state.counters["frames_over_100us"] = double(heavy);
  state.counters["frames"] = double(frames);
  if (failed) state.SkipWithError("a run did not report");
}
BENCHMARK(BM_PlayShippedLevelsHeaviestFrame)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
