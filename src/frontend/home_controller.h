#pragma once
// The home screen: its music, the Play button (level 1 until it is won, then the level map) and
// the back key offered to the popup stack; also the screen metrics other screens use.
#include "platform/engine/math.h"
#include "platform/engine/object.h"

class HomeController : public nw::Component {
 public:
  static constexpr nw::Vec2 BASE_SCREEN_SIZE{480.f, 854.f};
  static inline float ratioScale = 1.f;
  static inline float secondsForLoadGetFreeCoins = 2.f;

  HomeController() = default;
  HomeController(const HomeController&) = default;
  void Start() override;
  void Update() override;

  nw::Handle<nw::GameObject> loading;  // the cover shown after Play

  void HandlePlay();
  void ShowCredits();
  void HideCredits() {}
};
