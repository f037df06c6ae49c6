// The services facade against the local server: the start-up requests and what their answers
// fill, the offline defaults, the picture downloads, the ad switches and the free-coin rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "frontend/music_controller.h"
#include "platform/engine/random.h"
#include "tests/services/services_fixture.h"

namespace {

using nw::testserver::Paths;
using nw::testserver::Reply;

// Adds nothing to the fixture but a name for the tests. A test that needs the network creates a
// LocalServer first, which sets the address, then the facade, and calls Settle to let the requests
// finish; tests without a server step a few frames only. What happened is then read from the
// server's request list, the settings, the facade's records and the call lists of the local ads
// and analytics.
class Facade : public nw::test::ServicesTest {};

// Start-up sends its forms by POST, so what remains as GET are the picture downloads, listed in
// the order the server recorded them.
std::vector<std::string> ImageGets(const nw::testserver::TestServer& server) {
  std::vector<std::string> out;
  for (const auto& r : server.Requests())
    if (r.method == "GET") out.push_back(r.path);
  return out;
}

TEST_F(Facade, StartUpSendsThreeFormsInFieldOrderAndFillsTheRecords) {
  nw::test::LocalServer local;
  ZelLib* lib = ZelLib::CreateInstance();
  ASSERT_TRUE(Settle());
  auto config = local.server.RequestsTo(Paths::FULL_SCREEN);
  auto more = local.server.RequestsTo(Paths::MORE_APP);
  auto coins = local.server.RequestsTo(Paths::FREE_COIN);
  ASSERT_EQ(config.size(), 1u);
  ASSERT_EQ(more.size(), 1u);
  ASSERT_EQ(coins.size(), 1u);
  // Compared as a whole, so the order of the fields counts too. The time is empty because the
  // settings of a new test hold none yet.
  EXPECT_EQ(config[0].body,
            "appId=nectarwhirl-android&uuid=352807104968831&merchantId=1&versionCode=1&versionName=1.0"
            "&screenWidth=480&screenHigh=854&time=");
  EXPECT_EQ(more[0].body, "appId=nectarwhirl-android&screenWidth=480&screenHigh=854");
  EXPECT_EQ(coins[0].body, "appId=nectarwhirl-android");
  EXPECT_TRUE(local.server.RequestsTo(Paths::RATE).empty());

  EXPECT_EQ(lib->dataInfo.number_level_passed_to_rate.rate_condition, "6");
  EXPECT_EQ(lib->dataInfo.levelAds.url, local.server.base() + "/app/other");
  // The key is written out here, so renaming it in the facade, which would lose the time stored by
  // players, makes this test fail.
  EXPECT_EQ(prefs.GetString("timereward"), "2026-12-27 10:00:00");
  ASSERT_EQ(lib->smartMoreApps.size(), 3u);
  EXPECT_EQ(lib->smartMoreApps[0].url, local.server.base() + "/app/big");
  ASSERT_EQ(lib->lstBanner.size(), 2u);
  EXPECT_EQ(lib->lstBanner[0].name, "facebook");
  EXPECT_EQ(lib->MoreApp.size(), 2u);
  EXPECT_EQ(lib->InstallApp.size(), 3u);
  EXPECT_EQ(lib->IconInstallAppList.size(), 3u);
  // The icon list has one slot per offer, so both lists share an index. The two downloads checked
  // below are other pictures, so no icon was fetched.
  EXPECT_EQ(lib->IconInstallAppList[2], nullptr);
  EXPECT_EQ(lib->rewardInfo.rate_reward.coin, 25);
  EXPECT_EQ(lib->rewardInfo.video_reward.coin, 15);

  // The thumbnail and one of the two shared pictures.
  auto gets = ImageGets(local.server);
  // Sorting puts "/img/share..." before "/img/thumb.png", which gives both entries a fixed place
  // whichever arrived first.
  std::sort(gets.begin(), gets.end());  // the two downloads run side by side
  ASSERT_EQ(gets.size(), 2u);
  EXPECT_TRUE(gets[0] == "/img/share1.png" || gets[0] == "/img/share2.jpg") << gets[0];
  EXPECT_EQ(gets[1], "/img/thumb.png");
  ASSERT_TRUE(lib->FullSceenImage);
  EXPECT_EQ(lib->FullSceenImage->width(), 32);
  EXPECT_EQ(lib->FullSceenImage->height(), 20);
  ASSERT_TRUE(lib->dataInfo.twiter_share.twitterImage);
  // The two shared pictures are 8 and 12 pixels wide, so the width proves that the stored picture
  // is the one that was downloaded.
  EXPECT_EQ(lib->dataInfo.twiter_share.twitterImage->width(), gets[0] == "/img/share1.png" ? 8 : 12);
  EXPECT_TRUE(ZelLib::enabledBanner && ZelLib::enabledFullScreen);
}

TEST_F(Facade, TheNextStartSendsBackTheRewardTime) {
  nw::test::LocalServer local;
  prefs.SetString("timereward", "2026-12-27 10:00:00");
  ZelLib::CreateInstance();
  ASSERT_TRUE(Settle());
  auto config = local.server.RequestsTo(Paths::FULL_SCREEN);
  ASSERT_EQ(config.size(), 1u);
  // The value is percent-encoded in the form: the space becomes %20 and each colon %3A, while the
  // hyphens stay.
  EXPECT_NE(config[0].body.find("&time=2026-12-27%2010%3A00%3A00"), std::string::npos) << config[0].body;
}

TEST_F(Facade, WithNoAddressEveryDefaultHoldsAtOnceAndNothingIsSent) {
  nw::test::LocalServer local;
  // Takes back the address that LocalServer has just set. The server keeps running, so a request
  // sent by mistake would show up in its list.
  nw::ServerAddress::SetForRun("");
  prefs.SetString("timereward", "kept");
  nw::LogCapture log;
  ZelLib* lib = ZelLib::CreateInstance();
  headless.Frames(2);
  EXPECT_TRUE(local.server.Requests().empty());
  EXPECT_EQ(nw::WebRequests::InFlight(), 0u);
  EXPECT_TRUE(log.Contains("GetFullScreen: erros"));
  // The built-in defaults are 10 here and 10 coins for rating below, against the 6 and 25 of the
  // fixture's answers, so the two sources can't be confused.
  EXPECT_EQ(lib->dataInfo.number_level_passed_to_rate.rate_condition, "10");
  EXPECT_TRUE(lib->MoreApp.empty());
  EXPECT_TRUE(lib->InstallApp.empty());
  EXPECT_EQ(lib->rewardInfo.rate_reward.coin, 10);
  EXPECT_EQ(prefs.GetString("timereward"), "kept");
  EXPECT_FALSE(ZelLib::enabledBanner);  // offline: no ads this run
  EXPECT_FALSE(ZelLib::enabledFullScreen);
}

TEST_F(Facade, ARefusedConnectionKeepsTheDefaults) {
  int port = 0;
  {
    // Starts a server only to learn a port number. At the end of the block it is gone, so nothing
    // listens on that port and the connection is refused.
    nw::testserver::TestServer gone(nw::test::ServerFixtureDir());
    ASSERT_TRUE(gone.Start());
    port = gone.port();
  }
  nw::ServerAddress::SetForRun("http://127.0.0.1:" + std::to_string(port));
  prefs.SetString("timereward", "kept");
  nw::LogCapture log;
  ZelLib* lib = ZelLib::CreateInstance();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(log.Contains("GetFullScreen: erros"));
  EXPECT_EQ(lib->dataInfo.thumbnailUrl, "");
  EXPECT_TRUE(lib->InstallApp.empty());
  EXPECT_EQ(prefs.GetString("timereward"), "kept");
  // No LocalServer is used here, so the address has to be cleared by hand.
  nw::ServerAddress::SetForRun("");
}

TEST_F(Facade, AnEmptyConfigurationAnswerIsNoData) {
  nw::test::LocalServer local;
  local.server.SetReply(Paths::FULL_SCREEN, Reply::Text(200, ""));
  nw::LogCapture log;
  ZelLib* lib = ZelLib::CreateInstance();
  ASSERT_TRUE(Settle());
  // An empty body with status 200 is a case of its own: it logs "nodata" and not the "erros" of a
  // failed request, and the record stays unfilled.
  EXPECT_TRUE(log.Contains("GetFullScreen: nodata"));
  EXPECT_FALSE(log.Contains("GetFullScreen: erros"));
  EXPECT_EQ(lib->dataInfo.appUrl, "");
  EXPECT_TRUE(ImageGets(local.server).empty());
}

TEST(FacadePictures, AddressTest) {
  struct Case {
    const char* url;
    bool fetched;
  };
  const Case cases[] = {
      {"http://s/a.png", true},
      {"http://s/a.jpg", true},
      {"http://s/a.jpeg", false},
      {"http://s/a.png?v=2", false},
      {"http://s/noext", false},
      {"abc", true},
      {"abcd", false},
      {"", false},
      {"http://s/a.", false},
      {"http://127.0.0.1/x", true},  // the last "." counts, wherever it stands
  };
  for (const Case& c : cases) EXPECT_EQ(ZelLib::IsImageAddress(c.url), c.fetched) << c.url;
}

TEST_F(Facade, PicturesThatFailTheAddressTestAreNotFetched) {
  nw::test::LocalServer local;
  std::string b = local.server.base();
  // After the last dot come "jpeg" (4 characters) and "png?x=1" (7), so both addresses fail the
  // test.
  local.server.SetReply(Paths::FULL_SCREEN, Reply::Text(200, R"({"thumbnailUrl": ")" + b +
                                                                 R"(/img/thumb.jpeg", "facebook_share": {},
      "twiter_share": {"picture": ")" + b + R"(/img/share1.png?x=1"}, "facebook_invite": {},
      "number_level_passed_to_rate": {}})"));
  ZelLib* lib = ZelLib::CreateInstance();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(ImageGets(local.server).empty());
  // The two pictures differ when nothing is fetched: the thumbnail stays null, so its users must
  // check for that, while the shared picture keeps a placeholder.
  EXPECT_FALSE(lib->FullSceenImage);
  ASSERT_TRUE(lib->dataInfo.twiter_share.twitterImage);  // the empty 1 by 1 picture stays
  EXPECT_EQ(lib->dataInfo.twiter_share.twitterImage->width(), 1);
}

TEST_F(Facade, OneOfTheSharedPicturesIsChosenAtRandom) {
  nw::test::LocalServer local;
  ZelLib* lib = ZelLib::CreateInstance();
  ASSERT_TRUE(Settle());
  std::set<std::string> chosen;
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    // Fixed seeds make the twelve choices the same in every run, so the test can't fail by chance.
    nw::Random::Seed(seed);
    // Drops the requests of the round before; otherwise the count of two downloads below would be
    // wrong.
    local.server.ClearRequests();
    headless.engine().scheduler().Start(lib->GetFullScreen(), lib->gameObject());
    ASSERT_TRUE(Settle());
    auto gets = ImageGets(local.server);
    std::sort(gets.begin(), gets.end());
    ASSERT_EQ(gets.size(), 2u);
    // After sorting, the first entry is the shared picture and the second the thumbnail.
    chosen.insert(gets[0]);
  }
  EXPECT_EQ(chosen, (std::set<std::string>{"/img/share1.png", "/img/share2.jpg"}));
}

TEST_F(Facade, StoredAdRemovalMeansNoBannerAndNoInterstitial) {
  nw::test::LocalServer local;
  // Must be stored before the facade starts, since the banner is created during start-up.
  prefs.SetInt("REMOVE_ADS_KEY", 1);
  ZelLib* lib = ZelLib::CreateInstance();
  ASSERT_TRUE(Settle());
  lib->ShowBanner();
  lib->RequestInterstitial();
  lib->ShowInterstitial();
  // Hiding must also work when no banner was ever created.
  lib->HideBanner();
  headless.Frames(2);
  EXPECT_FALSE(lib->banner);
  // Searches every recorded ad call for the two words, so creating, loading and showing are
  // covered at once.
  for (const std::string& call : nw::MobileAds::Instance().calls) {
    EXPECT_EQ(call.find("banner"), std::string::npos) << call;
    EXPECT_EQ(call.find("interstitial"), std::string::npos) << call;
  }
}

TEST_F(Facade, AnOfflineStartCreatesTheBannerButNeverShowsIt) {
  ZelLib* lib = ZelLib::CreateInstance();
  headless.Frames(2);
  ASSERT_TRUE(lib->banner);
  EXPECT_FALSE(lib->banner->showOnLoad);
  // The network comes back, but the offline start has already switched ads off for the run, so the
  // calls below must have no effect.
  nw::DeviceServices::Instance().reachabilityOverride = nw::NetworkReachability::ReachableViaLocalAreaNetwork;
  lib->ShowBanner();
  lib->RequestInterstitial();
  headless.Frames(2);
  EXPECT_FALSE(lib->banner->isOnScreen);
  auto& calls = nw::MobileAds::Instance().calls;
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "show banner"), 0);
  EXPECT_EQ(
      std::count_if(calls.begin(), calls.end(), [](auto& c) { return c.rfind("load interstitial", 0) == 0; }),
      0);
}

TEST_F(Facade, OnlineBannerShowsWhenAskedAndHides) {
  nw::DeviceServices::Instance().reachabilityOverride = nw::NetworkReachability::ReachableViaLocalAreaNetwork;
  ZelLib* lib = ZelLib::CreateInstance();
  headless.Frames(2);
  ASSERT_TRUE(lib->banner && lib->banner->isLoaded);
  EXPECT_FALSE(lib->banner->isOnScreen);  // never by itself
  lib->ShowBanner();
  EXPECT_TRUE(lib->banner->isOnScreen);
  lib->HideBanner();
  EXPECT_FALSE(lib->banner->isOnScreen);
  EXPECT_EQ(lib->banner->onLoaded.Count(), 0u);  // the handlers removed themselves
}

// The check a game scene runs at its start: online it changes nothing; offline it hides the banner
// and switches banners and full-screen ads off for the rest of the run.
TEST_F(Facade, TheAdCheckOfflineHidesTheBannerAndSwitchesAdsOffForTheRun) {
  nw::DeviceServices::Instance().reachabilityOverride = nw::NetworkReachability::ReachableViaLocalAreaNetwork;
  ZelLib* lib = ZelLib::CreateInstance();
  headless.Frames(2);
  ASSERT_TRUE(lib->banner && lib->banner->isLoaded);
  lib->ShowBanner();
  lib->CheckShowAds();
  EXPECT_TRUE(lib->banner->isOnScreen);
  EXPECT_TRUE(ZelLib::enabledBanner && ZelLib::enabledFullScreen);
  // From here the check itself must take the banner off the screen; HideBanner isn't called.
  nw::DeviceServices::Instance().reachabilityOverride = nw::NetworkReachability::NotReachable;
  lib->CheckShowAds();
  EXPECT_FALSE(lib->banner->isOnScreen);
  EXPECT_FALSE(ZelLib::enabledBanner);
  EXPECT_FALSE(ZelLib::enabledFullScreen);
  nw::DeviceServices::Instance().reachabilityOverride = nw::NetworkReachability::ReachableViaLocalAreaNetwork;
  lib->CheckShowAds();
  lib->ShowBanner();
  EXPECT_FALSE(ZelLib::enabledBanner) << "nothing turns them on again in this run";
  EXPECT_FALSE(lib->banner->isOnScreen);
}

TEST_F(Facade, AFailingBannerIsRetriedEveryFiveSeconds) {
  nw::DeviceServices::Instance().reachabilityOverride = nw::NetworkReachability::ReachableViaLocalAreaNetwork;
  // The first two attempts fail, at the start and at 5 s; the third, at 10 s, succeeds.
  nw::MobileAds::Instance().failBannerCreations = 2;
  ZelLib* lib = ZelLib::CreateInstance();
  headless.Frames(1);
  EXPECT_FALSE(lib->banner);
  // One frame and 4.9 s come to about 4.92 s, just short of the second attempt. The 0.2 s below
  // passes it, and the 5.0 s after that reach about 10.12 s, past the third.
  headless.Seconds(4.9);
  EXPECT_FALSE(lib->banner);
  headless.Seconds(0.2);  // 5 s: the second attempt fails too
  EXPECT_FALSE(lib->banner);
  headless.Seconds(5.0);
  EXPECT_TRUE(lib->banner);
  auto& calls = nw::MobileAds::Instance().calls;
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "create banner failed"), 2);
  // std::count compares whole texts, so the two "create banner failed" entries aren't counted
  // here.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "create banner"), 1);
}

TEST_F(Facade, AnOpenInterstitialSilencesTheMusicUntilItCloses) {
  nw::DeviceServices::Instance().reachabilityOverride = nw::NetworkReachability::ReachableViaLocalAreaNetwork;
  MusicController* music = MusicController::Ensure();
  ZelLib* lib = ZelLib::CreateInstance();
  headless.Frames(1);
  lib->RequestInterstitial();
  lib->RequestInterstitial();  // two calls: two sets of handlers
  headless.Frames(2);
  lib->ShowInterstitial();
  EXPECT_EQ(music->audioSource->volume, 0.f);
  // By now the ad has closed and its handler has put the volume back to maxVolumn.
  headless.Seconds(1.1);
  EXPECT_FLOAT_EQ(music->audioSource->volume, music->maxVolumn);
  nw::MobileAds& ads = nw::MobileAds::Instance();
  // The sum is 0 only if both sets are gone from all three events. Handlers left behind would pile
  // up with each request and run again for later ads.
  EXPECT_EQ(
      ads.onInterstitialOpened.Count() + ads.onInterstitialClosed.Count() + ads.onInterstitialLoaded.Count(),
      0u);
}

TEST_F(Facade, EventsScreensAndRating) {
  ZelLib* lib = ZelLib::CreateInstance();
  headless.Frames(1);
  lib->SendEvent("Pack 1", "Shop", "Buy");
  lib->SendLogScreen("Home Screen");
  nw::Analytics::Instance().fail = true;
  lib->SendEvent("x", "y", "z");  // swallowed
  auto& events = nw::Analytics::Instance().events;
  // The failed event leaves no entry, so only the first one is in the list.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].category, "Shop");
  EXPECT_EQ(events[0].action, "Buy");
  // The first argument of SendEvent is the label; category and action follow. The value of 1 isn't
  // passed by the caller.
  EXPECT_EQ(events[0].label, "Pack 1");
  EXPECT_EQ(events[0].value, 1);
  EXPECT_EQ(nw::Analytics::Instance().screens, std::vector<std::string>{"Home Screen"});
  lib->Rate();
  EXPECT_EQ(nw::DeviceServices::Instance().openedUrls,
            std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.nectarwhirl.game"});
  // This is the flag that closes the rate offer for the free-coin button.
  EXPECT_EQ(prefs.GetInt("APP_RATED"), 1);
}

// A second facade removes itself and does nothing more: no start-up requests, no second banner,
// no analytics session, and ad switches turned off since stay off.
TEST_F(Facade, ASecondFacadeRemovesItselfAndDoesNothingMore) {
  nw::test::LocalServer local;
  nw::DeviceServices::Instance().reachabilityOverride = nw::NetworkReachability::ReachableViaLocalAreaNetwork;
  ZelLib* first = ZelLib::CreateInstance();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(first->GA, &nw::Analytics::Instance());
  EXPECT_TRUE(first->notificationController);
  ZelLib::SetEnabledBanner(false);  // as a coin pack does
  ZelLib::SetEnabledFullScreen(false);
  const auto& calls = nw::MobileAds::Instance().calls;
  // calls is a reference to the live list, so its size is copied now to compare with later.
  const size_t adCalls = calls.size();
  const int sessions = nw::Analytics::Instance().sessions;

  // A handle becomes null when its object is destroyed, so the check below can ask whether the
  // copy is gone; a plain pointer couldn't tell.
  nw::Handle<nw::GameObject> other = nw::GameObject::Create("ZelLib copy");
  // Adds the component directly and not through CreateInstance, so the facade's own start has to
  // notice that one already exists.
  other->AddComponent<ZelLib>();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(ZelLib::zelLib.Get(), first);
  EXPECT_FALSE(other);
  for (const char* path : {Paths::FULL_SCREEN, Paths::MORE_APP, Paths::FREE_COIN})
    EXPECT_EQ(local.server.RequestsTo(path).size(), 1u) << path;
  // back() must not be called on an empty list, hence the condition in the message.
  EXPECT_EQ(calls.size(), adCalls) << (calls.empty() ? "" : calls.back());
  EXPECT_EQ(nw::Analytics::Instance().sessions, sessions);
  EXPECT_FALSE(ZelLib::enabledBanner || ZelLib::enabledFullScreen);
}

// offerCoins and offersTaken run in parallel: entry i of both describes offer i, so they must have
// the same length.
struct ButtonCase {
  const char* name;
  int rated;
  int rateCoin;
  const char* rateUrl;
  std::vector<int> offerCoins;
  std::vector<int> offersTaken;
  bool shown;
};

TEST_F(Facade, FreeCoinButtonShowsWhileAnOfferIsOpen) {
  // The button shows if the rate offer is open (not yet rated, more than 0 coins, an address) or
  // if at least one install offer with more than 0 coins is untaken. With coins {5, 5} and taken
  // {1, 0} the second offer is enough, although the player has rated.
  const ButtonCase cases[] = {
      {"rate offer open", 0, 10, "http://r", {}, {}, true},
      {"rated, no offers", 1, 10, "http://r", {}, {}, false},
      {"rate reward of 0 coins", 0, 0, "http://r", {}, {}, false},
      {"rate without address", 0, 10, "", {}, {}, false},
      {"an untaken install offer", 1, 10, "", {5}, {0}, true},
      {"every offer taken", 1, 10, "", {5, 5}, {1, 1}, false},
      {"the second offer untaken", 1, 10, "", {5, 5}, {1, 0}, true},
      {"an offer of 0 coins", 1, 10, "", {0}, {0}, false},
  };
  ZelLib* lib = ZelLib::CreateInstance();
  headless.Frames(1);
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    prefs.SetInt("APP_RATED", c.rated);
    lib->rewardInfo.rate_reward.coin = c.rateCoin;
    lib->rewardInfo.rate_reward.url = c.rateUrl;
    lib->InstallApp.clear();
    for (size_t i = 0; i < c.offerCoins.size(); ++i) {
      InstallItem item;
      item.id = static_cast<int>(i);
      // The address becomes part of the settings key as it stands, so quotes, spaces and
      // semicolons must not upset the lookup. The index at the end keeps the keys of two offers
      // apart.
      item.installUrl = "http://s/app'); DROP TABLE prefs; --" + std::to_string(i);
      item.coin = c.offerCoins[i];
      // Written for each offer in each case, as the settings last for the whole test and an
      // earlier case may have left a 1 under the same key.
      prefs.SetInt("INSTALL_APP_" + item.installUrl, c.offersTaken[i]);
      lib->InstallApp.push_back(item);
    }
    nw::GameObject* button = nw::GameObject::Create("button");
    nw::GameObject* replace = nw::GameObject::Create("replace");
    headless.engine().scheduler().Start(lib->HandleSetEnableGetFreeCoinButton(button, 2, replace),
                                        lib->gameObject());
    // No frame is stepped since the start, so the coroutine has to set both objects in its first
    // run, before it waits for anything.
    EXPECT_EQ(button->activeSelf(), c.shown);
    EXPECT_EQ(replace->activeSelf(), !c.shown);
    // The replacement object is optional: the same call must also work with null.
    headless.engine().scheduler().Start(lib->HandleSetEnableGetFreeCoinButton(button, 2, nullptr),
                                        lib->gameObject());
  }
}

}  // namespace
