#pragma once
// The persistent services facade: ad switches, analytics screen views and the play log.
#include <string>
#include <vector>

#include "board/ref.h"
#include "platform/engine/object.h"

class ZelDebug;
class DailyGiftHandler;

class ZelLib : public nw::Component {
 public:
  static inline Ref<ZelLib> zelLib;
  static inline bool enabledBanner = true;
  static inline bool enabledFullScreen = true;
  static constexpr const char* REMOVE_ADS_KEY = "REMOVE_ADS_KEY";

  ZelLib() = default;
  ZelLib(const ZelLib&) = default;
  void Awake() override;
  void OnDestroy() override;

  Ref<ZelDebug> zelDebug;
  Ref<DailyGiftHandler> dailyGiftHandler;
  bool _isInterstitialshow = false;

  static void SetEnabledBanner(bool val) { enabledBanner = val; }
  static void SetEnabledFullScreen(bool val) { enabledFullScreen = val; }

  // Sends an analytics screen view; failures are swallowed.
  void SendLogScreen(const std::string& name);
  // Offline: both ad switches off and the banner hidden.
  void CheckShowAds();
  void ShowBanner();
  void HideBanner();
  void RequestInterstitial();
  bool IsInternetConnection() const;

  // What the facade has done, for the scene and for tests.
  std::vector<std::string> screensSent;
  bool bannerShown = false;
  int interstitialRequests = 0;
  bool online = false;  // the device's reachability; no network service is wired here yet
};
