// A kill at every settings write of a pack bought with money, a booster bought with coins, the
// rate reward and a win: the game is stopped after each of its commits in turn, the next start
// runs on what the settings file then holds, and the coins, boosters and progress are exactly
// what the player had before or exactly what the step gives.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/contance.h"
#include "frontend/buy_item.h"
#include "frontend/iap_controller.h"
#include "frontend/inventory_manager.h"
#include "frontend/popup_controller_get_coin.h"
#include "frontend/scenes/persistent_objects.h"
#include "frontend/shop_controller.h"
#include "modes/popup_game.h"
#include "platform/lifecycle/application.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/sqlite_prefs.h"
#include "platform/purchase/purchase_service.h"
#include "platform/services/device_services.h"
#include "services/zel_lib.h"
#include "support/headless.h"

namespace {

namespace fs = std::filesystem;
using nw::PrefValue;
using B = Booster::BoosterType;

// The settings file of a game killed after a given number of commits (a write outside a batch,
// or a whole batch, is one commit). After the kill the run goes on seeing its own changes in
// memory, as the dying process would, but none of them reaches the file.
class KilledAfter : public nw::PlayerPrefs {
 public:
  explicit KilledAfter(const fs::path& file) : file_(file) {}

  // The kill comes after `more` further commits; -1 for none.
  void KillAfter(int more) { left_ = more < 0 ? -1 : commits_ + more; }
  int commits() const { return commits_; }

  std::optional<PrefValue> Read(std::string_view key) const override {
    if (auto it = overlay_.find(key); it != overlay_.end()) return it->second;
    return file_.Read(key);
  }
  bool HasKey(std::string_view key) const override { return Read(key).has_value(); }
  void Write(std::string_view key, PrefValue value) override { Change(std::string(key), std::move(value)); }
  void DeleteKey(std::string_view key) override { Change(std::string(key), std::nullopt); }
  void DeleteAll() override { ADD_FAILURE() << "no flow here deletes every key"; }
  void BeginBatch() override { ++depth_; }
  void EndBatch() override {
    if (--depth_ == 0) Commit();
  }

 private:
  void Change(std::string key, std::optional<PrefValue> value) {
    overlay_[key] = value;
    changes_.emplace_back(std::move(key), std::move(value));
    if (depth_ == 0) Commit();
  }
  void Commit() {
    if (changes_.empty()) return;
    if (left_ < 0 || commits_ < left_) {
      nw::PrefsBatch batch(file_);
      for (const auto& [key, value] : changes_) value ? file_.Write(key, *value) : file_.DeleteKey(key);
      overlay_.clear();
    }
    ++commits_;
    changes_.clear();
  }

  nw::SqlitePrefs file_;
  std::map<std::string, std::optional<PrefValue>, std::less<>> overlay_;
  std::vector<std::pair<std::string, std::optional<PrefValue>>> changes_;
  int depth_ = 0, commits_ = 0, left_ = -1;
};

class KillBetweenWrites : public ::testing::Test {
 protected:
  KillBetweenWrites() {
    std::string pattern = testing::TempDir() + "nw_kill_XXXXXX";
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    nw::DeviceServices::Instance().Reset();
    nw::DeviceServices::Instance().reachabilityOverride =
        nw::NetworkReachability::ReachableViaLocalAreaNetwork;
  }
  ~KillBetweenWrites() override {
    nw::DeviceServices::Instance().Reset();
    nw::PurchaseService::Instance().Reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path File() const { return dir_ / nw::SqlitePrefs::kFileName; }

  // A start of the game as main makes it: the root with the wallet (which finishes a payment a
  // kill left), the purchase bridge (which gets the unfinished sales again) and the services.
  void Boot() {
    nw::PurchaseService::Instance().Reset();
    run_.emplace();
    persistent_objects::MakeRoot();
    IAPController::CreateInstance();
    ZelLib::CreateInstance();
    run_->Frames(2);
  }
  void Stop() {
    run_.reset();
    nw::Application::Reset();
  }

  // For every k from 0 to the flow's commit count: a new file holding `seed`, the flow killed
  // after k of its commits, then the next start, on which `check(k, count)` reads the settings.
  void EveryKill(const std::map<std::string, int>& seed, const std::function<void()>& flow,
                 const std::function<void(int k, int count)>& check) {
    int count = -1;
    for (int k = -1; k <= count; ++k) {
      SCOPED_TRACE("killed after " + std::to_string(k) + " of " + std::to_string(count) + " commits");
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      {
        nw::SqlitePrefs prefs(File());
        for (const auto& [key, value] : seed) prefs.SetInt(key, value);
      }
      {
        KilledAfter store(File());
        nw::PrefsScope scope(store);
        Boot();
        const int before = store.commits();
        store.KillAfter(k);
        flow();
        run_->Frames(2);
        Stop();
        if (k < 0) count = store.commits() - before;
      }
      if (k < 0) {
        ASSERT_GT(count, 0);
        continue;
      }
      nw::SqlitePrefs prefs(File());
      nw::PrefsScope scope(prefs);
      Boot();
      check(k, count);
      Stop();
    }
  }

  static int Int(const char* key) { return nw::Prefs::GetInt(key, 0); }
  using Pair = std::pair<int, int>;

  fs::path dir_;
  std::optional<nw::test::Headless> run_;
};

TEST_F(KillBetweenWrites, ABoosterFromTheShopCostsItsCoinsOnlyWithTheBooster) {
  EveryKill(
      {{"COIN", 100}},
      [] {
        nw::GameObject* row = nw::GameObject::Create("Row");
        ShopItem* item = row->AddComponent<ShopItem>();
        item->type = B::COLUMN_BREAKER;
        item->price = 30;
        item->BuyButtonClick();
      },
      [](int k, int count) {
        const Pair now{Int("COIN"), Int("COLUMN_BREAKER")};
        EXPECT_TRUE(now == Pair(100, 0) || now == Pair(70, 1)) << now.first << " coins, " << now.second;
        if (k == count) {
          EXPECT_EQ(now, Pair(70, 1));
        }
      });
}

TEST_F(KillBetweenWrites, ABoosterOfTheLevelPopupCostsItsCoinsOnlyWithTheBooster) {
  EveryKill(
      {{"COIN", 100}, {"ROW_BREAKER", 2}},
      [] {
        nw::GameObject* offer = nw::GameObject::Create("Offer");
        BuyItem* buy = offer->AddComponent<BuyItem>();
        buy->SetBooster(static_cast<int>(B::ROW_BREAKER), 2);
        buy->ClickBuyItem();
      },
      [](int k, int count) {
        const Pair now{Int("COIN"), Int("ROW_BREAKER")};
        EXPECT_TRUE(now == Pair(100, 2) || now == Pair(60, 3)) << now.first << " coins, " << now.second;
        if (k == count) {
          EXPECT_EQ(now, Pair(60, 3));
        }
      });
}

// Once the store has recorded the sale (its counter moved), the next start delivers the whole
// pack: the coins once, and the ads off.
TEST_F(KillBetweenWrites, APackWhoseSaleWasRecordedIsDeliveredWholeAndOnce) {
  EveryKill(
      {{"COIN", 5}}, [] { IAPController::Instance->PurchaseItem(IAPController::GETCOIN135); },
      [](int k, int count) {
        const bool sold = Int(nw::PurchaseService::NEXT_TX_KEY) > 1;
        if (k == count) {
          EXPECT_TRUE(sold);
        }
        EXPECT_EQ(Int("COIN"), sold ? 140 : 5);
        EXPECT_EQ(Int(ZelLib::REMOVE_ADS_KEY), sold ? 1 : 0);
        EXPECT_EQ(nw::Prefs::GetString(nw::PurchaseService::PENDING_KEY, "[]"), "[]");
        EXPECT_EQ(nw::Prefs::GetString("REWARD_JOURNAL"), "");
      });
}

TEST_F(KillBetweenWrites, TheRateRewardIsPaidExactlyWhenTheGameIsMarkedRated) {
  EveryKill(
      {{"COIN", 5}},
      [] {
        ZelLib::zelLib->rewardInfo.rate_reward = {.url = "https://example.org/rate", .coin = 10};
        nw::GameObject* popup = nw::GameObject::Create("PopupGetCoin");
        popup->AddComponent<PopupControllerGetCoin>()->RateApp();
      },
      [](int k, int count) {
        const Pair now{Int("COIN"), Int(ZelLib::APP_RATED_KEY)};
        EXPECT_TRUE(now == Pair(5, 0) || now == Pair(15, 1)) << now.first << " coins, rated " << now.second;
        if (k == count) {
          EXPECT_EQ(now, Pair(15, 1));
        }
      });
}

// The win of level 3 with 250 points (two stars): finished, best level, best score and stars
// are stored together, with the win dialog at once or behind a rate request (the kill then
// comes before the dialog).
struct WinCase {
  const char* name;
  bool rateRequest;
};
class KilledWin : public KillBetweenWrites, public testing::WithParamInterface<WinCase> {};

TEST_P(KilledWin, StoresItsProgressWhole) {
  const bool rateRequest = GetParam().rateRequest;
  EveryKill(
      {{"BestLevelFinish", 2}, {"NUMBER_LEVEL_TO_RATE", 20}},
      [rateRequest] {
        // No reward to rate for: no rate request.
        ZelLib::zelLib->rewardInfo.rate_reward = {.url = "https://example.org/rate",
                                                  .coin = rateRequest ? 10 : 0};
        Contance::NUMBER_LEVEL = 3;
        Contance::TITLE = "Level 3";
        Contance::SCORE = 250;
        Contance::SCORES = std::array<int, 3>{100, 200, 300};
        nw::GameObject* popup = nw::GameObject::Create("PopupGame");
        popup->AddComponent<PopupGame>()->CheckRateGame();
      },
      [](int k, int count) {
        const bool finished = nw::Prefs::GetString("Level3") == "Finish";
        if (k == count) {
          EXPECT_TRUE(finished);
        }
        EXPECT_EQ(Int("BestLevelFinish"), finished ? 3 : 2);
        EXPECT_EQ(Int("BestScoreLevel 3"), finished ? 250 : 0);
        EXPECT_EQ(Int("NumberStarLevel 3"), finished ? 2 : 0);
      });
}

INSTANTIATE_TEST_SUITE_P(Dialogs, KilledWin,
                         testing::Values(WinCase{"WinDialogAtOnce", false},
                                         WinCase{"RateRequestFirst", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
