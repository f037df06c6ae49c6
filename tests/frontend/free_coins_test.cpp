// The free-coins popup in the home screen: the rating reward and the install-for-coins offers,
// each paid once, online only.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/install_app_controller.h"
#include "frontend/map_scene_controller.h"
#include "frontend/popup_controller_get_coin.h"
#include "frontend/scenes/map_level_scene.h"
#include "platform/engine/render.h"
#include "platform/net/web_request.h"
#include "services/zel_lib.h"
#include "tests/frontend/economy_fixture.h"
#include "tests/frontend/frontend_fixture.h"
#include "tests/services/services_fixture.h"
#include "tests/support/png_bytes.h"

namespace {

using nw::Prefs;

// The tests start the home screen with the services facade already made, write offers or a rating
// reward straight into that facade, and load Home again so that its free-coins button is decided
// from the new data. The popup is then driven by taps, and the outcome is read from the stored
// COIN count, the paid flags in Prefs and the addresses DeviceServices recorded. OpenHome has to
// come first, because it sets lib, which Offers and the tests dereference. DeviceServices is one
// shared instance that outlives a test, so the constructor resets it.
class FreeCoins : public nw::test::FrontEnd {
 protected:
  FreeCoins() { nw::DeviceServices::Instance().Reset(); }
  void OpenHome(bool online = true) {
    // The network state is set before the facade and the first scene exist, so both start with it.
    // Offline keeps whatever state the reset in the constructor left.
    if (online)
      nw::DeviceServices::Instance().reachabilityOverride =
          nw::NetworkReachability::ReachableViaLocalAreaNetwork;
    lib = ZelLib::CreateInstance();
    Launch();
    ASSERT_GT(UntilScene("Home"), 0);
  }
  void Offers(std::vector<InstallItem> offers) {
    lib->InstallApp = std::move(offers);
    // One null icon per offer, so that index i in both lists means the same offer. The count is
    // taken from the member because the parameter has been moved from by now.
    lib->IconInstallAppList.assign(lib->InstallApp.size(), nullptr);
    Answered();
  }
  // The server's offers came after the home screen had hidden its free-coins button: the next
  // home screen shows it.
  void Answered() {
    ASSERT_TRUE(nw::SceneManager::LoadScene("Home"));
    h.Frames(2);
  }
  void OpenPopup() {
    Tap("EconomyButtons/FreeCoins");
    h.Seconds(1);
  }
  // No button leads to the popup offline or without offers; the stack opens it all the same.
  void ShowFromStack() {
    PopupManager* stack = PopupManager::poupManager.Get();
    stack->ShowPopup(stack->popupGetCoin.Get(), true, true);
    h.Seconds(1);
  }
  void ClosePopup() {
    Back();
    h.Seconds(1);
  }
  static InstallItem Offer(int id, const std::string& url, int coin, const std::string& icon = "") {
    return InstallItem{id, "App " + std::to_string(id), "A game of the maker", icon, url, coin};
  }
  // The names of the install rows in the list, top first.
  static std::vector<std::string> Rows() {
    std::vector<std::string> out;
    nw::GameObject* list = FindPath("PopupManager/PopupGetCoin/Offers");
    // A taken row is destroyed later than it is tapped and may still be among the children, so
    // rows pending destruction are skipped. ItemTemplate is a permanent child that stands for no
    // offer.
    for (const auto& child : list->children())
      if (child->name() != "ItemTemplate" && !child->IsPendingDestroy())
        out.push_back(child->FindChild("AppName")->GetComponent<nw::TextRenderer>()->text);
    return out;
  }
  static std::string Text(const std::string& path) {
    nw::GameObject* o = FindPath(path);
    auto* t = o ? o->GetComponent<nw::TextRenderer>() : nullptr;
    // A missing object gives a text with its path, so a failed comparison names what was not found
    // instead of crashing.
    return t ? t->text : "<none: " + path + ">";
  }
  static bool On(const std::string& path) {
    nw::GameObject* o = FindPath(path);
    // An active object under an inactive parent counts as not shown, and so does one that does not
    // exist.
    return o && o->activeInHierarchy();
  }
  static nw::GameObject* Row(int i) {
    nw::GameObject* list = FindPath("PopupManager/PopupGetCoin/Offers");
    int n = 0;
    // The same filter as in Rows, so Row(i) is the object behind Rows()[i]. The counter stands
    // last in the condition and moves only for real rows: once App 0 is taken, Row(0) is App 1.
    // Too large an index gives null.
    for (const auto& child : list->children())
      if (child->name() != "ItemTemplate" && !child->IsPendingDestroy() && n++ == i) return child.get();
    return nullptr;
  }
  void TapRow(int i) {
    nw::GameObject* row = Row(i);
    ASSERT_NE(row, nullptr);
    // The button is clicked directly, without a touch at screen coordinates, so the row's place in
    // the list does not matter.
    row->FindChild("Get")->GetComponent<UiButton>()->Click();
    h.Frames(1);
  }
  int Coins() const { return Prefs::GetInt("COIN", 0); }
  ZelLib* lib = nullptr;
  static constexpr const char* kRate = "PopupManager/PopupGetCoin/RateRow";
};

struct RateCase {
  const char* name;
  bool online;
  bool rated;
  int coin;
  const char* url;
  bool shown;
};
class RateRow : public FreeCoins, public testing::WithParamInterface<RateCase> {};

TEST_P(RateRow, IsOfferedOnlyOnlineUnratedWithCoinsAndALink) {
  const RateCase& c = GetParam();
  if (c.rated) Prefs::SetInt("APP_RATED", 1);
  OpenHome(c.online);
  lib->rewardInfo.rate_reward.coin = c.coin;
  lib->rewardInfo.rate_reward.url = c.url;
  Answered();
  // No install offers are set in these cases, so online the button's visibility hangs on the
  // rating reward alone.
  if (c.online) {
    EXPECT_EQ(On("EconomyButtons/FreeCoins"), c.shown) << "the home screen's button";
  }
  if (c.shown) {
    OpenPopup();
  } else {
    // No button leads there: the popup opened by the stack still shows no rating row.
    ShowFromStack();
  }
  // The row also reads as hidden while the popup itself is closed. Without this check the cases
  // that expect no row could pass with no popup on screen.
  ASSERT_TRUE(On("PopupManager/PopupGetCoin"));
  EXPECT_EQ(On(kRate), c.shown);
  if (!c.shown) return;
  EXPECT_EQ(Text(std::string(kRate) + "/Sentence"), "Rate App to get 10 coins");
  EXPECT_EQ(Text(std::string(kRate) + "/RateApp/Coin"), "10");
  Tap(std::string(kRate) + "/RateApp");
  EXPECT_EQ(Coins(), 10);
  EXPECT_EQ(Prefs::GetInt("APP_RATED"), 1);
  EXPECT_FALSE(On(kRate));
  ASSERT_EQ(nw::DeviceServices::Instance().openedUrls.size(), 1u);
  // Shown again, the row stays away and nothing more is paid.
  ClosePopup();
  OpenPopup();
  EXPECT_FALSE(On(kRate));
  EXPECT_EQ(Coins(), 10);
}

// The first case meets every condition, and each later one breaks a single condition of it, so a
// failure points at the condition that is no longer checked.
INSTANTIATE_TEST_SUITE_P(Offers, RateRow,
                         testing::Values(RateCase{"OnlineTenCoins", true, false, 10, "https://r.example",
                                                  true},
                                         RateCase{"AlreadyRated", true, true, 10, "https://r.example", false},
                                         RateCase{"NoCoins", true, false, 0, "https://r.example", false},
                                         RateCase{"NoLink", true, false, 10, "", false},
                                         RateCase{"Offline", false, false, 10, "https://r.example", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A row shown while online pays nothing once the device has gone offline.
TEST_F(FreeCoins, RatingOfflinePaysNothingAndKeepsTheOffer) {
  OpenHome();
  lib->rewardInfo.rate_reward.coin = 10;
  lib->rewardInfo.rate_reward.url = "https://r.example";
  Answered();
  OpenPopup();
  ASSERT_TRUE(On(kRate));
  nw::DeviceServices::Instance().reachabilityOverride = nw::NetworkReachability::NotReachable;
  Tap(std::string(kRate) + "/RateApp");
  EXPECT_EQ(Coins(), 0);
  // The flag has to stay unset: once APP_RATED is 1 the row is no longer offered, and the player
  // would lose the reward without having been paid.
  EXPECT_EQ(Prefs::GetInt("APP_RATED", 0), 0);
  EXPECT_TRUE(nw::DeviceServices::Instance().openedUrls.empty());
  EXPECT_TRUE(On(kRate));
}

TEST_F(FreeCoins, OnlyOpenOffersGetARowAndOnlyOnce) {
  // The taken mark is stored under the prefix plus the offer's address. Of the four offers below,
  // number 1 drops out by this mark and number 3 by its zero coins, which leaves App 0 and App 2.
  Prefs::SetInt("INSTALL_APP_https://b.example", 1);
  OpenHome();
  Offers({Offer(0, "https://a.example", 20), Offer(1, "https://b.example", 30),
          Offer(2, "https://c.example", 40), Offer(3, "https://d.example", 0)});
  OpenPopup();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"App 0", "App 2"}));
  // The template's own coin text stays empty while the built row reads 20, so filling a row must
  // not write into the template.
  EXPECT_EQ(Text("PopupManager/PopupGetCoin/Offers/ItemTemplate/Coin"), "");
  EXPECT_EQ(Row(0)->FindChild("Coin")->GetComponent<nw::TextRenderer>()->text, "20");
  auto* list = FindPath("PopupManager/PopupGetCoin/Offers")->GetComponent<InstallAppController>();
  EXPECT_EQ(list->listAnchoredY, -500);
  EXPECT_TRUE(list->isLoaded);
  ClosePopup();
  OpenPopup();
  // The same list opened a second time must not build again: still two rows, not four.
  EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(FreeCoins, WithoutOffersNothingIsBuiltAndTheListIsOnlyMoved) {
  OpenHome();
  EXPECT_FALSE(On("EconomyButtons/FreeCoins")) << "nothing to offer";
  ShowFromStack();
  auto* list = FindPath("PopupManager/PopupGetCoin/Offers")->GetComponent<InstallAppController>();
  EXPECT_TRUE(Rows().empty());
  // isLoaded stays false because no row was built, while the list is moved to the same -500 as
  // when it has offers.
  EXPECT_FALSE(list->isLoaded);
  EXPECT_EQ(list->listAnchoredY, -500);
}

TEST_F(FreeCoins, TakingAnOfferPaysOnceRemovesItsRowAndItNeverComesBack) {
  OpenHome();
  // Two offers of one address: the second row must not pay again.
  Offers({Offer(0, "https://a.example", 20), Offer(1, "https://a.example", 20),
          Offer(2, "market://details?id=c", 5)});
  OpenPopup();
  ASSERT_EQ(Rows().size(), 3u);
  const float firstY = Row(0)->position().y, secondY = Row(1)->position().y;
  TapRow(0);
  // TapRow has run one frame; this second one comes before the remaining rows are measured against
  // the old positions.
  h.Frames(1);
  // The rows close up: no gap where the taken offer was.
  EXPECT_FLOAT_EQ(Row(0)->position().y, firstY);
  EXPECT_FLOAT_EQ(Row(1)->position().y, secondY);
  EXPECT_EQ(Coins(), 20);
  EXPECT_EQ(Prefs::GetInt("INSTALL_APP_https://a.example"), 1);
  EXPECT_EQ(nw::DeviceServices::Instance().openedUrls, std::vector<std::string>{"https://a.example"});
  EXPECT_EQ(Rows(), (std::vector<std::string>{"App 1", "App 2"}));
  TapRow(0);
  // The paid mark belongs to the address, not to the id. App 1 shares its address with App 0, so
  // its row goes away but the coins stay at 20.
  EXPECT_EQ(Coins(), 20);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"App 2"}));

  // The map's popup is a new list: only the offer not taken is built. The map's daily gift
  // popup was shown earlier in the run.
  MapSceneController::isPopupDailyGift = true;
  nw::SceneManager::LoadScene(MapLevelScene::NAME);
  ASSERT_GT(UntilScene(MapLevelScene::NAME), 0);
  OpenPopup();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"App 2"}));
  TapRow(0);
  // The 20 coins from the first offer plus 5 for this one.
  EXPECT_EQ(Coins(), 25);
  EXPECT_EQ(nw::DeviceServices::Instance().openedUrls.back(), "market://details?id=c");
}

TEST_F(FreeCoins, ACachedIconIsShownAtOnceWithoutADownload) {
  OpenHome();
  Offers({Offer(0, "https://a.example", 20, "http://127.0.0.1:1/icon.png")});
  auto icon = std::make_shared<nw::Texture2D>(4, 4);
  // Set after Offers, which fills the icon list with nulls, and before the popup opens and builds
  // the row that reads it.
  lib->IconInstallAppList[0] = icon;
  OpenPopup();
  auto* row = Row(0)->GetComponent<InstallAppItem>();
  EXPECT_EQ(row->iconTexture, icon);
  EXPECT_EQ(Row(0)->FindChild("Icon")->GetComponent<nw::SpriteRenderer>()->picture, icon);
  EXPECT_EQ(Row(0)->FindChild("Loading"), nullptr);
  EXPECT_EQ(nw::WebRequests::InFlight(), 0u);
}

TEST_F(FreeCoins, ADownloadedIconIsShownAndKeptForTheNextListAndAFailedOneKeepsTheIndicator) {
  nw::test::ResetServices();  // the picture decoder
  // Takes the decoder off again on every way out of the test, including an early return from a
  // failed ASSERT.
  struct NoDecoderAfter {
    ~NoDecoderAfter() { nw::Texture2D::SetDecoder(nullptr); }
  } after;
  OpenHome();
  nw::test::LocalServer server;  // after the facade's start-up: its own offers do not come
  ASSERT_TRUE(server.started);
  server.server.SetReply("/img/icon.png", nw::testserver::Reply::Text(200, nw::test::PngOf(5, 5, 0x33aa33)));
  Offers({Offer(0, "https://a.example", 20, server.Url("/img/icon.png")),
          Offer(1, "https://b.example", 20, server.Url("/img/gone.png"))});
  OpenPopup();
  // First the requests have to end, the failing one included; then some game time passes for the
  // rows to take up the results.
  ASSERT_TRUE(nw::test::PumpUntil(h.engine(), [] { return nw::WebRequests::InFlight() == 0; }));
  h.Seconds(0.6);
  // The row is looked up anew at each call, so after the popup is reopened the same lambda reads
  // the new list.
  auto icon = [](int row) {
    return Row(row)->FindChild("Icon")->GetComponent<nw::SpriteRenderer>()->picture;
  };
  ASSERT_TRUE(icon(0));
  EXPECT_EQ(icon(0)->width(), 5);
  EXPECT_EQ(Row(0)->FindChild("Loading"), nullptr);
  EXPECT_EQ(lib->IconInstallAppList[0], icon(0));
  EXPECT_FALSE(icon(1));
  EXPECT_NE(Row(1)->FindChild("Loading"), nullptr);
  // The next home screen's list shows the kept icon at once.
  ClosePopup();
  Answered();
  OpenPopup();
  EXPECT_EQ(icon(0), lib->IconInstallAppList[0]);
}

TEST(InstallIcon, IsAskedForOnlyWithADotAtTheFourthCharacterOrLater) {
  struct Case {
    const char* url;
    bool asked;
  };
  // Counted from zero, the dot must be at index 3 or later: "a.png" has it at 1 and is refused,
  // "abc.png" has it at 3 and is asked for. An address with no dot at all is refused however long
  // it is.
  for (Case c : {Case{"", false}, Case{"iconpng", false}, Case{"a.png", false}, Case{"abc.png", true},
                 Case{"http://x.example/icon.png", true}, Case{"http://x/icon", false}})
    EXPECT_EQ(InstallAppItem::HasIconAddress(c.url), c.asked) << c.url;
}

}  // namespace
