// The home screen: the start counter, the side buttons, the settings fold-out and Play; and the
// home promotion (the smart panel, the more-apps list, the back key), headless.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/rect_transform.h"
#include "platform/services/analytics.h"
#include "platform/services/device_services.h"
#include "tests/frontend/home_fixture.h"

namespace {

using nw::test::HomeFixture;

// The stored status goes from nothing to FIRST in the first run, to MORE in the second, and stays
// at MORE in the third. Opening Home again within a run must not move it.
TEST_F(HomeFixture, TheStartCounterMovesOneStepARunAndThenStays) {
  OpenHome(false);
  EXPECT_EQ(nw::Prefs::GetString("STARTUP_APP_STATUS_KEY"), "STARTUP_APP_STATUS_FIRST");
  EXPECT_EQ(nw::Analytics::Instance().screens, std::vector<std::string>{"Home Screen"});
  ReopenHome();
  EXPECT_EQ(nw::Prefs::GetString("STARTUP_APP_STATUS_KEY"), "STARTUP_APP_STATUS_FIRST") << "the same run";
  for (const char* want : {"STARTUP_APP_STATUS_MORE", "STARTUP_APP_STATUS_MORE"}) {
    // The flag is static and survives scene loads, which is how a reopened home screen knows it is
    // in the same run. Clearing it while keeping the stored values stands for a restart.
    HomeController::isFirstTime = false;  // the next run
    ReopenHome();
    EXPECT_EQ(nw::Prefs::GetString("STARTUP_APP_STATUS_KEY"), want);
  }
}

// Where the side buttons go: online with promotions, online without, offline.
struct SideCase {
  const char* name;
  bool online, promotions;
  bool slotShown, coinsShown;
  nw::Vec3 gift, coins;
};
class HomeSideButtons : public HomeFixture, public testing::WithParamInterface<SideCase> {};

TEST_P(HomeSideButtons, FollowTheNetworkAndThePromotionList) {
  const SideCase& c = GetParam();
  if (c.promotions) {
    // The list as the server would have filled it before the home screen.
    OpenHome(c.online);
    // lib exists only after OpenHome, and that first home screen has already placed its buttons.
    // The list therefore takes effect on the home screen opened next.
    lib->smartMoreApps = {SmartMoreApp{"https://example.org/app", "https://example.org/a.png"}};
    ReopenHome();
  } else {
    OpenHome(c.online);
  }
  EXPECT_EQ(FindPath("EconomyButtons/MoreAppSlot")->activeSelf(), c.slotShown);
  EXPECT_EQ(FindPath("EconomyButtons/FreeCoins")->activeSelf(), c.coinsShown);
  // With the promotion slot hidden both buttons stand 130 lower: the gift goes from -215 to -345
  // and free coins from -85 to -215. The free-coins button is hidden in all three cases, since no
  // offer is set, but its place is still checked.
  EXPECT_TRUE(nw::NearlyEqual(FindPath("EconomyButtons/DailyGift")->localPosition(), c.gift));
  EXPECT_TRUE(nw::NearlyEqual(FindPath("EconomyButtons/FreeCoins")->localPosition(), c.coins));
}

INSTANTIATE_TEST_SUITE_P(
    Home, HomeSideButtons,
    testing::Values(SideCase{"OnlineWithPromotions", true, true, true, false, {180, -215, 0}, {180, -85, 0}},
                    SideCase{"OnlineWithout", true, false, false, false, {180, -345, 0}, {180, -215, 0}},
                    SideCase{"Offline", false, false, false, false, {180, -345, 0}, {180, -215, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeFixture, TheFoldOutSlidesOutStaggeredAndASecondPressReversesIt) {
  OpenHome(false);
  auto at = [](const char* name) { return FindPath(std::string("HomeController/") + name)->position(); };
  // Closed, the five buttons lie exactly on Settings. A tap aimed at Credits therefore lands on
  // Settings and opens the fold-out instead of the credits popup.
  const nw::Vec3 closed = at("Setting");
  for (const char* b : {"MusicOn", "MusicOff", "SoundOn", "SoundOff", "Credits"})
    EXPECT_TRUE(nw::NearlyEqual(at(b), closed)) << b;
  // Closed, the buttons under Settings do not answer.
  TapObject(FindPath("HomeController/Credits"));
  EXPECT_FALSE(PopupManager::poupManager->IsShowingPopup());
  h.Seconds(0.5);  // that tap's press of Settings opened it; close it again
  TapObject(FindPath("HomeController/Setting"));
  h.Seconds(1);
  // The stored value is 1 for open and 0 for closed.
  ASSERT_EQ(nw::Prefs::GetInt("TOGGLE_SETTING_KEY"), 0);
  ASSERT_TRUE(nw::NearlyEqual(at("Credits"), closed, 0.5f));

  TapObject(FindPath("HomeController/Setting"));
  EXPECT_EQ(nw::Prefs::GetInt("TOGGLE_SETTING_KEY"), 1);
  // Credits at 0.36 s, sound 0.1 s later, music 0.1 s after that.
  h.Seconds(0.38);
  EXPECT_TRUE(nw::NearlyEqual(at("Credits"), at("CreditPlace"), 0.5f));
  EXPECT_FALSE(nw::NearlyEqual(at("SoundOn"), at("SoundPlace"), 0.5f));
  h.Seconds(0.1);
  // The On and Off buttons of a pair share one place, so checking either of them covers the timing
  // of the pair.
  EXPECT_TRUE(nw::NearlyEqual(at("SoundOff"), at("SoundPlace"), 0.5f));
  EXPECT_FALSE(nw::NearlyEqual(at("MusicOn"), at("MusicPlace"), 0.5f));
  h.Seconds(0.1);
  EXPECT_TRUE(nw::NearlyEqual(at("MusicOff"), at("MusicPlace"), 0.5f));
  // Open, the credits button answers.
  TapObject(FindPath("HomeController/Credits"));
  EXPECT_TRUE(PopupManager::poupManager->IsShowingPopup());
  PopupManager::poupManager->HideAllPopup();
  // Time for the popup to go away before Settings is tapped again.
  h.Seconds(1);

  // Closing, and opening again half-way: every button ends open, none is left behind.
  TapObject(FindPath("HomeController/Setting"));
  // Short enough that the closing movement is still under way when the next press reverses it.
  h.Seconds(0.12);
  TapObject(FindPath("HomeController/Setting"));
  EXPECT_EQ(nw::Prefs::GetInt("TOGGLE_SETTING_KEY"), 1);
  h.Seconds(1);
  EXPECT_TRUE(nw::NearlyEqual(at("MusicOn"), at("MusicPlace"), 0.5f));
  EXPECT_TRUE(nw::NearlyEqual(at("SoundOn"), at("SoundPlace"), 0.5f));
  EXPECT_TRUE(nw::NearlyEqual(at("Credits"), at("CreditPlace"), 0.5f));
  // Three quick presses from open: closing, opening, closing; all end closed.
  TapObject(FindPath("HomeController/Setting"));
  h.Seconds(0.05);
  // The stored value runs 1, 0, 1, 0 over the three presses. Only the two frames inside TapObject
  // separate the last two, so the movements overlap, and the final press has to win for every
  // button.
  TapObject(FindPath("HomeController/Setting"));
  TapObject(FindPath("HomeController/Setting"));
  h.Seconds(1);
  EXPECT_EQ(nw::Prefs::GetInt("TOGGLE_SETTING_KEY"), 0);
  for (const char* b : {"MusicOn", "SoundOff", "Credits"})
    EXPECT_TRUE(nw::NearlyEqual(at(b), closed, 0.5f)) << b;
}

TEST_F(HomeFixture, PlayOpensLevelOneUntilItIsWonThenTheMap) {
  OpenHome(false);
  TapObject(FindPath("HomeController/Play"));
  EXPECT_TRUE(FindPath("HomeController/Loading")->activeSelf());
  // The scene change is not immediate: the loading sign is checked first, then the new scene is
  // given up to three seconds.
  ASSERT_GT(UntilScene("GamePlay", 3), 0);
  EXPECT_EQ(Contance::NUMBER_LEVEL, 1);
  // This stored text is what marks level 1 as won, and it alone changes where Play leads.
  nw::Prefs::SetString("Level1", "Finish");
  ReopenHome();
  TapObject(FindPath("HomeController/Play"));
  EXPECT_GT(UntilScene("MapLevel", 3), 0);
}

// ---- the promotion ----

TEST_F(HomeFixture, TheSmartPanelOpensOncePerRunForAPlayerWhoWonLevelOne) {
  // The server has to run before OpenHome, because the facade sends its start-up requests when it
  // is created.
  nw::test::LocalServer server;
  ASSERT_TRUE(server.started);
  OpenHome(true);
  ASSERT_TRUE(SettleRequests());
  ASSERT_EQ(lib->smartMoreApps.size(), 3u);
  // The list came after this home screen's automatic opening; the next one decides: level 1 not won.
  ReopenHome();
  // The first home screen found an empty list and decided nothing. This one has three entries but
  // no won level, so the panel stays shut and the decision for this run is used up. That is why
  // winning the level below does not open it until the static flag is cleared.
  h.Seconds(0.3);
  EXPECT_FALSE(FindPath("ZelAds/SmartMoreApp")->activeSelf());
  nw::Prefs::SetString("Level1", "Finish");
  ReopenHome();
  h.Seconds(0.3);
  EXPECT_FALSE(FindPath("ZelAds/SmartMoreApp")->activeSelf()) << "decided once per run";

  // A new run with level 1 won: the panel opens with a tile per entry and their pictures.
  ZelAdsController::isFirstTime = false;
  ReopenHome();
  h.Seconds(0.2);
  ASSERT_TRUE(FindPath("ZelAds/SmartMoreApp")->activeSelf());
  EXPECT_EQ(nw::Analytics::Instance().screens.back(), "Home FullScreen");
  ASSERT_TRUE(SettleRequests());
  h.Frames(2);
  for (const char* tile : {"Tile1", "Tile2", "Tile3"}) {
    nw::GameObject* t = FindDeep("ZelAds", tile);
    EXPECT_TRUE(t->activeSelf()) << tile;
    EXPECT_TRUE(t->FindChild("Picture")->activeSelf()) << tile;
    EXPECT_TRUE(t->FindChild("Download")->activeSelf()) << tile;
  }
  // Three entries fill three tiles; a tile without an entry stays hidden.
  EXPECT_FALSE(FindDeep("ZelAds", "Tile4")->activeSelf());
  TapObject(FindDeep("ZelAds", "Tile2"));
  EXPECT_EQ(nw::DeviceServices::Instance().openedUrls, std::vector<std::string>{server.Url("/app/one")});
  // The back key closes the panel, and with nothing open quits.
  Back();
  EXPECT_FALSE(FindPath("ZelAds/SmartMoreApp")->activeSelf());
  EXPECT_FALSE(nw::DeviceServices::Instance().quitRequested);
  // The first key press was used up by closing the panel; only this one, with nothing left to
  // close, asks to quit.
  Back();
  EXPECT_TRUE(nw::DeviceServices::Instance().quitRequested);
}

// A home screen that opens before any promotion has come leaves the automatic opening to the next
// home screen of the run.
TEST_F(HomeFixture, AHomeScreenWithNoPromotionYetLeavesTheOpeningToTheNextOne) {
  // Level 1 is won from the start, so the empty list is the only thing that holds the panel back.
  nw::Prefs::SetString("Level1", "Finish");
  OpenHome(false);
  h.Seconds(0.5);
  ASSERT_TRUE(lib->smartMoreApps.empty());
  EXPECT_FALSE(FindPath("ZelAds/SmartMoreApp")->activeSelf());
  // Empty addresses are enough here: an entry has to exist, whatever it holds. isFirstTime is not
  // cleared either, so the opening below proves that the first home screen left the decision
  // pending.
  lib->smartMoreApps.push_back(SmartMoreApp{"", ""});
  ReopenHome();
  h.Seconds(0.5);
  EXPECT_TRUE(FindPath("ZelAds/SmartMoreApp")->activeSelf()) << "tried again, and opened";
  EXPECT_EQ(nw::Analytics::Instance().screens.back(), "Home FullScreen");
}

TEST_F(HomeFixture, TheBackKeyClosesTheFullScreenPromotionAndFreesItsPicture) {
  OpenHome(true);
  lib->FullSceenImage = std::make_shared<nw::Texture2D>(4, 4);
  // The weak pointer watches the picture without owning it. It expires only if no other owner,
  // such as a renderer, still holds the texture after the facade's pointer is cleared.
  std::weak_ptr<nw::Texture2D> picture = lib->FullSceenImage;
  // The state is set by hand, so the back key finds a full-screen promotion open without one
  // having been shown.
  Ads()->State = ZelAdsController::HomeState::FULLSCREEN;
  Back();
  EXPECT_EQ(lib->FullSceenImage, nullptr);
  EXPECT_TRUE(picture.expired());
  EXPECT_EQ(Ads()->State, ZelAdsController::HomeState::NOTHING);
  EXPECT_FALSE(nw::DeviceServices::Instance().quitRequested) << "that key only closed it";
}

TEST_F(HomeFixture, MoreEntriesThanTilesFillEveryTileAndStop) {
  OpenHome(true);
  for (int k = 0; k < 8; ++k)
    lib->smartMoreApps.push_back(SmartMoreApp{"https://example.org/" + std::to_string(k), ""});
  // Called directly, so neither the once-per-run flag nor the won level matters here.
  Ads()->ShowSmartMoreApps();
  h.Frames(1);
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(FindDeep("ZelAds", "Tile" + std::to_string(k))->activeSelf());
  TapObject(FindDeep("ZelAds", "Tile5"));
  // Tiles count from 1 and entries from 0, so Tile5 opens entry 4. The entries 5 to 7 have no tile
  // and are left out.
  EXPECT_EQ(nw::DeviceServices::Instance().openedUrls, std::vector<std::string>{"https://example.org/4"});
}

TEST_F(HomeFixture, OnlyWebAndStoreAddressesAreOpened) {
  OpenHome(true);
  lib->smartMoreApps = {SmartMoreApp{"file:///etc/passwd", ""}, SmartMoreApp{"market://details?id=x", ""},
                        SmartMoreApp{"javascript:alert(1)", ""}, SmartMoreApp{"HTTPS://example.org/a", ""}};
  Ads()->ShowSmartMoreApps();
  h.Frames(1);
  for (int k = 1; k <= 4; ++k) TapObject(FindDeep("ZelAds", "Tile" + std::to_string(k)));
  // The addresses are recorded in the order of the taps. The scheme is matched without regard to
  // case and the address is passed on unchanged; the file and javascript entries open nothing.
  EXPECT_EQ(nw::DeviceServices::Instance().openedUrls,
            (std::vector<std::string>{"market://details?id=x", "HTTPS://example.org/a"}));
}

// The list panel's layout: two mirrored columns in portrait, two mirrored rows in landscape.
struct ListCase {
  const char* name;
  int entries;
  int width, height;
  nw::Vec2 size, anchored;
  std::vector<nw::Vec3> cards;
};
class HomeMoreAppList : public HomeFixture, public testing::WithParamInterface<ListCase> {};

TEST_P(HomeMoreAppList, LaysOutOneCardPerEntry) {
  const ListCase& c = GetParam();
  OpenHome(true);
  // The size is set after the home screen opens but before the list is laid out, because the
  // layout depends on whether the width exceeds the height.
  nw::Screen::SetSize(c.width, c.height);
  for (int k = 0; k < c.entries; ++k)
    lib->MoreApp.push_back(MoreVo{"https://example.org/" + std::to_string(k), "A game", "3", "", "Game"});
  // The smart panel's button opens the list in its place.
  Ads()->ShowSmartMoreApps();
  h.Frames(1);
  TapObject(FindDeep("ZelAds", "MoreAppShow"));
  EXPECT_FALSE(FindPath("ZelAds/SmartMoreApp") && FindPath("ZelAds/SmartMoreApp")->activeSelf());
  // The wait grows with the number of entries, so that all cards are in place before the sizes and
  // positions are compared.
  h.Frames(c.entries + 2);
  auto* list = FindPath("ZelAds/MoreAppList")->GetComponent<MoreApp>();
  EXPECT_TRUE(list->gameObject()->activeSelf());
  EXPECT_EQ(list->containerSize.x, c.size.x);
  EXPECT_EQ(list->containerSize.y, c.size.y);
  EXPECT_EQ(list->containerAnchored.x, c.anchored.x);
  EXPECT_EQ(list->containerAnchored.y, c.anchored.y);
  // The content rectangle has that size and place; the first card stands in the panel.
  const auto* rect = FindPath("ZelAds/MoreAppList/Viewport/Container")->GetComponent<nw::RectTransform>();
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->width(), c.size.x);
  EXPECT_EQ(rect->height(), c.size.y);
  EXPECT_EQ(rect->center(), c.anchored);
  // This is the world position. The container's centre can lie far from the view's centre, at y
  // -730 in portrait, so the card's local position would not tell whether it is visible. The
  // limits are half the view, 240 by 427 in portrait.
  const nw::Vec3 first = list->MoreAppItem.front()->position();
  EXPECT_LT(std::abs(first.x), float(c.width) / 2) << "the first card is on screen";
  EXPECT_LT(std::abs(first.y), float(c.height) / 2);
  ASSERT_EQ(list->MoreAppItem.size(), c.cards.size());
  for (size_t i = 0; i < c.cards.size(); ++i) {
    nw::GameObject* card = list->MoreAppItem[i].Get();
    EXPECT_TRUE(nw::NearlyEqual(card->localPosition(), c.cards[i])) << i;
    auto* item = card->GetComponent<Item>();
    // Odd indices are the second card of a pair, in the right column or the other row. In
    // landscape the pair differs along y, in portrait along x, so the edges are read from that
    // axis: portrait card 3 has 10 and -20, card 2 has 0 and 0.
    const bool mirrored = i % 2 == 1;
    const nw::Vec2 edge = c.width > c.height ? nw::Vec2{item->offsetMin.y, item->offsetMax.y}
                                             : nw::Vec2{item->offsetMin.x, item->offsetMax.x};
    EXPECT_EQ(edge, mirrored ? nw::Vec2(10, -20) : nw::Vec2(0, 0)) << i;
  }
  // Closing destroys the cards.
  Back();
  // Destroyed cards leave the container only as frames run, so one more passes before it is
  // checked for being empty.
  h.Frames(1);
  EXPECT_FALSE(FindPath("ZelAds/MoreAppList")->activeSelf());
  EXPECT_TRUE(FindPath("ZelAds/MoreAppList/Viewport/Container")->children().empty());
}

// Cards go in pairs, 295 apart. Five entries in portrait make three rows at 0, -295 and -590, the
// last with one card; eleven in landscape make six columns up to 1475. In landscape both cards of
// a pair have the same local position, and only their edge offsets tell the rows apart.
INSTANTIATE_TEST_SUITE_P(
    Home, HomeMoreAppList,
    testing::Values(ListCase{"FiveInPortrait",
                             5,
                             480,
                             854,
                             {400, 1190},
                             {0, -730},
                             {{-105, 0, 0}, {105, 0, 0}, {-105, -295, 0}, {105, -295, 0}, {-105, -590, 0}}},
                    ListCase{"ElevenInLandscape",
                             11,
                             854,
                             480,
                             {1630, 600},
                             {885, 0},
                             {{0, 0, 0},
                              {0, 0, 0},
                              {295, 0, 0},
                              {295, 0, 0},
                              {590, 0, 0},
                              {590, 0, 0},
                              {885, 0, 0},
                              {885, 0, 0},
                              {1180, 0, 0},
                              {1180, 0, 0},
                              {1475, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// With a limit of 15, a text of 14 characters is kept, one of exactly 15 keeps all its characters
// but already gets the dots, and one of 16 loses its last. The accented text has 16 characters but
// more bytes, so cutting by bytes would shorten it too far or split a letter.
TEST(HomeMoreAppCard, ShortensTextsAtTheirLimits) {
  EXPECT_EQ(Item::getLimit("Fourteen chars", 15), "Fourteen chars");
  EXPECT_EQ(Item::getLimit("Fifteen chars!!", 15), "Fifteen chars!!...");
  EXPECT_EQ(Item::getLimit("Sixteen chars!!!", 15), "Sixteen chars!!...");
  EXPECT_EQ(Item::getLimit("Čerešňová šťava!", 15), "Čerešňová šťava...") << "characters, not bytes";
}

TEST_F(HomeFixture, ACardShowsItsStarsSideBySide) {
  OpenHome(true);
  lib->MoreApp = {MoreVo{"https://example.org/a", "d", "3", "", "t"},
                  MoreVo{"https://example.org/b", "d", "x", "", "t"}};
  Ads()->MoreAppShow();
  h.Frames(4);
  auto* list = FindPath("ZelAds/MoreAppList")->GetComponent<MoreApp>();
  ASSERT_EQ(list->MoreAppItem.size(), 2u);
  std::vector<float> xs;
  nw::GameObject* card = list->MoreAppItem[0].Get();
  for (const auto& child : card->children())
    if (child->name() == "Star" || child->name() == "StarCopy") xs.push_back(child->localPosition().x);
  // A value of 3 gives the card's own star and two copies, each 15 to the right of the one before.
  EXPECT_EQ(xs, (std::vector<float>{-60, -45, -30}));
  int stars = 0;
  // Each comparison adds 1 for a copy and 0 for anything else. The card's own Star is not counted,
  // so 0 means that no copies were made.
  for (const auto& child : list->MoreAppItem[1]->children()) stars += child->name() == "StarCopy";
  EXPECT_EQ(stars, 0) << "a star value that is no number gives the card's own star only";
}

}  // namespace
