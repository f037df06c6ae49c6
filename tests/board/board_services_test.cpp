/*
 * Drives the services around the board: score and star bar, sounds, log lines, piece counts with
 * the daily task, and the booster inventory. Score, star thresholds, piece counters and the daily
 * task are static and outlive a test, so the tests set the values they depend on before acting.
 * Results are read back where the services leave them: in the static counters, the fixture's list
 * of played sounds, captured log lines and an in-memory settings store.
 */
#include <gtest/gtest.h>

#include "frontend/inventory_manager.h"
#include "frontend/popup_manager.h"
#include "platform/engine/log.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/player_prefs.h"
#include "services/zel_lib.h"
#include "support/board_fixture.h"

using namespace nw;
using T = TileData::TileType;
using C = TileData::TileColor;

namespace {

class BoardServices : public ::testing::Test {
 protected:
  Tile* Piece(T kind, bool caged = false) {
    Tile* t = b.pool->GetTile();
    t->SetTileType(kind);
    // Caged after the kind is set, since setting a kind gives back the flags a cage takes.
    if (caged) t->SetTileModifierType("ice_cage");
    return t;
  }
  test::BoardFixture b;
};

TEST_F(BoardServices, ScoreByKindForClearsNearClearsAndUpgrades) {
  struct Case {
    T kind;
    bool caged;
    int clear, nearby, upgrade;
  };
  // In these rows a cage matters only for upgrades: sugar pays 0 without one and 50 with one,
  // while coconut_1 pays 10 either way.
  const Case cases[] = {
      {T::match_object, false, 30, 0, 0}, {T::bee, false, 30, 0, 0},
      {T::yogurt, false, 30, 0, 0},       {T::sugar, false, 50, 50, 0},
      {T::muffin, false, 50, 50, 0},      {T::cow, false, 50, 50, 0},
      {T::coconut_2, false, 50, 0, 0},    {T::fountain, false, 10, 0, 0},
      {T::row_breaker, false, 100, 0, 0}, {T::column_breaker, false, 100, 0, 0},
      {T::x_breaker, false, 200, 0, 0},   {T::bomb_breaker, false, 500, 0, 0},
      {T::rainbow, false, 500, 0, 0},     {T::magnet, false, 500, 0, 0},
      {T::x_rainbow, false, 500, 0, 0},   {T::bomb_rainbow, false, 500, 0, 0},
      {T::ice_cube, false, 0, 10, 0},     {T::coconut_1, false, 0, 0, 10},
      {T::coconut_1, true, 0, 0, 10},     {T::sugar, true, 50, 50, 50},
      {T::honeycomb, false, 0, 0, 0},     {T::color_pie, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << ToString(c.kind) << (c.caged ? " caged" : ""));
    Tile* t = Piece(c.kind, c.caged);
    // The score adds up over calls, so it is zeroed before each one to read that call's share
    // alone.
    Contance::SCORE = 0;
    b.coins->CoinClearTile(t);
    EXPECT_EQ(Contance::SCORE, c.clear);
    Contance::SCORE = 0;
    b.coins->CoinNearTile(t);
    EXPECT_EQ(Contance::SCORE, c.nearby);
    Contance::SCORE = 0;
    b.coins->CoinUpgradeTile(t);
    EXPECT_EQ(Contance::SCORE, c.upgrade);
  }
  // Both calls share one total: the missing piece is to add nothing and the star bonus 200.
  Contance::SCORE = 0;
  b.coins->CoinClearTile(nullptr);
  b.coins->CoinBonusStar();
  EXPECT_EQ(Contance::SCORE, 200);
}

TEST_F(BoardServices, StarBarFillsByBandAndShowsStars) {
  auto* bar = b.coins->gameObject()->AddComponent<CountStarLevel>();
  b.coins->countStarLevel = bar;
  bar->star1 = GameObject::Create("star1", b.scene);
  bar->star2 = GameObject::Create("star2", b.scene);
  bar->star3 = GameObject::Create("star3", b.scene);
  // The stars start dark, so a lit one was switched on by the score.
  for (GameObject* s : {bar->star1.Get(), bar->star2.Get(), bar->star3.Get()}) s->SetActive(false);
  Contance::SCORES = std::array<int, 3>{100, 200, 300};
  Contance::SCORE = 0;
  b.coins->CoinCollectCrackerAndPopsicle(50);
  // The first band fills 0.35 of the bar, so half of the way to 100 gives 0.175.
  EXPECT_FLOAT_EQ(bar->fillAmount, 50.f / 100 * 0.35f);
  EXPECT_FALSE(bar->star1->activeSelf());
  b.coins->CoinCollectCrackerAndPopsicle(50);  // 100: the first star
  EXPECT_TRUE(bar->star1->activeSelf());
  // The first star lights on reaching its threshold, but the second and third need a score above
  // theirs. That is why 200 still shows one star and 300 only two.
  b.coins->CoinCollectCrackerAndPopsicle(100);  // 200: still one star
  EXPECT_FALSE(bar->star2->activeSelf());
  b.coins->CoinCollectCrackerAndPopsicle(100);  // 300: two stars
  EXPECT_TRUE(bar->star2->activeSelf());
  EXPECT_FALSE(bar->star3->activeSelf());
  b.coins->CoinCollectCrackerAndPopsicle(10);  // above the last threshold: full, three stars
  EXPECT_FLOAT_EQ(bar->fillAmount, 1.f);
  EXPECT_TRUE(bar->star3->activeSelf());
  // The label is read after 40 frames, when it must show the whole sum of 50 + 50 + 100 + 100 +
  // 10.
  b.h.Frames(40);
  EXPECT_EQ(b.coins->score->text, "310");
}

TEST_F(BoardServices, GuardedSoundsPlayOncePerWindow) {
  for (int i = 0; i < 20; ++i) b.sound->Drop(0.11f);
  EXPECT_EQ(test::CountOf(b.Played(), "drop"), 1);
  b.StepTo(0.1);
  b.sound->Drop(0.11f);
  EXPECT_EQ(test::CountOf(b.Played(), "drop"), 1);
  b.StepTo(0.11);
  // The window runs from the last sound that played. Had the swallowed call at 0.1 started a new
  // one, this call would be silent until 0.21.
  b.sound->Drop(0.11f);
  EXPECT_EQ(test::CountOf(b.Played(), "drop"), 2);
  b.sound->WrongSwap();
  b.sound->WrongSwap();  // not guarded
  EXPECT_EQ(test::CountOf(b.Played(), "swap_wrong"), 2);
  // The star number is held within 0 to 2, so -1 plays the first sound and 9 the last.
  b.sound->StarOut(-1);
  b.sound->StarOut(9);
  b.sound->CreateRocket();
  b.sound->BossDied();
  b.sound->BossDied();
  std::vector<std::string> played = b.Played();
  // Five calls should leave four sounds, because the second boss_died is swallowed. If it played,
  // star_out_0 would drop out of these last four.
  std::vector<std::string> tail(played.end() - 4, played.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"star_out_0", "star_out_2", "create_piece", "boss_died"}));
}

TEST_F(BoardServices, DebugAndErrorLinesOfTheServices) {
  LogCapture logs;
  ZelDebug::LogError("no cell template");
  ZelDebug::LogDebug("step");
  // Must stop the test when it fails: the size is unsigned, so taking 3 from a smaller one would
  // wrap round to a huge index. An error writes two lines, a heading and the message, and a debug
  // call one.
  ASSERT_GE(logs.Lines().size(), 3u);
  const auto& lines = logs.Lines();
  EXPECT_EQ(lines[lines.size() - 3].text, "Got Errors...");
  EXPECT_EQ(lines[lines.size() - 3].level, LogLevel::Error);
  EXPECT_EQ(lines[lines.size() - 2].text, "no cell template");
  EXPECT_EQ(lines[lines.size() - 1].text, "Zel Debug: step");
  EXPECT_EQ(lines[lines.size() - 1].level, LogLevel::Debug);
}

TEST_F(BoardServices, ClearedPiecesAreCountedAndTheDailyTaskTakesItsOwn) {
  auto* libObj = GameObject::Create("ZelLib");
  auto* lib = libObj->AddComponent<ZelLib>();
  lib->dailyGiftHandler = libObj->AddComponent<DailyGiftHandler>();
  DailyGiftHandler::typeCollect = T::row_breaker;
  DailyGiftHandler::colorCollect = C::green;
  DailyGiftHandler::quantityOfTask = 2;
  Tile* green = Piece(T::row_breaker);
  green->tileData.tileColor = C::green;
  Tile* red = Piece(T::row_breaker);
  red->tileData.tileColor = C::red;
  Tile* bee = Piece(T::bee);
  // Green is counted three times, but the task for two green row breakers stops at 2. Red counts
  // under its colour and not for the task, and the bee has a counter of its own.
  for (Tile* t : {green, red, bee, green, green}) ZelDebug::ItemCounter(t);
  EXPECT_EQ(ZelDebug::matchObjectNumbers[static_cast<size_t>(C::green)], 3);
  EXPECT_EQ(ZelDebug::matchObjectNumbers[static_cast<size_t>(C::red)], 1);
  EXPECT_EQ(ZelDebug::beeNumber, 1);
  EXPECT_EQ(DailyGiftHandler::quantityOfTaskCompleted, 2);  // a done task counts no more
  ZelDebug::InitItemCounter();
  EXPECT_EQ(ZelDebug::matchObjectNumbers[static_cast<size_t>(C::green)], 0);
  // The task is static, so the kind set above would otherwise stay in force after this test.
  DailyGiftHandler::typeCollect = T::match_object;
}

TEST_F(BoardServices, InventoryOnTheStoredSettings) {
  MemoryPrefs store;
  // Opened before the first count is read, so that the inventory and the direct reads below use
  // the same in-memory store.
  PrefsScope scope(store);
  auto* inv = b.scene->AddComponent<InventoryManager>();
  using B = Booster::BoosterType;
  EXPECT_EQ(inv->GetItemCount(B::ROW_BREAKER), 0);
  inv->AddItem(B::ROW_BREAKER, 1);
  // Taking 3 from 1 stops at 0 instead of storing -2.
  inv->SubItem(B::ROW_BREAKER, 3);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(Prefs::GetInt("ROW_BREAKER", -1), 0);
  inv->SetItem(B::BREAKER, -5);
  EXPECT_EQ(Prefs::GetInt("BREAKER", -1), 0);
  inv->AddItem(B::COLUMN_BREAKER, 4);
  inv->SubItem(B::COLUMN_BREAKER, 1);
  EXPECT_EQ(inv->GetItemCount(B::COLUMN_BREAKER), 3);
  // Adding the component is enough to make it the shared instance.
  EXPECT_EQ(InventoryManager::Instance.Get(), inv);
}

}  // namespace
