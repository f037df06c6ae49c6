/*
 * Keeps the scroll state in one number, top_, which Update moves by drag, glide and wheel and
 * Clamp holds within the viewport's limits. LateUpdate then turns it into page and content
 * positions through Layout. The height is counted from the live pages on each call, so pages may
 * be added or removed between frames.
 */
#include "frontend/scroll_list.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"

namespace {

int LivePages(const nw::GameObject* content) {
  int n = 0;
  // Pages waiting for destruction do not count. Layout skips the same ones, so height and
  // positions agree.
  for (const auto& child : content->children()) n += !child->IsPendingDestroy() && !child->IsDestroyed();
  return n;
}

}  // namespace

float ScrollList::contentHeight() const {
  nw::GameObject* c = content.Get();
  return c ? float(LivePages(c)) * pageHeight : 0.f;
}

bool ScrollList::InViewport(nw::Vec2 world) const {
  const nw::Vec3 local = gameObject()->InverseTransformPoint({world.x, world.y, 0});
  return std::fabs(local.x) <= viewportSize.x / 2 && std::fabs(local.y) <= viewportSize.y / 2;
}

float ScrollList::verticalNormalizedPosition() const {
  // Four pages of 720 in a viewport of 854 hide 2880 - 854 = 2026 units: top_ 427 gives 1 and top_
  // 2453 gives 0.
  const float hidden = contentHeight() - viewportSize.y;
  if (hidden <= 0) return 1.f;
  return 1.f - (top_ - viewportSize.y / 2) / hidden;
}

void ScrollList::SetVerticalNormalizedPosition(float value) {
  const float hidden = std::max(0.f, contentHeight() - viewportSize.y);
  top_ = viewportSize.y / 2 + (1.f - value) * hidden;
  Layout();
}

void ScrollList::SetContentTop(float top) {
  top_ = top;
  Clamp();
  Layout();
}

void ScrollList::Clamp() {
  const float low = viewportSize.y / 2;
  const float high = std::max(low, contentHeight() - viewportSize.y / 2);
  const float clamped = std::clamp(top_, low, high);
  // Reaching an edge ends the glide; otherwise it would go on pushing against the limit.
  if (clamped != top_) velocity_ = 0;
  top_ = clamped;
}

void ScrollList::Layout() {
  nw::GameObject* c = content.Get();
  if (!c) return;
  // With pivot 0, growing from 2880 to 3600 adds the full 720 to top_, so the bottom stays in
  // place. The first call has no earlier height (-1) and shifts nothing.
  const float height = contentHeight();
  // Pages added or removed move the edges around the pivot, not the pivot's edge.
  if (laidHeight_ >= 0 && height != laidHeight_) top_ += (height - laidHeight_) * (1.f - pivot_);
  laidHeight_ = height;
  int i = 0;
  for (const auto& page : c->children()) {
    if (page->IsPendingDestroy() || page->IsDestroyed()) continue;
    // Positions are page centres: -360 for page 0 and -1080 for page 1 at a height of 720.
    page->SetLocalPosition({0, -(float(i) + 0.5f) * pageHeight, 0});
    ++i;
  }
  c->SetLocalPosition({0, top_, 0});
}

void ScrollList::Update() {
  const float dt = float(nw::Engine::Current().deltaTime);
  const bool ignore = held && held();
  nw::Camera* cam = nw::Camera::main();
  for (const nw::Touch& t : nw::Input::touches()) {
    if (t.fingerId != 0 || !cam) continue;
    const nw::Vec3 local = gameObject()->InverseTransformPoint(cam->ScreenToWorldPoint(t.position));
    if (t.phase == nw::TouchPhase::Began) {
      dragged_ = false;
      travelled_ = 0;
      // held is asked only as a touch begins, so a drag already under way goes on.
      dragging_ =
          !ignore && std::fabs(local.x) <= viewportSize.x / 2 && std::fabs(local.y) <= viewportSize.y / 2;
      lastY_ = local.y;
      if (dragging_) velocity_ = 0;
    } else if (dragging_ && (t.phase == nw::TouchPhase::Moved || t.phase == nw::TouchPhase::Ended)) {
      const float dy = local.y - lastY_;
      lastY_ = local.y;
      // Sums the distance both ways, so a finger that returns to its start still counts as a drag.
      travelled_ += std::fabs(dy);
      if (travelled_ > dragThreshold) dragged_ = true;
      top_ += dy;
      if (dt > 0) velocity_ = dy / dt;
      if (t.phase == nw::TouchPhase::Ended) dragging_ = false;
    } else if (t.phase == nw::TouchPhase::Canceled) {
      dragging_ = false;
    }
  }
  const float wheel = nw::Input::scrollDelta();
  if (!ignore && wheel != 0) {
    velocity_ = 0;
    top_ -= wheel * wheelStep;
  }
  if (!dragging_ && velocity_ != 0 && dt > 0) {
    top_ += velocity_ * dt;
    // Raising the rate to dt makes the slowdown independent of the frame rate: 1000 units per
    // second become 135 after one second.
    velocity_ *= std::pow(decelerationRate, dt);
    if (std::fabs(velocity_) < 1) velocity_ = 0;
  }
  Clamp();
}

void ScrollList::LateUpdate() {
  Layout();
}
