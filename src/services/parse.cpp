/*
 * Turns JSON text into plain records and, for ad settings and the smart apps list, writes straight
 * into ZelLib's state through pointers gathered by the constructor. Public readers parse the text
 * into a tree, then walk it with small helpers that throw StepFailed when a value is missing or of
 * the wrong type. Where a reader puts its try blocks decides how much a bad value costs: a
 * section, the rest of the read or the whole result. An object holding ERROR_CODE is mostly passed
 * over, which is not a failure.
 */
#include "services/parse.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

#include "services/server_values.h"
#include "services/zel_lib.h"

namespace {

using json = nlohmann::json;

// A failed step: ends the scope that reads it.
struct StepFailed {};
// Thrown from the parse callback to stop reading at once; it never leaves ReadJson.
struct TooDeep {};

// The answer as a tree; none for text that is not JSON (or nested too deep).
std::optional<json> ReadJson(std::string_view text) {
  try {
    return json::parse(text, [](int depth, json::parse_event_t, json&) {
      if (depth > Parse::kMaxDepth) throw TooDeep{};
      return true;
    });
  } catch (...) {
    // Catches everything, so a syntax error and TooDeep look the same to callers.
    return std::nullopt;
  }
}

bool HoldsError(const json& o) {
  return o.is_object() && o.contains(Parse::ERROR_CODE);
}

// Gives a reference into the tree, so the tree must outlive it. A key that is present with null
// counts as found; the caller decides whether null will do.
const json& Required(const json& o, const char* key) {
  if (!o.is_object()) throw StepFailed{};
  auto it = o.find(key);
  if (it == o.end()) throw StepFailed{};
  return *it;
}

const json& RequiredObject(const json& o, const char* key) {
  const json& v = Required(o, key);
  if (!v.is_object()) throw StepFailed{};
  return v;
}

// A text value: a JSON string, or null for no value.
std::string Text(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  throw StepFailed{};
}

// An absent key leaves the field as it was, null empties it, and any other non-string throws
// before the field is touched.
void OptionalText(const json& o, const char* key, std::string& field) {
  auto it = o.find(key);
  if (it != o.end()) field = Text(*it);
}

// An integer given as text: a JSON string (or null, which gives 0).
std::int32_t IntFromText(const json& v) {
  // A JSON number fails here: "5" gives 5, a bare 5 throws, and "abc" gives 0 through ParseInt32.
  if (v.is_null()) return 0;
  if (!v.is_string()) throw StepFailed{};
  return Parse::ParseInt32(v.get_ref<const std::string&>());
}

// An ad setting: a JSON integer only.
std::int64_t AdValue(const json& v) {
  // The parser stores integers from zero up as unsigned, so this branch takes the negative ones.
  // The branch below checks the range before its cast; fractions, strings and null throw.
  if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<std::int64_t>();
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return static_cast<std::int64_t>(u);
  }
  throw StepFailed{};
}

// Only ADMOB can clear the enabled flag, and nothing here sets it back to true. Positive values
// become list entries with the value as their place: ADMOB 2 and FACEBOOK 1 on an empty list end
// up FACEBOOK first, while a tie keeps ADMOB first. If FACEBOOK's value is malformed, ADMOB's
// effect has already been applied and stays.
void ApplyAdKind(const json& kind, bool* enabled, std::vector<AdShow>* list) {
  if (auto it = kind.find(Parse::ADMOB); it != kind.end()) {
    std::int64_t v = AdValue(*it);
    if (v <= 0) {
      if (enabled) *enabled = false;
    } else if (list) {
      list->push_back({Parse::ADMOB, v});
    }
  }
  if (auto it = kind.find(Parse::FACEBOOK); it != kind.end()) {
    std::int64_t v = AdValue(*it);
    if (v > 0 && list) list->push_back({Parse::FACEBOOK, v});
  }
  if (list && list->size() == 2)
    std::stable_sort(list->begin(), list->end(),
                     [](const AdShow& a, const AdShow& b) { return a.index < b.index; });
}

SmartMoreApp ReadSmartMoreApp(const json& o) {
  SmartMoreApp app;
  OptionalText(o, Parse::SMART_MORE_APPS_URL, app.url);
  OptionalText(o, Parse::SMART_MORE_APPS_IMAGE, app.image);
  return app;
}

// All five keys must be present. Null passes as empty text, or as 0 for the coin, though the
// address must still pass the check below.
InstallItem GetInstallItem(const json& item, int id) {
  InstallItem it;
  it.id = id;
  it.name = Text(Required(item, Parse::IST_NAME));
  it.iconUrl = Text(Required(item, Parse::IST_ICON));
  it.installUrl = Text(Required(item, Parse::IST_URL));
  // The address becomes part of a stored key: one that no key can hold is malformed.
  if (!server_values::IsStorableAddress(it.installUrl)) throw StepFailed{};
  it.coin = IntFromText(Required(item, Parse::IST_COIN));
  it.description = Text(Required(item, Parse::DESCRIPTION));
  return it;
}

}  // namespace

// The two flags are static and can be bound without an instance; the lists belong to the live
// ZelLib, so these pointers hold only while it lives.
Parse::Parse() {
  targets_.enabledBanner = &ZelLib::enabledBanner;
  targets_.enabledFullScreen = &ZelLib::enabledFullScreen;
  if (ZelLib* lib = ZelLib::zelLib.Get()) {
    targets_.smartMoreApps = &lib->smartMoreApps;
    targets_.lstBanner = &lib->lstBanner;
    targets_.lstFullScreen = &lib->lstFullScreen;
  }
}

bool Parse::IsObject(std::string_view text) {
  const std::optional<json> tree = ReadJson(text);
  return tree && tree->is_object();
}

// The whole text must be one number in range: "-7" gives -7, while "12a", " 12", "+12" and
// 2147483648 give 0. A caller can't tell a failure from a real 0.
std::int32_t Parse::ParseInt32(std::string_view text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return 0;
  return value;
}

// Only empty text gives no value; unreadable text or a root that isn't an object gives a default
// DataInfo.
std::optional<DataInfo> Parse::GetFullScreen(std::string_view strJson) {
  if (strJson.empty()) return std::nullopt;
  DataInfo d;
  std::optional<json> tree = ReadJson(strJson);
  if (!tree || !tree->is_object()) return d;
  const json& root = *tree;
  try {
    OptionalText(root, APP_URL, d.appUrl);
    OptionalText(root, THUMBNAI_URL, d.thumbnailUrl);
    const json& share = RequiredObject(root, FACEBOOK_SHARE);
    if (!HoldsError(share)) {
      OptionalText(share, NAME, d.facebook_share.name);
      OptionalText(share, CAPTION, d.facebook_share.caption);
      OptionalText(share, DESCRIPTION, d.facebook_share.description);
      OptionalText(share, LINK, d.facebook_share.link);
      OptionalText(share, PICTURE, d.facebook_share.picture);
    }
    const json& twitter = RequiredObject(root, TWITTER_SHARE);
    if (!HoldsError(twitter)) {
      OptionalText(twitter, MESSAGE, d.twiter_share.message);
      OptionalText(twitter, PICTURE, d.twiter_share.picture);
    }
    const json& invite = RequiredObject(root, FACEBOOK_INVITE);
    if (!HoldsError(invite)) OptionalText(invite, MESSAGE, d.facebook_invite.message);
    const json& rate = RequiredObject(root, NUMBER_LEVEL_PASSED_TO_RATE);
    if (!HoldsError(rate)) OptionalText(rate, RATE_CONDITION, d.number_level_passed_to_rate.rate_condition);
  } catch (const StepFailed&) {
    // Keeps the fields read so far but skips all later sections, so a missing share, invite or
    // rate object also leaves the ad targets untouched.
    return d;
  }

  // From here each section has its own try, so a failure ends that section alone.
  try {
    const json& ad = RequiredObject(root, LEVEL_ADS);
    if (!HoldsError(ad)) {
      OptionalText(ad, LEVEL_ADS_URL, d.levelAds.url);
      OptionalText(ad, LEVEL_ADS_IMAGE, d.levelAds.image);
    }
  } catch (const StepFailed&) {
  }

  try {
    const json& smart = RequiredObject(root, SMART_MORE_APPS);
    if (!HoldsError(smart)) {
      if (auto it = smart.find(SMART_MORE_APPS_BIG_ADS); it != smart.end()) {
        if (!it->is_object()) throw StepFailed{};
        if (!HoldsError(*it)) {
          // Read in full before it is added, so a malformed entry is never stored half filled.
          // Entries added earlier stay.
          SmartMoreApp big = ReadSmartMoreApp(*it);
          if (targets_.smartMoreApps) targets_.smartMoreApps->push_back(std::move(big));
        }
      }
      if (auto it = smart.find(SMART_MORE_APPS_MORE_APPS); it != smart.end()) {
        if (!it->is_array()) throw StepFailed{};
        for (const json& e : *it) {
          if (!e.is_object()) throw StepFailed{};
          if (HoldsError(e)) continue;
          SmartMoreApp app = ReadSmartMoreApp(e);
          if (targets_.smartMoreApps) targets_.smartMoreApps->push_back(std::move(app));
        }
      }
    }
  } catch (const StepFailed&) {
  }

  try {
    const json& daily = RequiredObject(root, DAILYREWARD);
    if (!HoldsError(daily)) {
      OptionalText(daily, TIME, d.daily_reward.time);
      if (auto it = daily.find(ITEM); it != daily.end()) {
        // Null fails here, unlike in the text fields. A value that isn't a string is kept as its
        // JSON text, so the number 5 becomes "5".
        if (it->is_null()) throw StepFailed{};
        d.daily_reward.item = it->is_string() ? it->get<std::string>() : it->dump();
      }
    }
  } catch (const StepFailed&) {
  }

  try {
    const json& ads = RequiredObject(root, AD_SHOW);
    if (HoldsError(ads)) return d;
    const json& banner = RequiredObject(ads, BANNER);
    // A banner with an error is skipped and full screen still applies, but a missing or malformed
    // banner throws past the full screen settings too.
    if (!HoldsError(banner)) ApplyAdKind(banner, targets_.enabledBanner, targets_.lstBanner);
    const json& full = RequiredObject(ads, FULLSCREEN);
    if (HoldsError(full)) return d;
    ApplyAdKind(full, targets_.enabledFullScreen, targets_.lstFullScreen);
  } catch (const StepFailed&) {
  }
  return d;
}

// All or nothing: one bad entry discards the whole list. An empty array is valid and gives an
// empty list.
std::optional<std::vector<MoreVo>> Parse::GetMoreApp(std::string_view strJson) {
  if (strJson.empty()) return std::nullopt;
  std::optional<json> tree = ReadJson(strJson);
  if (!tree || !tree->is_array()) return std::nullopt;
  std::vector<MoreVo> list;
  try {
    for (const json& e : *tree) {
      if (!e.is_object()) return std::nullopt;
      MoreVo vo;
      OptionalText(e, APP_URL, vo.appUrl);
      OptionalText(e, TITLE, vo.title);
      OptionalText(e, DESCRIPTION, vo.description);
      OptionalText(e, THUMBNAI_URL, vo.thumbnailUrl);
      OptionalText(e, STAR, vo.star);
      list.push_back(std::move(vo));
    }
  } catch (const StepFailed&) {
    return std::nullopt;
  }
  return list;
}

// Rewards go into rewardInfo, where absent keys keep the caller's values; the items are returned.
std::optional<std::vector<InstallItem>> Parse::GetInstallApp(std::string_view strJson, RewardInfo& rewardInfo,
                                                             const std::string&) {
  if (strJson.empty()) return std::nullopt;
  std::vector<InstallItem> list;
  std::optional<json> tree = ReadJson(strJson);
  if (!tree || !tree->is_object()) return list;
  const json& root = *tree;

  try {
    const json& rating = RequiredObject(root, RATING);
    if (!HoldsError(rating)) {
      if (auto it = rating.find(IST_COIN); it != rating.end()) rewardInfo.rate_reward.coin = IntFromText(*it);
      OptionalText(rating, URL, rewardInfo.rate_reward.url);
    }
  } catch (const StepFailed&) {
  }

  try {
    const json& video = RequiredObject(root, WATCH_VIDEO);
    if (!HoldsError(video))
      if (auto it = video.find(IST_COIN); it != video.end()) rewardInfo.video_reward.coin = IntFromText(*it);
  } catch (const StepFailed&) {
  }

  // Checked only after the rewards, so an answer with an error code can still update them.
  if (HoldsError(root)) return list;

  try {
    if (auto it = root.find(INSTALL_APPS); it != root.end()) {
      if (!it->is_array()) throw StepFailed{};
      int id = 0;
      for (const json& e : *it) {
        if (!e.is_object()) throw StepFailed{};
        // The id is the item's position from 0. A malformed item ends the loop, keeping those
        // before it: if the third is bad, ids 0 and 1 are returned.
        list.push_back(GetInstallItem(e, id++));
      }
    }
  } catch (const StepFailed&) {
  }
  return list;
}

// Every failure gives an empty string, including a value that isn't text, so nothing is thrown for
// a wrong type.
std::string Parse::GetRateUrl(std::string_view strJson) {
  if (strJson.empty()) return {};
  std::optional<json> tree = ReadJson(strJson);
  if (!tree || !tree->is_object()) return {};
  auto it = tree->find(URL);
  if (it == tree->end()) return {};
  if (it->is_string()) return it->get<std::string>();
  return {};
}
