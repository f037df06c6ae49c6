#pragma once
// The level map's header: the screen view, the free-coin buttons, the shop and coin buttons, and
// the daily gift popup that opens by itself at most once per run.
#include "platform/engine/object.h"

class PopupRef;

class MapSceneController : public nw::Component {
 public:
  static constexpr const char* ENABLE_SHOW_DAILY_GIFT = "ENABLE_SHOW_DAILY_GIFT";
  static inline bool isPopupDailyGift = false;

  MapSceneController() = default;
  MapSceneController(const MapSceneController&) = default;
  void Start() override;

  nw::Handle<nw::GameObject> getFreeCoinBtn, addCoinBtn;

  void LogData();
  void CheckPopupDailyGift();
  void PopupShop();
  void PopupGetCoin();
  void PopupBuyCoin();
  void PopupDailyGift();
};
