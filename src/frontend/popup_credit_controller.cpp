/*
 * Scrolls a text between two markers around the base popup's slide. One timer id serves both
 * directions: showing waits for the slide and then starts the endless move, while hiding stops the
 * move and waits for the slide before putting the text back at the begin marker. Both go through
 * StopScroll first, so a show soon after a hide drops the pending reset.
 */
#include "frontend/popup_credit_controller.h"

#include "platform/engine/engine.h"
#include "platform/tween/tween.h"

void PopupCreditController::StopScroll() {
  if (scrollCall_) nw::Engine::Current().scheduler().Cancel(scrollCall_);
  scrollCall_ = 0;
  if (nw::GameObject* text = textCredit.Get()) nw::tween::KillAll(text);
}

template <class F>
void PopupCreditController::AfterSlide(F fn) {
  nw::Handle<PopupCreditController> self(this);
  scrollCall_ = nw::Engine::Current().scheduler().DelayedCall(
      SLIDE_SECONDS,
      [self, fn] {
        PopupCreditController* p = self.Get();
        if (!p) return;
        // Cleared before fn runs, so a later StopScroll does not cancel a call that has already
        // fired.
        p->scrollCall_ = 0;
        fn(*p);
      },
      gameObject());
}

float PopupCreditController::OnShow() {
  float t = SlidePopup::OnShow();
  StopScroll();
  AfterSlide([](PopupCreditController& p) {
    nw::GameObject* text = p.textCredit.Get();
    nw::GameObject* begin = p.textBegin.Get();
    nw::GameObject* end = p.textEnd.Get();
    if (!text || !begin || !end) return;
    text->SetPosition(begin->position());
    // A restart loop starts each pass at the begin marker again.
    nw::tween::Move(text, end->position(), SCROLL_SECONDS).Ease(nw::Ease::Linear).Loops(-1);
  });
  return t;
}

float PopupCreditController::OnHide() {
  StopScroll();
  float t = SlidePopup::OnHide();
  AfterSlide([](PopupCreditController& p) {
    if (nw::GameObject* text = p.textCredit.Get())
      if (nw::GameObject* begin = p.textBegin.Get()) text->SetPosition(begin->position());
  });
  return t;
}
