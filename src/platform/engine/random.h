#pragma once
// The one seedable random source of the game.
#include <cstdint>

namespace nw {

class Random {
 public:
  // The seed a process starts with.
  static constexpr std::uint32_t kStartSeed = 12345u;
  static void Seed(std::uint32_t seed);
  // Uniform in [min, max); min when max <= min.
  static int Range(int min, int max);
  // Uniform in [min, max].
  static float Range(float min, float max);
  // Uniform in [0, 1].
  static float Value();
};

}  // namespace nw
