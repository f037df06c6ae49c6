// Yogurt in the game scene: at the end of a turn in which no yogurt was hit, the first cup or
// yogurt piece in board order with a fruit beside it (top first) turns that fruit into yogurt.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "board/tile.h"
#include "pieces/obstacle_scene.h"
#include "pieces/yogurt.h"

namespace {

using namespace obstacle_test;
using piece_test::kFrame;

constexpr const char* kRefill = R"("green": 0.4, "yellow": 0.3, "red": 0.3)";

class YogurtSpread : public ObstacleScene {
 protected:
  // Swaps the G at (5, 0) with the R at (6, 0): green three in column 6.
  void PlayTheTurn() {
    Drag(Cell(5, 0), Cell(6, 0));
    StepTo(Now() + 0.3);
    ASSERT_TRUE(Settle());
  }
  // The cell and its four neighbours, TOP BOTTOM LEFT RIGHT.
  std::string Around(int c, int r) const {
    return fmt::format("{} | {} {} {} {}", Token(Cell(c, r)), Token(Cell(c, r + 1)), Token(Cell(c, r - 1)),
                       Token(Cell(c - 1, r)), Token(Cell(c + 1, r)));
  }
};

TEST_F(YogurtSpread, OnlyTheFirstFreeCupInBoardOrderTakesOneFruitTopFirst) {
  const struct {
    const char* name;
    std::string row2, row1, row0;
    std::string first, second;  // around (1, 1) and (4, 1) after the turn
  } kCases[] = {
      {"both cups free: the first takes the fruit above it", "B O P B O P G",
       "O yogurt_cup B O yogurt_cup B G", "B O P B O G R", "yogurt_cup | yogurt O O B",
       "yogurt_cup | O O O B"},
      {"the first cup is walled in by a cow and cages: the second takes its top", "B O+cage P B O P G",
       "cow yogurt_cup B+cage O yogurt_cup B G", "B O+cage P B O G R",
       "yogurt_cup | O+cage O+cage cow B+cage", "yogurt_cup | yogurt O O B"},
      {"a fruit below when the top is a cow", "B cow P B O P G", "O yogurt_cup B O yogurt_cup B G",
       "B O P B O G R", "yogurt_cup | cow yogurt O B", "yogurt_cup | O O O B"},
      {"the match hits the second cup: nothing spreads", "B O P B O P G", "O yogurt_cup B O P yogurt_cup G",
       "B O P B O G R", "yogurt_cup | O O O B", "P | O O O yogurt_cup"},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    Start(ObstacleLevel({"B O P B O P B", "O P B O P B O", k.row2, k.row1, k.row0}, 20, "order_fulfillment",
                        kRefill));
    PlayTheTurn();
    EXPECT_EQ(Around(1, 1), k.first) << Board();
    EXPECT_EQ(Around(4, 1), k.second) << Board();
    EXPECT_FALSE(Yogurt::convertedThisTurn) << "cleared when the turn is over";
  }
}

TEST_F(YogurtSpread, ATakenFruitIsYogurtAtOnceShowsAsItAfter0_105sAndHasGrownBy0_315s) {
  Start(ObstacleLevel(
      {"B O P B O P B", "O P B O P B O", "B O P B O P G", "O yogurt_cup B O P B G", "B O P B O G R"}, 20,
      "order_fulfillment", kRefill));
  Tile* fruit = TileAt(1, 2);
  Drag(Cell(5, 0), Cell(6, 0));
  ASSERT_TRUE(h.Until([&] { return fruit->tileData.tileType == TileData::TileType::yogurt; }, 10, kFrame));
  const double spread = Now();
  EXPECT_EQ(fruit->mainRender->sprite, "fruit_orange") << "the fruit's look for now";
  StepTo(spread + FrameOf(0.105) + kFrame);
  EXPECT_EQ(fruit->mainRender->sprite, "yogurt");
  EXPECT_LT(fruit->gameObject()->localScale().x, 0.2f);
  EXPECT_EQ(Heard("create_yogurt"), 1);
  StepTo(spread + FrameOf(0.315) + 2 * kFrame);
  EXPECT_NEAR(fruit->gameObject()->localScale().x, 1.f, 1e-3f);
  EXPECT_EQ(Token(Cell(1, 2)), "yogurt");
  EXPECT_FALSE(fruit->isSpecialActivable || fruit->isSwappable) << "a yogurt, not a fruit";
}

TEST_F(YogurtSpread, AYogurtHitOnceShrinksIn0_25sWithItsSplashAndNoticeAt0_1875s) {
  Start(ObstacleLevel({"B O P B O", "O P B O P", "B O yogurt B O", "O P B O P"}, 20, "order_fulfillment",
                      kRefill));
  Tile* yogurt = TileAt(2, 1);
  const double t0 = Now();
  Fire(2, 1);
  EXPECT_TRUE(Yogurt::convertedThisTurn);
  StepTo(t0 + FrameOf(0.1875) - kFrame);
  EXPECT_EQ(Seen("notice:yogurt"), 0);
  Step();
  EXPECT_EQ(Seen("yogurt"), 1);
  EXPECT_EQ(Seen("notice:yogurt"), 1);
  StepTo(t0 + FrameOf(0.25) + kFrame);
  EXPECT_NE(TileAt(2, 1), yogurt);
}

TEST_F(YogurtSpread, AHitThatLeavesAYogurtStandingPopsItAgainAndStillLetsItSpread) {
  Start(ObstacleLevel(
      {"B O P B O P B", "O P B O P B O", "B O P B O P G", "O yogurt:2 B O P B G", "B O P B O G R"}, 20,
      "order_fulfillment", kRefill));
  const double t0 = Now();
  Fire(1, 1);
  Step();
  EXPECT_EQ(Token(Cell(1, 1)), "yogurt:1");
  EXPECT_LT(TileAt(1, 1)->gameObject()->localScale().x, 0.2f) << "popping";
  EXPECT_EQ(Heard("create_yogurt"), 1);
  StepTo(t0 + FrameOf(0.21) + kFrame);
  EXPECT_NEAR(TileAt(1, 1)->gameObject()->localScale().x, 1.f, 1e-3f);
  EXPECT_FALSE(Yogurt::convertedThisTurn);
  PlayTheTurn();
  EXPECT_EQ(Around(1, 1), "yogurt:1 | yogurt O O B") << Board();
}

// The level with its spawners left on the last column only: what a turn clears elsewhere stays
// empty.
std::string RefillLastColumnOnly(const std::string& level) {
  static const std::regex kSpawner(R"re("[0-4]_\d+": \{"type": "spawner", "data": \{"name": "empty"\}\},)re");
  return std::regex_replace(level, kSpawner, "");
}

TEST_F(YogurtSpread, AFruitAFountainThrowsInTheSameSweepIsLeftToLand) {
  // The green three in the bottom row fills the fountain beside it and leaves three cells empty,
  // one under the cup. At the turn end the fountain, first in board order, throws yellow fruit
  // into all three; the cup then looks at its neighbours while the fruit is still on its way.
  Start(RefillLastColumnOnly(ObstacleLevel({"yogurt_cup muffin:3 Y # muffin:3 muffin:3",
                                            "Y Y muffin:3 # Y row_breaker/B",    //
                                            "muffin:3 muffin:3 G # muffin:3 Y",  //
                                            "G G Y fountain/Y:3 muffin:3 Y"},
                                           20, "order_fulfillment", R"("yellow": 1)")));
  Drag(Cell(2, 0), Cell(2, 1));
  StepTo(Now() + 0.3);
  ASSERT_TRUE(Settle()) << Board();
  EXPECT_EQ(Board(),
            "yogurt_cup Y Y # muffin:3 muffin:3\n"
            "Y muffin:3 Y # Y row_breaker/B\n"
            "Y Y muffin:3 # muffin:3 Y\n"
            "muffin:2 muffin:2 Y fountain/Y:1 muffin:3 Y\n");
  EXPECT_EQ(Heard("create_yogurt"), 0);
}

}  // namespace
