// The nectarwhirl executable.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/start_checks.h"
#include "board/contance.h"
#include "frontend/fps_display.h"
#include "frontend/scenes/first_scene.h"
#include "frontend/scenes/game_play_scene.h"
#include "frontend/scenes/scene_list.h"
#include "pieces/dev_test_scenes.h"
#include "platform/clock/system_clock.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/net/server_address.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/sqlite_prefs.h"
#include "platform/purchase/purchase_service.h"
#include "platform/sdl/app.h"
#include "services/zel_lib.h"
#include "tutorial/help_game.h"

int main(int argc, char** argv) {
  app::LaunchOptions launch;
  app::ParseResult parsed = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), launch);
  if (!parsed.run) {
    std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    if (parsed.exitCode != 0) std::fputc('\n', stderr);
    return parsed.exitCode;
  }
  // The settings store reads its folder from the environment when it opens.
  if (launch.verbose) nw::Log::SetVerbose(true);
  if (!launch.dataDir.empty()) setenv(nw::kDataDirEnv, launch.dataDir.c_str(), 1);
  if (launch.seed) nw::Random::Seed(*launch.seed);
  // Each level's board follows the seed alone, not what the screens before it drew.
  GamePlayScene::SetRunSeed(launch.seed);
  if (!launch.server.empty()) nw::ServerAddress::SetForRun(launch.server);
  // The local store's scripted answer and a clock run ahead, for trying the economy by hand.
  nw::PurchaseOutcome outcome;
  if (nw::PurchaseService::ParseOutcome(launch.purchase, outcome)) {
    nw::PurchaseService::Instance().defaultOutcome = outcome;
    nw::PurchaseService::Instance().lateSeconds = 5.f;
  }
  nw::PurchaseService::Instance().restoreOnInitialise = launch.purchase == "restore";
  if (!launch.clock.empty()) {
    const double hours = std::strtod(launch.clock.c_str() + 1, nullptr);
    nw::SystemClock::SetOffset(static_cast<std::int64_t>(hours * double(nw::SystemClock::TICKS_PER_HOUR)));
  }
  app::SetLaunch(launch);
  HelpGame::lessonsOn = launch.lessons;
  if (app::ParseResult start = app::CheckStart(launch.level); !start.run) {
    std::fprintf(stderr, "%s\n", start.message.c_str());
    return start.exitCode;
  }
  // One game at a time on a data folder: a second one would write over the first one's settings.
  nw::DataDirLock folderLock;
  if (app::ParseResult held = app::HoldDataFolder(launch.dataDir, folderLock); !held.run) {
    std::fprintf(stderr, "%s\n", held.message.c_str());
    return held.exitCode;
  }
  // Stored settings: the player's data folder (a damaged file is set aside, never fatal).
  std::unique_ptr<nw::PlayerPrefs> prefs = nw::OpenPlayerPrefs(launch.dataDir);
  nw::Prefs::SetStore(prefs.get());

  // The first scene opens "Home"; with --level it opens that level at once.
  scene_list::RegisterGameScenes();
  if (launch.level > 0) {
    Contance::NUMBER_LEVEL = launch.level;
    FirstScene::nextScene = GamePlayScene::NAME;
    FirstScene::openAtOnce = true;
  }
  if (const char* dev = dev_test_scenes::SceneOf(launch.devScene)) {
    dev_test_scenes::Register();
    nw::Log::SetVerbose(true);  // the developer scenes speak through the debug log
    FirstScene::nextScene = dev;
    FirstScene::openAtOnce = true;
  }
  nw::sdl::AppOptions options;
  options.firstSceneIndex = 0;
  options.quitAfter = launch.quitAfter;
  options.screenshotPath = launch.screenshot;
  options.renderer = nw::sdl::ParseRendererMode(launch.renderer).value_or(nw::sdl::RendererMode::Auto);

  nw::sdl::App game;
  if (!game.Init(options)) return 1;
  ZelLib::CreateInstance();  // the services facade, persistent from the first scene on
  if (launch.fps) FPSDisplay::CreateOverlay();
  int code = game.Run();
  game.Shutdown();
  nw::Prefs::SetStore(nullptr);
  return code;
}
