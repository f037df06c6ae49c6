// nectarwhirl-level tutorial FILE N [--seed S]
#include "tutorial_command.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/grid.h"
#include "command.h"
#include "frontend/ui_button.h"
#include "headless_play.h"
#include "level_choice.h"
#include "platform/json/json_node.h"
#include "turn/map_controller.h"
#include "tutorial/help_game.h"

namespace level_tool {

const char* const kTutorialUsage =
    "usage: nectarwhirl-level tutorial FILE [N] [--seed S]\n"
    "\n"
    "Replays the lesson of level N headless in the game scene, as a new player would go through\n"
    "it: at each step it prints the step's text key, then presses Continue (or the dialog's\n"
    "button) or makes the swap the step points at, and waits for the next step.\n"
    "  step K: KEY, continue\n"
    "  step K: KEY, swap C_R:C_R\n"
    "and at the end `lesson ended, the level plays on` (or `no lesson for level N`).\n"
    "\n"
    "exit status: 0 the lesson ended (or there is none), 1 a step cannot be done or the level\n"
    "             cannot be built, 2 bad arguments\n";

namespace {

constexpr int kMaxSteps = 40;
constexpr double kStepWait = 5;  // the longest a guided swap may take to bring the next step

bool Shown(const nw::Handle<nw::GameObject>& obj) {
  return obj && obj->activeInHierarchy();
}

bool Press(const nw::Handle<nw::GameObject>& obj) {
  UiButton* b = obj ? obj->GetComponent<UiButton>() : nullptr;
  if (!b) return false;
  b->Click();
  return true;
}

}  // namespace

int RunTutorial(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  std::uint32_t seed = 1;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--seed") {
      const auto value = i + 1 < args.size() ? nw::JsonNode::ParseWholeNumber(args[i + 1]) : std::nullopt;
      if (!value || *value < 0) {
        std::fprintf(stderr, "tutorial: --seed needs a whole number from 0\n");
        return kExitUsage;
      }
      seed = static_cast<std::uint32_t>(*value);
      ++i;
    } else if (a.rfind("--", 0) == 0) {
      std::fprintf(stderr, "tutorial: unknown option \"%s\"\n", a.c_str());
      return kExitUsage;
    } else {
      positional.push_back(a);
    }
  }
  LevelChoice choice;
  if (int status = ChooseLevel("tutorial", positional, kTutorialUsage, choice); status >= 0) return status;
  const int level = choice.level;

  nw::Log::SetConsoleQuiet(true);
  PlaySession session(choice.source, level, seed, true);
  if (!session.failure().empty()) {
    std::fprintf(stderr, "tutorial: level %d cannot be played: %s\n", level, session.failure().c_str());
    return kExitFailed;
  }
  if (!HelpGame::HasLesson(level)) {
    std::printf("no lesson for level %d\n", level);
    return kExitOk;
  }
  const GamePlayScene::Objects o = GamePlayScene::Find();
  HelpGame* help = o.mapController ? o.mapController->helpGame.Get() : nullptr;
  if (!help) {
    std::fprintf(stderr, "tutorial: the game scene has no tutorial\n");
    return kExitFailed;
  }
  for (int k = 0; k < kMaxSteps; ++k) {
    if (!Contance::CHECK_HELP) {
      std::printf("lesson ended, the level plays on\n");
      return kExitOk;
    }
    const int step = help->step;
    const std::string key = help->shownTerm;
    if (!help->guideFrom.empty()) {
      const std::string swap = help->guideFrom + ":" + help->guideTo;
      std::printf("step %d: %s, swap %s\n", step, key.c_str(), swap.c_str());
      const auto touch = ParseCellTouch(swap);
      Grid* from = touch ? session.Cell(touch->from) : nullptr;
      Grid* to = touch ? session.Cell(touch->to) : nullptr;
      if (!from || !to || !session.Swap(from, to)) {
        std::printf("step %d: the swap %s is not a move on this board\n", step, swap.c_str());
        return kExitFailed;
      }
      double waited = 0;
      while (Contance::CHECK_HELP && help->step == step && waited < kStepWait) {
        session.RunSeconds(0.1);
        waited += 0.1;
      }
      if (Contance::CHECK_HELP && help->step == step) {
        std::printf("step %d: the lesson did not go on after the swap\n", step);
        return kExitFailed;
      }
      session.RunSeconds(0.1);
      continue;
    }
    const bool pressed = Shown(help->btn_continue) ? Press(help->btn_continue)
                         : Shown(help->dialogHelp)
                             ? Press(nw::Handle<nw::GameObject>(help->dialogHelp->FindChild("DialogButton")))
                             : false;
    if (!pressed) {
      std::printf("step %d: %s, waits for a booster; the replay cannot do it\n", step, key.c_str());
      return kExitFailed;
    }
    std::printf("step %d: %s, continue\n", step, key.c_str());
    session.RunSeconds(0.1);
  }
  std::printf("the lesson did not end within %d steps\n", kMaxSteps);
  return kExitFailed;
}

}  // namespace level_tool
