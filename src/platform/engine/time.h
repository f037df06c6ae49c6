#pragma once
// The frame clock, read by game code through static accessors.
#include <cstdint>

namespace nw {

class Time {
 public:
  static float deltaTime();  // scaled, 0 while paused
  static float unscaledDeltaTime();
  static float time();  // scaled seconds since the engine started
  static float unscaledTime();
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  static float timeScale();
  static void SetTimeScale(float scale);
  static std::uint64_t frameCount();
};

}  // namespace nw
