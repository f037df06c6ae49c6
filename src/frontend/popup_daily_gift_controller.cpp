/*
 * Drives a popup whose checkbox follows a stored opt-out, and a notice that moves between two
 * markers and leaves after a delay. The notice does not hide itself directly: its timer, OnBack
 * and Close ask the popup stack to hide its top popup, and the stack in turn calls OnHide.
 */
#include "frontend/popup_daily_gift_controller.h"

#include "frontend/daily_gift_handler.h"
#include "frontend/daily_gift_items.h"
#include "frontend/sound_controller.h"
#include "platform/engine/engine.h"
#include "platform/prefs/player_prefs.h"
#include "platform/tween/tween.h"

float PopupDailyGiftController::OnShow() {
  nw::Prefs::DeleteKey(DailyGiftHandler::ENABLE_SHOW_DAILY_GIFT);
  return SlidePopup::OnShow();
}

void PopupDailyGiftController::SetNotificationToggle() {
  // Set without notifying, because the toggle's change callback leads to HandleCheckBox, which
  // would write the preference or schedule the reminder again.
  if (UiToggle* t = notifyCheckbox.Get()) t->SetIsOnWithoutNotify(!NotificationController::IsTurnedOff());
}

void PopupDailyGiftController::HandleCheckBox() {
  UiToggle* t = notifyCheckbox.Get();
  if (!t) return;
  if (!t->isOn()) {
    nw::Prefs::SetString(NotificationController::SHOW_NOTIFICATION_DAILY_TASK_KEY, "false");
    return;
  }
  nw::Prefs::DeleteKey(NotificationController::SHOW_NOTIFICATION_DAILY_TASK_KEY);
  DailyGiftHandler* handler = CurrentDailyGiftHandler();
  if (NotificationController* n = handler ? handler->notificationController.Get() : nullptr)
    n->NotifyDailyTask();
}

// ---- task-complete notice ----

void PopupDailyTaskCompleteController::CancelPending() {
  auto& scheduler = nw::Engine::Current().scheduler();
  if (hideCall_) scheduler.Cancel(hideCall_);
  if (offCall_) scheduler.Cancel(offCall_);
  hideCall_ = offCall_ = 0;
  // Stops a slide still running, so that the moves in and out never pull on the object together.
  nw::tween::KillAll(gameObject());
}

float PopupDailyTaskCompleteController::OnShow() {
  CancelPending();
  nw::GameObject* obj = gameObject();
  if (nw::GameObject* from = hideMarker.Get()) obj->SetLocalPosition(from->localPosition());
  obj->SetActive(true);
  if (nw::TextRenderer* t = coinsNumberText.Get()) t->text = std::to_string(DailyGiftHandler::coinReward);
  if (nw::GameObject* to = showMarker.Get())
    nw::tween::MoveLocal(obj, to->localPosition(), MOVE_SECONDS).Ease(nw::Ease::Linear);
  nw::Handle<PopupDailyTaskCompleteController> self(this);
  // The delay counts from the start of the slide in: of the 2.7 s, 0.7 s go on moving, so the
  // notice rests for about 2 s.
  hideCall_ = nw::Engine::Current().scheduler().DelayedCall(
      SHOWN_SECONDS,
      [self] {
        PopupDailyTaskCompleteController* p = self.Get();
        if (!p) return;
        p->hideCall_ = 0;
        if (PopupManager* stack = PopupManager::poupManager.Get()) stack->HideTopPopup();
      },
      obj);
  return MOVE_SECONDS;
}

float PopupDailyTaskCompleteController::OnHide() {
  // Also drops hideCall_; left running, it would later hide whichever popup is then on top.
  CancelPending();
  nw::GameObject* obj = gameObject();
  if (nw::GameObject* to = hideMarker.Get())
    nw::tween::MoveLocal(obj, to->localPosition(), MOVE_SECONDS).Ease(nw::Ease::Linear);
  nw::Handle<nw::GameObject> o(obj);
  // The object has to stay active while it slides out. A new show within these 0.7 s cancels the
  // call, or the notice would vanish while on view.
  offCall_ = nw::Engine::Current().scheduler().DelayedCall(
      MOVE_SECONDS,
      [o] {
        if (nw::GameObject* g = o.Get()) g->SetActive(false);
      },
      obj, false, "SetActive");
  return MOVE_SECONDS;
}

bool PopupDailyTaskCompleteController::OnBack() {
  if (PopupManager* stack = PopupManager::poupManager.Get()) stack->HideTopPopup();
  return true;
}

void PopupDailyTaskCompleteController::Close() {
  if (SoundController* sound = SoundController::sound.Get()) sound->Click();
  if (PopupManager* stack = PopupManager::poupManager.Get()) stack->HideTopPopup();
}
