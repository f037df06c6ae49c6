// The server answers read into their records: each case is one answer and what must come of it.
#include "services/parse.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Literal JSON answers are fed to the parser, and both the returned record and the lists and
// switches it fills on the side are checked. Sink owns those side results and hands their
// addresses to a Parse. With cuts variants out of one good configuration, so a case shows the
// effect of a single changed member. The tables pin down how far a fault reaches: one object, the
// rest of a group, or the whole answer. They rely on the order in which the parser reads, since
// what was read before a fault is kept in many cases.
struct Sink {
  std::vector<SmartMoreApp> smart;
  std::vector<AdShow> banner, full;
  bool enabledBanner = true, enabledFullScreen = true;
  // The parser writes through these pointers, so the Sink must outlive it. Both switches start
  // true, so a false can come only from the answer.
  Parse parser() { return Parse(Parse::Targets{&smart, &banner, &full, &enabledBanner, &enabledFullScreen}); }
};

// A whole configuration answer; cases replace or drop parts of it.
const char* kConfig = R"({
  "appUrl": "http://s/app", "thumbnailUrl": "http://s/t.png",
  "facebook_share": {"name": "n", "caption": "c", "description": "d", "link": "l", "picture": "p"},
  "twiter_share": {"message": "m", "picture": "http://s/a.png;http://s/b.png"},
  "facebook_invite": {"message": "i"},
  "number_level_passed_to_rate": {"rate_condition": "6"},
  "level_ad": {"url": "http://s/lv", "image": "http://s/lv.png"},
  "smart_more_app": {"big_ad": {"url": "big", "image": "big.png"}, "more_app": [{"url": "m1"}, {"url": "m2"}]},
  "daily_reward": {"time": "t1", "item": 3},
  "ad_show": {"banner": {"admob": 5, "facebook": 2}, "fullscreen": {"admob": 1}}
})";

// The key must be present in kConfig, and the first match wins: "url" would hit the one inside
// level_ad. An empty value removes the member instead of replacing it.
std::string With(const std::string& key, const std::string& value) {
  std::string text = kConfig;
  size_t at = text.find("\"" + key + "\":");
  // The 3 covers two quotes and the colon. For level_ad that is 8 + 3 = 11 characters past at,
  // just before the value.
  size_t start = at + key.size() + 3;
  int depth = 0;
  size_t end = start;
  for (; end < text.size(); ++end) {
    char c = text[end];
    // Brackets inside strings would be counted as well, which works because the texts in kConfig
    // contain none. In level_ad the comma between url and image sits at depth 1 and is passed
    // over; the one after the closing brace is at depth 0 and ends the value.
    if (c == '{' || c == '[') ++depth;
    if (c == '}' || c == ']') --depth;
    // A negative depth means the brace that closes the whole configuration was reached. That is
    // how the last member, ad_show, ends, as no comma follows it.
    if (depth < 0 || (depth == 0 && c == ',')) break;
  }
  if (value.empty()) {  // drop the member and its comma
    // The comma before the member goes and the one after it stays, so the text remains valid JSON.
    // This needs an earlier member, so the first one, appUrl, cannot be dropped this way.
    size_t from = text.rfind(',', at);
    return text.substr(0, from) + text.substr(end);
  }
  return text.substr(0, start) + value + text.substr(end);
}

struct ConfigCase {
  const char* name;
  std::string answer;
  std::function<void(const std::optional<DataInfo>&, const Sink&)> check;
};

TEST(ParseConfiguration, AnswersAndTheirRecords) {
  const ConfigCase cases[] = {
      {"whole answer", kConfig,
       [](auto& d, auto& s) {
         ASSERT_TRUE(d);
         EXPECT_EQ(d->appUrl, "http://s/app");
         EXPECT_EQ(d->facebook_share.picture, "p");
         EXPECT_EQ(d->twiter_share.picture, "http://s/a.png;http://s/b.png");
         EXPECT_EQ(d->number_level_passed_to_rate.rate_condition, "6");
         EXPECT_EQ(d->levelAds.image, "http://s/lv.png");
         EXPECT_EQ(d->daily_reward.time, "t1");
         // The answer has the number 3 here, and the record keeps it as text.
         EXPECT_EQ(d->daily_reward.item, "3");
         // The big ad comes first, followed by the two more_app entries.
         ASSERT_EQ(s.smart.size(), 3u);
         EXPECT_EQ(s.smart[0].url, "big");
         EXPECT_EQ(s.smart[2].url, "m2");
         ASSERT_EQ(s.banner.size(), 2u);  // sorted by order value
         EXPECT_EQ(s.banner[0].name, "facebook");
         // The index is the number from the answer, so facebook with 2 precedes admob with 5.
         EXPECT_EQ(s.banner[1].index, 5);
         ASSERT_EQ(s.full.size(), 1u);
         EXPECT_TRUE(s.enabledBanner && s.enabledFullScreen);
       }},
      {"empty text gives no record", "", [](auto& d, auto&) { EXPECT_FALSE(d); }},
      {"not JSON gives the default record", "<html>oops</html>",
       [](auto& d, auto& s) {
         // Unreadable text still gives a record filled with defaults; only the empty text above
         // gives none.
         ASSERT_TRUE(d);
         EXPECT_EQ(d->number_level_passed_to_rate.rate_condition, "10");
         EXPECT_TRUE(s.smart.empty());
       }},
      {"root array", "[1,2]",
       [](auto& d, auto&) {
         ASSERT_TRUE(d);
         EXPECT_EQ(d->appUrl, "");
       }},
      {"no rate object ends the reading", With("number_level_passed_to_rate", ""),
       [](auto& d, auto& s) {
         ASSERT_TRUE(d);
         // Members read before the rate object keep their values, while the level ad, promotions
         // and ad settings after it are never reached.
         EXPECT_EQ(d->appUrl, "http://s/app");
         EXPECT_EQ(d->facebook_invite.message, "i");
         EXPECT_EQ(d->number_level_passed_to_rate.rate_condition, "10");
         EXPECT_EQ(d->levelAds.url, "");
         EXPECT_TRUE(s.smart.empty());
         EXPECT_TRUE(s.banner.empty());
         EXPECT_TRUE(s.enabledBanner);
       }},
      {"ErrorCode skips one object", With("facebook_share", R"({"ErrorCode": 1, "name": "x"})"),
       [](auto& d, auto& s) {
         EXPECT_EQ(d->facebook_share.name, "");
         // The objects after the skipped one are still read.
         EXPECT_EQ(d->twiter_share.message, "m");
         EXPECT_EQ(s.smart.size(), 3u);
       }},
      {"null text gives no value", With("number_level_passed_to_rate", R"({"rate_condition": null})"),
       [](auto& d, auto&) { EXPECT_EQ(d->number_level_passed_to_rate.rate_condition, ""); }},
      {"a number where a text belongs ends the outer scope", With("twiter_share", R"({"message": 7})"),
       [](auto& d, auto& s) {
         EXPECT_EQ(d->facebook_share.name, "n");
         // The invite has the message "i" in the answer but is read after twiter_share, so it
         // stays empty, as do the promotions.
         EXPECT_EQ(d->facebook_invite.message, "");
         EXPECT_TRUE(s.smart.empty());
       }},
      {"level ad failure ends only its scope", With("level_ad", R"({"url": "u", "image": 3})"),
       [](auto& d, auto& s) {
         // url was stored before image failed and is not rolled back.
         EXPECT_EQ(d->levelAds.url, "u");
         EXPECT_EQ(d->levelAds.image, "");
         EXPECT_EQ(s.smart.size(), 3u);
       }},
      {"more_app element with ErrorCode is skipped",
       With("smart_more_app", R"({"more_app": [{"url": "a"}, {"ErrorCode": 2}, {"url": "c"}]})"),
       [](auto&, auto& s) {
         ASSERT_EQ(s.smart.size(), 2u);
         EXPECT_EQ(s.smart[1].url, "c");
       }},
      {"more_app element that is a string ends the promotion scope",
       With("smart_more_app", R"({"big_ad": {"url": "b"}, "more_app": [{"url": "a"}, "x", {"url": "c"}]})"),
       [](auto& d, auto& s) {
         // The big ad and "a" were stored before the string was met; "c" after it is lost, but the
         // daily reward is still read.
         ASSERT_EQ(s.smart.size(), 2u);
         EXPECT_EQ(s.smart[0].url, "b");
         EXPECT_EQ(d->daily_reward.time, "t1");
       }},
      {"daily reward item null fails its scope after time",
       With("daily_reward", R"({"time": "t2", "item": null})"),
       [](auto& d, auto& s) {
         EXPECT_EQ(d->daily_reward.time, "t2");
         // The ad settings come after the daily reward and are still read.
         EXPECT_EQ(s.banner.size(), 2u);
       }},
      {"daily reward item object kept as its text", With("daily_reward", R"({"item": {"a":1}})"),
       [](auto& d, auto&) { EXPECT_EQ(d->daily_reward.item, R"({"a":1})"); }},
      {"admob 0 switches banners off",
       With("ad_show", R"({"banner": {"admob": 0}, "fullscreen": {"admob": 1}})"),
       [](auto&, auto& s) {
         EXPECT_FALSE(s.enabledBanner);
         // An order value of 0 turns the switch off and adds no entry to the list.
         EXPECT_TRUE(s.banner.empty());
         EXPECT_TRUE(s.enabledFullScreen);
       }},
      {"admob as a string ends ad settings before fullscreen",
       With("ad_show", R"({"banner": {"admob": "0"}, "fullscreen": {"admob": -1}})"),
       [](auto&, auto& s) { EXPECT_TRUE(s.enabledBanner && s.enabledFullScreen); }},
      {"admob with a decimal point fails",
       With("ad_show", R"({"banner": {"admob": 0.0}, "fullscreen": {"admob": 0}})"),
       [](auto&, auto& s) { EXPECT_TRUE(s.enabledBanner && s.enabledFullScreen); }},
      {"ad_show with ErrorCode leaves both switches",
       With("ad_show", R"({"ErrorCode": 1, "banner": {"admob": 0}})"),
       [](auto&, auto& s) { EXPECT_TRUE(s.enabledBanner && s.enabledFullScreen); }},
      {"fullscreen off, facebook 0 does nothing",
       With("ad_show", R"({"banner": {"ErrorCode": 1}, "fullscreen": {"admob": -3, "facebook": 0}})"),
       [](auto&, auto& s) {
         EXPECT_TRUE(s.enabledBanner);
         // A negative admob value switches off just as 0 does, while facebook 0 adds no entry and
         // touches no switch.
         EXPECT_FALSE(s.enabledFullScreen);
         EXPECT_TRUE(s.full.empty());
       }},
      {"nesting deeper than the limit is no JSON",
       "{\"appUrl\": \"x\", \"deep\": " + std::string(200, '[') + std::string(200, ']') + "}",
       [](auto& d, auto&) { EXPECT_EQ(d->appUrl, ""); }},
  };
  for (const ConfigCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Sink for each case keeps lists and switches from carrying over.
    Sink sink;
    std::optional<DataInfo> d = sink.parser().GetFullScreen(c.answer);
    // An ASSERT inside a check returns from that lambda only, so the remaining cases still run.
    // Checks that use d without asserting it rely on a non-empty answer giving a record.
    c.check(d, sink);
  }
}

// Unlike the offers of GetInstallApp, nothing read before a fault is kept: a good first element
// followed by a 3 gives no list. Missing or null members are no fault and read as empty text.
TEST(ParseMoreApps, AnyFaultDiscardsTheWholeList) {
  Sink sink;
  auto list = sink.parser().GetMoreApp(R"([{"appUrl": "a", "title": "t", "star": "5"}, {"title": null}])");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].star, "5");
  EXPECT_EQ((*list)[1].appUrl, "");
  for (const char* bad : {"", R"([{"star": 5}])", R"({"appUrl": "a"})", R"([{"title": "t"}, 3])", "[{"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(sink.parser().GetMoreApp(bad));
  }
}

struct CoinCase {
  const char* name;
  const char* answer;
  int offers;
  int rateCoin;
  const char* rateUrl;
  int videoCoin;
};

// The expected 10 and empty url are the defaults of RewardInfo, left when a member is absent or
// its group fails before it. A coin must be a text holding a whole number that fits 32 bits:
// "2147483648" is one above the largest, 2147483647, and gives 0. A coin of the wrong JSON kind
// also stops the url after it from being read.
TEST(ParseFreeCoins, RewardsInPlaceAndOffersCutAtTheFirstFault) {
  const CoinCase cases[] = {
      {"whole", R"({"rating": {"coin": "25", "url": "u"}, "watch_video": {"coin": "7"},
         "install_apps": [{"name": "a", "icon": "i", "url": "x", "coin": "3", "description": "d"}]})",
       1, 25, "u", 7},
      {"coin text that is no number gives 0",
       R"({"rating": {"coin": "lots", "url": "u"}, "watch_video": {}})", 0, 0, "u", 10},
      {"coin as a JSON number leaves both fields",
       R"({"rating": {"coin": 25, "url": "u"}, "watch_video": {}})", 0, 10, "", 10},
      {"coin out of 32-bit range gives 0",
       R"({"rating": {"coin": "2147483648"}, "watch_video": {"coin": "-5"}})", 0, 0, "", -5},
      {"coin with spaces gives 0", R"({"rating": {"coin": " 5"}, "watch_video": {"coin": "5x"}})", 0, 0, "",
       0},
      {"null coin gives 0", R"({"rating": {"coin": null}, "watch_video": {"coin": null}})", 0, 0, "", 0},
      {"root ErrorCode keeps rewards, no offers", R"({"ErrorCode": 1, "rating": {"coin": "4", "url": "r"},
         "watch_video": {"coin": "2"}, "install_apps": [{"name": "a", "icon": "i", "url": "x", "coin": "3",
         "description": "d"}]})",
       0, 4, "r", 2},
      {"offer without description ends the list there", R"({"install_apps": [
         {"name": "a", "icon": "i", "url": "x", "coin": "3", "description": "d"},
         {"name": "b", "icon": "i", "url": "y", "coin": "3", "description": "d"},
         {"name": "c", "icon": "i", "url": "z", "coin": "3"},
         {"name": "d", "icon": "i", "url": "w", "coin": "3", "description": "d"}]})",
       2, 10, "", 10},
      {"install_apps not an array", R"({"install_apps": {"name": "a"}})", 0, 10, "", 10},
      {"root not an object", R"([{"rating": {"coin": "1"}}])", 0, 10, "", 10},
      {"not JSON", "\xff\xfe garbage", 0, 10, "", 10},
  };
  for (const CoinCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sink sink;
    // Made anew for each case, since the parser changes it in place and leaves unread fields as
    // they were.
    RewardInfo reward;
    auto offers = sink.parser().GetInstallApp(c.answer, reward);
    // Any non-empty answer in the table gives a list, even one that is not JSON; that list is then
    // empty.
    ASSERT_TRUE(offers);
    EXPECT_EQ(static_cast<int>(offers->size()), c.offers);
    // Ids are positions in the list, counted from 0.
    for (size_t i = 0; i < offers->size(); ++i) EXPECT_EQ((*offers)[i].id, static_cast<int>(i));
    EXPECT_EQ(reward.rate_reward.coin, c.rateCoin);
    EXPECT_EQ(reward.rate_reward.url, c.rateUrl);
    EXPECT_EQ(reward.video_reward.coin, c.videoCoin);
  }
  RewardInfo untouched;
  // Empty text gives no list at all, which differs from a list without offers.
  EXPECT_FALSE(Sink().parser().GetInstallApp("", untouched));
}

// The result is a plain string, so an answer without a usable url cannot be told from one whose
// url is empty.
TEST(ParseVoteLink, OnlyATextUrlOfAnObject) {
  Sink sink;
  EXPECT_EQ(sink.parser().GetRateUrl(R"({"url": "http://v"})"), "http://v");
  for (const char* other :
       {"", "[\"http://v\"]", R"({"url": 3})", R"({"url": null})", R"({"link": "x"})", "nope"})
    EXPECT_EQ(sink.parser().GetRateUrl(other), "") << other;
}

}  // namespace
