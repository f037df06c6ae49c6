#pragma once
// Runs the engine's tweens once per frame. (Placeholder until the tween library lands.)
#include <cstddef>

namespace nw {

class TweenManager {
 public:
  void Update(double deltaTime, double unscaledDeltaTime);
  void Clear();
  size_t Count() const { return 0; }
};

}  // namespace nw
