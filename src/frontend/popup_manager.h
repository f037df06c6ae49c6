#pragma once
// The popup stack of a scene: only the top popup is shown, the next one slides in while the
// last one leaves (after 0.75 of its hide time), a dim screen lies behind them, and the back key
// goes to the top popup first.
//
// The stack changes at the moment of a call; only the slides are deferred. A deferred show is
// dropped when its popup is shown or hidden meanwhile, or is no longer the top of the stack.
#include <string>
#include <vector>

#include "board/ref.h"
#include "platform/engine/object.h"
#include "platform/engine/scheduler.h"

// What every popup offers the stack.
class IPopupController {
 public:
  virtual ~IPopupController() = default;
  virtual float OnShow() = 0;
  virtual float OnHide() = 0;
  virtual bool OnBack() = 0;
  virtual void OnMessage(const std::string& message, const std::string& data) = 0;
};

// A checked link to a popup: popups are components that implement IPopupController.
class PopupRef {
 public:
  PopupRef() = default;
  PopupRef(IPopupController* popup)  // NOLINT: implicit, like a pointer
      : owner_(dynamic_cast<nw::Component*>(popup)), popup_(popup) {}
  IPopupController* Get() const { return owner_.Get() ? popup_ : nullptr; }
  IPopupController* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const PopupRef& o) const { return Get() == o.Get(); }

 private:
  nw::Handle<nw::Component> owner_;
  IPopupController* popup_ = nullptr;
};

class PopupManager : public nw::Component {
 public:
  static inline Ref<PopupManager> poupManager;
  static constexpr float SHOW_AFTER = 0.75f;  // of the hide time

  PopupManager() = default;
  PopupManager(const PopupManager& o)
      : nw::Component(o), blackScreen(o.blackScreen), isAnimating(o.isAnimating) {}
  void Awake() override;
  void OnDestroy() override;

  nw::Handle<nw::GameObject> blackScreen;
  bool isAnimating = false;
  std::vector<PopupRef> popupStack;  // top last
  PopupRef popupGetCoin, popupBuyCoin, popupShop, popupNotEnoughCoinController, popupCredit,
      dialyGiftController, popupDailyTaskCompleteController;

  // Shows popup over the stack; a popup already on it is not shown again. Always 0.
  float ShowPopup(IPopupController* popup, bool replacing, bool isBlur);
  // Hides the top popup and shows the one below; the hide time, 0 with an empty stack.
  float HideTopPopup();
  // Hides the top popup and empties the stack; the hide time, 0 with an empty stack.
  float HideAllPopup();
  // The top popup's answer to the back key; isAnimating with an empty stack.
  bool BackKeyHandler();
  // True while the stack holds at least one popup.
  bool IsShowingPopup() const { return !popupStack.empty(); }
  void SendMessageToPopup(const std::string& message, const std::string& data);
  void SetBlur(bool val);

 private:
  struct PendingShow {
    nw::TimerId id = 0;
    PopupRef popup;  // cancelled when this popup is shown or hidden
  };
  void Show(const PopupRef& popup);
  float Hide(const PopupRef& popup);
  void CancelShows(const PopupRef& popup);
  // Shows popup after delay if it is then the top; with topWhenDue, whichever popup is the top.
  void ScheduleShow(float delay, PopupRef popup, bool topWhenDue);
  void ScheduleDimOff(float delay);
  std::vector<PendingShow> pending_;
  nw::TimerId dimOff_ = 0;
};
