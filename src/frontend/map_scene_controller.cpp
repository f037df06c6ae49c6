/*
 * Sets up the map's header when the scene starts and keeps the footer centred every frame. Start
 * reports the screen, hides the banner, settles the free-coin buttons by connection, logs the step
 * and may open the daily gift. Popups, whether opened by a button or by the map itself, go through
 * Show, which asks the shared PopupManager.
 */
#include "frontend/map_scene_controller.h"

#include <algorithm>
#include <exception>

#include "frontend/daily_gift_handler.h"
#include "frontend/home_controller.h"
#include "frontend/popup_manager.h"
#include "frontend/sound_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/prefs/player_prefs.h"
#include "services/zel_debug.h"
#include "services/zel_lib.h"

namespace {

// The member pointer names the popup, so one test covers a missing manager and a missing popup for
// every caller.
void Show(PopupRef PopupManager::*which) {
  PopupManager* stack = PopupManager::poupManager.Get();
  if (!stack || !(stack->*which)) {
    nw::Log::Debug("this popup is not in the scene");
    return;
  }
  stack->ShowPopup((stack->*which).Get(), true, true);
}

void ClickAndShow(PopupRef PopupManager::*which) {
  if (SoundController* sound = SoundController::sound.Get()) sound->Click();
  Show(which);
}

}  // namespace

void MapSceneController::Start() {
  ZelLib* lib = ZelLib::zelLib.Get();
  if (lib) {
    lib->SendLogScreen("Level Screen");
    lib->HideBanner();
  }
  if (lib && lib->IsInternetConnection()) {
    // Both buttons get a sequence of their own, tied to this object; offline, both are simply
    // hidden.
    for (nw::GameObject* button : {getFreeCoinBtn.Get(), addCoinBtn.Get()})
      if (button)
        nw::Engine::Current().scheduler().Start(
            lib->HandleSetEnableGetFreeCoinButton(button, int(HomeController::secondsForLoadGetFreeCoins),
                                                  nullptr),
            gameObject());
  } else {
    for (nw::GameObject* button : {getFreeCoinBtn.Get(), addCoinBtn.Get()})
      if (button) button->SetActive(false);
  }
  LogData();
  CheckPopupDailyGift();
  LayOutFooter();
}

void MapSceneController::LateUpdate() {
  // Repeated late in the frame so that a button shown or hidden during Update moves its neighbours
  // in the same frame.
  LayOutFooter();
}

void MapSceneController::LayOutFooter() {
  // Runs every frame: counts, then places, without a list of its own.
  const auto shown = [](const nw::Handle<nw::GameObject>& h) {
    nw::GameObject* b = h.Get();
    return b && b->activeSelf() ? b : nullptr;
  };
  const auto count = std::count_if(footerButtons.begin(), footerButtons.end(),
                                   [&](const nw::Handle<nw::GameObject>& h) { return shown(h) != nullptr; });
  // Centres the row on x 0: three buttons at spacing 120 stand at -120, 0 and 120, two at -60 and
  // 60. With none shown the value goes unused.
  float x = -footerSpacing * (static_cast<float>(count) - 1.f) / 2.f;
  for (const nw::Handle<nw::GameObject>& h : footerButtons) {
    nw::GameObject* b = shown(h);
    if (!b) continue;
    const nw::Vec3 at = b->position();
    // Writes the position only when x differs, so a settled row costs no moves; y and z stay as
    // placed.
    if (at.x != x) b->SetPosition({x, at.y, at.z});
    x += footerSpacing;
  }
}

void MapSceneController::LogData() {
  try {
    ZelLib* lib = ZelLib::zelLib.Get();
    ZelDebug* debug = lib ? lib->zelDebug.Get() : nullptr;
    if (!debug) return;
    ++ZelDebug::stepInGameNumber;
    debug->AddStepGameLog(debug->GetSceneNameLoaded(), ZelDebug::stepInGameNumber);
  } catch (const std::exception& e) {
    nw::Log::Debug(e.what());
  }
}

void MapSceneController::CheckPopupDailyGift() {
  // Any non-empty stored text enables the popup, whatever it says.
  if (isPopupDailyGift || nw::Prefs::GetString(ENABLE_SHOW_DAILY_GIFT).empty()) return;
  // Opens only while tasks remain: 2 of 3 done passes, 3 of 3 or a total of 0 does not.
  if (DailyGiftHandler::quantityOfTask <= 0 ||
      DailyGiftHandler::quantityOfTaskCompleted >= DailyGiftHandler::quantityOfTask)
    return;
  // Set before Show, so the run's one automatic opening is spent even if the popup is missing from
  // the scene.
  isPopupDailyGift = true;
  Show(&PopupManager::dialyGiftController);
}

void MapSceneController::PopupShop() {
  ClickAndShow(&PopupManager::popupShop);
}
void MapSceneController::PopupGetCoin() {
  ClickAndShow(&PopupManager::popupGetCoin);
}
void MapSceneController::PopupBuyCoin() {
  ClickAndShow(&PopupManager::popupBuyCoin);
}
// Opening by hand skips the once-per-run flag and the task count.
void MapSceneController::PopupDailyGift() {
  ClickAndShow(&PopupManager::dialyGiftController);
}
