/*
 * Turns touches of finger 0 into clicks, with pressed_ carrying the result of the touch's start
 * over to its end. Update tests the point with Contains and reach, and asks ReactsNow at both
 * moments.
 */
#include "frontend/ui_button.h"

#include <cmath>

#include "frontend/popup_manager.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"

bool UiButton::Contains(nw::Vec2 world) const {
  const nw::GameObject* obj = gameObject();
  nw::Vec3 c = obj->position();
  nw::Vec3 s = obj->lossyScale();
  // fabs keeps a mirrored object touchable: width 2 at scale -3 gives a half width of 3, not -3.
  float hw = std::fabs(size.x * s.x) / 2, hh = std::fabs(size.y * s.y) / 2;
  return world.x >= c.x - hw && world.x <= c.x + hw && world.y >= c.y - hh && world.y <= c.y + hh;
}

bool UiButton::ReactsNow() const {
  PopupManager* stack = PopupManager::poupManager.Get();
  if (!stack || !stack->IsShowingPopup()) return true;
  // A top popup that is not a component gives null here, and then no button reacts.
  auto* top = dynamic_cast<nw::Component*>(stack->popupStack.back().Get());
  return top && gameObject()->IsChildOf(top->gameObject());
}

void UiButton::Click() {
  if (interactable && onClick) onClick();
}

void UiButton::Update() {
  nw::Camera* cam = nw::Camera::main();
  if (!cam) return;
  for (const nw::Touch& t : nw::Input::touches()) {
    if (t.fingerId != 0) continue;
    const nw::Vec2 at = cam->ScreenToWorldPoint(t.position).xy();
    bool inside = Contains(at) && (!reach || reach(at));
    if (t.phase == nw::TouchPhase::Began) {
      pressed_ = inside && ReactsNow();
    } else if (t.phase == nw::TouchPhase::Ended) {
      // Asked again because a popup may have opened since the press.
      bool click = pressed_ && inside && ReactsNow();
      pressed_ = false;
      if (click) Click();
    } else if (t.phase == nw::TouchPhase::Canceled) {
      pressed_ = false;
    }
  }
}
