/*
 * Builds the one-line summary of stars and goal by looking at the live scene and the game's static
 * state, so it reports what stands there at the moment of the call. ModeProgress picks the goal
 * text by game mode; the order, cracker and popsicle goals look up their controller among the
 * scene's root objects, while the boss's health comes straight from a static. Nothing is cached or
 * changed, and a missing scene, object or component leads to a fallback text or number.
 */
#include "mode_progress.h"

#include <fmt/format.h>

#include "board/contance.h"
#include "board/game_manager.h"
#include "modes/character_script.h"
#include "modes/clear_juice_script.h"
#include "modes/coin_manager.h"
#include "modes/load_mode_game.h"
#include "modes/popsicle_controller.h"
#include "platform/engine/scene.h"

namespace level_tool {
namespace {

// Null when there is no active scene, no root object of that name, or no T on it; callers must
// test the result.
template <class T>
T* Root(const char* name) {
  nw::Scene* scene = nw::SceneManager::GetActiveScene();
  nw::GameObject* obj = scene ? scene->FindRoot(name) : nullptr;
  return obj ? obj->GetComponent<T>() : nullptr;
}

// Counts the star objects that are switched on in the bar, not the score thresholds passed, so it
// can differ from a count made from the score. Without a coin manager or bar the count is 0.
int StarsShown() {
  CoinManager* coins = CoinManager::coinManager.Get();
  CountStarLevel* bar = coins ? coins->countStarLevel.Get() : nullptr;
  if (!bar) return 0;
  int n = 0;
  // The star reference is tested before activeSelf is asked, so an unset star adds 0.
  for (const auto* star : {&bar->star1, &bar->star2, &bar->star3}) n += *star && (*star)->activeSelf();
  return n;
}

// A customer without a colour is named by its object type instead.
std::string Wanted(const CharacterScript& c) {
  return fmt::format("{} {}", c._color.empty() ? c._type_object : c._color, c._value);
}

std::string Orders() {
  LoadModeGame* mode = Root<LoadModeGame>("LoadModeGame");
  if (!mode) return "no order area";
  std::string out = fmt::format("orders done {} of {}", LoadModeGame::countOrderFinish,
                                EntryCount(Contance::LIST_GOAL_OBJECT));
  std::string seated;
  // Empty seats are skipped. The separator depends on whether anything was written yet, so the
  // first customer shown gets the colon even when the first seat is empty.
  for (const Ref<CharacterScript>& ref : mode->listGoalCurrent) {
    const CharacterScript* c = ref.Get();
    if (!c) continue;
    seated += (seated.empty() ? ": " : ", ") + Wanted(*c) + (c->actived ? "" : " (walking in)");
  }
  out += seated;
  std::string waiting;
  if (nw::GameObject* line = mode->tempGoal.Get())
    for (size_t i = 0; i < line->childCount(); ++i)
      if (const auto* c = line->GetChild(i)->GetComponent<CharacterScript>())
        waiting += (waiting.empty() ? "; in line: " : ", ") + Wanted(*c);
  return out + waiting;
}

}  // namespace

// A mode outside the four cases leaves the goal empty, which gives a line such as "stars 1; ".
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
      // Without the live controller the count falls back to the level's own static value.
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
