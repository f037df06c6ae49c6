#pragma once
// The level map's header: the screen view, the free-coin buttons, the shop and coin buttons, and
// the daily gift popup that opens by itself at most once per run. It also lays out the footer's
// row of buttons: the shown ones side by side, centred, with no gap where one is hidden.
#include <vector>

#include "platform/engine/object.h"

class PopupRef;

class MapSceneController : public nw::Component {
 public:
  static constexpr const char* ENABLE_SHOW_DAILY_GIFT = "ENABLE_SHOW_DAILY_GIFT";
  static inline bool isPopupDailyGift = false;

  MapSceneController() = default;
  MapSceneController(const MapSceneController&) = default;
  void Start() override;
  void LateUpdate() override;

  nw::Handle<nw::GameObject> getFreeCoinBtn, addCoinBtn;
  // The footer's buttons, left to right, and the distance between two neighbours' centres.
  std::vector<nw::Handle<nw::GameObject>> footerButtons;
  float footerSpacing = 120;

  void LayOutFooter();

  void LogData();
  void CheckPopupDailyGift();
  void PopupShop();
  void PopupGetCoin();
  void PopupBuyCoin();
  void PopupDailyGift();
};
