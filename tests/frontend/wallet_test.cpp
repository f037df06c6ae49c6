// The wallet and the booster inventory on the stored settings, and the balance display.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frontend/bootstraping.h"
#include "frontend/currency_box.h"
#include "frontend/currency_manager.h"
#include "frontend/inventory_manager.h"
#include "frontend/scenes/persistent_objects.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/sqlite_prefs.h"
#include "support/headless.h"

namespace {

using Currency = CurrencyManager::Currency;
using B = Booster::BoosterType;

// Members are built in declaration order and destroyed in reverse, so the order here matters: the
// headless support and the preference scope are in place before MakeRoot runs, and the two manager
// references are taken from their static Instance only after that. Tests reach the stored values
// both through the managers and directly through nw::Prefs.
class Wallet : public testing::Test {
 protected:
  nw::test::Headless h;
  nw::MemoryPrefs store;
  nw::PrefsScope scope{store};
  Bootstraping* root = persistent_objects::MakeRoot();
  CurrencyManager& wallet = *CurrencyManager::Instance.Get();
  InventoryManager& inventory = *InventoryManager::Instance.Get();
};

TEST_F(Wallet, AFreshInstallHoldsNothing) {
  for (Currency c : {Currency::COIN, Currency::GEM}) EXPECT_EQ(wallet.CheckBalance(c), 0);
  for (B b : {B::BREAKER, B::COLUMN_BREAKER, B::ROW_BREAKER}) EXPECT_EQ(inventory.GetItemCount(b), 0);
  EXPECT_EQ(root->currencyManager.Get(), &wallet);
}

// One wallet operation after another on one balance, with the balance stored after each.
struct Op {
  enum Kind { Credit, Debit, Test } kind;
  int amount;
  // Checked after every operation, Test included, so a Test step repeats the balance of the step
  // before it: asking must not spend.
  int storedAfter;
  bool sufficient = false;  // for Test
};
struct WalletCase {
  const char* name;
  Currency currency;
  int cap;
  std::vector<Op> ops;
  bool warns = false;  // a credit was cut by the cap
};

class WalletTable : public Wallet, public testing::WithParamInterface<WalletCase> {};

TEST_P(WalletTable, StoresEveryStep) {
  const WalletCase& c = GetParam();
  // The enum value is the index into the cap list, so a case caps its own currency and leaves the
  // other alone.
  wallet.currencyLimit[static_cast<size_t>(c.currency)] = c.cap;
  // Capturing starts before the first step and spans them all, so warns speaks for the whole case
  // and not for one operation.
  nw::LogCapture log;
  const char* key = CurrencyManager::KeyOf(c.currency);
  for (size_t i = 0; i < c.ops.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    const Op& op = c.ops[i];
    if (op.kind == Op::Credit) wallet.Credit(c.currency, op.amount);
    if (op.kind == Op::Debit) wallet.Dedit(c.currency, op.amount);
    if (op.kind == Op::Test) {
      EXPECT_EQ(wallet.IsSufficient(c.currency, op.amount), op.sufficient);
    }
    // The fallback of -1 tells a key that was never written from a stored 0, which CheckBalance
    // alone would not show.
    EXPECT_EQ(nw::Prefs::GetInt(key, -1), op.storedAfter);
    EXPECT_EQ(wallet.CheckBalance(c.currency), op.storedAfter);
  }
  bool warned = false;
  for (const nw::LogLine& line : log.Lines()) warned |= line.level == nw::LogLevel::Warning;
  EXPECT_EQ(warned, c.warns);
}

// The last case relies on this being at least 10500000, as it expects that sum uncut and without a
// warning.
constexpr int kBig = CurrencyManager::DEFAULT_LIMIT;

// In the first case 50 + 80 = 130 is stored as 100 and warns; in the second 99 + 2 = 101 is cut by
// a single coin. The case name becomes part of the test name, so it must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Wallet, WalletTable,
    testing::Values(
        WalletCase{
            "CreditUpToTheCap", Currency::COIN, 100, {{Op::Credit, 50, 50}, {Op::Credit, 80, 100}}, true},
        WalletCase{"OneCoinPastTheCapIsCapped",
                   Currency::COIN,
                   100,
                   {{Op::Credit, 100, 100}, {Op::Debit, 1, 99}, {Op::Credit, 2, 100}},
                   true},
        WalletCase{"ExactBalanceIsSufficientAndDebitsToZero",
                   Currency::COIN,
                   kBig,
                   {{Op::Credit, 25, 25}, {Op::Test, 25, 25, true}, {Op::Debit, 25, 0}}},
        WalletCase{"OneCoinShortIsInsufficient",
                   Currency::COIN,
                   kBig,
                   {{Op::Credit, 24, 24}, {Op::Test, 25, 24, false}, {Op::Test, 0, 24, true}}},
        WalletCase{"GemsAreApartFromCoins", Currency::GEM, kBig, {{Op::Credit, 7, 7}, {Op::Debit, 2, 5}}},
        // A sum past the largest int is capped, not wrapped round to a negative balance.
        WalletCase{"HugeCreditsDoNotOverflow",
                   Currency::COIN,
                   INT_MAX,
                   {{Op::Credit, INT_MAX - 5, INT_MAX - 5}, {Op::Credit, INT_MAX, INT_MAX}},
                   true},
        WalletCase{"TheDefaultCapTakesLargePurchases",
                   Currency::COIN,
                   kBig,
                   {{Op::Credit, 500000, 500000}, {Op::Credit, 10000000, 10500000}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A credit on a balance already above a lowered cap sets it down to the cap, and says so.
TEST_F(Wallet, ACreditOnABalanceAboveTheCapSetsItDownToTheCap) {
  // Written straight to the store, past Credit and its cap. The credit then makes 510 against a
  // cap of 100, and 100 is stored.
  nw::Prefs::SetInt("COIN", 500);
  wallet.currencyLimit[0] = 100;
  nw::LogCapture log;
  wallet.Credit(Currency::COIN, 10);
  EXPECT_EQ(wallet.CheckBalance(Currency::COIN), 100);
  EXPECT_TRUE(log.Contains("above the cap"));
}

TEST_F(Wallet, ACurrencyWithoutACapUsesTheDefaultCap) {
  wallet.currencyLimit.clear();
  nw::LogCapture log;
  wallet.Credit(Currency::GEM, 40);
  EXPECT_EQ(wallet.CheckBalance(Currency::GEM), 40);
  EXPECT_TRUE(log.Contains("no cap"));
}

// Taking 3 from 1 stores 0, not -2, and setting -5 stores 0 as well. SetItem replaces the count: 9
// over an existing 3 gives 9, not 12.
TEST_F(Wallet, InventoryNeverGoesBelowZero) {
  inventory.AddItem(B::ROW_BREAKER, 1);
  inventory.SubItem(B::ROW_BREAKER, 3);
  EXPECT_EQ(nw::Prefs::GetInt("ROW_BREAKER", -1), 0);
  inventory.SetItem(B::BREAKER, -5);
  EXPECT_EQ(nw::Prefs::GetInt("BREAKER", -1), 0);
  inventory.AddItem(B::COLUMN_BREAKER, 4);
  inventory.SubItem(B::COLUMN_BREAKER, 1);
  EXPECT_EQ(inventory.GetItemCount(B::COLUMN_BREAKER), 3);
  inventory.SetItem(B::COLUMN_BREAKER, 9);
  EXPECT_EQ(nw::Prefs::GetInt("COLUMN_BREAKER", -1), 9);
}

// Coins and boosters are in the player's data file: a new run reads what the last one left.
TEST(WalletStore, ValuesSurviveARestartOfTheStore) {
  // mkdtemp fills in the six X characters in place, so from the next line on this string is the
  // real folder name, used for the file path and for the removal at the end.
  std::string pattern = testing::TempDir() + "nw_wallet_XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path file = std::filesystem::path(pattern) / nw::SqlitePrefs::kFileName;
  {
    // Each run has its own block, so the first store is destroyed before the second opens the same
    // file.
    nw::test::Headless h;
    nw::SqlitePrefs store(file);
    ASSERT_TRUE(store.IsPersistent());
    nw::PrefsScope scope(store);
    persistent_objects::MakeRoot();
    CurrencyManager::Instance->Credit(Currency::COIN, 120);
    CurrencyManager::Instance->Dedit(Currency::COIN, 20);
    InventoryManager::Instance->AddItem(B::BREAKER, 2);
  }
  {
    nw::test::Headless h;
    nw::SqlitePrefs store(file);
    nw::PrefsScope scope(store);
    persistent_objects::MakeRoot();
    EXPECT_EQ(CurrencyManager::Instance->CheckBalance(Currency::COIN), 100);
    EXPECT_EQ(InventoryManager::Instance->GetItemCount(B::BREAKER), 2);
  }
  // With an error code, remove_all reports a failed removal there instead of throwing, so leftover
  // files do not fail the test.
  std::error_code ec;
  std::filesystem::remove_all(pattern, ec);
}

// The balance display on screen: checked on every fifth frame.
class BalanceDisplay : public Wallet {
 protected:
  nw::TextRenderer* MakeBox(int balance) {
    // The balance is stored and the counter attached before the first frame runs, so the box
    // starts with both in place. That one frame counts towards the five before the first check.
    nw::Prefs::SetInt("COIN", balance);
    nw::GameObject* obj = nw::GameObject::Create("CoinBox");
    box = obj->AddComponent<CurrencyBox>();
    box->counter = obj->AddComponent<nw::TextRenderer>();
    h.Frames(1);
    return box->counter.Get();
  }
  // What the display shows at each of the next checks.
  std::vector<std::string> Checks(int n) {
    std::vector<std::string> shown;
    for (int i = 0; i < n; ++i) {
      // Five frames hold exactly one check, so each entry is the text after one more of them.
      h.Frames(5);
      shown.push_back(box->counter->text);
    }
    return shown;
  }
  CurrencyBox* box = nullptr;
};

TEST_F(BalanceDisplay, ARiseCountsUpByAThirdOfTheGap) {
  nw::TextRenderer* text = MakeBox(0);
  EXPECT_EQ(text->text, "0");
  nw::Prefs::SetInt("COIN", 100);
  // The first check falls on the fifth frame after the start.
  h.Frames(3);
  EXPECT_EQ(text->text, "0");
  // Frame five: one from MakeBox, three above and this one. A third of 100, rounded down, gives
  // 33.
  h.Frames(1);
  EXPECT_EQ(text->text, "33");
  std::vector<std::string> rest = Checks(6);
  // Each step adds a third of the remaining gap, rounded down: 67 gives 22 (55), 45 gives 15 (70),
  // 30 gives 10 (80), 20 gives 6 (86), 14 gives 4 (90). The last gap of 10 is closed at once.
  EXPECT_EQ(rest, (std::vector<std::string>{"55", "70", "80", "86", "90", "100"}));
  EXPECT_EQ(Checks(2), (std::vector<std::string>{"100", "100"}));
}

TEST_F(BalanceDisplay, SmallRisesAndAllFallsShowAtTheNextCheck) {
  struct Step {
    int balance;
    const char* shown;
  };
  MakeBox(100);
  h.Frames(4);  // to the first check
  // Rises of 8, 10 and 10 and falls of 33 and 65 each show in full at one check. The order
  // matters, as each gap is measured from the balance before it.
  for (Step s : {Step{108, "108"}, Step{75, "75"}, Step{85, "85"}, Step{20, "20"}, Step{30, "30"}}) {
    nw::Prefs::SetInt("COIN", s.balance);
    EXPECT_EQ(Checks(1).front(), s.shown) << "balance " << s.balance;
  }
}

}  // namespace
