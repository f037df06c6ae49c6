/*
 * Reads the running game's statics and scene objects and reports the goal in two forms, a line of
 * text and a single count. Both entry points switch on GameManager::gameMode, and the modes with a
 * controller object find it by its root name on every call, so nothing is kept between turns. A
 * missing object gives a fallback text or number instead of a failure.
 */
#include "mode_progress.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "board/contance.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "modes/character_script.h"
#include "modes/clear_juice_script.h"
#include "modes/coin_manager.h"
#include "modes/load_mode_game.h"
#include "modes/popsicle_controller.h"
#include "platform/engine/scene.h"

namespace level_tool {
namespace {

// Null covers three cases at once: no active scene, no root object of that name, and no T on it.
// Callers need a single test.
template <class T>
T* Root(const char* name) {
  nw::Scene* scene = nw::SceneManager::GetActiveScene();
  nw::GameObject* obj = scene ? scene->FindRoot(name) : nullptr;
  return obj ? obj->GetComponent<T>() : nullptr;
}

int StarsShown() {
  CoinManager* coins = CoinManager::coinManager.Get();
  CountStarLevel* bar = coins ? coins->countStarLevel.Get() : nullptr;
  if (!bar) return 0;
  int n = 0;
  // A star counts when its reference is set and the object itself is active; the bool adds 0 or 1.
  for (const auto* star : {&bar->star1, &bar->star2, &bar->star3}) n += *star && (*star)->activeSelf();
  return n;
}

// An order with no colour is named by its object type instead, so the text does not start with a
// blank.
std::string Wanted(const CharacterScript& c) {
  return fmt::format("{} {}", c._color.empty() ? c._type_object : c._color, c._value);
}

std::string Orders() {
  LoadModeGame* mode = Root<LoadModeGame>("LoadModeGame");
  if (!mode) return "no order area";
  std::string out = fmt::format("orders done {} of {}", LoadModeGame::countOrderFinish,
                                EntryCount(Contance::LIST_GOAL_OBJECT));
  std::string seated;
  for (const Ref<CharacterScript>& ref : mode->listGoalCurrent) {
    const CharacterScript* c = ref.Get();
    if (!c) continue;
    // The first order is led by a colon and later ones by a comma. Empty places are skipped above,
    // so they leave no stray separator.
    seated += (seated.empty() ? ": " : ", ") + Wanted(*c) + (c->actived ? "" : " (walking in)");
  }
  out += seated;
  std::string waiting;
  // Children of the line without a CharacterScript are passed over; if none has one, the "in line"
  // part is left out altogether.
  if (nw::GameObject* line = mode->tempGoal.Get())
    for (size_t i = 0; i < line->childCount(); ++i)
      if (const auto* c = line->GetChild(i)->GetComponent<CharacterScript>())
        waiting += (waiting.empty() ? "; in line: " : ", ") + Wanted(*c);
  return out + waiting;
}

// Adds up the orders seated, those waiting in line and those still in listGoal. Each value is cut
// off at 0 before it is added, so one below 0 cannot hide work elsewhere: 2, -1 and 3 give 5, not
// 4.
int OrdersLeft() {
  LoadModeGame* mode = Root<LoadModeGame>("LoadModeGame");
  if (!mode) return 0;
  int left = 0;
  for (const Ref<CharacterScript>& ref : mode->listGoalCurrent)
    if (const CharacterScript* c = ref.Get()) left += std::max(0, c->_value);
  if (nw::GameObject* line = mode->tempGoal.Get())
    for (size_t i = 0; i < line->childCount(); ++i)
      if (const auto* c = line->GetChild(i)->GetComponent<CharacterScript>()) left += std::max(0, c->_value);
  for (const P_Goal_Object& goal : mode->listGoal) left += std::max(0, goal.value_Goal_Object);
  return left;
}

int PopsiclesLeft() {
  const auto* p = Root<PopsicleController>("PopsicleController");
  if (!p) return 0;
  int left = 0;
  for (const auto& ref : p->popsicleList) {
    const Popsicle* popsicle = ref.Get();
    if (!popsicle || popsicle->collected || popsicle->IsFree()) continue;
    // A popsicle with ice of 2 and 1 on its cells counts 10 + 2 + 1 = 13. Breaking one layer
    // lowers that to 12, so a move can show progress before the popsicle comes free.
    left += 10;
    for (const auto& g : popsicle->gridList)
      if (g && g->gridData.gridDynamicType == GridData::GridDynamicType::ICE_GRID)
        left += std::max(0, g->gridData.gridDynamicData);
  }
  return left;
}

}  // namespace

int GoalLeft() {
  // The win flag outranks the mode's own numbers, whatever they still say.
  if (Contance::GAME_WIN) return 0;
  switch (GameManager::gameMode) {
    case GameManager::GameMode::order_fulfillment:
      return OrdersLeft();
    case GameManager::GameMode::boss_battle:
      // Rounded up, so a boss with 0.4 health left counts as 1 and not as beaten.
      return std::max(0, static_cast<int>(std::ceil(Contance::bossMaxHealth)));
    case GameManager::GameMode::clear_juice: {
      const Clear_JuiceScript* juice = Root<Clear_JuiceScript>("ClearJuice");
      return juice ? juice->crackToCollect : Contance::CRACK;
    }
    case GameManager::GameMode::popsicle:
      return PopsiclesLeft();
  }
  // Any other mode counts as 0, which leaves the goal player to rank its settled tries by score
  // alone.
  return 0;
}

std::string ModeProgress() {
  std::string goal;
  switch (GameManager::gameMode) {
    case GameManager::GameMode::order_fulfillment:
      goal = Orders();
      break;
    case GameManager::GameMode::boss_battle:
      goal = fmt::format("boss health {}", Contance::bossMaxHealth);
      break;
    case GameManager::GameMode::clear_juice: {
      const Clear_JuiceScript* juice = Root<Clear_JuiceScript>("ClearJuice");
      goal = fmt::format("crackers left {}", juice ? juice->crackToCollect : Contance::CRACK);
      break;
    }
    case GameManager::GameMode::popsicle: {
      const auto* p = Root<PopsicleController>("PopsicleController");
      goal = fmt::format("popsicles left {}", p ? p->popsicleList.size() : 0);
      break;
    }
  }
  return fmt::format("stars {}; {}", StarsShown(), goal);
}

}  // namespace level_tool
