// The turn engine played in the game scene: headless, simulated time, seeded, touches injected
// at cells.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/popup_manager.h"
#include "frontend/scenes/game_play_scene.h"
#include "modes/popup_game.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"
#include "platform/services/analytics.h"
#include "platform/tween/tween_manager.h"
#include "services/zel_lib.h"
#include "support/board_settle.h"
#include "support/headless.h"
#include "support/level_text.h"
#include "support/play_scene.h"
#include "support/touch_drag.h"
#include "turn/game_play_controller.h"
#include "turn/map_condition_checker.h"
#include "turn/map_controller.h"
#include "tutorial/help_game.h"

namespace {

constexpr double kFrame = nw::test::PlayScene::kFrame;

// A level of plain pieces: rows top first, one letter a cell (R G B O P Y, '?' a random colour,
// '#' a hole); spawners on the top row.
std::string PlainLevel(const std::vector<std::string>& rowsTopFirst, int moves) {
  return nw::test::PlainLevel(rowsTopFirst, moves, nw::test::kFiveColors, "Turn");
}

// A popup that only sits on the stack.
class StubPopup : public nw::Component, public IPopupController {
 public:
  float OnShow() override { return 0; }
  float OnHide() override { return 0; }
  bool OnBack() override { return false; }
  void OnMessage(const std::string&, const std::string&) override {}
};

class TurnPlay : public ::testing::Test, public nw::test::PlayScene {
 protected:
  explicit TurnPlay(std::uint32_t seed = 7) : PlayScene(seed) {}

  // Level `level` of a file holding the text as every level.
  void Load(const std::string& levelText, int level = 1) {
    std::vector<std::string> texts(static_cast<size_t>(level), levelText);
    ASSERT_TRUE(Open(GamePlayScene::TextsSource(texts), level));
    movesText = nw::GameObject::Create("Moves")->AddComponent<nw::TextRenderer>();
    gp->moves = movesText;
  }

  // The swap the game's hint shows.
  bool HintSwap(Grid*& from, Grid*& to) { return mc->AnyMove() && mc->GetHelpSwap(from, to); }

  // What the player sees of the hint: the pieces' sprites pulse.
  bool HintPulsing() const {
    bool any = false;
    for (const Ref<Tile>& t : mc->helpTileList)
      if (t && t->mainRender)
        any = any || nw::Engine::Current().tweens().IsTweening(t->mainRender->gameObject());
    return any;
  }
  float HintScale() const {
    for (const Ref<Tile>& t : mc->helpTileList)
      if (t && t->mainRender) return t->mainRender->gameObject()->localScale().x;
    return 0.f;
  }

  std::vector<const Tile*> Pieces() const {
    std::vector<const Tile*> out;
    for (const Ref<Grid>& g : mc->gridList) out.push_back(g ? g->GetTile() : nullptr);
    return out;
  }

  // Every real cell holds exactly one piece that belongs to it and stands in it; no piece is in
  // two cells; no other piece is shown on the board.
  void ExpectBoardSound(const std::string& when) const {
    std::set<const Tile*> seen;
    for (const Ref<Grid>& r : mc->gridList) {
      const Grid* g = r.Get();
      ASSERT_NE(g, nullptr) << when;
      if (g->gridData.gridType == GridData::GridType::NULL_GRID) {
        EXPECT_EQ(g->GetTile(), nullptr) << when;
        continue;
      }
      const std::string key = fmt::format("{}_{} {}", g->gridPosition.Column(), g->gridPosition.Row(), when);
      const Tile* t = g->GetTile();
      ASSERT_NE(t, nullptr) << key;
      EXPECT_EQ(t->grid.Get(), g) << key;
      EXPECT_TRUE(seen.insert(t).second) << "a piece in two cells: " << key;
      ASSERT_TRUE(t->gameObject() && t->gameObject()->activeInHierarchy()) << key;
      const nw::Vec3 d = t->gameObject()->position() - g->gameObject()->position();
      EXPECT_LT(std::abs(d.x) + std::abs(d.y), 1e-3f) << key;
      EXPECT_FALSE(t->isMoving || t->isOnClearingProcess) << key;
    }
    for (const Tile* t : mc->gameObject()->GetComponentsInChildren<Tile>())
      EXPECT_TRUE(seen.count(t)) << "a piece shown outside the cells " << when;
  }

  nw::TextRenderer* movesText = nullptr;
};

// A board whose only plain move is the swap of 2_1 with 2_0: G G G clears, column 0 then
// falls into R R R, a cascade.
const std::vector<std::string> kCascadeBoard = {
    "RBY",
    "RYB",
    "GGB",
    "RPG",
};

TEST_F(TurnPlay, StartsGatedThenPlaysTheIntroAndSettles) {
  nw::GameObject* zel = nw::GameObject::Create("ZelLib");
  zel->AddComponent<ZelLib>();
  Load(PlainLevel(kCascadeBoard, 12), 7);
  Step();
  EXPECT_EQ(GameManager::MOVE, 12);
  EXPECT_EQ(movesText->text, "12");
  ASSERT_FALSE(nw::Analytics::Instance().screens.empty());
  EXPECT_EQ(nw::Analytics::Instance().screens.back(), "Game Play - Level 07");
  EXPECT_FALSE(HelpGame::started);
  EXPECT_TRUE(Contance::LOAD_TARGET) << "the target panel shows first";
  EXPECT_NE(GameManager::gameState, GameManager::GameState::PLAYING);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(HelpGame::started);
  EXPECT_TRUE(gp->isReceivingInput);
  ExpectBoardSound("after the intro");
  EXPECT_FALSE(mc->helpTileList.empty()) << "the first turn end computes the hint";
}

TEST_F(TurnPlay, WholeTurnWithCascadeEndsIdleWithTheBoardFull) {
  Load(PlainLevel(kCascadeBoard, 12));
  ASSERT_TRUE(Settle());
  Drag(Cell(2, 1), Cell(2, 0));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(GameManager::MOVE, 11);
  EXPECT_EQ(movesText->text, "11");
  EXPECT_GE(Contance::SCORE, 180) << "the swap's three and the cascade's three";
  ExpectBoardSound("after the turn");
  for (const Ref<Grid>& g : mc->gridList) EXPECT_FALSE(mc->mapConditionChecker->CheckHitInGrid(g.Get()));
  EXPECT_FALSE(mc->isProcessing);
  EXPECT_FALSE(mc->helpTileList.empty()) << "the turn end sets the next hint";
}

TEST_F(TurnPlay, TheMoveIsSpentWhenThePiecesArriveAfter0177s) {
  Load(PlainLevel(kCascadeBoard, 12));
  ASSERT_TRUE(Settle());
  nw::Input::InjectTouch(nw::TouchPhase::Began, ScreenOf(Cell(2, 1)));
  Step();
  nw::Input::InjectTouch(nw::TouchPhase::Moved, ScreenOf(Cell(2, 0)));
  Step();
  const double start = Now();  // the swap started in this frame's update
  double spentAt = -1;
  while (Now() - start < 0.5) {
    Step();
    if (GameManager::MOVE == 11 && spentAt < 0) spentAt = Now() - start;
    if (spentAt < 0) {
      EXPECT_EQ(GameManager::MOVE, 12);
    }
  }
  EXPECT_GE(spentAt, 0.177 - 1e-6);
  EXPECT_LT(spentAt, 0.177 + kFrame);
}

TEST_F(TurnPlay, ASwapWithNoMoveLeftIsPlayedButSpendsNothingAndEndsInTheOutOfMovesOffer) {
  Load(PlainLevel(kCascadeBoard, 12));
  ASSERT_TRUE(Settle());
  GameManager::MOVE = 0;
  const std::vector<const Tile*> before = Pieces();
  Drag(Cell(2, 1), Cell(2, 0));
  ASSERT_TRUE(Settle());
  EXPECT_NE(Pieces(), before) << "the swap was played";
  EXPECT_EQ(GameManager::MOVE, 0);
  EXPECT_FALSE(gp->isReceivingInput);
  h.Seconds(2.0);
  EXPECT_TRUE(Contance::GAME_LOSE);
  ASSERT_NE(o.gamePlayController->popupGame.Get(), nullptr);
  EXPECT_TRUE(gp->popupGame->outOfMoveShown);
}

TEST_F(TurnPlay, TheHintShowsOnceAfter36sOfIdle) {
  Load(PlainLevel(kCascadeBoard, 12));
  ASSERT_TRUE(h.Until([&] { return gp->isReceivingInput; }));
  ASSERT_TRUE(h.Until([&] { return !mc->isProcessing; }));
  // The countdown ran while the board waited for the opening to let the player in.
  const double idleFrom = Now() - (3.6 - gp->helpDelay);
  ASSERT_FALSE(mc->helpTileList.empty());
  while (Now() - idleFrom < 3.6 - 1e-6) {
    EXPECT_FALSE(HintPulsing()) << Now() - idleFrom;
    Step();
  }
  Step();
  EXPECT_TRUE(HintPulsing());
  // One endless pulse: it reaches its top a pulse later and keeps going.
  h.Seconds(0.354 - kFrame);
  EXPECT_GT(HintScale(), 1.15f);
  h.Seconds(10);
  EXPECT_TRUE(HintPulsing());
}

// The hinted swap made while the hint pulses at its largest: the pulse ends as the touch starts
// the swap, and the two pieces travel at their own size.
TEST_F(TurnPlay, ASwapStopsTheHintBeforeThePiecesMove) {
  Load(PlainLevel(kCascadeBoard, 12));
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(h.Until([&] { return HintScale() > 1.15f; }, 6));
  Grid* from = nullptr;
  Grid* to = nullptr;
  ASSERT_TRUE(mc->GetHelpSwap(from, to));
  const Tile* a = from->GetTile();
  const Tile* b = to->GetTile();
  nw::Input::InjectTouch(nw::TouchPhase::Began, ScreenOf(from));
  Step();
  nw::Input::InjectTouch(nw::TouchPhase::Moved, ScreenOf(to));
  Step();  // the swap starts in this frame
  for (double t = 0; t < 0.177; t += kFrame) {
    for (const Tile* p : {a, b}) {
      EXPECT_FLOAT_EQ(p->mainRender->gameObject()->localScale().x, 1.f) << t;
      EXPECT_FALSE(nw::Engine::Current().tweens().IsTweening(p->mainRender->gameObject())) << t;
    }
    Step();
  }
  nw::Input::InjectTouch(nw::TouchPhase::Ended, ScreenOf(to));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(GameManager::MOVE, 11);
}

// While an effect holds the flow, or a popup is shown, touches are not read and the hint
// countdown stands; both go on where they were.
enum class Freeze { Interceptor, Popup };
class TurnPlayFreeze : public TurnPlay, public ::testing::WithParamInterface<Freeze> {};

TEST_P(TurnPlayFreeze, InputAndHintCountdownStop) {
  Load(PlainLevel(kCascadeBoard, 12));
  ASSERT_TRUE(Settle());
  nw::GameObject* pmObj = nw::GameObject::Create("PopupManager");
  auto* pm = pmObj->AddComponent<PopupManager>();
  auto* popup = pmObj->AddComponent<StubPopup>();
  const double idleFrom = Now() - (3.6 - gp->helpDelay);  // idle since the opening's entry
  h.Seconds(1.0);

  if (GetParam() == Freeze::Interceptor)
    gp->HoldFlow();
  else
    pm->popupStack.emplace_back(popup);
  const double frozenAt = Now();
  const std::vector<const Tile*> before = Pieces();
  Drag(Cell(2, 1), Cell(2, 0));
  h.Seconds(6.0);
  EXPECT_EQ(Pieces(), before);
  EXPECT_EQ(GameManager::MOVE, 12);
  EXPECT_FALSE(HintPulsing());

  if (GetParam() == Freeze::Interceptor)
    gp->ReleaseFlow();
  else
    pm->popupStack.clear();
  const double frozen = Now() - frozenAt;
  ASSERT_TRUE(h.Until([&] { return HintPulsing(); }, 5));
  EXPECT_NEAR(Now() - idleFrom - frozen, 3.6, 3 * kFrame);
  // Input is read again.
  Drag(Cell(2, 1), Cell(2, 0));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(GameManager::MOVE, 11);
}

INSTANTIATE_TEST_SUITE_P(Turn, TurnPlayFreeze, ::testing::Values(Freeze::Interceptor, Freeze::Popup),
                         [](const auto& info) {
                           return info.param == Freeze::Interceptor ? "Interceptor" : "Popup";
                         });

TEST_F(TurnPlay, ABoardWithoutAMoveIsReshuffledAndPlayGoesOn) {
  Load(PlainLevel({"RGB", "GBR", "BRG"}, 12));
  ASSERT_TRUE(h.Until([&] { return gp->gameInterceptorCount > 0; }, 10)) << "the reshuffle holds the flow";
  ASSERT_TRUE(Settle());
  ExpectBoardSound("after the reshuffle");
  if (gp->noAnyMove) GTEST_SKIP() << "no arrangement with a move";
  Grid* from = nullptr;
  Grid* to = nullptr;
  ASSERT_TRUE(HintSwap(from, to));
  Drag(from, to);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(GameManager::MOVE, 11);
  ExpectBoardSound("after a move");
}

class TurnPlaySeeded : public TurnPlay {
 protected:
  TurnPlaySeeded() : TurnPlay(20240601) {}
};

TEST_F(TurnPlaySeeded, ThirtyHintMovesKeepOnePieceInEveryCell) {
  const std::vector<std::string> rows(8, std::string(9, '?'));
  std::vector<std::string> holed = rows;
  holed[3][0] = '#';
  holed[4][8] = '#';
  Load(PlainLevel(holed, 40));
  ASSERT_TRUE(Settle());
  ExpectBoardSound("at the start");
  for (int move = 1; move <= 30; ++move) {
    Grid* from = nullptr;
    Grid* to = nullptr;
    ASSERT_TRUE(HintSwap(from, to)) << "move " << move;
    const int left = GameManager::MOVE;
    Drag(from, to);
    ASSERT_TRUE(Settle()) << "move " << move;
    ASSERT_EQ(GameManager::MOVE, left - 1) << "move " << move;
    ExpectBoardSound(fmt::format("after move {}", move));
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(GameManager::MOVE, 10);
  EXPECT_GT(Contance::SCORE, 30 * 90);
}

}  // namespace
