// The shop and the coin packs in the home screen: boosters bought for coins, the not-enough-coins
// popup in the shop's place, the pack buttons with the store's prices, and every way the local
// store can deliver a purchase, each credited once or not at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/iap_controller.h"
#include "frontend/inventory_manager.h"
#include "frontend/reward_ledger.h"
#include "frontend/scenes/map_level_scene.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/purchase/purchase_service.h"
#include "services/zel_lib.h"
#include "tests/frontend/economy_fixture.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

using nw::Prefs;
using nw::PurchaseOutcome;
using nw::PurchaseService;
using B = Booster::BoosterType;

// The tests share one pattern: set the services up, call OpenHome, tap through the popups, then
// compare the stored balance, the popup stack and the analytics events. Whatever the launch must
// find has to be set before OpenHome; whatever lives in an object the launch creates can only be
// set after it.
class Shop : public nw::test::FrontEnd {
 protected:
  // The three services are singletons that outlive a test, so events, a catalogue or an outcome
  // script left by one test would reach the next. The constructor runs before the test body, which
  // leaves the body free to set its own catalogue or network state.
  Shop() {
    nw::Analytics::Instance().Reset();
    PurchaseService::Instance().Reset();
    nw::DeviceServices::Instance().Reset();
  }
  // The balance and ZelLib come before Launch so that the first scene starts with both. A failed
  // ASSERT here leaves only this helper; the calling test still runs on.
  void OpenHome(int coins) {
    Prefs::SetInt("COIN", coins);
    ZelLib::CreateInstance();
    Launch();
    ASSERT_GT(UntilScene("Home"), 0);
  }
  void Open(const std::string& button) {
    Tap(button);
    h.Seconds(1);
  }
  // Lists the popups from the bottom up with one blank between them: "PopupShop PopupBuyCoins"
  // means the packs lie over the shop, and an empty string means no popup is open.
  std::string Stack() const {
    std::string s;
    for (const PopupRef& p : PopupManager::poupManager->popupStack)
      s += (s.empty() ? "" : " ") + dynamic_cast<nw::Component*>(p.Get())->gameObject()->name();
    return s;
  }
  // A missing object or text yields a string naming the path, so a wrong path fails the comparison
  // readably instead of dereferencing null.
  static std::string Text(const std::string& path) {
    nw::GameObject* o = FindPath(path);
    auto* t = o ? o->GetComponent<nw::TextRenderer>() : nullptr;
    return t ? t->text : "<none: " + path + ">";
  }
  // False stands for a missing object as well as a hidden one, so a negative check alone does not
  // prove that the path exists.
  static bool On(const std::string& path) {
    nw::GameObject* o = FindPath(path);
    return o && o->activeInHierarchy();
  }
  std::vector<std::string> Events(const std::string& category) const {
    std::vector<std::string> out;
    for (const nw::AnalyticsEvent& e : nw::Analytics::Instance().events)
      if (e.category == category) out.push_back(e.label + " | " + e.action);
    return out;
  }
  // Reads the stored balance, which changes at once, and not the counter on the screen, which
  // needs time to climb to it.
  int Coins() const { return Prefs::GetInt("COIN", 0); }
  static constexpr const char* kShop = "PopupManager/PopupShop/";
};

TEST_F(Shop, TheRowsShowTheirPricesAndTheBoostersOwned) {
  Prefs::SetInt("ROW_BREAKER", 2);
  OpenHome(0);
  Open("EconomyButtons/Shop");
  const std::string p = kShop;
  EXPECT_EQ(Stack(), "PopupShop");
  EXPECT_EQ(Text(p + "Items/Breaker/Price"), "10");
  EXPECT_EQ(Text(p + "Items/ColumnBreaker/Price"), "30");
  EXPECT_EQ(Text(p + "Items/RowBreaker/Price"), "40");
  EXPECT_EQ(Text(p + "Items/RowBreaker/Count"), "2");
  EXPECT_FALSE(On(p + "GetCoins"));  // offline: no free coins
}

struct BuyCase {
  const char* name;
  int coins;
  int coinsAfter;
  // Also picks the branch of the test: above zero means the purchase must have gone through.
  int ownedAfter;
  const char* stack;
};
class ShopBuy : public Shop, public testing::WithParamInterface<BuyCase> {};

// The two cases lie on either side of the price of 30. With 30 coins the balance ends at 0, one
// booster is owned and the shop stays open; with 29 nothing is taken and the other popup opens.
TEST_P(ShopBuy, ACostOfThirtyTakesExactlyThirtyOrOpensTheNotEnoughPopup) {
  const BuyCase& c = GetParam();
  OpenHome(c.coins);
  Open("EconomyButtons/Shop");
  Tap(std::string(kShop) + "Items/ColumnBreaker/Buy");
  h.Seconds(1);
  EXPECT_EQ(Coins(), c.coinsAfter);
  EXPECT_EQ(InventoryManager::Instance->GetItemCount(B::COLUMN_BREAKER), c.ownedAfter);
  EXPECT_EQ(Stack(), c.stack);
  if (c.ownedAfter > 0) {
    EXPECT_EQ(Text(std::string(kShop) + "Items/ColumnBreaker/Count"), "1");
    EXPECT_EQ(Events("Shop"), std::vector<std::string>{"Buy Item COLUMN_BREAKER | Buy Item"});
    return;
  }
  EXPECT_TRUE(Events("Shop").empty());
  // Offline the not-enough popup offers only its way back.
  EXPECT_TRUE(On("PopupManager/PopupNotEnoughCoin/Back"));
  EXPECT_TRUE(On("PopupManager/PopupNotEnoughCoin/MsgNotGetFree"));
  EXPECT_FALSE(On("PopupManager/PopupNotEnoughCoin/FullButtons"));
  EXPECT_FALSE(On("PopupManager/PopupShop"));
  // Back leads to the bare home screen and not to the shop, because this popup replaced the shop
  // on the stack instead of lying over it.
  Tap("PopupManager/PopupNotEnoughCoin/Back");
  h.Seconds(1.5);
  EXPECT_EQ(Stack(), "");
  EXPECT_FALSE(On("PopupManager/PopupShop"));
  EXPECT_FALSE(On("PopupManager/BlackScreen"));
}

// The case names become part of the test names, for which googletest accepts only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Coins, ShopBuy,
                         testing::Values(BuyCase{"Thirty", 30, 0, 1, "PopupShop"},
                                         BuyCase{"TwentyNine", 29, 29, 0, "PopupNotEnoughCoin"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shop, OnlineWithAFreeOfferTheNotEnoughPopupLeadsToFreeCoinsOrPacks) {
  nw::DeviceServices::Instance().reachabilityOverride = nw::NetworkReachability::ReachableViaLocalAreaNetwork;
  OpenHome(5);
  // The offer can only be set once OpenHome has created zelLib, and it must be there before the
  // shop opens for GetCoins to show.
  ZelLib::zelLib->rewardInfo.rate_reward.coin = 10;
  ZelLib::zelLib->rewardInfo.rate_reward.url = "https://store.example/rate";
  Open("EconomyButtons/Shop");
  EXPECT_TRUE(On(std::string(kShop) + "GetCoins"));
  // Five coins are short of the row breaker's price of 40.
  Tap(std::string(kShop) + "Items/RowBreaker/Buy");
  h.Seconds(1);
  EXPECT_TRUE(On("PopupManager/PopupNotEnoughCoin/FullButtons"));
  EXPECT_TRUE(On("PopupManager/PopupNotEnoughCoin/MsgGetFree"));
  EXPECT_FALSE(On("PopupManager/PopupNotEnoughCoin/Back"));
  EXPECT_FALSE(On("PopupManager/PopupNotEnoughCoin/MsgNotGetFree"));
  Open("PopupManager/PopupNotEnoughCoin/FullButtons/BuyCoin");
  // The packs stand alone on the stack: the not-enough popup gives up its place to them, as the
  // shop did before.
  EXPECT_EQ(Stack(), "PopupBuyCoins");
}

TEST_F(Shop, TheCoinPackPopupStandsOverTheShopAndGoesBackToIt) {
  OpenHome(0);
  Open("EconomyButtons/Shop");
  Open(std::string(kShop) + "BuyCoins");
  EXPECT_EQ(Stack(), "PopupShop PopupBuyCoins");
  EXPECT_TRUE(On("PopupManager/PopupBuyCoins"));
  // The covered shop keeps its place on the stack but is switched off, and Back switches it on
  // again.
  EXPECT_FALSE(On("PopupManager/PopupShop"));
  Back();
  h.Seconds(1);
  EXPECT_EQ(Stack(), "PopupShop");
  EXPECT_TRUE(On("PopupManager/PopupShop"));
}

// The shop and the coin packs report their screens each time they show; the packs' name has two
// blanks.
TEST_F(Shop, TheShopAndTheCoinPacksSendTheirScreenViews) {
  OpenHome(0);
  Open("EconomyButtons/Shop");
  Open(std::string(kShop) + "BuyCoins");
  Back();
  h.Seconds(1);
  std::vector<std::string> popups;
  // The home screen's own two names are left out, so the list holds popups only. The second "Shop
  // Screen" comes from the return out of the packs.
  for (const std::string& s : nw::Analytics::Instance().screens)
    if (s != "Home Screen" && s != "Home FullScreen") popups.push_back(s);
  EXPECT_EQ(popups, (std::vector<std::string>{"Shop Screen", "Get Coins  Screen", "Shop Screen"}));
}

struct PackCase {
  const char* button;
  int coins;
  const char* price;
};
class CoinPack : public Shop, public testing::WithParamInterface<PackCase> {};

TEST_P(CoinPack, CreditsItsCoinsOnceAndTurnsTheAdsOffForGood) {
  const PackCase& c = GetParam();
  // A balance that is not zero shows that the pack is added and does not overwrite: 7 coins and
  // the pack of 25 make 32.
  OpenHome(7);
  Open("EconomyButtons/Shop");
  Open(std::string(kShop) + "BuyCoins");
  const std::string pack = std::string("PopupManager/PopupBuyCoins/Packs/") + c.button;
  EXPECT_EQ(Text(pack + "/Price"), c.price);
  Tap(pack);
  // No time passes between the tap and this check, since an unscripted purchase is delivered
  // within the tap itself.
  EXPECT_EQ(Coins(), 7 + c.coins);
  EXPECT_EQ(Prefs::GetInt("REMOVE_ADS_KEY"), 1);
  EXPECT_FALSE(ZelLib::enabledBanner);
  EXPECT_FALSE(ZelLib::enabledFullScreen);
  const std::string n = std::to_string(c.coins);
  EXPECT_EQ(Events("BuyCoins"), (std::vector<std::string>{"Prepare buy " + n + " coins | Before",
                                                          "Buy " + n + " coins completed | Complete"}));
  // The wait gives a second credit time to appear before the balance is read again, and lets the
  // counter finish its climb.
  h.Seconds(3);
  EXPECT_EQ(Coins(), 7 + c.coins);
  EXPECT_EQ(Text("Coins/Counter"), std::to_string(7 + c.coins));  // the balance climbs to it
}

INSTANTIATE_TEST_SUITE_P(Packs, CoinPack,
                         testing::Values(PackCase{"25", 25, "$0.99"}, PackCase{"135", 135, "$4.99"},
                                         PackCase{"275", 275, "$9.99"}, PackCase{"575", 575, "$19.99"},
                                         PackCase{"1475", 1475, "$49.99"}, PackCase{"3125", 3125, "$99.99"}),
                         [](const auto& info) { return std::string("Coins") + info.param.button; });

TEST_F(Shop, PacksTheStoreDoesNotListAreHidden) {
  // The store lists two packs, the second without a price: the others are hidden, it keeps "-".
  PurchaseService::Instance().SetCatalogue({{"com.tarnwick.brightmeadow.nectarwhirl.25coins", "", "$1.00"},
                                            {"com.tarnwick.brightmeadow.nectarwhirl.135coins", "", ""}});
  OpenHome(0);
  Open("EconomyButtons/Shop");
  Open(std::string(kShop) + "BuyCoins");
  const std::string packs = "PopupManager/PopupBuyCoins/Packs/";
  EXPECT_TRUE(On(packs + "25"));
  EXPECT_EQ(Text(packs + "25/Price"), "$1.00");
  EXPECT_TRUE(On(packs + "135"));
  EXPECT_EQ(Text(packs + "135/Price"), "-");
  for (const char* hidden : {"275", "575", "1475", "3125"}) EXPECT_FALSE(On(packs + hidden)) << hidden;
}

TEST_F(Shop, AnEmptyCatalogueHidesEveryPack) {
  // An empty list is not the same as setting no catalogue: without this call all six packs have
  // prices, as the CoinPack cases show.
  PurchaseService::Instance().SetCatalogue({});
  OpenHome(0);
  Open("EconomyButtons/Shop");
  Open(std::string(kShop) + "BuyCoins");
  for (const char* pack : {"25", "135", "275", "575", "1475", "3125"})
    EXPECT_FALSE(On(std::string("PopupManager/PopupBuyCoins/Packs/") + pack)) << pack;
}

TEST_F(Shop, ThePackCreditStopsAtTheWalletsCapAndTheAdsGoAllTheSame) {
  OpenHome(100);
  // Entry 0 is the limit for coins. 100 + 3125 would be 3225, so the credit is cut off at 1000.
  CurrencyManager::Instance->currencyLimit[0] = 1000;
  nw::LogCapture log;
  IAPController::Instance->PurchaseItem("com.tarnwick.brightmeadow.nectarwhirl.3125coins");
  EXPECT_EQ(Coins(), 1000);
  EXPECT_EQ(Prefs::GetInt("REMOVE_ADS_KEY"), 1);
}

// The ways a purchase can come back; each is credited once or not at all.
struct DeliveryCase {
  const char* name;
  PurchaseOutcome outcome;
  // The expected ads flag and event count follow from this too: a credited purchase has the
  // "Before" and "Complete" events, any other just "Before".
  int coinsAfter;
};
class Delivery : public Shop, public testing::WithParamInterface<DeliveryCase> {};

TEST_P(Delivery, CreditsOnceOrNothing) {
  const DeliveryCase& c = GetParam();
  OpenHome(0);
  Open("EconomyButtons/Shop");
  Open(std::string(kShop) + "BuyCoins");
  PurchaseService::Instance().script = {c.outcome};
  Tap("PopupManager/PopupBuyCoins/Packs/25");
  // Half a second beyond the store's delay lets the late delivery arrive, and gives the other
  // outcomes the same time to credit something wrongly.
  h.Seconds(PurchaseService::Instance().lateSeconds + 0.5);
  EXPECT_EQ(Coins(), c.coinsAfter);
  EXPECT_EQ(Prefs::GetInt("REMOVE_ADS_KEY"), c.coinsAfter > 0 ? 1 : 0);
  EXPECT_EQ(Events("BuyCoins").size(), c.coinsAfter > 0 ? 2u : 1u);
  // A restore brings no consumable back.
  IAPController::Instance->RestoreTransactions();
  EXPECT_EQ(Coins(), c.coinsAfter);
  // Whatever the outcome, no purchase may stay pending, or the store would deliver it again at the
  // next start. A key that was never written counts as empty here.
  EXPECT_EQ(Prefs::GetString(PurchaseService::PENDING_KEY, "[]"), "[]");
}

INSTANTIATE_TEST_SUITE_P(Outcomes, Delivery,
                         testing::Values(DeliveryCase{"Complete", PurchaseOutcome::Complete, 25},
                                         DeliveryCase{"DeliveredTwice", PurchaseOutcome::DeliverTwice, 25},
                                         DeliveryCase{"Late", PurchaseOutcome::Late, 25},
                                         DeliveryCase{"Cancelled", PurchaseOutcome::Cancel, 0},
                                         DeliveryCase{"Failed", PurchaseOutcome::Fail, 0},
                                         DeliveryCase{"Deferred", PurchaseOutcome::Defer, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shop, APurchaseDeliveredAfterItsSceneClosedIsCreditedOnceWithoutItsHandler) {
  OpenHome(0);
  Open("EconomyButtons/Shop");
  Open(std::string(kShop) + "BuyCoins");
  EXPECT_TRUE(IAPController::purchaseListener);
  PurchaseService::Instance().script = {PurchaseOutcome::Late};
  Tap("PopupManager/PopupBuyCoins/Packs/135");
  EXPECT_EQ(Coins(), 0);
  // The scene has to change before lateSeconds have passed, otherwise the delivery would still
  // find the home scene's listener.
  nw::SceneManager::LoadScene(MapLevelScene::NAME);
  ASSERT_GT(UntilScene(MapLevelScene::NAME), 0);
  EXPECT_FALSE(IAPController::purchaseListener);
  h.Seconds(PurchaseService::Instance().lateSeconds + 0.5);
  EXPECT_EQ(Coins(), 135);
  // The "Complete" event is sent even without the listener, so the credit and its report do not
  // depend on the open scene.
  EXPECT_EQ(Events("BuyCoins").size(), 2u);
}

TEST_F(Shop, AnIdOutsideThePacksCreditsNothingAndSendsNoEvent) {
  OpenHome(0);
  nw::PurchaseEvent e;
  e.purchasedItem.Id = "com.example.other";
  e.transactionId = "t-1";
  // The event goes straight to the controller, because no pack button can send an id such as this
  // one.
  IAPController::Instance->onPurchased(e);
  e.purchasedItem.Id = "";
  IAPController::Instance->onPurchased(e);
  EXPECT_EQ(Coins(), 0);
  EXPECT_TRUE(Events("BuyCoins").empty());
  EXPECT_EQ(Prefs::GetInt("REMOVE_ADS_KEY"), 0);
}

// A kill between the store's delivery and its finish: the store delivers again at the next
// start, and the pack is paid if and only if it was not paid before the kill.
struct RestartCase {
  const char* name;
  enum { NotPaid, Paid, Journal } before;  // paid in full; or only the payment's journal stored
};
// Built on EconomyWorld for its Boot and Kill, which let one test run the game twice over the same
// stored settings.
class KilledPurchase : public nw::test::EconomyWorld, public testing::WithParamInterface<RestartCase> {};

TEST_P(KilledPurchase, IsPaidOnceAfterTheRestart) {
  // One unfinished purchase, stored as a pair of transaction id and product id, which the store
  // delivers again during Boot.
  Prefs::SetString(PurchaseService::PENDING_KEY,
                   R"([["local-7","com.tarnwick.brightmeadow.nectarwhirl.275coins"]])");
  const std::string paidKey = std::string(IAPController::TRANSACTION_KEY) + "local-7";
  // The balance and the transaction's mark are both stored, so the new delivery must add nothing;
  // a second payment would show as 550.
  if (GetParam().before == RestartCase::Paid) {
    Prefs::SetInt("COIN", 275);
    Prefs::SetInt(paidKey, 1);
  }
  // The journal holds the payment but neither the coins nor the mark is stored yet. Boot has to
  // complete it, 0 + 275, and the repeated delivery must then find the mark and pay nothing more.
  if (GetParam().before == RestartCase::Journal)
    Prefs::SetString(RewardLedger::JOURNAL_KEY,
                     R"({"currency":0,"before":0,"amount":275,"keys":{")" + paidKey + R"(":1}})");
  Boot();
  EXPECT_EQ(Coins(), 275);
  EXPECT_EQ(Prefs::GetInt(ZelLib::REMOVE_ADS_KEY), 1) << "a pack switches the ads off however it was paid";
  EXPECT_FALSE(ZelLib::enabledBanner || ZelLib::enabledFullScreen);
  EXPECT_EQ(Prefs::GetString(PurchaseService::PENDING_KEY), "[]");
  // The second start shows that neither the journal nor the pending entry is used again.
  Kill();
  Boot();
  EXPECT_EQ(Coins(), 275);
}

INSTANTIATE_TEST_SUITE_P(Restart, KilledPurchase,
                         testing::Values(RestartCase{"NotPaidYet", RestartCase::NotPaid},
                                         RestartCase{"PaidAlready", RestartCase::Paid},
                                         RestartCase{"OnlyThePaymentsJournal", RestartCase::Journal}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Two runs that start from the same stored settings (a copied data folder, a restored backup)
// give their sales different transaction ids, so neither sale reads as credited by the other.
TEST(LocalStore, SalesOfRunsFromTheSameSettingsHaveTheirOwnIds) {
  std::vector<std::string> ids;
  for (int run = 0; run < 2; ++run) {
    nw::MemoryPrefs copy;
    copy.SetInt(PurchaseService::NEXT_TX_KEY, 4);
    nw::PrefsScope scope(copy);
    PurchaseService& store = PurchaseService::Instance();
    // The store outlives the loop pass, so Reset stands in for a new process. It must also drop
    // the first pass's handler, or the second sale would be recorded twice and ids would hold
    // three entries.
    store.Reset();
    store.SetCatalogue({{IAPController::GETCOIN25, "25 coins", "$0.99"}});
    store.Initialise();
    // The handler is subscribed before the purchase because the delivery comes within
    // PurchaseProduct.
    store.onPurchased.Subscribe([&](const nw::PurchaseEvent& e) { ids.push_back(e.transactionId); });
    store.PurchaseProduct(IAPController::GETCOIN25);
    EXPECT_EQ(copy.GetInt(PurchaseService::NEXT_TX_KEY), 5);
  }
  // The handler refers to the local ids, so it must be gone from the store before this test
  // returns.
  PurchaseService::Instance().Reset();
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_NE(ids[0], ids[1]);
  // Both ids start with the stored counter 4, so it is the part after "local-4-" that has to tell
  // the runs apart.
  for (const std::string& id : ids) EXPECT_EQ(id.rfind("local-4-", 0), 0u) << id;
}
