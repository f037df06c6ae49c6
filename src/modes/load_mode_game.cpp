#include "modes/load_mode_game.h"

#include <array>

#include "board/contance.h"
#include "modes/character_script.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"
#include "tutorial/help_game.h"

void LoadModeGame::Start() {
  GamePlayController* gp = GamePlayController::Get();
  MapController* mc = gp ? gp->mapController.Get() : nullptr;
  if (!mc) return;
  mc->GoPlay();
  // The flow stays gated until the intro sets PLAYING; the board then settles and its first
  // turn end computes the hint.
  HelpGame::started = true;
  gp->dropFlag = true;
  mc->isProcessing = true;
  gp->isReceivingInput = true;
}

void CharacterScript::SetName(const std::string& type) {
  if (auto* o = gameObject()) o->SetName("Goal " + type);
}

void LoadModeGame::CheckHaveOrder(const std::string& type, Tile*) {
  static const std::array<const char*, 11> kKinds = {
      "blue", "green", "orange", "purple", "red", "yellow", "muffin", "honey", "cow", "yogurt", "coconut_2"};
  bool known = false;
  for (const char* k : kKinds) known = known || type == k;
  if (!known) return;
  for (auto& ref : listGoalCurrent) {
    CharacterScript* c = ref.Get();
    if (!c || !c->gameObject()) continue;
    if (c->gameObject()->name().find(type) == std::string::npos) continue;
    if (c->_value <= 0 || !c->actived) continue;
    --c->_value;
    CheckWinModeOrder(c);
    return;
  }
}

void LoadModeGame::CheckWinModeOrder(CharacterScript* order) {
  if (!order || order->_value > 0) return;
  ++countOrderFinish;
  if (countOrderFinish == EntryCount(Contance::LIST_GOAL_OBJECT)) Contance::GAME_WIN = true;
}
