// nectarwhirl-level play FILE [N] --seed S [--swap C_R:C_R]... [--auto K]
#include "play_command.h"

#include <fmt/format.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/tile.h"
#include "build_command.h"
#include "command.h"
#include "frontend/scenes/game_play_scene.h"
#include "level/level_file.h"
#include "level/level_read_error.h"
#include "level/map_building.h"
#include "level_choice.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "platform/json/json_node.h"
#include "turn/game_play_controller.h"
#include "turn/input_control_match3.h"
#include "turn/input_processor_match3.h"
#include "turn/map_condition_checker.h"
#include "turn/map_controller.h"
#include "turn/touch_input_handler.h"

namespace level_tool {

const char* const kPlayUsage =
    "usage: nectarwhirl-level play FILE [N] --seed S [--swap C_R:C_R]... [--auto K]\n"
    "\n"
    "Plays one level headless in the game scene, with simulated time. FILE holds one level\n"
    "object, or, with N, a whole level file of which level N (counted from 1) is played.\n"
    "S seeds the random colours and spawns (default 1).\n"
    "  --swap C_R:C_R  touches the first cell and drags onto the second (cells as column_row,\n"
    "                  row 0 at the bottom, as in the level format); may be repeated\n"
    "  --auto K        then plays K moves chosen by the game's own move hint\n"
    "After the board settles and after each turn it prints the board as `build` does, the\n"
    "moves left and the score. Play stops early when the level is won or lost.\n"
    "\n"
    "exit status: 0 played, 1 the level could not be read or built,\n"
    "             2 bad arguments\n";

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kSettleLimit = 120;  // seconds of game time a turn may take

struct CellKey {
  int column = 0;
  int row = 0;
};
struct Swap {
  CellKey from, to;
  std::string text;
};

std::optional<CellKey> ParseCell(const std::string& s) {
  const size_t u = s.find('_');
  if (u == std::string::npos) return std::nullopt;
  const auto c = nw::JsonNode::ParseWholeNumber(s.substr(0, u));
  const auto r = nw::JsonNode::ParseWholeNumber(s.substr(u + 1));
  if (!c || !r || *c < 0 || *r < 0) return std::nullopt;
  return CellKey{static_cast<int>(*c), static_cast<int>(*r)};
}

std::optional<Swap> ParseSwap(const std::string& s) {
  const size_t colon = s.find(':');
  if (colon == std::string::npos) return std::nullopt;
  auto a = ParseCell(s.substr(0, colon));
  auto b = ParseCell(s.substr(colon + 1));
  if (!a || !b) return std::nullopt;
  return Swap{*a, *b, s};
}

class Player {
 public:
  Player(GamePlayController* gp, MapController* mc) : gp_(gp), mc_(mc) {}

  bool Over() const { return Contance::GAME_WIN || Contance::GAME_LOSE; }

  // Quiet: playing, nothing processing, swapping or holding the flow.
  bool Idle() const {
    return GameManager::gameState == GameManager::GameState::PLAYING && !mc_->isProcessing &&
           !mc_->isSwapping && gp_->gameInterceptorCount <= 0 && !mc_->HasProcessingGrids();
  }

  // Steps until the board is quiet for a few frames; false on the time limit.
  bool Settle() {
    nw::Engine& e = nw::Engine::Current();
    int quiet = 0;
    for (double t = 0; t < kSettleLimit; t += kFrame) {
      quiet = Idle() ? quiet + 1 : 0;
      if (quiet >= 3) return true;
      e.Step(kFrame);
    }
    return false;
  }

  Grid* Cell(const CellKey& k) const {
    if (k.column >= Contance::width || k.row >= Contance::height) return nullptr;
    const size_t i = static_cast<size_t>(k.column + k.row * Contance::width);
    return i < mc_->gridList.size() ? mc_->gridList[i].Get() : nullptr;
  }

  // Touches `from`, drags onto `to`, lifts; then runs the turn out.
  bool Swap(Grid* from, Grid* to) {
    nw::Camera* cam = nw::Camera::main();
    if (!cam || !from || !to || !from->gameObject() || !to->gameObject()) return false;
    const int movesBefore = GameManager::MOVE;
    nw::Engine& e = nw::Engine::Current();
    nw::Input::InjectTouch(nw::TouchPhase::Began, cam->WorldToScreenPoint(from->gameObject()->position()));
    e.Step(kFrame);
    nw::Input::InjectTouch(nw::TouchPhase::Moved, cam->WorldToScreenPoint(to->gameObject()->position()));
    e.Step(kFrame);
    nw::Input::InjectTouch(nw::TouchPhase::Ended, cam->WorldToScreenPoint(to->gameObject()->position()));
    e.Step(kFrame);
    for (int i = 0; i < 30; ++i) e.Step(kFrame);  // the swap's travel, or the bounce
    Settle();
    return GameManager::MOVE != movesBefore || mc_->isProcessing;
  }

  void Print(const std::string& title) const {
    std::printf("%s\n%s", title.c_str(), BoardRows(GamePlayScene::Find()).c_str());
    std::printf("moves left %d, score %d%s%s\n\n", GameManager::MOVE, Contance::SCORE,
                Contance::GAME_WIN ? ", won" : "", Contance::GAME_LOSE ? ", lost" : "");
  }

 private:
  GamePlayController* gp_;
  MapController* mc_;
};

}  // namespace

int RunPlay(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  std::vector<Swap> swaps;
  std::uint32_t seed = 1;
  int autoMoves = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--seed" || a == "--auto") {
      const auto value = hasValue ? nw::JsonNode::ParseWholeNumber(args[i + 1]) : std::nullopt;
      if (!value || *value < 0) {
        std::fprintf(stderr, "play: %s needs a whole number from 0\n", a.c_str());
        return kExitUsage;
      }
      if (a == "--seed")
        seed = static_cast<std::uint32_t>(*value);
      else
        autoMoves = static_cast<int>(*value);
      ++i;
    } else if (a == "--swap") {
      const auto swap = hasValue ? ParseSwap(args[i + 1]) : std::nullopt;
      if (!swap) {
        std::fprintf(stderr, "play: --swap needs two cells as C_R:C_R, such as 3_4:3_5\n");
        return kExitUsage;
      }
      swaps.push_back(*swap);
      ++i;
    } else if (a.rfind("--", 0) == 0) {
      std::fprintf(stderr, "play: unknown option \"%s\"\n", a.c_str());
      return kExitUsage;
    } else {
      positional.push_back(a);
    }
  }
  LevelChoice choice;
  if (int status = ChooseLevel("play", positional, kPlayUsage, choice); status >= 0) return status;
  const GamePlayScene::LevelSource source = choice.source;
  const int level = choice.level;

  nw::Log::SetConsoleQuiet(true);
  nw::LogCapture capture;
  nw::Engine engine;
  nw::Random::Seed(seed);
  Contance::ResetAllForTests();
  Contance::NUMBER_LEVEL = level;
  GamePlayScene::SetLevelSource(source);
  RegisterGamePlayScene();
  nw::SceneManager::LoadScene(GamePlayScene::NAME);
  GamePlayScene::SetLevelSource(nullptr);
  const GamePlayScene::Objects o = GamePlayScene::Find();
  GamePlayController* gp = o.gamePlayController;
  MapController* mc = o.mapController;
  // The swap input and the match processor, when the scene does not make them yet.
  if (mc && !mc->gameInputProcessor) mc->gameInputProcessor = std::make_shared<InputProcessorMatch3>(mc);
  if (mc && !mc->gameInputControl) mc->gameInputControl = std::make_shared<InputControlMatch3>(mc);
  if (mc && !mc->touchInputHandler) {
    auto* handler = mc->gameObject()->AddComponent<TouchInputHandler>();
    handler->inputReceiver = mc->gameInputControl;
    mc->touchInputHandler = handler;
  }
  engine.Step(kFrame);
  std::string failure;
  if (!gp || !mc)
    failure = "the game scene has no flow or turn controller";
  else if (o.mapBuilding && !o.mapBuilding->levelError.empty())
    failure = o.mapBuilding->levelError;
  else if (mc->gridList.empty())
    failure = "the level built no board";
  else if (!mc->gameInputProcessor || !mc->touchInputHandler)
    failure = "the board has no input or match processor";
  if (!failure.empty()) {
    std::fprintf(stderr, "play: level %d cannot be played: %s\n", level, failure.c_str());
    for (const nw::LogLine& line : capture.Lines())
      if (line.level == nw::LogLevel::Error && line.text != "Got Errors...")
        std::fprintf(stderr, "play: %s\n", line.text.c_str());
    return kExitFailed;
  }

  Player player(gp, mc);
  player.Settle();
  std::printf("level %d \"%s\": %dx%d, seed %u\n", level, Contance::TITLE.c_str(), Contance::width,
              Contance::height, seed);
  player.Print("start");

  int turn = 0;
  for (const Swap& s : swaps) {
    if (player.Over()) break;
    Grid* from = player.Cell(s.from);
    Grid* to = player.Cell(s.to);
    if (!from || !to) {
      std::printf("swap %s: no such cell\n\n", s.text.c_str());
      continue;
    }
    const bool made = player.Swap(from, to);
    player.Print(fmt::format("turn {}: swap {}{}", ++turn, s.text, made ? "" : " (no move)"));
  }
  for (int k = 0; k < autoMoves && !player.Over(); ++k) {
    if (GameManager::MOVE <= 0) break;
    Grid* from = nullptr;
    Grid* to = nullptr;
    if (!(mc->mapConditionChecker && mc->mapConditionChecker->CheckAvailableMove()) &&
        !(mc->mapConditionCheckerMatch2x2 && mc->mapConditionCheckerMatch2x2->CheckAvailableMove())) {
      std::printf("no move left\n");
      break;
    }
    if (!mc->GetHelpSwap(from, to)) {
      std::printf("the hint names no swap\n");
      break;
    }
    const std::string key = fmt::format("{}_{}:{}_{}", from->gridPosition.Column(), from->gridPosition.Row(),
                                        to->gridPosition.Column(), to->gridPosition.Row());
    const bool made = player.Swap(from, to);
    player.Print(fmt::format("turn {}: hint {}{}", ++turn, key, made ? "" : " (no move)"));
  }
  // Let the end-of-level check of the last turn run out.
  engine.RunSeconds(3.0, kFrame);
  std::printf("end: moves left %d, score %d%s%s\n", GameManager::MOVE, Contance::SCORE,
              Contance::GAME_WIN ? ", won" : "", Contance::GAME_LOSE ? ", lost (out of moves)" : "");
  std::fflush(stdout);
  return kExitOk;
}

}  // namespace level_tool
