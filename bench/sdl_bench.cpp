// The real SDL back-end headless (offscreen video, software renderer, dummy audio): one frame of
// the game scene at 480x854, drawn and presented; the first frame of each screen; the game's peak
// memory over a 5 s run; the level tool's start on the shipped level file; and the game at rest in
// a real window (a display is needed: run under Xvfb) for each renderer, on a level, at home and
// on the map (reached by taps through xdotool). The last three run the built programs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "board/contance.h"
#include "frontend/scenes/first_scene.h"
#include "frontend/scenes/game_play_scene.h"
#include "frontend/scenes/home_scene.h"
#include "frontend/scenes/map_level_scene.h"
#include "frontend/scenes/scene_list.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "platform/prefs/sqlite_prefs.h"
#include "platform/sdl/app.h"
#include "platform/sdl/scene_renderer.h"

extern char** environ;

namespace {

void HeadlessEnv() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
}

// The child's peak resident size in kB so far (0 once it has exited). Read from /proc rather than
// from wait4's ru_maxrss: posix_spawn starts the child on this process's memory, and the kernel
// counts that high-water mark as the child's too.
long PeakKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// Runs a program to its end; false when it could not start or did not exit 0. With `peakKb`, the
// child's peak resident size is sampled every 5 ms while it runs.
bool RunProgram(const std::vector<std::string>& args, rusage& usage, long* peakKb = nullptr) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  if (peakKb) {
    *peakKb = 0;
    siginfo_t info{};
    while (true) {
      *peakKb = std::max(*peakKb, PeakKb(pid));
      info.si_pid = 0;
      // WNOWAIT leaves the child to be reaped below, with its usage.
      if (waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) != 0) return false;
      if (info.si_pid == pid) break;
      usleep(5000);
    }
  }
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The folder of the built programs ($NW_BENCH_PROGRAMS runs another build's).
std::string Programs() {
  const char* dir = std::getenv("NW_BENCH_PROGRAMS");
  return dir && dir[0] ? dir : NW_BINARY_DIR;
}

std::string TempDataDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "nw-bench-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  return made ? made : "";
}

// One frame of the game's board through the real window: events, engine step, draw, present.
// From frame 31 on the level's opening plays (its target panel over a dimmed board) for about
// 2.5 s of game time; with `settleSeconds` the board is first played on to its quiet state.
// The frame after the game slept while other programs ran: every cache filled with other data.
void EvictCaches() {
  static std::vector<char> other(96 << 20);
  for (size_t i = 0; i < other.size(); i += 64) other[i] = char(other[i] + 1);
  benchmark::DoNotOptimize(other.data());
}

void SdlGameFrame(benchmark::State& state, double settleSeconds, bool changesOnly = false,
                  bool cold = false) {
  HeadlessEnv();
  nw::Log::SetConsoleQuiet(true);
  nw::Random::Seed(3);
  Contance::ResetAllForTests();
  Contance::NUMBER_LEVEL = 3;
  GamePlayScene::SetLevelSource(nullptr);
  RegisterGamePlayScene();
  nw::sdl::AppOptions options;
  options.firstScene = GamePlayScene::NAME;
  options.audio = false;
  options.vsync = false;
  options.maxFps = 0;
  options.changesOnly = changesOnly;
  {
    nw::sdl::App app;
    if (!app.Init(options)) {
      state.SkipWithError("no video");
      return;
    }
    auto first = std::chrono::steady_clock::now();
    app.Frame();
    double firstMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
    for (int i = 0; i < 30; ++i) app.Frame();  // past the board's build and first textures
    for (int i = 0; i < int(settleSeconds * 60); ++i) app.StepFrame(1.0 / 60);
    if (changesOnly && cold) {
      for (auto _ : state) {
        state.PauseTiming();
        EvictCaches();
        state.ResumeTiming();
        app.StepFrame(1.0 / 60, true);
      }
    } else if (changesOnly) {
      for (auto _ : state) app.StepFrame(1.0 / 60, true);
    } else {
      for (auto _ : state) app.Frame();
    }
    state.counters["first_ms"] = firstMs;
    state.counters["sprites"] = app.sceneRenderer().stats().sprites;
    app.Shutdown();
  }
  Contance::ResetAllForTests();
}

void BM_SdlGameFrame(benchmark::State& state) {
  SdlGameFrame(state, 0);
}
BENCHMARK(BM_SdlGameFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SdlGameFrameSettled(benchmark::State& state) {
  SdlGameFrame(state, 4);
}
BENCHMARK(BM_SdlGameFrameSettled)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The settled board as the game's loop draws it, a 60th of a second a frame: only what changed
// (the hint's pulse, the customers' idle moves, the turning sun rays), not presented.
void BM_SdlGameFrameSettledChanges(benchmark::State& state) {
  SdlGameFrame(state, 8, true);
}
BENCHMARK(BM_SdlGameFrameSettledChanges)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same frames each after the caches were filled with other data, as in the window, where the
// game sleeps between its frames.
void BM_SdlGameFrameSettledChangesCold(benchmark::State& state) {
  SdlGameFrame(state, 8, true, true);
}
BENCHMARK(BM_SdlGameFrameSettledChangesCold)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The first frame of a screen as the game opens it, each time in a new window with empty caches:
// the loading screen the game starts on, the home screen it opens after it, the map and level 3
// opened at once (as --level does). An engine step and its drawing, not presented; `next_ms` is
// the frame after it, which must not take up what the first one put off.
enum class Opening { Loading, Home, Map, Level };

void BM_SdlFirstFrame(benchmark::State& state, Opening opening) {
  HeadlessEnv();
  nw::Log::SetConsoleQuiet(true);
  double nextMs = 0;
  for (auto _ : state) {
    nw::Random::Seed(3);
    Contance::ResetAllForTests();
    Contance::NUMBER_LEVEL = 3;
    GamePlayScene::SetLevelSource(nullptr);
    scene_list::RegisterGameScenes();
    FirstScene::nextScene = opening == Opening::Map     ? MapLevelScene::NAME
                            : opening == Opening::Level ? GamePlayScene::NAME
                                                        : HomeScene::NAME;
    FirstScene::openAtOnce = opening == Opening::Map || opening == Opening::Level;
    nw::sdl::AppOptions options;
    options.firstSceneIndex = 0;
    options.audio = false;
    options.vsync = false;
    options.maxFps = 0;
    nw::sdl::App app;
    if (!app.Init(options)) {
      state.SkipWithError("no video");
      break;
    }
    auto timed = [&app] {
      auto start = std::chrono::steady_clock::now();
      app.StepFrame(1.0 / 60);
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double first = timed();
    if (opening == Opening::Home) {
      // The loading screen's frames until the one that opens the home screen.
      auto active = [&app] {
        nw::Scene* scene = app.engine().activeScene();
        return scene ? scene->name() : std::string();
      };
      for (int i = 0; i < 60 * 10 && active() != HomeScene::NAME; ++i) first = timed();
      if (active() != HomeScene::NAME) {
        state.SkipWithError("the home screen did not open");
        break;
      }
    }
    nextMs += timed() * 1e3;
    state.SetIterationTime(first);
    app.Shutdown();
  }
  FirstScene::nextScene = HomeScene::NAME;
  FirstScene::openAtOnce = false;
  Contance::ResetAllForTests();
  state.counters["next_ms"] = benchmark::Counter(nextMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_SdlFirstFrame, loading, Opening::Loading)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_SdlFirstFrame, home, Opening::Home)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_SdlFirstFrame, map, Opening::Map)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_SdlFirstFrame, level, Opening::Level)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

// The game run for 5 s on level 3 as a separate process; peak memory in MB.
void BM_SdlGamePeakMemory(benchmark::State& state) {
  HeadlessEnv();
  const std::string dataDir = TempDataDir();
  double peakMb = 0;
  for (auto _ : state) {
    rusage usage{};
    long peakKb = 0;
    if (!RunProgram({Programs() + "/nectarwhirl", "--level", "3", "--seed", "3", "--quit-after", "5",
                     "--data-dir", dataDir},
                    usage, &peakKb)) {
      state.SkipWithError("the game did not run");
      break;
    }
    peakMb = double(peakKb) / 1024.0;
  }
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  state.counters["peak_MB"] = peakMb;
}
BENCHMARK(BM_SdlGamePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The level tool from start to exit, reading level 9 of the shipped file.
void BM_LevelToolStart(benchmark::State& state) {
  const std::string file = std::string(NW_SOURCE_DIR) + "/assets/levels/levels.json";
  double cpuMs = 0;
  for (auto _ : state) {
    rusage usage{};
    if (!RunProgram({Programs() + "/nectarwhirl-level", "read", file, "9"}, usage)) {
      state.SkipWithError("the level tool failed");
      break;
    }
    cpuMs += (double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
              double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
  }
  state.counters["child_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LevelToolStart)->Unit(benchmark::kMillisecond)->UseRealTime();

// A /proc/PID/status field in kB or a count; -1 when it cannot be read.
long StatusField(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return -1;
}

// The CPU time the process has used (all threads, user and system), in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::atol(field.c_str());
    if (i == 15) stime = std::atol(field.c_str());
  }
  return utime + stime;
}

// The game started as a player starts it, in a window of the display ($DISPLAY), on level 3 (an
// order level: customers, the turning sun rays, the hint's pulse once the board has rested) or on
// the home screen, with --renderer auto, software or accelerated. After `settle` seconds, its
// share of a core over the next 10 s, and its resident memory and threads at the end.
// xdotool's answer to a command line, or "" when it could not run.
std::string Xdotool(const std::string& args) {
  std::string out;
  if (FILE* p = popen(("xdotool " + args + " 2>/dev/null").c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

// A tap in the game's window at a point of its 480 x 854 reference shape.
bool TapWindow(pid_t pid, int x, int y) {
  const std::string window = Xdotool("search --pid " + std::to_string(pid));
  const long id = std::atol(window.c_str());
  if (id <= 0) return false;
  int w = 480, h = 854;
  const std::string geometry = Xdotool("getwindowgeometry " + std::to_string(id));
  if (const size_t at = geometry.find("Geometry: "); at != std::string::npos)
    std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &w, &h);
  const std::string where = std::to_string(x * w / 480) + " " + std::to_string(y * h / 854);
  Xdotool("mousemove --window " + std::to_string(id) + " " + where + " click 1");
  return true;
}

enum class RestScreen { Level, Home, Map };

void GameAtRest(benchmark::State& state, RestScreen screen, const char* renderer) {
  if (!std::getenv("DISPLAY") || !std::getenv("DISPLAY")[0]) {
    state.SkipWithError("no display: run under Xvfb (xvfb-run -a build/release/bench/nw_bench ...)");
    return;
  }
  const bool level = screen == RestScreen::Level;
  if (screen == RestScreen::Map && Xdotool("version").empty()) {
    state.SkipWithError("the map is reached by a tap: xdotool is needed");
    return;
  }
  const std::string dataDir = TempDataDir();
  if (screen == RestScreen::Map) {
    // With the first level done, Play leads to the map.
    nw::SqlitePrefs store(std::filesystem::path(dataDir) / nw::SqlitePrefs::kFileName);
    store.SetString("Level1", "Finish");
  }
  std::vector<std::string> args{
      Programs() + "/nectarwhirl", "--data-dir", dataDir, "--seed", "3", "--renderer", renderer};
  if (level) args.insert(args.end(), {"--level", "3", "--no-lessons"});
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The headless settings of the other benchmarks are not a player's.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    if (v.rfind("SDL_VIDEODRIVER=", 0) && v.rfind("SDL_RENDER_DRIVER=", 0) && v.rfind("SDL_AUDIODRIVER=", 0))
      env.push_back(v);
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const double settle = level ? 9 : 6, span = 10;
  double cpuShare = 0, rssMb = 0, threads = 0;
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      state.SkipWithError("the game did not start");
      break;
    }
    if (screen == RestScreen::Map) {
      // Play, then the daily gift's close button once the map has opened it.
      usleep(4'000'000);
      if (!TapWindow(pid, 240, 487)) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        state.SkipWithError("no window to tap");
        break;
      }
      usleep(4'000'000);
      TapWindow(pid, 430, 146);
    }
    usleep(useconds_t(settle * 1e6));
    const long before = CpuTicks(pid);
    usleep(useconds_t(span * 1e6));
    const long after = CpuTicks(pid);
    rssMb = double(StatusField(pid, "VmRSS:")) / 1024.0;
    threads = double(StatusField(pid, "Threads:"));
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    if (before < 0 || after < before) {
      state.SkipWithError("the game ended before the span");
      break;
    }
    cpuShare = 100.0 * double(after - before) / double(sysconf(_SC_CLK_TCK)) / span;
  }
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  state.counters["cpu_pct"] = cpuShare;
  state.counters["rss_MB"] = rssMb;
  state.counters["threads"] = threads;
}
// Each screen with the renderers compared on it, 10 s in a real window each. The map: its bee
// bobbing and its glow turning (Play tapped with the first level done).
const bool kAtRestRegistered = [] {
  struct Row {
    const char* name;
    RestScreen screen;
    const char* renderer;
  };
  for (const Row& r : {Row{"BM_GameAtRestOnALevel/auto", RestScreen::Level, "auto"},
                       Row{"BM_GameAtRestOnALevel/software", RestScreen::Level, "software"},
                       Row{"BM_GameAtRestOnALevel/accelerated", RestScreen::Level, "accelerated"},
                       Row{"BM_GameAtRestAtHome/auto", RestScreen::Home, "auto"},
                       Row{"BM_GameAtRestAtHome/accelerated", RestScreen::Home, "accelerated"},
                       Row{"BM_GameAtRestOnTheMap/auto", RestScreen::Map, "auto"}})
    benchmark::RegisterBenchmark(r.name, GameAtRest, r.screen, r.renderer)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kSecond);
  return true;
}();

}  // namespace
