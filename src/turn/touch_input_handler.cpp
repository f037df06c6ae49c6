/*
 * Turns the first touch's screen position into a world point, picks the collider there through the
 * layer mask, and hands the object and its input state to the receiver. The old hit list is saved
 * before the new one is filled.
 */
#include "turn/touch_input_handler.h"

#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "turn/i_game_input_control.h"

namespace {

// Layers outside 0 to 31 are refused before the shift, which would be undefined for them. Layer 5
// passes when the mask has 0x20 set.
bool InMask(const nw::BoxCollider2D* c, std::uint32_t mask) {
  const nw::GameObject* obj = c ? c->gameObject() : nullptr;
  if (!obj || obj->layer < 0 || obj->layer > 31) return false;
  return (mask >> obj->layer) & 1u;
}

GameEnum::InputState StateOf(nw::TouchPhase phase) {
  switch (phase) {
    case nw::TouchPhase::Began:
      return GameEnum::InputState::BEGIN;
    case nw::TouchPhase::Ended:
      return GameEnum::InputState::END;
    case nw::TouchPhase::Canceled:
      return GameEnum::InputState::CANCEL;
    case nw::TouchPhase::Moved:
    case nw::TouchPhase::Stationary:
      break;
  }
  return GameEnum::InputState::MOVE;
}

}  // namespace

nw::RaycastHit2D TouchInputHandler::Cast(nw::Vec2 point, std::uint32_t mask) {
  nw::RaycastHit2D h = nw::Physics2D::Raycast(point, {0, 0}, 0);
  // An empty hit also returns here, so the search below runs only when something on a wrong layer
  // is on top.
  if (!h || InMask(h.collider, mask)) return h;
  // The top collider is on another layer: the last-made one of the mask under the point.
  const auto& list = nw::Physics2D::colliders();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    nw::BoxCollider2D* c = *it;
    if (c->isActiveAndEnabled() && InMask(c, mask) && c->OverlapPoint(point)) return {c, point};
  }
  return {};
}

void TouchInputHandler::UpdateUserInput() {
  // With no touch, touchList, touchesOld and hit keep the values of the last touched frame.
  if (!inputReceiver || nw::Input::touchCount() <= 0) return;
  touchesOld = touchList;
  touchList.clear();

  const nw::Touch touch = nw::Input::GetTouch(0);
  const nw::Camera* camera = nw::Camera::main();
  if (!camera || !camera->gameObject()) {
    nw::Log::Error("TouchInputHandler: no main camera");
    return;
  }
  const nw::Vec2 p = camera->ScreenToWorldPoint(touch.position).xy();
  hit = Cast(p, touchInputMask);
  LastestTouchPosition = p;
  if (!hit) return;
  nw::GameObject* obj = hit.collider->gameObject();
  touchList.emplace_back(obj);
  inputReceiver->UpdateInput(p, obj, StateOf(touch.phase));
}
