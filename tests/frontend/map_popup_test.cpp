// The level popup on the map: what it shows, its booster offers and their purchase, Play and
// close; and the map header's daily gift popup, headless.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "frontend/buy_item.h"
#include "frontend/click_item.h"
#include "frontend/currency_manager.h"
#include "frontend/daily_gift_handler.h"
#include "frontend/inventory_manager.h"
#include "frontend/map_scene_controller.h"
#include "frontend/popup_manager.h"
#include "frontend/slide_popup.h"
#include "platform/services/localization.h"
#include "tests/frontend/map_fixture.h"

namespace {

using nw::test::MapFixture;

// Drives the real map scene with simulated taps and time, then reads the result back from the
// popup's objects, the prefs and the static game state. A test stores its progress first, then
// calls OpenMap, then OpenLevel, and only then reads the popup. The helpers look their object up
// anew at each call, so no pointer is kept across an opening or a scene load. Text and Picture use
// what they find unchecked: the path must name an existing part with that renderer.
class MapPopup : public MapFixture {
 protected:
  // The wait lets the panel finish dropping in; until then its position and the places to tap are
  // still moving.
  void OpenLevel(int n) {
    TapObject(LevelButton(n));
    h.Seconds(0.6);
  }
  static nw::GameObject* Popup() { return FindPath("PopupLevel"); }
  static nw::GameObject* Part(const std::string& path) { return Popup()->FindChild("Panel/Content/" + path); }
  static std::string Text(const std::string& path) {
    return Part(path)->GetComponent<nw::TextRenderer>()->text;
  }
  static std::string Picture(const std::string& path) {
    return Part(path)->GetComponent<nw::SpriteRenderer>()->sprite;
  }
  // Counts each fill's own switch, not its parents', so it can also be read while the popup is
  // hidden.
  static int FilledStars() {
    int n = 0;
    for (const char* s : {"Stars/Star1/Fill", "Stars/Star2/Fill", "Stars/Star3/Fill"})
      n += Part(s)->activeSelf();
    return n;
  }
  // A stand-in popup of the stack, as the shop and gift popups are.
  nw::GameObject* StandIn(PopupRef PopupManager::*slot) {
    PopupManager* stack = PopupManager::poupManager.Get();
    nw::GameObject* obj = nw::GameObject::Create("StandIn", stack->gameObject());
    auto* popup = obj->AddComponent<SlidePopup>();
    // Switched off before it goes into the slot, so finding it on later proves that the stack
    // showed it.
    obj->SetActive(false);
    stack->*slot = popup;
    return obj;
  }
};

TEST_F(MapPopup, ShowsTheLevelAndPlayStartsIt) {
  WinUpTo(13);
  nw::Prefs::SetInt("NumberStarLevel 13", 2);
  OpenMap();
  OpenLevel(13);
  ASSERT_TRUE(Popup()->activeSelf());
  EXPECT_TRUE(nw::NearlyEqual(Popup()->GetChild(0)->position(), {0, 0, 0}, 0.5f)) << "the panel dropped in";
  // The leading space keeps a title such as "113" from matching.
  EXPECT_NE(Text("Title/Text").find(" 13"), std::string::npos);
  EXPECT_EQ(Picture("ModePicture"), "goal_boss");  // 13 mod 4 = 1
  EXPECT_EQ(FilledStars(), 2);
  EXPECT_EQ(Contance::NUMBER_LEVEL, 13);
  EXPECT_EQ(Contance::MODE, "boss_battle");
  // The buttons behind the popup do not react.
  TapObject(LevelButton(12));
  EXPECT_EQ(Contance::NUMBER_LEVEL, 13);
  TapObject(Part("Play"));
  EXPECT_GT(UntilScene("GamePlay", 3), 0);
  EXPECT_EQ(Contance::NUMBER_LEVEL, 13);
}

TEST_F(MapPopup, CloseHidesItAndTheNextLevelShowsItsOwnMode) {
  WinUpTo(14);
  OpenMap();
  OpenLevel(14);
  TapObject(Part("Close"));
  // Checked before any wait: the selection ends with the tap, while the popup itself gets 0.3 s to
  // leave.
  EXPECT_FALSE(SizeScroll::selected);
  h.Seconds(0.3);
  EXPECT_FALSE(Popup()->activeSelf());
  EXPECT_EQ(FilledStars(), 0);
  OpenLevel(15);
  // 15 mod 4 = 3, while level 14 gives 2, so a picture left over from the first opening would fail
  // here.
  EXPECT_EQ(Picture("ModePicture"), "goal_clear_juice");
  EXPECT_EQ(Contance::MODE, "clear_juice");
  EXPECT_EQ(Active(), "MapLevel");
}

// Under Play a help tip, drawn anew at every opening; over many openings every tip shows.
TEST_F(MapPopup, EachOpeningShowsAHelpTip) {
  WinUpTo(3);
  OpenMap();
  std::set<std::string> tips = {nw::Localization::GetTermTranslation("tips_0"),
                                nw::Localization::GetTermTranslation("tips_6"),
                                nw::Localization::GetTermTranslation("FTUE_animated_body_pitcher"),
                                nw::Localization::GetTermTranslation("tips_match3")};
  std::set<std::string> seen;
  // If the four tips are equally likely, one given tip stays unseen in 40 openings with a chance
  // of 0.75^40, about 1 in 100,000.
  for (int i = 0; i < 40; ++i) {
    OpenLevel(2);
    const std::string tip = Text("Tip");
    EXPECT_EQ(tips.count(tip), 1u) << tip;
    seen.insert(tip);
    TapObject(Part("Close"));
    h.Seconds(0.3);
  }
  EXPECT_EQ(seen, tips);
}

TEST_F(MapPopup, TheTwoOffersAreDifferentAndEachBoosterLeadsEquallyOften) {
  WinUpTo(3);
  OpenMap();
  auto* item = LevelButton(2)->GetComponent<ClickItem>();
  std::array<int, 3> first{};
  for (int draw = 0; draw < 600; ++draw) {
    // Refilled before each draw, so every draw chooses among all three boosters whatever the last
    // one left.
    item->itemarray = {0, 1, 2};
    item->RandomItem();
    const std::string a = Picture("Offer1/Icon"), b = Picture("Offer2/Icon");
    ASSERT_NE(a, b) << draw;
    first[size_t(item->b0)]++;
    EXPECT_EQ(std::stoi(Text("Offer1/Buy/Price")), (std::array<int, 3>{10, 30, 40}[size_t(item->b0)]))
        << "breaker 10, column breaker 30, row breaker 40";
  }
  // 600 draws over three boosters give 200 each, with a standard deviation of about 11.5; 45 is
  // just under four of them, so a fair draw very rarely fails.
  for (int n : first) EXPECT_NEAR(n, 200, 45);
}

TEST_F(MapPopup, BuyingAColumnBreakerTakesThirtyCoinsOrAsksForMore) {
  WinUpTo(3);
  OpenMap();
  nw::GameObject* notEnough = StandIn(&PopupManager::popupNotEnoughCoinController);
  OpenLevel(2);
  auto* offer = Part("Offer1")->GetComponent<BuyItem>();
  // Opening the level draws the offers at random; this sets the first one to a known booster and
  // price.
  offer->SetBooster(1, 1);
  EXPECT_EQ(Text("Offer1/Buy/Price"), "30");
  CurrencyManager* wallet = CurrencyManager::Instance.Get();
  InventoryManager* inventory = InventoryManager::Instance.Get();
  wallet->Credit(CurrencyManager::Currency::COIN, 25);
  TapObject(Part("Offer1/Buy"));
  EXPECT_TRUE(PopupManager::poupManager->IsShowingPopup());
  // The stack counts the popup at once, but its object is switched on only later.
  h.Seconds(1);
  EXPECT_TRUE(notEnough->activeSelf());
  EXPECT_EQ(wallet->CheckBalance(CurrencyManager::Currency::COIN), 25);
  EXPECT_EQ(inventory->GetItemCount(Booster::BoosterType::COLUMN_BREAKER), 0);
  PopupManager::poupManager->HideAllPopup();
  h.Seconds(1);
  // 25 + 5 = 30, exactly the price: an equal balance must be enough and leaves 0.
  wallet->Credit(CurrencyManager::Currency::COIN, 5);
  TapObject(Part("Offer1/Buy"));
  EXPECT_EQ(wallet->CheckBalance(CurrencyManager::Currency::COIN), 0);
  EXPECT_EQ(inventory->GetItemCount(Booster::BoosterType::COLUMN_BREAKER), 1);
  EXPECT_EQ(Text("Offer1/Count"), "1");
}

TEST_F(MapPopup, TheDailyGiftOpensByItselfOncePerRun) {
  // A static flag outlives scene loads, so clearing it stands for a new run of the game.
  MapSceneController::isPopupDailyGift = false;
  nw::Prefs::SetString(MapSceneController::ENABLE_SHOW_DAILY_GIFT, "true");
  DailyGiftHandler::quantityOfTask = 10;
  DailyGiftHandler::quantityOfTaskCompleted = 3;
  OpenMap();
  h.Seconds(1);
  EXPECT_TRUE(FindPath("PopupManager/PopupDailyGift")->activeSelf()) << "the first visit";
  EXPECT_EQ(nw::Prefs::GetString(MapSceneController::ENABLE_SHOW_DAILY_GIFT), "") << "taken by its show";
  Back();
  h.Seconds(1);
  EXPECT_FALSE(PopupManager::poupManager->IsShowingPopup());
  // A failed ASSERT in here leaves only the lambda; the test itself goes on.
  auto visit = [&] {
    ASSERT_TRUE(nw::SceneManager::LoadScene("MapLevel"));
    h.Seconds(1);
  };
  // A second visit in the same run, the gift due again: no popup.
  nw::Prefs::SetString(MapSceneController::ENABLE_SHOW_DAILY_GIFT, "true");
  visit();
  EXPECT_FALSE(PopupManager::poupManager->IsShowingPopup()) << "a second visit in the same run";
  // The first visit of later runs.
  struct Run {
    const char* due;
    int done;
    bool shown;
  };
  // The first run has both conditions met; the second drops the due mark, the third has all 10
  // tasks done, and either alone must keep the popup off.
  for (const Run& run : {Run{"true", 3, true}, Run{"", 3, false}, Run{"true", 10, false}}) {
    MapSceneController::isPopupDailyGift = false;
    nw::Prefs::SetString(MapSceneController::ENABLE_SHOW_DAILY_GIFT, run.due);
    DailyGiftHandler::quantityOfTaskCompleted = run.done;
    visit();
    EXPECT_EQ(FindPath("PopupManager/PopupDailyGift")->activeSelf(), run.shown)
        << "due '" << run.due << "', " << run.done << " of 10 done";
  }
}

}  // namespace
