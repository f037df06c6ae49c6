// nectarwhirl-level tutorial FILE N [--seed S]
#include "tutorial_command.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/ref.h"
#include "command.h"
#include "frontend/ui_button.h"
#include "headless_play.h"
#include "level_choice.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/physics2d.h"
#include "platform/json/json_node.h"
#include "turn/map_controller.h"
#include "tutorial/help_game.h"

namespace level_tool {

// Walks through a level's lesson by itself and checks that the lesson holds the player to its
// steps. RunTutorial builds a PlaySession, finds the scene's HelpGame and then repeats one round:
// note the step, try a swap outside the permitted cells, carry out what the step asks for and wait
// for the next. The helpers read which cells and buttons are open and feed touches in. Progress is
// read from shared game state, Contance::CHECK_HELP, GameManager::MOVE and help->step, so the
// order within a round matters.
const char* const kTutorialUsage =
    "usage: nectarwhirl-level tutorial FILE [N] [--seed S]\n"
    "\n"
    "Replays the lesson of level N headless in the game scene, as a new player would go through\n"
    "it. At each step it prints the step's text key and the cells the player may touch, tries a\n"
    "touch elsewhere (which must change nothing), then presses Continue (or the dialog's button),\n"
    "makes the swap the step points at, taps the cell it points at, or presses the booster\n"
    "button it points at, and waits for the next step:\n"
    "  step K: KEY, cells C_R C_R | none, continue | swap C_R:C_R | tap C_R | booster\n"
    "and at the end `lesson ended, the level plays on` (or `no lesson for level N`).\n"
    "\n"
    "exit status: 0 the lesson ended (or there is none), 1 a step cannot be done, a touch\n"
    "             elsewhere changed something, or the level cannot be built, 2 bad arguments\n";

namespace {

// Bounds the main loop, so a lesson whose steps keep changing without an end still finishes with a
// failure status.
constexpr int kMaxSteps = 40;
constexpr double kFrame = 1.0 / 60;
constexpr double kStepWait = 5;     // the longest an action may take to bring the next step
constexpr double kStillLimit = 20;  // seconds a board may take to hold still

bool Shown(const nw::Handle<nw::GameObject>& obj) {
  return obj && obj->activeInHierarchy();
}

// Clicks the button component directly, without going through touch input. Visibility is not
// tested here; the caller looks at Shown first.
bool Press(const nw::Handle<nw::GameObject>& obj) {
  UiButton* b = obj ? obj->GetComponent<UiButton>() : nullptr;
  if (!b) return false;
  b->Click();
  return true;
}

// Column first: column 3 in row 5 becomes "3_5".
std::string Key(const Grid* g) {
  return std::to_string(g->gridPosition.Column()) + "_" + std::to_string(g->gridPosition.Row());
}

// Takes null, so results of session.Cell and empty refs can be passed straight in. The collider's
// state is what tells an open cell from a closed one.
bool Touchable(const Grid* g) {
  return g && g->boxCollider && g->boxCollider->isActiveAndEnabled();
}

// The cells the player may touch now, in board order.
std::vector<Grid*> AllowedCells(const MapController& map) {
  std::vector<Grid*> out;
  for (const Ref<Grid>& r : map.gridList)
    if (Grid* g = r.Get(); Touchable(g)) out.push_back(g);
  return out;
}

// One finger on a world point, for one frame per phase.
void Touch(PlaySession& session, nw::TouchPhase phase, nw::Vec3 world) {
  // Input takes screen points, hence the conversion. Without a main camera no touch is injected,
  // but the frame still runs.
  if (nw::Camera* cam = nw::Camera::main()) nw::Input::InjectTouch(phase, cam->WorldToScreenPoint(world));
  session.RunSeconds(kFrame);
}

// Began and Ended fall in separate frames, so the game sees a press before the release.
void Tap(PlaySession& session, nw::Vec3 world) {
  Touch(session, nw::TouchPhase::Began, world);
  Touch(session, nw::TouchPhase::Ended, world);
}

// The lesson's buttons shown now (Continue, the dialog's button): a touch on them moves on.
std::vector<const UiButton*> ShownButtons(const HelpGame& help) {
  std::vector<const UiButton*> out;
  nw::GameObject* dialogButton = help.dialogHelp ? help.dialogHelp->FindChild("DialogButton") : nullptr;
  for (nw::GameObject* obj : {help.btn_continue.Get(), dialogButton})
    if (const UiButton* b = obj && obj->activeInHierarchy() ? obj->GetComponent<UiButton>() : nullptr)
      out.push_back(b);
  return out;
}

// A swap between two cells the step does not allow and no button of the lesson covers: the
// hint's move when it lies outside them, else the first such cell and a neighbour of it.
std::optional<std::pair<Grid*, Grid*>> SwapElsewhere(PlaySession& session, const HelpGame& help,
                                                     const std::vector<Grid*>& allowed) {
  const std::vector<const UiButton*> buttons = ShownButtons(help);
  // A cell is ruled out when it is missing, is a NULL_GRID, belongs to the step, or has its
  // position under a shown lesson button, where a touch could move the lesson on and look like a
  // forbidden change.
  auto outside = [&](const Grid* g) {
    if (!g || g->gridData.gridType == GridData::GridType::NULL_GRID ||
        std::find(allowed.begin(), allowed.end(), g) != allowed.end())
      return false;
    const nw::Vec3 at = g->gameObject()->position();
    return std::none_of(buttons.begin(), buttons.end(), [&](const UiButton* b) {
      return b->Contains({at.x, at.y});
    });
  };
  std::string why;
  // The hint is preferred because it is a move the game itself proposes, so a lesson that let it
  // through would show a change.
  if (const auto hint = session.Hint(why)) {
    Grid* a = session.Cell(hint->from);
    Grid* b = session.Cell(hint->to);
    if (outside(a) && outside(b)) return std::make_pair(a, b);
  }
  // Pairs are horizontal neighbours, and c stops one short of the last column so that c + 1
  // exists.
  for (int r = 0; r < Contance::height; ++r)
    for (int c = 0; c + 1 < Contance::width; ++c) {
      Grid* a = session.Cell({c, r});
      Grid* b = session.Cell({c + 1, r});
      if (outside(a) && outside(b)) return std::make_pair(a, b);
    }
  return std::nullopt;
}

// Runs until the lesson leaves `step` (or ends); false when it does not within the wait.
bool UntilNextStep(PlaySession& session, const HelpGame& help, int step) {
  for (double waited = 0; waited < kStepWait; waited += 0.1) {
    // The test comes before the first run, so an action that already ended the step counts. The
    // extra 0.1 seconds lets the game run on before the caller reads the new step.
    if (!Contance::CHECK_HELP || help.step != step) {
      session.RunSeconds(0.1);
      return true;
    }
    session.RunSeconds(0.1);
  }
  return !Contance::CHECK_HELP || help.step != step;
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
  // Asked after the session check, so a level that cannot be built fails even when it has no
  // lesson.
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
    // Copied before anything is touched: the report below is printed after the action, when help
    // may already hold the next step.
    const int step = help->step;
    const std::string key = help->shownTerm;
    const std::vector<Grid*> allowed = AllowedCells(*o.mapController);
    std::string cells;
    for (const Grid* g : allowed) cells += (cells.empty() ? "" : " ") + Key(g);
    if (cells.empty()) cells = "none";

    // A touch outside the step's cells does nothing.
    if (const auto elsewhere = SwapElsewhere(session, *help, allowed)) {
      // Late effects (a rocket's flight) land first: the board holds still for a second.
      std::string before = session.Board();
      // Two equal boards in a row count as still. If that does not happen within 20 rounds, the
      // last board seen serves as the baseline.
      for (double waited = 0; waited < kStillLimit; waited += 1) {
        session.RunSeconds(1);
        session.RunUntilQuiet();
        const std::string now = session.Board();
        if (now == before) break;
        before = now;
      }
      // Read after the wait, so it belongs to the same moment as the board in before.
      const int moves = GameManager::MOVE;
      session.Swap(elsewhere->first, elsewhere->second);
      if (session.Board() != before || GameManager::MOVE != moves || help->step != step ||
          !Contance::CHECK_HELP) {
        std::printf("step %d: %s, a touch on %s:%s, outside the step's cells, changed the game\n%s%s", step,
                    key.c_str(), Key(elsewhere->first).c_str(), Key(elsewhere->second).c_str(),
                    before.c_str(), session.Board().c_str());
        return kExitFailed;
      }
    }

    std::string action;
    bool done = false;
    // The order of the cases decides: a booster step wins over guide cells, guideFrom alone is a
    // tap, and both cells make a swap. With "3_4" and an empty guideTo the action is tap 3_4; with
    // "4_4" as guideTo it is swap 3_4:4_4.
    if (help->guideBooster) {
      action = "booster";
      // Unlike the Continue button, this one gets an injected tap at its position.
      if (nw::GameObject* button = help->booter.Get(); button && button->activeInHierarchy()) {
        Tap(session, button->position());
        done = true;
      }
    } else if (!help->guideFrom.empty() && help->guideTo.empty()) {
      action = "tap " + help->guideFrom;
      if (const auto at = ParseCellKey(help->guideFrom); at && Touchable(session.Cell(*at))) {
        Tap(session, session.Cell(*at)->gameObject()->position());
        done = true;
      }
    } else if (!help->guideFrom.empty()) {
      action = "swap " + help->guideFrom + ":" + help->guideTo;
      const auto touch = ParseCellTouch(help->guideFrom + ":" + help->guideTo);
      Grid* from = touch ? session.Cell(touch->from) : nullptr;
      Grid* to = touch ? session.Cell(touch->to) : nullptr;
      done = from && to && session.Swap(from, to);
    } else {
      action = "continue";
      // The dialog's button is tried when Continue is hidden; with neither shown the step cannot
      // be done.
      done = Shown(help->btn_continue) ? Press(help->btn_continue)
             : Shown(help->dialogHelp)
                 ? Press(nw::Handle<nw::GameObject>(help->dialogHelp->FindChild("DialogButton")))
                 : false;
    }
    // Printed before the result is judged, so the output also names the step that failed.
    std::printf("step %d: %s, cells %s, %s\n", step, key.c_str(), cells.c_str(), action.c_str());
    if (!done) {
      std::printf("step %d: the %s cannot be done on this board\n", step, action.c_str());
      return kExitFailed;
    }
    if (!UntilNextStep(session, *help, step)) {
      std::printf("step %d: the lesson did not go on after the %s\n", step, action.c_str());
      return kExitFailed;
    }
  }
  std::printf("the lesson did not end within %d steps\n", kMaxSteps);
  return kExitFailed;
}

}  // namespace level_tool
