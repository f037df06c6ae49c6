#pragma once
// The standard popup: slides in from x = -600 to 0 (easeOutBack, 0.7 s), out to x = 600
// (easeInBack, 0.7 s), switched off 0.7 s after the hide began. Showing or hiding cancels the
// popup's own pending switch-off and its running slide, so a popup shown again while it leaves
// stays on.
#include <string>

#include "frontend/popup_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/scheduler.h"

class SlidePopup : public nw::Component, public IPopupController {
 public:
  static constexpr float SLIDE_SECONDS = 0.7f;
  static constexpr float OFF_X = 600.f;

  SlidePopup() = default;
  SlidePopup(const SlidePopup&) : SlidePopup() {}

  float OnShow() override;
  float OnHide() override;
  bool OnBack() override;
  void OnMessage(const std::string&, const std::string&) override {}
  // The close button: click sound, then the stack hides its top popup.
  void Close();

 protected:
  // The analytics screen view sent first by OnShow; empty for none.
  std::string screenName;
  void CancelPending();
  nw::TimerId offCall_ = 0;
};
