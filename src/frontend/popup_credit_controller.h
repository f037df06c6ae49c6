#pragma once
// The credits popup: the standard slide, and the credits text scrolling from the begin marker to
// the end marker in 15 s, again and again, from the begin marker each time the popup shows.
#include "frontend/slide_popup.h"

class PopupCreditController : public SlidePopup {
 public:
  static constexpr float SCROLL_SECONDS = 15.f;

  PopupCreditController() = default;
  PopupCreditController(const PopupCreditController& o)
      : SlidePopup(o), textCredit(o.textCredit), textBegin(o.textBegin), textEnd(o.textEnd) {}

  nw::Handle<nw::GameObject> textCredit, textBegin, textEnd;

  float OnShow() override;
  float OnHide() override;

 private:
  void StopScroll();
  // fn on the popup once its slide has ended, if it still lives.
  template <class F>
  void AfterSlide(F fn);
  nw::TimerId scrollCall_ = 0;
};
