// The effect controller on a small headless board: goal notices by mode and sender, received by
// the modes' real receivers; pooled shocks; the bonus star.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/game_manager.h"
#include "modes/boss_script.h"
#include "modes/character_script.h"
#include "modes/clear_juice_script.h"
#include "modes/load_mode_game.h"
#include "platform/engine/scene.h"
#include "support/board_fixture.h"
#include "turn/map_condition_checker.h"

namespace {

using namespace nw;
using T = TileData::TileType;
using C = TileData::TileColor;
using Dyn = GridData::GridDynamicType;
using Mode = GameManager::GameMode;

// The game mode for one test, put back after it.
struct ModeScope {
  // The member initialiser reads the global mode before the body overwrites it, so `old` holds the
  // mode in force outside the scope. Scopes may therefore nest or repeat inside a loop.
  explicit ModeScope(Mode m) : old(GameManager::gameMode) { GameManager::gameMode = m; }
  ~ModeScope() { GameManager::gameMode = old; }
  Mode old;
};

// The three receivers with one goal of every word, so each notice that reaches one is counted.
class Notices : public ::testing::Test {
 protected:
  // Builds the three receivers on one object and hands them to the effect controller, then gives
  // the order and boss receivers one goal per word. The order matters: the frame step runs the
  // receivers' start first, so goals added afterwards are not touched by it.
  Notices() {
    auto* modes = GameObject::Create("Modes", b.scene);
    order = modes->AddComponent<LoadModeGame>();
    boss = modes->AddComponent<BossScript>();
    juice = modes->AddComponent<Clear_JuiceScript>();
    b.fx->loadModeGame = order;
    b.fx->bossScript = boss;
    b.fx->clear_Juice = juice;
    b.h.Frames(1);  // the receivers start; their goals are set after
    boss->Goal_Boss = GameObject::Create("BossGoals", modes);
    for (const char* w : kWords) {
      auto* c = GameObject::Create("Customer", modes)->AddComponent<CharacterScript>();
      c->SetName(w);
      // Ten is the base that OrderGot and OrderTotal subtract from: a customer at 8 has been given
      // two notices. Change it here and both helpers must change too.
      c->SetValue(10);
      c->actived = true;
      order->listGoalCurrent.emplace_back(c);
      // Icons are created in the same order as the entries of listGoal, one for each word, so icon
      // and goal agree by index.
      GameObject::Create(std::string("Icon ") + w, boss->Goal_Boss.Get());
      P_Goal_Object goal;
      goal.value_Goal_Object = 1;
      boss->listGoal.push_back(goal);
    }
    // The boss's health is global state, not part of the fixture, so it is set for each test here
    // and put back to 0 in the destructor. BossTotal measures against this 100.
    Contance::bossMaxHealth = 100.f;
    b.mc->mapConditionChecker = std::make_shared<MapConditionCheckerMatch3>(b.mc);
    // Starts the juice count at 10, high enough for the four crackers of the longest test to leave
    // it above zero.
    juice->crackToCollect = 10;
  }
  ~Notices() override { Contance::bossMaxHealth = 0.f; }

  // Notices the order customers got, the boss lost in health, per word.
  int OrderGot(const std::string& word) const {
    // Finds the customer by its object's name, "Goal red" for the word "red". An unknown word
    // gives -1 rather than 0, so a missing customer cannot be mistaken for one that got no notice.
    for (const auto& r : order->listGoalCurrent)
      if (r->gameObject()->name() == "Goal " + word) return 10 - r->_value;
    return -1;
  }
  int OrderTotal() const {
    int n = 0;
    // Sums over every customer, so a notice that lands on the wrong word still shows up in the
    // total; OrderGot is what tells the words apart.
    for (const auto& r : order->listGoalCurrent) n += 10 - r->_value;
    return n;
  }
  // Health is a float, lost in whole steps when each goal is worth 1: 97 left means 3 notices.
  int BossTotal() const { return static_cast<int>(100.f - Contance::bossMaxHealth); }

  // Holds the word of every entry in kSenders. A new sender needs its word here too, or no
  // customer will match it and OrderGot returns -1.
  static constexpr const char* kWords[] = {"red", "muffin", "honey", "cow", "yogurt", "coconut_2"};
  test::BoardFixture b;
  // Plain pointers to components on the "Modes" object; the test neither owns nor frees them.
  LoadModeGame* order = nullptr;
  BossScript* boss = nullptr;
  Clear_JuiceScript* juice = nullptr;
};

// Each operation that sends a notice, on the piece it is given.
struct Sender {
  // `send` is a bare function pointer, so the lambdas in the table cannot capture anything and
  // must get the board and the piece as arguments.
  const char* name;
  const char* word;
  void (*send)(test::BoardFixture&, Tile*);
  T kind = T::match_object;
};

const Sender kSenders[] = {
    {"colour", "red", [](test::BoardFixture& b, Tile* t) { b.fx->CreateEffectTileColor(t); }},
    {"muffin", "muffin", [](test::BoardFixture& b, Tile* t) { b.fx->CreateEffectTileType(t); }, T::muffin},
    {"cow", "cow", [](test::BoardFixture& b, Tile* t) { b.fx->CreateEffectTileType(t); }, T::cow},
    {"coconut", "coconut_2", [](test::BoardFixture& b, Tile* t) { b.fx->CreateEffectTileType(t); },
     T::coconut_2},
    {"honey", "honey",
     [](test::BoardFixture& b, Tile*) {
       // Honey belongs to the cell, not to the piece, so this sender ignores its tile argument and
       // lays a fresh layer of strength 1 before asking for the cell's effect.
       b.Layer(0, 0, Dyn::HONEY_GRID, 1);
       b.fx->CreateEffectDynamic(b.At(0, 0));
     },
     T::bee},
    {"yogurt", "yogurt", [](test::BoardFixture& b, Tile* t) { b.fx->CreateEffectYogurt(t); }, T::yogurt},
};

// Runs every sender in every mode and compares totals before and after. A receiver must gain
// exactly one notice in its own mode and none in the others, which also catches double sending.
TEST_F(Notices, EachSenderReachesTheOrderAndBossReceiversOnlyInTheirModes) {
  const struct {
    Mode mode;
    bool order, boss;
  } kModes[] = {{Mode::order_fulfillment, true, false},
                {Mode::boss_battle, false, true},
                {Mode::popsicle, false, false},
                {Mode::clear_juice, false, false}};
  b.Build({". ."});
  int wantOrder = 0, wantBoss = 0;
  for (const auto& m : kModes)
    for (const Sender& s : kSenders) {
      SCOPED_TRACE(std::string(s.name) + " in mode " + std::to_string(static_cast<int>(m.mode)));
      // Set before the piece is placed, because placing one can itself send a notice and that
      // notice must fall under the mode being tested.
      ModeScope mode(m.mode);
      Tile* piece = b.Put(0, 0, s.kind, C::red, 1);
      // A placed cow's display sends its own notice: count from here.
      wantOrder = OrderTotal() + m.order;
      wantBoss = BossTotal() + m.boss;
      s.send(b, piece);
      b.StepTo(b.Now() + 0.2);  // past the honey's 0.125 s
      EXPECT_EQ(OrderTotal(), wantOrder);
      EXPECT_EQ(BossTotal(), wantBoss);
      // At least one, not exactly one: a cow's display has already sent a notice for the same word
      // when it was placed.
      if (m.order) {
        EXPECT_GE(OrderGot(s.word), 1);
      }
    }
  // None of the senders is a cracker, so the juice count stays at its start even in clear_juice
  // mode.
  EXPECT_EQ(juice->crackToCollect, 10);
}

// Crackers differ from the other goals in that the mode does not filter them: the juice count
// drops in all four modes, while the order and boss totals stay at zero.
TEST_F(Notices, ACrackerLayerReachesTheJuiceReceiverInEveryMode) {
  b.Build({"."});
  int left = 10;
  for (Mode m : {Mode::order_fulfillment, Mode::boss_battle, Mode::popsicle, Mode::clear_juice}) {
    ModeScope mode(m);
    // A new layer each round, since the clear in the round before has used up the single strength
    // of the last one.
    b.Layer(0, 0, Dyn::CRACKER_GRID, 1);
    b.At(0, 0)->OnTileCleared();
    // The count is expected to go 9, 8, 7, 6. The macro evaluates its arguments once, so the
    // decrement inside it is sound.
    EXPECT_EQ(juice->crackToCollect, --left);
  }
  EXPECT_EQ(OrderTotal(), 0);
  EXPECT_EQ(BossTotal(), 0);
}

TEST_F(Notices, AMuffinIsCountedAtOnceAndItsWhiteShockShows0_1sLater) {
  ModeScope mode(Mode::order_fulfillment);
  b.Build({"."});
  Tile* muffin = b.Put(0, 0, T::muffin, C::blue, 1);
  // Drops whatever placing the muffin recorded, so the counts below start from zero.
  b.fx->history.clear();
  const double t0 = b.Now();
  b.fx->CreateEffectTileType(muffin);
  // Checked before any time passes: the goal is counted inside the call, and only the picture is
  // delayed.
  EXPECT_EQ(OrderGot("muffin"), 1);
  EXPECT_EQ(test::CountOf(b.fx->history, "white_shock"), 0);
  // 0.08 s and 0.12 s sit on either side of the 0.1 s delay, so both an early and a late shock
  // fail.
  b.StepTo(t0 + 0.08);
  EXPECT_EQ(test::CountOf(b.fx->history, "white_shock"), 0);
  b.StepTo(t0 + 0.12);
  EXPECT_EQ(test::CountOf(b.fx->history, "white_shock"), 1);
}

TEST_F(Notices, HoneyOnACellLeftEmptyIsStillCountedAndShowsTheBurstAtTheCell) {
  ModeScope mode(Mode::order_fulfillment);
  b.Build({"."});
  b.Layer(0, 0, Dyn::HONEY_GRID, 1);
  b.fx->CreateEffectDynamic(b.At(0, 0));  // no piece in the cell at all
  // The honey notice comes after 0.125 s, so 0.2 s is enough for it to arrive.
  b.StepTo(b.Now() + 0.2);
  EXPECT_EQ(OrderGot("honey"), 1);
  EXPECT_EQ(test::CountOf(b.fx->history, "bee"), 1);
}

// ---- pools ----

class Effects : public ::testing::Test {
 protected:
  // Active shocks of a colour on the board (clones of its template), wherever they are.
  static int Shown(const std::string& name) {
    int n = 0;
    // Looks only at root objects, so a clone parented under another object is not counted.
    for (const auto& root : nw::SceneManager::GetActiveScene()->roots())
      n += root->name() == name + "(Clone)" && root->activeSelf();
    return n;
  }
  test::BoardFixture b;
};

TEST_F(Effects, AColourShockIsMadeFromItsTemplateAndJoinsItsPoolAfter0_7s) {
  b.Build({"."});
  // A reference, so each size check below sees the live pool and not a copy.
  auto& pool = b.pool->List_Effect_Shock_Red;
  Tile* t = b.Put(0, 0, T::match_object, C::red);
  const double t0 = b.Now();
  b.fx->CreateEffectTileColor(t);
  EXPECT_EQ(pool.size(), 0u);
  // 0.65 s and 0.72 s bracket the 0.7 s life of the shock: still out at the first, parked at the
  // second.
  b.StepTo(t0 + 0.65);
  EXPECT_EQ(pool.size(), 0u);
  b.StepTo(t0 + 0.72);
  ASSERT_EQ(pool.size(), 1u);
  // Kept so that the second shock can be recognised as this very object, which shows reuse and not
  // a new clone.
  GameObject* parked = pool.front().Get();
  ASSERT_NE(parked, nullptr);
  EXPECT_FALSE(parked->activeSelf());

  // The next red shock takes it from the pool, at the piece.
  b.fx->CreateEffectTileColor(t);
  EXPECT_EQ(pool.size(), 0u);
  EXPECT_TRUE(parked->activeSelf());
  EXPECT_EQ(parked->position(), t->gameObject()->position());
}

TEST_F(Effects, AShockGivenBackToAFullPoolIsDestroyed) {
  b.Build({"."});
  auto& pool = b.pool->List_Effect_Shock_Blue;
  for (int i = 0; i < 50; ++i) b.pool->AddShockColorToPool(GameObject::Create("Parked"), pool);
  Tile* t = b.Put(0, 0, T::match_object, C::blue);
  b.fx->CreateEffectTileColor(t);  // taken from the pool: 49 left, then back: 50
  // A shock leaves the pool within the call itself, so the size has changed before any time is
  // stepped.
  EXPECT_EQ(pool.size(), 49u);
  b.fx->CreateEffectTileColor(t);
  b.StepTo(b.Now() + 0.75);
  EXPECT_EQ(pool.size(), 50u);  // the second one came back to a full list and was destroyed
}

TEST_F(Effects, PiecesThatAreNotBothColouredAndHittableShowNoShockAndSendNothing) {
  b.Build({"."});
  for (T kind : {T::rainbow, T::muffin, T::bomb_rainbow, T::sugar}) {
    Tile* t = b.Put(0, 0, kind, C::red, 1);
    // Cleared after the piece is placed, so that only what CreateEffectTileColor records can fail
    // the check.
    b.fx->history.clear();
    b.fx->CreateEffectTileColor(t);
    EXPECT_TRUE(b.fx->history.empty()) << ToString(kind);
  }
}

TEST_F(Effects, SugarBreaksShowTheirLayerCountAndACountBeyondTheArtShowsTheLast) {
  b.Build({"."});
  for (int left : {2, 5, 9}) {
    // The piece is placed with a count of at most 5 and the real count is written over it
    // afterwards. For 9 it is placed as 5, then set to 9, and the effect must be that of 5.
    Tile* t = b.Put(0, 0, T::sugar, C::blue, std::min(left, 5));
    t->tileData.data = left;  // as a hit leaves it
    // Counted relative to what is already showing, because the rounds for 5 and 9 share the
    // template "Effect_Sugar_5" and an earlier clone could still be active.
    const int before = Shown("Effect_Sugar_" + std::to_string(std::min(left, 5)));
    b.fx->CreateEffectTileType(t);
    EXPECT_EQ(Shown("Effect_Sugar_" + std::to_string(std::min(left, 5))), before + 1) << left;
    b.StepTo(b.Now() + 0.5);
  }
}

TEST_F(Effects, TheBonusStarLandsAfter0_35sAndTurnsThePieceIntoALineBreaker) {
  ModeScope mode(Mode::order_fulfillment);
  b.Build({"."});
  Tile* t = b.Put(0, 0, T::match_object, C::green);
  b.fx->CreateEffectStarEnd(nullptr);  // nothing, and no crash
  const double t0 = b.Now();
  b.fx->CreateEffectStarEnd(t);
  // 0.32 s and 0.38 s bracket the landing at 0.35 s; the piece must stay plain until the star
  // reaches it.
  b.StepTo(t0 + 0.32);
  EXPECT_EQ(t->tileData.tileType, T::match_object);
  b.StepTo(t0 + 0.38);
  // Either direction is accepted, but the colour must survive the change.
  EXPECT_TRUE(t->tileData.tileType == T::row_breaker || t->tileData.tileType == T::column_breaker);
  EXPECT_EQ(t->tileData.tileColor, C::green);
  b.StepTo(t0 + 0.5);
  // The star itself goes back to its pool by 0.5 s, after the piece has already turned.
  EXPECT_EQ(b.pool->List_bonus_star.size(), 1u);
}

}  // namespace
