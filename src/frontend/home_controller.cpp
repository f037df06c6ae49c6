#include "frontend/home_controller.h"

#include <string>

#include "board/contance.h"
#include "frontend/loading_handler.h"
#include "frontend/music_controller.h"
#include "frontend/popup_manager.h"
#include "frontend/sound_controller.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/prefs/player_prefs.h"

void HomeController::Start() {
  nw::Log::Debug("Home screen");
  if (MusicController* music = MusicController::music.Get()) music->PlayOnHome();
}

void HomeController::Update() {
  if (!nw::Input::backKeyDown()) return;
  if (PopupManager* stack = PopupManager::poupManager.Get()) stack->BackKeyHandler();
}

void HomeController::HandlePlay() {
  if (nw::GameObject* cover = loading.Get()) cover->SetActive(true);
  std::string target = "MapLevel";
  if (nw::Prefs::GetString("Level1", "Levle0") != "Finish") {
    Contance::NUMBER_LEVEL = 1;
    target = "GamePlay";
  }
  LoadingHandler::Change(gameObject(), target, 0.2f);
}

void HomeController::ShowCredits() {
  PopupManager* stack = PopupManager::poupManager.Get();
  if (!stack || !stack->popupCredit) return;
  stack->ShowPopup(stack->popupCredit.Get(), true, true);
}
