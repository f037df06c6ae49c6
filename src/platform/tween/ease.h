#pragma once
// Easing curves for tweens. The curves are tweeny's (<tweeny/easing.h>), wrapped in one enum.
#include <cstdint>

namespace nw {

enum class Ease : std::uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The eased fraction for t in [0, 1]: exactly 0 at t <= 0 and 1 at t >= 1; back and elastic
// curves overshoot in between.
float EaseValue(Ease ease, float t);

}  // namespace nw
