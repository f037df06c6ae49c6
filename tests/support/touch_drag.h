#pragma once
// A swap by touch, one touch report per frame: press on one cell, move toward the other, lift on it.
#include <functional>
#include <initializer_list>

#include "board/grid.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/math.h"

namespace nw::test {

// Presses on `from`, moves once to each point of `through` (fractions of the way to `to`; 1 is
// `to` itself) and lifts on `to`. After each report `step(phase)` runs the frames that see it.
inline void DragTouch(const nw::Camera& camera, const Grid* from, const Grid* to,
                      const std::function<void(nw::TouchPhase)>& step,
                      std::initializer_list<float> through = {1.f}) {
  const nw::Vec3 a = from->gameObject()->position();
  const nw::Vec3 b = to->gameObject()->position();
  const auto report = [&](nw::TouchPhase phase, nw::Vec3 world) {
    nw::Input::InjectTouch(phase, camera.WorldToScreenPoint(world));
    step(phase);
  };
  report(nw::TouchPhase::Began, a);
  for (const float f : through) report(nw::TouchPhase::Moved, f >= 1.f ? b : nw::Vec3::Lerp(a, b, f));
  report(nw::TouchPhase::Ended, b);
}

}  // namespace nw::test
