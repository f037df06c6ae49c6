/*
 * Sets up the home screen in Start, then answers its buttons. The fold-out's state lives in a
 * stored flag rather than a field: SetToggle resets it together with the button positions, and
 * ToggleSetting reads it to choose a direction. Popup buttons share one helper that goes through
 * the PopupManager, and Play picks a scene and hands it to LoadingHandler. Links to the other
 * controllers may be empty, in which case the step that needs them is skipped.
 */
#include "frontend/home_controller.h"

#include <exception>
#include <string>

#include "board/contance.h"
#include "frontend/loading_handler.h"
#include "frontend/music_controller.h"
#include "frontend/popup_manager.h"
#include "frontend/sound_controller.h"
#include "frontend/zel_ads_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/prefs/player_prefs.h"
#include "platform/tween/tween.h"
#include "services/zel_debug.h"
#include "services/zel_lib.h"

namespace {

// The member pointer names which popup link to read, so one helper serves all four buttons. The
// click sounds even when the popup is absent.
void ShowFromStack(PopupRef PopupManager::*which) {
  if (SoundController* s = SoundController::sound.Get()) s->Click();
  PopupManager* stack = PopupManager::poupManager.Get();
  if (!stack || !(stack->*which)) {
    nw::Log::Debug("this popup is not in the scene");
    return;
  }
  stack->ShowPopup((stack->*which).Get(), true, true);
}

// Moves the objects to the anchor's world position, read when the move starts.
void MoveTo(std::initializer_list<nw::GameObject*> objects, const nw::Handle<nw::GameObject>& anchor) {
  nw::GameObject* a = anchor.Get();
  if (!a) return;
  for (nw::GameObject* o : objects)
    if (o) {
      // Ends a move still running from an earlier press, so that two tweens don't pull the same
      // object to different places.
      nw::tween::KillAll(o);
      nw::tween::Move(o, a->position(), HomeController::TOGGLING_TIME);
    }
}

}  // namespace

void HomeController::Start() {
  nw::Log::Debug("Home screen");
  ZelLib* lib = ZelLib::zelLib.Get();
  if (lib) lib->SendLogScreen("Home Screen");
  // The flag is static, so coming back to this screen in the same run does not count again. The
  // stored status moves one step per run: NONE to FIRST, then FIRST to MORE, where it stays.
  if (!isFirstTime) {
    isFirstTime = true;
    const std::string status = nw::Prefs::GetString(STARTUP_APP_STATUS_KEY, STARTUP_APP_STATUS_NONE);
    if (status == STARTUP_APP_STATUS_NONE)
      nw::Prefs::SetString(STARTUP_APP_STATUS_KEY, STARTUP_APP_STATUS_FIRST);
    else if (status == STARTUP_APP_STATUS_FIRST)
      nw::Prefs::SetString(STARTUP_APP_STATUS_KEY, STARTUP_APP_STATUS_MORE);
  }
  SetButtons();
  SetToggle();
  if (MusicController* m = MusicController::music.Get()) m->PlayOnHome();
  if (lib) lib->HideBanner();
  LogData();
}

void HomeController::SetButtons() {
  ZelLib* lib = ZelLib::zelLib.Get();
  nw::GameObject* slot = moreApp ? moreApp->gameObject()->parent() : nullptr;
  // The order matters: the coins button takes the gift's place before the gift moves into the
  // slot. The other way round, both would end up at the slot.
  auto takeOverSlot = [&] {
    nw::GameObject* gift = dailyGift.Get();
    if (nw::GameObject* coins = getFreeCoins.Get(); coins && gift)
      coins->SetLocalPosition(gift->localPosition());
    if (gift && slot) gift->SetLocalPosition(slot->localPosition());
  };
  if (lib && lib->IsInternetConnection()) {
    if (lib->smartMoreApps.empty()) {
      if (slot) slot->SetActive(false);
      takeOverSlot();
    } else if (slot) {
      slot->SetActive(true);
    }
    // Online, the coins button is left to a sequence run by ZelLib, which gets 2 seconds by
    // default; offline it is hidden at once.
    if (nw::GameObject* coins = getFreeCoins.Get())
      nw::Engine::Current().scheduler().Start(
          lib->HandleSetEnableGetFreeCoinButton(coins, int(secondsForLoadGetFreeCoins), nullptr),
          gameObject());
  } else {
    if (slot) slot->SetActive(false);
    if (nw::GameObject* coins = getFreeCoins.Get()) coins->SetActive(false);
    takeOverSlot();
  }
}

void HomeController::SetToggle() {
  // Flag and layout must agree, since ToggleSetting looks at the flag alone: 0 goes with all five
  // buttons lying on the settings button.
  nw::Prefs::SetInt(TOGGLE_SETTING_KEY, 0);
  nw::GameObject* closed = setting.Get();
  if (!closed) return;
  for (auto* h : {&musicOn, &musicOff, &soundOn, &soundOff, &creditShow})
    if (nw::GameObject* o = h->Get()) o->SetPosition(closed->position());
}

void HomeController::LogData() {
  ZelLib* lib = ZelLib::zelLib.Get();
  ZelDebug* debug = lib ? lib->zelDebug.Get() : nullptr;
  if (!debug) return;
  try {
    nw::Engine::Current().scheduler().Start(debug->CreateSessionLog(), gameObject());
  } catch (const std::exception& e) {
    nw::Log::Debug(e.what());
  }
}

void HomeController::ToggleSetting() {
  const int open = nw::Prefs::GetInt(TOGGLE_SETTING_KEY, 0);
  if (SoundController* s = SoundController::sound.Get()) s->Click();
  nw::Scheduler& scheduler = nw::Engine::Current().scheduler();
  nw::Handle<HomeController> self(this);
  // Each step reads its anchor when it starts; a press meanwhile cancels the steps still due.
  scheduler.CancelTagged(gameObject(), "fold");
  // Runs a step at once for a zero delay, otherwise schedules it under the "fold" tag that the
  // cancel above looks for. The delayed call holds a handle, not this, because the screen may be
  // gone by then.
  auto step = [&](float delay, std::function<void(HomeController&)> fn) {
    if (delay <= 0) {
      fn(*this);
      return;
    }
    scheduler.DelayedCall(
        delay,
        [self, fn] {
          if (HomeController* h = self.Get()) fn(*h);
        },
        gameObject(), false, "fold");
  };
  // Opening starts credit at 0 s, sound at 0.1 s and music at 0.2 s; closing starts them in
  // reverse. Each move lasts 0.36 s, so the whole takes about 0.56 s. The flag flips as soon as
  // the steps are queued, so a press during the movement turns it back.
  if (open == 0) {
    step(0, [](HomeController& h) { MoveTo({h.creditShow.Get()}, h.credit); });
    step(TOGGLING_STAGGER, [](HomeController& h) { MoveTo({h.soundOn.Get(), h.soundOff.Get()}, h.sound); });
    step(2 * TOGGLING_STAGGER, [](HomeController& h) {
      MoveTo({h.musicOn.Get(), h.musicOff.Get()}, h.music);
    });
    nw::Prefs::SetInt(TOGGLE_SETTING_KEY, 1);
  } else {
    step(0, [](HomeController& h) { MoveTo({h.musicOn.Get(), h.musicOff.Get()}, h.setting); });
    step(TOGGLING_STAGGER, [](HomeController& h) { MoveTo({h.soundOn.Get(), h.soundOff.Get()}, h.setting); });
    step(2 * TOGGLING_STAGGER, [](HomeController& h) { MoveTo({h.creditShow.Get()}, h.setting); });
    nw::Prefs::SetInt(TOGGLE_SETTING_KEY, 0);
  }
}

void HomeController::HandlePlay() {
  if (SoundController* s = SoundController::sound.Get()) s->Click();
  if (nw::GameObject* cover = loading.Get()) cover->SetActive(true);
  std::string target = "MapLevel";
  // The default only has to differ from "Finish", so a player with no stored result counts as not
  // having won level 1. The level number is set before the scene change is requested.
  if (nw::Prefs::GetString("Level1", "Levle0") != "Finish") {
    Contance::NUMBER_LEVEL = 1;
    target = "GamePlay";
  }
  LoadingHandler::Change(gameObject(), target, 0.2f);
}

void HomeController::PopupShop() {
  ShowFromStack(&PopupManager::popupShop);
}
void HomeController::PopupGetCoin() {
  ShowFromStack(&PopupManager::popupGetCoin);
}
void HomeController::PopupDailyGift() {
  ShowFromStack(&PopupManager::dialyGiftController);
}
void HomeController::ShowCredits() {
  ShowFromStack(&PopupManager::popupCredit);
}

void HomeController::HandleMoreApp() {
  if (ZelAdsController* ads = zelAdsController.Get()) ads->ShowSmartMoreApps();
}
