#pragma once
// Headless harness: a fresh engine per test, seeded random, frames stepped by hand.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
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

// The engine with a silent sound device as the current one, for a board built beside it: a base
// made before the board and gone after it. Played() lists the clips the game started.
struct BoardEngine {
  explicit BoardEngine(std::uint32_t seed = 1) : h(seed) {}
  struct CurrentDevice {
    explicit CurrentDevice(AudioDevice* d) { AudioDevice::SetCurrent(d); }
    ~CurrentDevice() { AudioDevice::SetCurrent(nullptr); }
  };
  // The clips the game started, oldest first.
  std::vector<std::string> Played() const {
    std::vector<std::string> out;
    for (const auto& s : audio.started()) out.push_back(s.clip);
    return out;
  }
  SilentAudioDevice audio;
  CurrentDevice currentDevice{&audio};
  Headless h;
};

}  // namespace nw::test
