// The flow controller's timing rules and the turn end's order, on a small board driven frame by
// frame through the flow's own operations.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "game_wide_state.h"
#include "support/headless.h"
#include "support/spawner_board.h"
#include "turn/game_play_controller.h"
#include "turn/input_processor_match3.h"
#include "turn/map_condition_checker.h"
#include "turn/map_controller.h"

namespace {

constexpr float kDt = 0.01f;

// No ready match; one move (2_0 with 2_1 makes R R R).
const std::vector<std::string> kQuietBoard = {
    "R G B Y",
    "G B R Y",
    "R R G B",
};

class TurnFlowTiming : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kSeed = 3;
  // A board on a fresh run: a test that makes several starts each one anew.
  void Make(const std::vector<std::string>& rows) {
    board.reset();
    ResetGameWideState();
    nw::Random::Seed(kSeed);
    board = std::make_unique<test::SpawnerBoard>(rows);
    gp = board->flow();
    mc = board->map();
    mc->gameInputProcessor = std::make_shared<InputProcessorMatch3>(mc);
    gp->executionDelay = -1.f;
    gp->dropFlag = gp->dropDiagonalFlag = gp->cascadeFlag = gp->executeFlag = false;
  }
  nw::test::Headless h{kSeed};
  std::unique_ptr<test::SpawnerBoard> board;
  GamePlayController* gp = nullptr;
  MapController* mc = nullptr;
};

TEST_F(TurnFlowTiming, SetExecutionDelayNeverShortensAPendingWait) {
  struct Case {
    float pending, asked, expected;
  };
  const Case cases[] = {
      {-1.f, 0.4f, 0.45f},  // nothing pending
      {0.1f, 0.4f, 0.45f},  // a shorter wait is replaced, with the margin
      {0.5f, 0.4f, 0.5f},   // a longer one stays
      {0.4f, 0.4f, 0.4f},   // an equal one stays
      {-1.f, 0.f, 0.05f},   // a zero phase still gets the margin
  };
  Make(kQuietBoard);
  for (const Case& c : cases) {
    gp->executionDelay = c.pending;
    gp->SetExecutionDelay(c.asked);
    EXPECT_FLOAT_EQ(gp->executionDelay, c.expected) << c.pending << " " << c.asked;
  }
}

// After an execution or a found cascade a wait below 0.25 becomes 0.3.
TEST_F(TurnFlowTiming, ExecutionAndCascadeRaiseAShortWaitTo03) {
  struct Case {
    float pending, expected;
  };
  const Case cases[] = {{-1.f, 0.3f}, {0.2f, 0.3f}, {0.24f, 0.3f}, {0.25f, 0.25f}, {0.5f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pending " << c.pending);
    // A swap's execution: the raise, then this frame's time is taken off.
    Make(kQuietBoard);
    mc->isProcessing = true;
    gp->executeFlag = true;
    gp->executionDelay = c.pending;
    gp->UpdateGameFlow(kDt);
    EXPECT_FALSE(gp->executeFlag);
    EXPECT_TRUE(gp->dropFlag);
    EXPECT_NEAR(gp->executionDelay, c.expected - kDt, 1e-5);

    // A cascade check that finds a match.
    Make({"G B Y", "R R R"});
    mc->isProcessing = true;
    gp->cascadeFlag = true;
    gp->executionDelay = c.pending;
    gp->UpdateCascade();
    EXPECT_TRUE(gp->dropFlag);
    EXPECT_NEAR(gp->executionDelay, c.expected, 1e-5);
  }
}

TEST_F(TurnFlowTiming, APendingWaitHoldsThePhases) {
  Make(kQuietBoard);
  mc->isProcessing = true;
  gp->dropFlag = true;
  gp->executionDelay = 0.025f;
  gp->UpdateGameFlow(kDt);
  gp->UpdateGameFlow(kDt);
  EXPECT_TRUE(gp->dropFlag) << "nothing runs while waiting";
  gp->UpdateGameFlow(kDt);  // 0.005 left: this frame still waits and takes it below 0
  EXPECT_TRUE(gp->dropFlag);
  gp->UpdateGameFlow(kDt);
  EXPECT_FALSE(mc->isProcessing) << "quiet board: drop, diagonal, cascade and turn end in one frame";
}

TEST_F(TurnFlowTiming, AZeroDurationPhaseFallsThroughOnceNoPieceIsMoving) {
  Make(kQuietBoard);
  mc->isProcessing = true;
  gp->dropFlag = true;
  mc->AddProcessingGrid(board->At(0, 0));  // a piece still moving into a cell
  gp->UpdateGameFlow(kDt);
  EXPECT_TRUE(mc->isProcessing);
  EXPECT_TRUE(gp->cascadeFlag) << "the drops found nothing; the cascade check waits";
  EXPECT_LT(gp->executionDelay, 0.f);
  mc->RemoveProcessingGrid(board->At(0, 0));
  gp->UpdateGameFlow(kDt);
  EXPECT_FALSE(mc->isProcessing);
  EXPECT_FALSE(gp->cascadeFlag);
  EXPECT_FALSE(mc->helpTileList.empty()) << "the turn end set the hint";
}

TEST_F(TurnFlowTiming, ADropWaitsItsDurationPlusTheMargin) {
  Make(kQuietBoard);
  board->Remove(1, 0);
  mc->isProcessing = true;
  gp->dropFlag = true;
  gp->UpdateGameFlow(kDt);
  EXPECT_TRUE(gp->dropDiagonalFlag) << "a diagonal check follows the drop";
  EXPECT_FALSE(gp->dropFlag);
  // The column falls one cell: 0.11 s.
  EXPECT_NEAR(gp->executionDelay, 0.11f + 0.05f, 1e-4);
}

TEST_F(TurnFlowTiming, TheIdleCountdownAsksForTheHintOnce) {
  Make(kQuietBoard);
  mc->FinishProcessingPhase(true);  // the turn end fills the hint
  ASSERT_FALSE(mc->helpTileList.empty());
  gp->helpDelay = 3.6f;
  int frames = 0;
  while (gp->helpDelay > 0.f) {
    gp->UpdateGameFlow(0.25f);
    ++frames;
  }
  EXPECT_EQ(frames, 15);
  const float after = gp->helpDelay;
  gp->UpdateGameFlow(0.25f);
  EXPECT_EQ(gp->helpDelay, after) << "the countdown stops at the hint";
}

// The last pass of a turn end: the state check only after a move, the boss drop and the move
// check only when the level is not over, the move check only without a pending boss drop.
TEST_F(TurnFlowTiming, TurnEndOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    bool win, bossDropPending, reshuffleStarts;
    int hintSet;  // 1 set, 0 empty, -1 not looked at (the reshuffle sets its own)
  };
  const std::vector<std::string> noMove = {"R G B", "G B R", "B R G"};
  const Case cases[] = {
      {"a move left", kQuietBoard, false, false, false, 1},
      {"no move left", noMove, false, false, true, -1},
      {"no move, boss drop pending", noMove, false, true, false, 0},
      {"won", noMove, true, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.rows);
    Contance::GAME_WIN = c.win;
    Contance::BOSS_DROP_BLOCK = c.bossDropPending;
    mc->isProcessing = true;
    mc->FinishProcessingPhase(true);
    EXPECT_FALSE(mc->isProcessing);
    EXPECT_EQ(gp->gameInterceptorCount, c.reshuffleStarts ? 1 : 0);
    if (c.hintSet >= 0) {
      EXPECT_EQ(!mc->helpTileList.empty(), c.hintSet == 1);
    }
    board.reset();
    Contance::GAME_WIN = Contance::BOSS_DROP_BLOCK = false;
  }
}

// A new turn runs the cells' turn-end actions once before it is quiet; a phase that is not a new
// turn skips them.
TEST_F(TurnFlowTiming, OnlyANewTurnRunsTheOncePerTurnSteps) {
  for (bool newTurn : {true, false}) {
    SCOPED_TRACE(newTurn);
    Make(kQuietBoard);
    mc->StartProcessingPhase(newTurn);
    EXPECT_EQ(mc->canRunFinishTurn, newTurn);
    mc->FinishProcessingPhase(true);
    EXPECT_EQ(mc->isProcessing, newTurn) << "the once-per-turn pass comes back for a quiet check";
    EXPECT_EQ(gp->cascadeFlag, newTurn);
    if (newTurn) {
      mc->FinishProcessingPhase(true);
      EXPECT_FALSE(mc->isProcessing);
    }
  }
}

// A boss level whose boss throws nothing must not leave a drop pending, which would turn the
// move check off for the rest of the level.
TEST_F(TurnFlowTiming, ABossDropNeedsSomethingToThrow) {
  for (int quantity : {0, 2}) {
    SCOPED_TRACE(quantity);
    Make(kQuietBoard);
    GameManager::gameMode = GameManager::GameMode::boss_battle;
    Contance::bossScripts.spawn_time_B = 3;
    Contance::bossScripts.quantity_B = quantity;
    GameManager::SPAW_TIME = 3;
    gp->BossDropBlocker();
    EXPECT_EQ(Contance::BOSS_DROP_BLOCK, quantity > 0);
    Contance::BOSS_DROP_BLOCK = false;
    GameManager::gameMode = GameManager::GameMode::order_fulfillment;
  }
}

}  // namespace
