/*
 * Keeps the stack of popups and times their slides with scheduled calls. ShowPopup and
 * HideTopPopup hide the old top at once and change the stack, then leave the new top to
 * ScheduleShow, whose callback looks at the stack again when it fires. Waiting shows are listed in
 * pending_ so that a Show or Hide of the same popup can cancel them, while the dim screen has a
 * single timer of its own, dimOff_.
 */
#include "frontend/popup_manager.h"

#include <algorithm>

#include "platform/engine/engine.h"

void PopupManager::Awake() {
  poupManager = this;
}

void PopupManager::OnDestroy() {
  // A newer manager may have taken the static link in its Awake; that link is left alone.
  if (poupManager.Get() == this) poupManager.Reset();
}

void PopupManager::SetBlur(bool val) {
  if (val && dimOff_) {
    nw::Engine::Current().scheduler().Cancel(dimOff_);
    dimOff_ = 0;
  }
  if (nw::GameObject* b = blackScreen.Get()) b->SetActive(val);
}

void PopupManager::CancelShows(const PopupRef& popup) {
  auto& scheduler = nw::Engine::Current().scheduler();
  std::erase_if(pending_, [&](const PendingShow& p) {
    if (!(p.popup == popup)) return false;
    scheduler.Cancel(p.id);
    return true;
  });
}

void PopupManager::Show(const PopupRef& popup) {
  CancelShows(popup);
  if (IPopupController* p = popup.Get()) p->OnShow();
}

float PopupManager::Hide(const PopupRef& popup) {
  CancelShows(popup);
  IPopupController* p = popup.Get();
  return p ? p->OnHide() : 0.f;
}

void PopupManager::ScheduleShow(float delay, PopupRef popup, bool topWhenDue) {
  nw::Handle<PopupManager> self(this);
  // The callback needs its own id to remove its entry from pending_, but the id is known only once
  // DelayedCall returns, so it travels in a shared cell filled in afterwards.
  auto entry = std::make_shared<nw::TimerId>(0);
  nw::TimerId id = nw::Engine::Current().scheduler().DelayedCall(
      delay,
      [self, popup, topWhenDue, entry] {
        PopupManager* m = self.Get();
        if (!m) return;
        std::erase_if(m->pending_, [&](const PendingShow& p) { return p.id == *entry; });
        if (m->popupStack.empty()) return;
        const PopupRef top = m->popupStack.back();
        // Only the popup on top is shown, and only while it is still stacked.
        if (topWhenDue || top == popup) m->Show(top);
      },
      gameObject());
  *entry = id;
  pending_.push_back({id, popup});
}

void PopupManager::ScheduleDimOff(float delay) {
  auto& scheduler = nw::Engine::Current().scheduler();
  if (dimOff_) scheduler.Cancel(dimOff_);
  nw::Handle<PopupManager> self(this);
  dimOff_ = scheduler.DelayedCall(
      delay,
      [self] {
        PopupManager* m = self.Get();
        if (!m) return;
        m->dimOff_ = 0;
        // Checked again because a popup shown without blur does not cancel this timer.
        if (m->popupStack.empty())
          if (nw::GameObject* b = m->blackScreen.Get()) b->SetActive(false);
      },
      gameObject());
}

float PopupManager::ShowPopup(IPopupController* popup, bool replacing, bool isBlur) {
  if (!popup) return 0;
  if (isBlur) SetBlur(true);
  PopupRef ref(popup);
  if (popupStack.empty()) {
    Show(ref);
    popupStack.push_back(ref);
    return 0;
  }
  if (std::find(popupStack.begin(), popupStack.end(), ref) != popupStack.end()) return 0;
  float t = Hide(popupStack.back());
  if (replacing)
    popupStack.back() = ref;
  else
    popupStack.push_back(ref);
  // With a hide time of 0.7 s the new popup starts at 0.525 s, while the old one is still leaving.
  ScheduleShow(SHOW_AFTER * t, ref, false);
  return 0;
}

float PopupManager::HideTopPopup() {
  if (popupStack.empty()) return 0;
  float t = Hide(popupStack.back());
  popupStack.pop_back();
  if (popupStack.empty())
    ScheduleDimOff(t + 0.01f);
  else
    ScheduleShow(SHOW_AFTER * t, popupStack.back(), true);
  return t;
}

float PopupManager::HideAllPopup() {
  if (popupStack.empty()) return 0;
  float t = Hide(popupStack.back());
  popupStack.clear();
  ScheduleDimOff(t + 0.01f);
  return t;
}

bool PopupManager::BackKeyHandler() {
  if (popupStack.empty()) return isAnimating;
  IPopupController* top = popupStack.back().Get();
  return top ? top->OnBack() : false;
}

void PopupManager::SendMessageToPopup(const std::string& message, const std::string& data) {
  if (popupStack.empty()) return;
  if (IPopupController* top = popupStack.back().Get()) top->OnMessage(message, data);
}
