#pragma once
// The services folder (src/services/): the persistent services facade (ads, analytics, the
// maker's server records), the play log and the debug counters.
// Calls out of the folder: board/ (the level state and pieces it counts); frontend/ (the daily
// gift's task counter and the music player).
//
// The persistent services facade: the two ad switches, the banner and full-screen ads, analytics,
// the network test, the store rating, the free-coin button rule, and the records and lists the
// maker's server sends at start-up (the default records until an answer replaces them).
#include <memory>
#include <string>
#include <vector>

#include "board/ref.h"
#include "platform/engine/object.h"
#include "platform/engine/scheduler.h"
#include "platform/net/image.h"
#include "platform/net/web_request.h"
#include "platform/services/mobile_ads.h"
#include "services/picture_fetch.h"
#include "services/server_records.h"

class ZelDebug;
class DailyGiftHandler;
class NotificationController;
namespace nw {
class Analytics;
}

class ZelLib : public nw::Component {
 public:
  static inline Ref<ZelLib> zelLib;
  static inline bool enabledBanner = true;
  static inline bool enabledFullScreen = true;
  static constexpr const char* REMOVE_ADS_KEY = "REMOVE_ADS_KEY";
  // Request paths on the maker's server (its base address is the nw::ServerAddress setting).
  static constexpr const char* urlFreeScreen = "/product/index.php/global_advertise/get_android_ad";
  static constexpr const char* urlMoreApp = "/product/index.php/global_advertise/get_more_app";
  static constexpr const char* urlGetFreeCoin = "/product/index.php/coins/get_free_coins";
  static constexpr const char* urlRate = "/product/index.php/global_advertise/get_vote_url";
  // Stored settings of the configuration values, and their defaults.
  static constexpr const char* APPID_ANDROID_KEY = "APPID_ANDROID";
  static constexpr const char* UUID_KEY = "UUID";
  static constexpr const char* STORE_HOST_KEY = "STORE_HOST";
  static constexpr const char* DEFAULT_APPID_ANDROID = "nectarwhirl-android";
  static constexpr const char* DEFAULT_UUID = "352807104968831";
  static constexpr const char* DEFAULT_STORE_HOST = "https://play.google.com";
  static constexpr const char* TIME_REWARD_KEY = "timereward";
  static constexpr const char* APP_RATED_KEY = "APP_RATED";
  static constexpr const char* INSTALL_APP_KEY = "INSTALL_APP_";

  ZelLib() = default;
  ZelLib(const ZelLib&) = default;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Configuration.
  std::string packageName = "com.nectarwhirl.game";
  std::string APPID_ANDROID;    // from the stored setting when the first instance is made
  nw::Analytics* GA = nullptr;  // the analytics client; the platform's when not set
  Ref<ZelDebug> zelDebug;
  Ref<DailyGiftHandler> dailyGiftHandler;
  Ref<NotificationController> notificationController;
  nw::AdPosition textAnchor = nw::AdPosition::Bottom;
  nw::AdSize bannerSize;
  bool _isInterstitialshow = false;

  // What the server sent (defaults until then).
  DataInfo dataInfo;
  RewardInfo rewardInfo;
  std::vector<MoreVo> MoreApp;
  std::vector<InstallItem> InstallApp;
  std::vector<std::shared_ptr<nw::Texture2D>> IconInstallAppList;  // one slot per offer, by its id
  std::vector<SmartMoreApp> smartMoreApps;

  std::string appId;
  std::string RateURL;
  std::shared_ptr<nw::Texture2D> FullSceenImage;
  std::shared_ptr<nw::BannerView> banner;
  std::string VERSION_CODE = "1";
  std::string VERSION_NAME = "1.0";
  std::string MERCHANTID = "1";
  std::string UUID;
  std::vector<AdShow> lstBanner, lstFullScreen;

  static void SetEnabledBanner(bool val) { enabledBanner = val; }
  static void SetEnabledFullScreen(bool val) { enabledFullScreen = val; }

  // Offline: both ad switches off and the banner hidden.
  void CheckShowAds();
  void ShowBanner();
  void HideBanner();
  void RequestInterstitial();
  void ShowInterstitial();
  // One analytics event of value 1; failures are swallowed.
  void SendEvent(const std::string& label, const std::string& category, const std::string& action);
  // One analytics screen view; failures are swallowed.
  void SendLogScreen(const std::string& name);
  bool IsInternetConnection() const;
  // Opens the game's store page and stores "APP_RATED" = 1.
  void Rate();
  // Shows obj (and hides replace) while a rate or install offer is open, else the other way round;
  // the sequence ends one frame later. timeOut has no effect.
  nw::Sequence HandleSetEnableGetFreeCoinButton(nw::GameObject* obj, int timeOut, nw::GameObject* replace);
  bool CheckHasItemInstall() const;
  bool isItemAvailable(const InstallItem& data) const;
  const std::string& GetAppID() const { return appId; }
  void PlatformDependent();

  // Start-up requests and the picture downloads.
  nw::Sequence GetFullScreen();
  nw::Sequence GetMoreApp();
  nw::Sequence GetFreeCoin();
  nw::Sequence GetRateUrl();
  nw::Sequence IELoadImageFullScreen(std::string URL);
  nw::Sequence IELoadImageAndAddToList(std::string URL, std::shared_ptr<nw::Texture2D> destination);
  // The picture address test: exactly three characters after the last "." (or three in all).
  static bool IsImageAddress(const std::string& url);
  // The stored "timereward" as it may be sent: empty when it is out of bounds.
  static std::string StoredTime();
  // The size cap of a picture download.
  static constexpr std::size_t kMaxImageBytes = picture_fetch::kMaxBytes;

  void InitAdmob();
  void RequestBanner();

  // Makes the persistent facade object with its play log, unless one is live; returns the live one.
  static ZelLib* CreateInstance();

 private:
  std::shared_ptr<nw::WebRequest> Send(const char* path, const nw::WebForm& form) const;
  void StartOnSelf(nw::Sequence seq);
  nw::Analytics& Analytics() const;
  bool duplicate_ = false;  // a later copy: it removed itself and takes no further step
};
