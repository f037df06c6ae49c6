#pragma once
// Rewarded videos shown from bound buttons. VideoAdsController is the game's own: it takes the
// music down while a video plays, puts it back afterwards and reports the view to analytics.
// VideoAdsDemo is a self-contained sample that counts coins of its own in a text.
//
// Neither credits the wallet: a finished video only logs and reports it.
#include <string>

#include "board/ref.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/scheduler.h"
#include "platform/services/video_ads.h"

class VideoAdsController : public nw::Component {
 public:
  static inline Ref<VideoAdsController> videoAdsController;
  // Stored setting of the video service's game id for this app, and its default.
  static constexpr const char* GAME_ID_KEY = "VIDEO_ADS_GAME_ID";
  static constexpr const char* DEFAULT_GAME_ID = "3120418";

  VideoAdsController() = default;
  VideoAdsController(const VideoAdsController&) = default;
  // Stores itself as videoAdsController and initialises the service with ANDROID_GAME_ID.
  void Awake() override;
  void OnDestroy() override;

  std::string ANDROID_GAME_ID;  // from the stored setting when empty at creation
  std::string IOS_GAME_ID;      // not used

  // Shows a video of zone ("" is the default placement) at once if one is ready, with the music
  // at 0 and the "View Video" event; nothing otherwise.
  void ShowAd(const std::string& zone = "");
  // ShowAdsWhenReady with the default placement.
  void ShowAds();
  // Waits a frame at a time until zone is ready, then shows it with AdCallbackhandler.
  nw::Sequence ShowAdsWhenReady(std::string zone);
  // Waits a frame at a time until the default placement is ready, then shows it with no handler.
  nw::Sequence ShowAdWhenReady();
  // Time scale 0 while the service shows a video, then the time scale it had.
  nw::Sequence WaitForAd();
  // The show result: a log line, the " OK" event on finished, the music back to 1.
  void AdCallbackhandler(nw::ShowResult result);

  // "Free Coins View Video <brand> Ads": the label of the show event.
  static std::string ViewLabel();

  // Runs one of the sequences above on this component's object.
  void Run(nw::Sequence seq);
};

class VideoAdsDemo : public nw::Component {
 public:
  // Stored setting of the sample's own game id (five digits), and its default.
  static constexpr const char* GAME_ID_KEY = "VIDEO_ADS_DEMO_GAME_ID";
  static constexpr const char* DEFAULT_GAME_ID = "14851";

  VideoAdsDemo() = default;
  VideoAdsDemo(const VideoAdsDemo&) = default;
  void Awake() override;

  std::string ANDROID_GAME_ID;
  std::string IOS_GAME_ID;  // not used
  int coins = 0;
  int coinsBonus = 5;
  nw::Handle<nw::TextRenderer> coinTxt;

  // As the controller's, without music or events.
  void ShowAd(const std::string& zone = "");
  void ShowAds();
  nw::Sequence ShowAdsWhenReady(std::string zone);
  nw::Sequence ShowAdWhenReady();
  nw::Sequence WaitForAd();
  // The log lines; a finished video adds coinsBonus to coins and shows them in coinTxt.
  void AdCallbackhandler(nw::ShowResult result);

  void Run(nw::Sequence seq);
};
