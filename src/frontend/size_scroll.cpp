#include "frontend/size_scroll.h"

#include "board/contance.h"
#include "frontend/loading_handler.h"
#include "frontend/music_controller.h"
#include "frontend/popup_manager.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"

void SizeScroll::Start() {
  nw::Log::Debug("Level map");
  if (MusicController* music = MusicController::music.Get()) music->PlayOnMap();
}

void SizeScroll::Update() {
  if (!nw::Input::backKeyDown()) return;
  if (PopupManager* stack = PopupManager::poupManager.Get())
    if (stack->BackKeyHandler()) return;
  Btn_Exit();
}

void SizeScroll::Btn_Exit() {
  nw::SceneManager::LoadScene("Home");
}

void SizeScroll::PlayLevel(int level) {
  Contance::NUMBER_LEVEL = level;
  LoadingHandler::Change(gameObject(), "GamePlay", 0.2f);
}
