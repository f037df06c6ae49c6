#pragma once
// The home screen; here its screen metrics used by other screens.
#include "platform/engine/math.h"
#include "platform/engine/object.h"

class HomeController : public nw::Component {
 public:
  static constexpr nw::Vec2 BASE_SCREEN_SIZE{480.f, 854.f};
  static inline float ratioScale = 1.f;
  static inline float secondsForLoadGetFreeCoins = 2.f;

  HomeController() = default;
  HomeController(const HomeController&) = default;
};
