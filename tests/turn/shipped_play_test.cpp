// Levels of the shipped level file played in the game scene: headless, simulated time, seeded,
// touches dragged from cell to cell as a player does.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/scenes/game_play_scene.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"
#include "support/board_settle.h"
#include "support/board_text.h"
#include "support/headless.h"
#include "support/touch_drag.h"
#include "turn/game_play_controller.h"
#include "turn/map_condition_checker.h"
#include "turn/map_controller.h"
#include "tutorial/help_game.h"

namespace {

constexpr double kFrame = 1.0 / 60;
const std::string kLevels = std::string(NW_SOURCE_DIR) + "/assets/levels/levels.json";

using Cell = std::pair<int, int>;  // column, row (row 0 at the bottom)

class ShippedPlay {
 public:
  ShippedPlay(int level, std::uint32_t seed) : h(seed) {
    Contance::ResetAllForTests();
    HelpGame::started = false;
    Contance::NUMBER_LEVEL = level;
    const GamePlayScene::Objects o = GamePlayScene::Open(GamePlayScene::FileSource(kLevels));
    loaded = o.mapController != nullptr;
    gp = o.gamePlayController;
    mc = o.mapController;
  }

  bool Ready() const { return loaded && gp && mc; }

  // What a player reads as a quiet board: playing, and no turn or bounce under way.
  bool Idle() const { return nw::test::BoardIdle(*gp, *mc); }
  // Once the level's opening has let the player in.
  bool Settle(double maxSeconds = 60) {
    return nw::test::SettleBoard(h, *gp, *mc, opened, maxSeconds, kFrame);
  }
  bool opened = false;

  Grid* At(Cell c) const {
    const size_t i = static_cast<size_t>(c.first + c.second * Contance::width);
    return i < mc->gridList.size() ? mc->gridList[i].Get() : nullptr;
  }
  std::string TokenAt(Cell c) const { return test::BoardText::TokenOf(At(c)); }

  // Press on `from`, drag onto `to`, lift: one frame each, then the swap's travel, `each` called
  // after every frame from the one the swap starts in.
  void Drag(
      const Grid* from, const Grid* to, const std::function<void()>& each = [] {}) {
    nw::test::DragTouch(*nw::Camera::main(), from, to, [&](nw::TouchPhase phase) {
      h.Frames(1, kFrame);
      if (phase != nw::TouchPhase::Began) each();
    });
    for (int i = 0; i < 30; ++i) {
      h.Frames(1, kFrame);
      each();
    }
  }
  // Plays one swap to its end; true when it spent a move.
  bool Play(Cell from, Cell to) {
    const int before = GameManager::MOVE;
    Drag(At(from), At(to));
    Settle();
    return GameManager::MOVE == before - 1;
  }

  nw::test::Headless h;
  bool loaded = false;
  GamePlayController* gp = nullptr;
  MapController* mc = nullptr;
};

// The moves counter of level 1 played by the hint to its last move: white, red from the turn that
// leaves 10 moves (the low-moves warning), white again when the moves are used up and the level is
// lost. Each spent move pulses the number; the "MOVES" label beside it keeps its size.
TEST(ShippedPlay, Level1MovesCounterWarnsAt10AndOnlyTheNumberPulses) {
  ShippedPlay p(1, 12);
  ASSERT_TRUE(p.Ready());
  ASSERT_TRUE(p.Settle());
  nw::GameObject* flow = p.gp->gameObject();
  nw::GameObject* label = flow->FindChild("MovesLabel");
  ASSERT_NE(label, nullptr);
  const nw::TextRenderer* counter = p.gp->moves.Get();
  ASSERT_NE(counter, nullptr);
  const auto red = [&] {
    return counter->color.r > 0.9f && counter->color.g < 0.1f && counter->color.b < 0.1f;
  };
  EXPECT_FALSE(red());
  while (GameManager::MOVE > 0 && !Contance::GAME_WIN) {
    Grid* from = nullptr;
    Grid* to = nullptr;
    ASSERT_TRUE(p.mc->GetHelpSwap(from, to)) << GameManager::MOVE;
    const int before = GameManager::MOVE;
    float biggest = 0, labelBiggest = 0;
    p.Drag(from, to, [&] {
      biggest = std::max(biggest, counter->gameObject()->localScale().x);
      labelBiggest = std::max(labelBiggest, label->GetChild(0)->lossyScale().x);
    });
    ASSERT_EQ(GameManager::MOVE, before - 1);
    EXPECT_NEAR(biggest, 1.3f, 0.02f) << "the number pulses";
    EXPECT_FLOAT_EQ(labelBiggest, 1.f) << "the label does not";
    ASSERT_TRUE(p.Settle());
    p.h.Seconds(0.5, kFrame);  // the end-of-turn check
    EXPECT_EQ(counter->text, std::to_string(GameManager::MOVE));
    if (GameManager::MOVE > 10) {
      EXPECT_FALSE(red()) << GameManager::MOVE;
    } else if (GameManager::MOVE > 0) {
      EXPECT_TRUE(red()) << GameManager::MOVE;
    }
  }
  ASSERT_FALSE(Contance::GAME_WIN) << "the hint does not win level 1 with seed 12";
  p.h.Seconds(2, kFrame);
  EXPECT_TRUE(Contance::GAME_LOSE);
  EXPECT_FALSE(red());
}

// Every swap the hint names on a quiet board is taken: the move is spent at once, never refused
// because a late landing report starts the board again.
class ShippedPlayHints : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(ShippedPlayHints, Level2EveryHintedSwapIsTaken) {
  const std::uint32_t firstSeed = GetParam();
  for (std::uint32_t seed = firstSeed; seed < firstSeed + 10; ++seed) {
    ShippedPlay p(2, seed);
    ASSERT_TRUE(p.Ready());
    ASSERT_TRUE(p.Settle()) << "seed " << seed;
    for (int turn = 1; turn <= 30 && GameManager::MOVE > 0 && !Contance::GAME_WIN && !Contance::GAME_LOSE;
         ++turn) {
      Grid* from = nullptr;
      Grid* to = nullptr;
      if (!p.mc->GetHelpSwap(from, to)) break;  // no hint: a reshuffle is due
      const int before = GameManager::MOVE;
      p.Drag(from, to);
      EXPECT_EQ(GameManager::MOVE, before - 1)
          << fmt::format("seed {} turn {}: hint {}_{}:{}_{} refused", seed, turn, from->gridPosition.Column(),
                         from->gridPosition.Row(), to->gridPosition.Column(), to->gridPosition.Row());
      if (GameManager::MOVE != before - 1) break;
      ASSERT_TRUE(p.Settle()) << "seed " << seed;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShippedPlayHints, ::testing::Values(1u, 11u, 21u, 31u, 41u, 51u),
                         [](const auto& info) { return fmt::format("from{}", info.param); });

}  // namespace
