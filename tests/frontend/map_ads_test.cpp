// The level advertisement on the map: the button by the remote pair, the popup with its picture
// fetched once and again after a failure, the download, and the back key, headless.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "frontend/level_ads_controller.h"
#include "platform/services/analytics.h"
#include "platform/services/device_services.h"
#include "tests/frontend/map_fixture.h"
#include "tests/services/services_fixture.h"

namespace {

// Runs the map against remote advertisement data and real web requests, so each test starts from
// reset services and ends with no request or decoder left behind. The usual path is OpenWith to
// set the pair and open the map, a tap on a Part, then Settle to let the download finish before
// the popup is examined.
class MapAds : public nw::test::MapFixture {
 protected:
  MapAds() { nw::test::ResetServices(); }
  ~MapAds() override {
    // This body runs before the base fixtures are torn down, so requests still under way are
    // aborted while the rest of the test's game exists, and the decoder doesn't carry over into
    // the next test.
    nw::WebRequests::AbortAll();
    nw::Texture2D::SetDecoder(nullptr);
  }
  // The facade with the given pair, online, then the map.
  void OpenWith(const std::string& url, const std::string& image) {
    // Reachability and the pair are both in place before OpenMap, because the button's visibility
    // is checked right after opening, with no further update of the pair.
    nw::DeviceServices::Instance().reachabilityOverride =
        nw::NetworkReachability::ReachableViaLocalAreaNetwork;
    lib = ZelLib::CreateInstance();
    lib->dataInfo.levelAds = LevelAds{url, image};
    OpenMap();
  }
  // Waits until no web request is in flight and returns whether that was reached. The single frame
  // comes first so that a request begun on the next update is counted; otherwise the condition
  // could hold at once, before anything had started.
  bool Settle() {
    h.Frames(1);
    return nw::test::PumpUntil(
        h.engine(), [] { return nw::WebRequests::InFlight() == 0; }, 10);
  }
  static nw::GameObject* Part(const char* path) { return FindPath(std::string("LevelAds/") + path); }
  // The popup's picture: the download once it is in, none while our own picture stands in.
  static std::shared_ptr<nw::Texture2D> Shown() {
    // The popup's parts must exist by now, since the result of the lookup is used directly.
    return Part("LevelAdsPopup/Picture")->GetComponent<nw::SpriteRenderer>()->picture;
  }
  // Null until OpenWith or the test itself creates the facade. Tests change the offers and the
  // pair through it while the map is open.
  ZelLib* lib = nullptr;
};

// The button: hidden without an address or without a picture, shown with both.
struct PairCase {
  const char* name;
  const char* url;
  const char* image;
  bool shown;
};
class MapAdsButton : public MapAds, public testing::WithParamInterface<PairCase> {};

TEST_P(MapAdsButton, FollowsTheRemotePair) {
  OpenWith(GetParam().url, GetParam().image);
  EXPECT_EQ(Part("LevelAdsButton")->activeSelf(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Map, MapAdsButton,
                         testing::Values(PairCase{"Both", "https://example.org/app",
                                                  "https://example.org/a.png", true},
                                         PairCase{"NoPicture", "https://example.org/app", "", false},
                                         PairCase{"NoAddress", "", "https://example.org/a.png", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The footer's row: the buttons shown sit side by side, centred, with no gap where the free-coins
// button (offline, or nothing to offer) or the advertisement button is hidden.
struct FooterCase {
  const char* name;
  bool online, offers, ad;
  // The buttons stand 120 apart around x = 0, so n of them start at -60 * (n - 1): two at -60 and
  // 60, four from -180 to 180.
  std::vector<std::pair<const char*, float>> shown;  // left to right, with their x
};
class MapFooter : public MapAds, public testing::WithParamInterface<FooterCase> {};

// Sets the facade up by hand rather than through OpenWith, which always puts the device online and
// always sets a pair.
TEST_P(MapFooter, LaysOutTheShownButtonsWithoutAGap) {
  const FooterCase& c = GetParam();
  nw::DeviceServices::Instance().reachabilityOverride =
      c.online ? nw::NetworkReachability::ReachableViaLocalAreaNetwork
               : nw::NetworkReachability::NotReachable;
  lib = ZelLib::CreateInstance();
  if (c.offers) lib->rewardInfo.rate_reward = {.url = "https://example.org/rate", .coin = 10};
  if (c.ad) lib->dataInfo.levelAds = LevelAds{"https://example.org/app", "https://example.org/a.png"};
  OpenMap();
  // Listed in the expected left-to-right order, as the comparison below covers names, order and
  // positions together.
  const std::pair<const char*, nw::GameObject*> buttons[] = {
      {"Shop", FindPath("EconomyButtons/Shop")},
      {"FreeCoins", FindPath("EconomyButtons/FreeCoins")},
      {"DailyGift", FindPath("EconomyButtons/DailyGift")},
      {"LevelAds", Part("LevelAdsButton")}};
  std::vector<std::pair<std::string, float>> seen, want;
  for (const auto& [name, obj] : buttons) {
    ASSERT_NE(obj, nullptr) << name;
    // A button hidden through its parent counts as hidden too. Positions are rounded to whole
    // units because they are then compared exactly.
    if (obj->activeInHierarchy()) seen.emplace_back(name, std::round(obj->position().x));
  }
  for (const auto& [name, x] : c.shown) want.emplace_back(name, x);
  EXPECT_EQ(seen, want);
}

// "Offline" does have an offer, so it shows that being offline alone hides the free-coins button,
// while "NothingToOffer" shows the same for a missing offer.
INSTANTIATE_TEST_SUITE_P(
    Map, MapFooter,
    testing::Values(
        FooterCase{"Offline", false, true, false, {{"Shop", -60}, {"DailyGift", 60}}},
        FooterCase{"NothingToOffer", true, false, false, {{"Shop", -60}, {"DailyGift", 60}}},
        FooterCase{"Offers", true, true, false, {{"Shop", -120}, {"FreeCoins", 0}, {"DailyGift", 120}}},
        FooterCase{
            "AdWithoutOffers", true, false, true, {{"Shop", -120}, {"DailyGift", 0}, {"LevelAds", 120}}},
        FooterCase{"All",
                   true,
                   true,
                   true,
                   {{"Shop", -180}, {"FreeCoins", -60}, {"DailyGift", 60}, {"LevelAds", 180}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The coin plate's buttons: "+" opens the coin packs; the add-coin button follows the free-coin
// rule (shown while an offer is open) and opens free coins.
TEST_F(MapAds, TheCoinPlatesButtonsOpenTheCoinPacksAndFreeCoins) {
  nw::DeviceServices::Instance().reachabilityOverride = nw::NetworkReachability::ReachableViaLocalAreaNetwork;
  lib = ZelLib::CreateInstance();
  lib->rewardInfo.rate_reward = {.url = "https://example.org/rate", .coin = 10};
  OpenMap();
  // The stack's entries aren't held as components, so the cast is what reaches the game object and
  // its name. An empty stack gives an empty name, which fails the comparison instead of crashing.
  const auto top = [] {
    auto& stack = PopupManager::poupManager->popupStack;
    return stack.empty() ? std::string()
                         : dynamic_cast<nw::Component*>(stack.back().Get())->gameObject()->name();
  };
  nw::GameObject* add = FindPath("AddCoin");
  ASSERT_NE(add, nullptr);
  EXPECT_TRUE(add->activeInHierarchy());
  TapObject(FindPath("Coins/BuyCoins"));
  h.Seconds(1);
  EXPECT_EQ(top(), "PopupBuyCoins");
  Back();
  h.Seconds(1);
  TapObject(add);
  h.Seconds(1);
  EXPECT_EQ(top(), "PopupGetCoin");
  // The offer is withdrawn before the map is opened anew, and the button is looked up again
  // because `add` belongs to the earlier map.
  lib->rewardInfo.rate_reward = {};
  OpenMap();
  EXPECT_FALSE(FindPath("AddCoin")->activeInHierarchy()) << "no offer open";
}

TEST_F(MapAds, OpeningFetchesThePictureOnceAndDownloadOpensTheStore) {
  nw::test::LocalServer server;
  ASSERT_TRUE(server.started);
  OpenWith(server.Url("/app/other"), server.Url("/img/share1.png"));
  ASSERT_TRUE(Settle());
  // Set again once nothing is in flight, so the tap works on this pair whatever the finished
  // requests did to the facade's data.
  lib->dataInfo.levelAds = LevelAds{server.Url("/app/other"), server.Url("/img/share1.png")};
  TapObject(Part("LevelAdsButton"));
  EXPECT_TRUE(LevelAdsController::isPopupLevelAds);
  // Checked before Settle, while the picture is still on its way: the indicator shows and the
  // button is hidden.
  EXPECT_TRUE(Part("LevelAdsPopup/Loading")->activeSelf());
  EXPECT_FALSE(Part("LevelAdsButton")->activeSelf());
  EXPECT_EQ(nw::Analytics::Instance().screens.back(), "Level Ad Screen");
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(Part("LevelAdsPopup/Loading")->activeSelf());
  EXPECT_TRUE(Part("LevelAdsPopup/Picture")->activeSelf());
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Shown()->width(), 8) << "the served picture";
  EXPECT_TRUE(Part("LevelAdsPopup/Download")->activeSelf());
  // A level button behind it does not open.
  TapObject(LevelButton(1));
  EXPECT_FALSE(SizeScroll::selected);
  TapObject(Part("LevelAdsPopup/Close"));
  EXPECT_FALSE(Part("LevelAdsPopup")->activeSelf());
  EXPECT_TRUE(Part("LevelAdsButton")->activeSelf());
  // Again: the picture at once, no second request.
  TapObject(Part("LevelAdsButton"));
  // A repeated download would be in flight here, right after the tap; the active Download part
  // shows the first picture was kept.
  EXPECT_EQ(nw::WebRequests::InFlight(), 0u);
  EXPECT_TRUE(Part("LevelAdsPopup/Download")->activeSelf());
  // Counted just before the tap, so exactly one event must come from Download.
  const size_t events = nw::Analytics::Instance().events.size();
  TapObject(Part("LevelAdsPopup/Download"));
  // The whole list is compared, so the address is opened once and no other was opened earlier in
  // the test.
  EXPECT_EQ(nw::DeviceServices::Instance().openedUrls, std::vector<std::string>{server.Url("/app/other")});
  EXPECT_FALSE(Part("LevelAdsPopup")->activeSelf());
  EXPECT_TRUE(Part("LevelAdsButton")->activeSelf());
  ASSERT_EQ(nw::Analytics::Instance().events.size(), events + 1);
  EXPECT_EQ(nw::Analytics::Instance().events.back().label, "Click Level Ad");
}

TEST_F(MapAds, AFailedPictureKeepsTheIndicatorAndIsAskedForAgain) {
  nw::test::LocalServer server;
  ASSERT_TRUE(server.started);
  OpenWith("https://example.org/app", server.Url("/img/missing.png"));
  ASSERT_TRUE(Settle());
  lib->dataInfo.levelAds = LevelAds{"https://example.org/app", server.Url("/img/missing.png")};
  TapObject(Part("LevelAdsButton"));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Part("LevelAdsPopup/Loading")->activeSelf());
  EXPECT_FALSE(Part("LevelAdsPopup/Download")->activeSelf());
  EXPECT_FALSE(Shown());
  TapObject(Part("LevelAdsPopup/Close"));
  TapObject(Part("LevelAdsButton"));
  // Unlike a picture that arrived, a failure isn't remembered: reopening starts one new request.
  EXPECT_EQ(nw::WebRequests::InFlight(), 1u) << "asked again";
  ASSERT_TRUE(Settle());
  // An address with a long extension is never asked for.
  TapObject(Part("LevelAdsPopup/Close"));
  // Changed with the map still open, and the next tap already follows it: the old address would
  // have put a request in flight. The Settle above makes sure that a zero count can't be blurred
  // by the earlier retry.
  lib->dataInfo.levelAds.image = "https://example.org/picture.jpeg";
  TapObject(Part("LevelAdsButton"));
  EXPECT_EQ(nw::WebRequests::InFlight(), 0u);
  EXPECT_TRUE(Part("LevelAdsPopup/Loading")->activeSelf());
}

TEST_F(MapAds, TheBackKeyClosesThePopupATenthLaterAndTheMapStaysPut) {
  // This kind of address starts no download, so the test needs no server.
  OpenWith("https://example.org/app", "https://example.org/a.jpeg");
  TapObject(Part("LevelAdsButton"));
  Back();
  EXPECT_TRUE(Part("LevelAdsPopup")->activeSelf());
  // Just past the tenth of a second; the check before it shows that the popup doesn't close on the
  // key press itself.
  h.Seconds(0.12);
  EXPECT_FALSE(Part("LevelAdsPopup")->activeSelf());
  EXPECT_FALSE(LevelAdsController::isPopupLevelAds);
  // The one key press closes the popup only and must not also leave the map.
  EXPECT_EQ(Active(), "MapLevel");
}

}  // namespace
