#include "frontend/popup_manager.h"

#include <algorithm>

#include "platform/engine/engine.h"

void PopupManager::Awake() {
  poupManager = this;
}

void PopupManager::OnDestroy() {
  if (poupManager.Get() == this) poupManager.Reset();
}

float PopupManager::ShowPopup(IPopupController* popup, bool replacing, bool isBlur) {
  if (!popup) return 0;
  if (isBlur)
    if (auto* b = blackScreen.Get()) b->SetActive(true);
  if (popupStack.empty()) {
    popup->OnShow();
    popupStack.push_back(popup);
    return 0;
  }
  PopupRef ref(popup);
  if (std::find(popupStack.begin(), popupStack.end(), ref) != popupStack.end()) return 0;
  float hide = 0;
  if (auto* top = popupStack.back().Get()) hide = top->OnHide();
  if (replacing)
    popupStack.back() = ref;
  else
    popupStack.push_back(ref);
  nw::Engine::Current().scheduler().DelayedCall(
      hide * 0.75f,
      [ref] {
        if (auto* p = ref.Get()) p->OnShow();
      },
      gameObject());
  return 0;
}
