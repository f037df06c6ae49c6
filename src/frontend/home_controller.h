#pragma once
// The home screen: the screen view, the start counter (once per run), the side buttons by
// network and promotion list, the home music, the play log of this run, the settings fold-out
// and Play (level 1 until it is won, then the level map). Also the screen metrics other screens
// use.
#include "frontend/ui_button.h"
#include "frontend/zel_ads_controller.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

class HomeController : public nw::Component {
 public:
  static constexpr const char* TOGGLE_SETTING_KEY = "TOGGLE_SETTING_KEY";
  static constexpr float TOGGLING_TIME = 0.36f;
  static constexpr float TOGGLING_STAGGER = 0.1f;
  static constexpr nw::Vec2 BASE_SCREEN_SIZE{480.f, 854.f};
  static inline float ratioScale = 1.f;
  static inline float secondsForLoadGetFreeCoins = 2.f;
  static constexpr const char* STARTUP_APP_STATUS_KEY = "STARTUP_APP_STATUS_KEY";
  static constexpr const char* STARTUP_APP_STATUS_NONE = "STARTUP_APP_STATUS_NONE";
  static constexpr const char* STARTUP_APP_STATUS_FIRST = "STARTUP_APP_STATUS_FIRST";
  static constexpr const char* STARTUP_APP_STATUS_MORE = "STARTUP_APP_STATUS_MORE";
  static inline bool isFirstTime = false;

  HomeController() = default;
  HomeController(const HomeController&) = default;
  void Start() override;

  // The settings button (the closed place of the fold-out) and the open places.
  nw::Handle<nw::GameObject> setting, music, sound, credit;
  nw::Handle<nw::GameObject> musicOn, musicOff, soundOn, soundOff, creditShow;
  nw::Handle<nw::GameObject> loading;  // the cover shown after Play
  nw::Handle<ZelAdsController> zelAdsController;
  nw::Handle<UiButton> moreApp;  // its parent is the slot shown or hidden
  nw::Handle<nw::GameObject> dailyGift, getFreeCoins;

  void SetButtons();
  void SetToggle();
  void LogData();
  void ToggleSetting();
  void HandlePlay();
  void PopupShop();
  void PopupGetCoin();
  void PopupDailyGift();
  void ShowCredits();
  void HandleMoreApp();
  void HideCredits() {}
};
