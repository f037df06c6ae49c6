#pragma once
// Headless harness: a fresh engine per test, seeded random, frames stepped by hand.
#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/engine/random.h"

namespace nw::test {

class Headless {
 public:
  explicit Headless(std::uint32_t seed = 1) { Random::Seed(seed); }
  Engine& engine() { return engine_; }
  void Frames(int n, double dt = 1.0 / 60) { engine_.RunFrames(n, dt); }
  void Seconds(double s, double dt = 1.0 / 60) { engine_.RunSeconds(s, dt); }
  // Steps until pred() holds or maxSeconds pass; returns whether it held.
  template <class P>
  bool Until(P pred, double maxSeconds = 30, double dt = 1.0 / 60) {
    for (double t = 0; t < maxSeconds; t += dt) {
      if (pred()) return true;
      engine_.Step(dt);
    }
    return pred();
  }

 private:
  Engine engine_;
};

}  // namespace nw::test
