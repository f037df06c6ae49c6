#pragma once
// Banner and full-screen advertisements. No ad network runs here: the local service records every
// call and writes it to the debug log ("Ads: ..."), loads what it is asked to load on the next
// frame, and keeps a full-screen ad open for a moment. Tests script failures through its fields.
#include <memory>
#include <string>
#include <vector>

#include "platform/services/event.h"

namespace nw {

enum class AdPosition { Top, Bottom };
struct AdSize {
  int width = 320, height = 50;  // the standard banner
};

class BannerView {
 public:
  bool isLoaded = false;
  bool isOnScreen = false;
  bool showOnLoad = false;
  AdPosition position = AdPosition::Bottom;
  AdSize size;
  std::string adUnitId;
  Event<BannerView*> onLoaded;
  Event<BannerView*> onFailedLoading;
  void Show();
  void Hide();
};

class MobileAds {
 public:
  // Stored settings naming the ad units; their defaults are the game's own ids.
  static constexpr const char* BANNER_ID_KEY = "ADS_BANNER_UNIT_ID";
  static constexpr const char* INTERSTITIAL_ID_KEY = "ADS_INTERSTITIAL_UNIT_ID";
  static constexpr const char* DEFAULT_BANNER_ID = "nectarwhirl-banner-1";
  static constexpr const char* DEFAULT_INTERSTITIAL_ID = "nectarwhirl-interstitial-1";

  // The one service of the process.
  static MobileAds& Instance();

  bool IsInitialized() const { return initialized_; }
  void Initialize();
  void SetGender(const std::string& gender);
  void AddKeyword(const std::string& keyword);
  void SetBirthday(int year, int month, int day);
  void TagForChildDirectedTreatment(bool on);

  // Throws std::runtime_error while failBannerCreations > 0 (one failure per call).
  std::shared_ptr<BannerView> CreateBanner(AdPosition position, AdSize size);
  void LoadInterstitial();
  void ShowInterstitial();
  bool interstitialLoaded() const { return interstitialLoaded_; }
  bool interstitialOpen() const { return interstitialOpen_; }

  Event<> onInterstitialLoaded, onInterstitialFailedLoading, onInterstitialOpened, onInterstitialClosed;

  // Scripting: creations that throw, whether loads fill, how long a full-screen ad stays open.
  int failBannerCreations = 0;
  bool fill = true;
  float interstitialSeconds = 1.0f;

  // Every call, in order ("initialize", "create banner", "show banner", ...).
  std::vector<std::string> calls;
  void Record(const std::string& call);

  // Back to a fresh service (tests).
  void Reset();

 private:
  bool initialized_ = false;
  bool interstitialLoaded_ = false;
  bool interstitialOpen_ = false;
  std::vector<std::weak_ptr<BannerView>> banners_;
};

}  // namespace nw
