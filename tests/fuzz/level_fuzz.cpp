// Fuzz entry for a level text: the board-size check and the level reader as the level tool's
// check runs them, then the board built from it as the game builds a level, in a fresh headless
// engine. Read errors are expected; a crash, a hang or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/contance.h"
#include "frontend/scenes/game_play_scene.h"
#include "game_wide_state.h"
#include "level/level_read_error.h"
#include "level/level_reading.h"
#include "level/read_json1.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    nw::Log::SetConsoleQuiet(true);
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  ResetGameWideState();
  try {
    LevelReading::CheckBoardSize(text);
    ReadJson1::ReadDataJson(text);
  } catch (const LevelReadError&) {
    return 0;  // the tool reports it; the game never builds such a level
  }
  if (Contance::width < 1 || Contance::width > 9 || Contance::height < 1 || Contance::height > 8)
    __builtin_trap();  // the size check let an impossible board through
  nw::LogCapture log;  // the build's own error lines are for the tool to print
  {
    nw::Engine engine;
    ResetGameWideState();
    nw::Random::Seed(1);
    Contance::NUMBER_LEVEL = 1;
    GamePlayScene::SetLevelSource(GamePlayScene::TextsSource({text}));
    RegisterGamePlayScene();
    nw::SceneManager::LoadScene(GamePlayScene::NAME);
    engine.Step(1.0 / 60);
    GamePlayScene::SetLevelSource(nullptr);
  }
  return 0;
}
