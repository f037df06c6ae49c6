#pragma once
// The records and lists the maker's server fills at start-up. Texts that the answer did not give
// are empty.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/image.h"

struct TwiterShare {
  std::shared_ptr<nw::Texture2D> twitterImage;  // the downloaded picture, once asked for
  std::string message;
  std::string picture;  // one or more picture addresses joined by ";"
};

struct FacebookShare {
  std::string name, caption, description, link, picture;
};

struct FacebookInvite {
  std::string message;
};

struct NumberLevelPassedToRate {
  std::string rate_condition = "10";
};

struct LevelAds {
  std::string url;
  std::string image;
};

struct DailyReward {
  std::string time;  // echoed back to the server at the next start
  std::string item;
};

struct DataInfo {
  TwiterShare twiter_share;
  std::string thumbnailUrl;
  std::string appUrl;
  FacebookShare facebook_share;
  FacebookInvite facebook_invite;
  NumberLevelPassedToRate number_level_passed_to_rate;
  LevelAds levelAds;
  DailyReward daily_reward;
};

struct RateReward {
  std::string url;
  std::int32_t coin = 10;
};

struct VideoReward {
  std::int32_t coin = 10;
};

struct RewardInfo {
  RateReward rate_reward;
  VideoReward video_reward;
};

struct MoreVo {
  std::string appUrl, description, star, thumbnailUrl, title;
};

struct InstallItem {
  std::int32_t id = 0;
  std::string name;
  std::string description;
  std::string iconUrl;
  std::string installUrl;
  std::int32_t coin = 0;
};

struct SmartMoreApp {
  std::string url;
  std::string image;
};

struct AdShow {
  std::string name;
  std::int64_t index = 0;
};

struct AdvertiseVo {
  std::string thumbnailUrl, appUrl;
};
