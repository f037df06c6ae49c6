#pragma once
// The popup stack of a scene: shows one popup at a time over a dim screen.
#include <string>
#include <vector>

#include "board/ref.h"
#include "platform/engine/object.h"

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

  PopupManager() = default;
  PopupManager(const PopupManager&) = default;
  void Awake() override;
  void OnDestroy() override;

  nw::Handle<nw::GameObject> blackScreen;
  bool isAnimating = false;
  std::vector<PopupRef> popupStack;  // top last
  PopupRef popupShop;

  // True while the stack holds at least one popup.
  bool IsShowingPopup() const { return !popupStack.empty(); }
  // Shows popup; a popup already on the stack is not shown again. Always 0.
  float ShowPopup(IPopupController* popup, bool replacing, bool isBlur);
};
