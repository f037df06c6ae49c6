#pragma once
// Reads the maker's server answers into their records. Every answer is outside input: the reading
// follows fixed scopes, and a value of the wrong kind ends its scope, keeping what was read before
// it. Nothing here throws or stops the game.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/server_records.h"

class Parse {
 public:
  // Where the configuration answer's side effects go: the promotion entries, the ad networks and
  // the two ad switches (which it can only turn off).
  struct Targets {
    std::vector<SmartMoreApp>* smartMoreApps = nullptr;
    std::vector<AdShow>* lstBanner = nullptr;
    std::vector<AdShow>* lstFullScreen = nullptr;
    bool* enabledBanner = nullptr;
    bool* enabledFullScreen = nullptr;
  };

  // Targets: the live facade's lists and its static switches.
  Parse();
  explicit Parse(Targets targets) : targets_(targets) {}

  static constexpr const char* APP_URL = "appUrl";
  static constexpr const char* TITLE = "title";
  static constexpr const char* DESCRIPTION = "description";
  static constexpr const char* THUMBNAI_URL = "thumbnailUrl";
  static constexpr const char* STAR = "star";
  static constexpr const char* URL = "url";
  static constexpr const char* NUMBER_LEVEL_PASSED_TO_RATE = "number_level_passed_to_rate";
  static constexpr const char* MESSAGE = "message";
  static constexpr const char* ERROR_CODE = "ErrorCode";
  static constexpr const char* FACEBOOK_SHARE = "facebook_share";
  static constexpr const char* NAME = "name";
  static constexpr const char* CAPTION = "caption";
  static constexpr const char* LINK = "link";
  static constexpr const char* PICTURE = "picture";
  static constexpr const char* TWITTER_SHARE = "twiter_share";
  static constexpr const char* FACEBOOK_INVITE = "facebook_invite";
  static constexpr const char* AD_SHOW = "ad_show";
  static constexpr const char* BANNER = "banner";
  static constexpr const char* FULLSCREEN = "fullscreen";
  static constexpr const char* RATE_CONDITION = "rate_condition";
  static constexpr const char* DAILYREWARD = "daily_reward";
  static constexpr const char* TIME = "time";
  static constexpr const char* ITEM = "item";
  static constexpr const char* IST_NAME = "name";
  static constexpr const char* IST_ICON = "icon";
  static constexpr const char* IST_URL = "url";
  static constexpr const char* IST_COIN = "coin";
  static constexpr const char* RATING = "rating";
  static constexpr const char* WATCH_VIDEO = "watch_video";
  static constexpr const char* INSTALL_APPS = "install_apps";
  static constexpr const char* LEVEL_ADS = "level_ad";
  static constexpr const char* LEVEL_ADS_URL = "url";
  static constexpr const char* SMART_MORE_APPS_URL = "url";
  static constexpr const char* LEVEL_ADS_IMAGE = "image";
  static constexpr const char* SMART_MORE_APPS_IMAGE = "image";
  static constexpr const char* SMART_MORE_APPS = "smart_more_app";
  static constexpr const char* SMART_MORE_APPS_BIG_ADS = "big_ad";
  static constexpr const char* SMART_MORE_APPS_MORE_APPS = "more_app";
  static constexpr const char* ADMOB = "admob";
  static constexpr const char* FACEBOOK = "facebook";

  // Nesting deeper than this is no JSON to us.
  static constexpr int kMaxDepth = 64;

  // The configuration answer; none for an empty text.
  std::optional<DataInfo> GetFullScreen(std::string_view strJson);
  // The more-apps list; none for an empty text or when any part of it is malformed.
  std::optional<std::vector<MoreVo>> GetMoreApp(std::string_view strJson);
  // The install offers (cut at the first malformed one); updates the rewards in place. None for an
  // empty text.
  std::optional<std::vector<InstallItem>> GetInstallApp(std::string_view strJson, RewardInfo& rewardInfo,
                                                        const std::string& stringdebug = "");
  // The vote link; empty text for anything but an object with a text "url".
  std::string GetRateUrl(std::string_view strJson);

  // True when the text is a JSON object (within the nesting limit).
  static bool IsObject(std::string_view text);

  // A decimal 32-bit integer, nothing else around it; 0 for anything else.
  static std::int32_t ParseInt32(std::string_view text);

 private:
  Targets targets_;
};
