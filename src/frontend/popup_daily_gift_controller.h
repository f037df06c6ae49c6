#pragma once
// The daily gift popup (the standard slide; its show clears "ENABLE_SHOW_DAILY_GIFT") with the
// reminder switch, and the short notice that a daily task is complete.
#include <string>

#include "board/ref.h"
#include "frontend/popup_manager.h"
#include "frontend/slide_popup.h"
#include "frontend/ui_toggle.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"

class PopupDailyGiftController : public SlidePopup {
 public:
  PopupDailyGiftController() = default;
  PopupDailyGiftController(const PopupDailyGiftController& o)
      : SlidePopup(o), notifyCheckbox(o.notifyCheckbox) {}
  void OnEnable() override { SetNotificationToggle(); }

  Ref<UiToggle> notifyCheckbox;

  float OnShow() override;
  // The switch is on while the reminder is not turned off.
  void SetNotificationToggle();
  // Off stores the opt-out (the reminder is cancelled at the next focus loss); on deletes it and
  // schedules the reminder at once.
  void HandleCheckBox();
};

class PopupDailyTaskCompleteController : public nw::Component, public IPopupController {
 public:
  static constexpr float MOVE_SECONDS = 0.7f;
  static constexpr float SHOWN_SECONDS = 2.7f;

  PopupDailyTaskCompleteController() = default;
  PopupDailyTaskCompleteController(const PopupDailyTaskCompleteController& o)
      : nw::Component(o),
        showMarker(o.showMarker),
        hideMarker(o.hideMarker),
        coinsNumberText(o.coinsNumberText) {}

  nw::Handle<nw::GameObject> showMarker, hideMarker;
  nw::Handle<nw::TextRenderer> coinsNumberText;

  float OnShow() override;
  float OnHide() override;
  bool OnBack() override;
  void OnMessage(const std::string&, const std::string&) override {}
  void Close();

 private:
  void CancelPending();
  nw::TimerId hideCall_ = 0, offCall_ = 0;
};
