// The match processor through the frame loop: what each shape clears and which special it leaves,
// made by a swap (two taps) or found by the cascade check, read as the player sees the board once
// the match has cleared and before the pieces above fall.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "turn/match_input_board.h"

namespace {

using turn_test::Cell;
using turn_test::PlayBoard;

struct Swap {
  Cell first, second;  // tapped in this order
};

struct ShapeCase {
  const char* name;
  std::vector<std::string> rows;  // top row first
  std::optional<Swap> swap;       // none: the board's ready match is found by the cascade check
  std::vector<std::string> after;
};
void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.name;
}

// Rows of the swap cases are chosen so that the piece swapped away makes nothing.
const ShapeCase kShapes[] = {
    // ---- swaps ----
    {"SwapLineOf3", {"R R G", "B G R"}, Swap{{2, 0}, {2, 1}}, {". . .", "B G G"}},
    {"SwapVerticalMakesColumnBreaker",
     {"R R G R", "B G R B"},
     Swap{{2, 0}, {2, 1}},
     {". . column_breaker/R .", "B G G B"}},
    {"SwapHorizontalMakesRowBreaker",
     {"R G R R R", "B Y B Y B"},
     Swap{{0, 1}, {1, 1}},
     {"G row_breaker/R . . .", "B Y B Y B"}},
    {"SwapLineOf5", {"R R G R R", "B Y R Y B"}, Swap{{2, 0}, {2, 1}}, {". . rainbow . .", "B Y G Y B"}},
    {"SwapLAtCorner",
     {"B R G Y", "Y R B G", "B G R R", "G R Y B"},
     Swap{{1, 0}, {1, 1}},
     {"B . G Y", "Y . B G", "B bomb_breaker/R . .", "G G Y B"}},
    {"SwapTAtJunction",
     {"B R G Y", "Y R B G", "R G R B", "G R Y B"},
     Swap{{1, 0}, {1, 1}},
     {"B . G Y", "Y . B G", ". x_breaker/R . B", "G G Y B"}},
    {"SwapLOf4And3",
     {"B R G Y", "Y R B G", "B R Y B", "O G R R", "G R Y B"},
     Swap{{1, 0}, {1, 1}},
     {"B . G Y", "Y . B G", "B . Y B", "O bomb_breaker/R . .", "G G Y B"}},
    {"SwapTOf4BarAnd2Stem",
     {"B R G Y", "Y R B G", "R G R R", "G R Y B"},
     Swap{{1, 0}, {1, 1}},
     {"B . G Y", "Y . B G", ". x_breaker/R . .", "G G Y B"}},
    {"SwapLineOf5WithSidePieceAtS",
     {"B Y R Y B", "R R G R R", "Y B R B Y"},
     Swap{{2, 0}, {2, 1}},
     {"B Y . Y B", ". . magnet . .", "Y B G B Y"}},
    {"SwapLineOf5WithSidePieceAtAnEnd",
     {"R Y B Y B", "R R G R R", "Y B R B Y"},
     Swap{{2, 0}, {2, 1}},
     {"R Y B Y B", ". . rainbow . .", "Y B G B Y"}},
    {"SwapLineOf5CrossedAtS",
     {"B Y R Y B", "Y B R B Y", "R R G R R", "B Y R Y B"},
     Swap{{2, 0}, {2, 1}},
     {"B Y . Y B", "Y B . B Y", ". . magnet . .", "B Y G Y B"}},
    {"SwapSquare", {"R G R", "R R B"}, Swap{{2, 1}, {1, 1}}, {". . G", ". . B"}},
    {"SwapSquareWithLineOf3",
     {"B R Y B", "R G R B", "R R Y G"},
     Swap{{1, 2}, {1, 1}},
     {"B G Y B", ". . . B", ". . Y G"}},
    {"SwapSquareWithLineOf4",
     {"B R Y B", "R G R R", "R R Y G"},
     Swap{{1, 2}, {1, 1}},
     {"B G Y B", ". column_breaker/R . .", ". . Y G"}},
    {"SwapMakesTwoLines",
     {"R R G R", "G G R G"},
     Swap{{2, 0}, {2, 1}},
     {". . column_breaker/R .", ". . column_breaker/G ."}},
    // The first cell's line of 5 makes a rainbow; the breaker swapped below it lines up with it
    // and a blue fruit, but a piece still turning into a rainbow matches nothing.
    {"SwapLineOf5AboveTwoBluesLeavesThem",
     {"R R row_breaker/B R R", "Y G R G Y", "G Y B Y G"},
     Swap{{2, 2}, {2, 1}},
     {". . rainbow . .", "Y G row_breaker/B G Y", "G Y B Y G"}},
    {"SwapSpecialIntoLineOf4",
     {"R R G R", "B Y row_breaker/R Y"},
     Swap{{2, 0}, {2, 1}},
     {". . column_breaker/R .", "B Y G Y"}},
    // ---- cascades: the first cell from the bottom row up, left to right, unless the centre moves ----
    {"CascadeLineOf3", {"B Y B", "R R R"}, std::nullopt, {"B Y B", ". . ."}},
    {"CascadeHorizontalMakesColumnBreaker",
     {"B Y B Y", "R R R R"},
     std::nullopt,
     {"B Y B Y", "column_breaker/R . . ."}},
    {"CascadeVerticalMakesRowBreaker",
     {"R B", "R Y", "R B", "R Y"},
     std::nullopt,
     {". B", ". Y", ". B", "row_breaker/R Y"}},
    {"CascadeLineOf5", {"B Y B Y B", "R R R R R"}, std::nullopt, {"B Y B Y B", "rainbow . . . ."}},
    {"CascadeLMovesToCorner",
     {"B Y R", "Y B R", "R R R"},
     std::nullopt,
     {"B Y .", "Y B .", ". . bomb_breaker/R"}},
    {"CascadeTMovesToJunction",
     {"B R Y", "Y R B", "R R R"},
     std::nullopt,
     {"B . Y", "Y . B", ". x_breaker/R ."}},
    {"CascadePlusMovesToMiddle",
     {"B R Y", "R R R", "Y R B"},
     std::nullopt,
     {"B . Y", ". x_breaker/R .", "Y . B"}},
    {"CascadeSquare", {"B Y B", "R R Y", "R R B"}, std::nullopt, {"B Y B", ". . Y", ". . B"}},
    {"CascadeSpecialFirstCellBecomesTheBreaker",
     {"B Y B Y", "row_breaker/R R R R"},
     std::nullopt,
     {"B Y B Y", "column_breaker/R . . ."}},
    {"CascadeSpecialJunctionIsNeverTheCentre",
     {"B R Y", "Y R B", "R bomb_breaker/R R"},
     std::nullopt,
     // The bomb fires its diamond; the new x breaker is transforming and stays.
     {"B . Y", ". . .", "x_breaker/R . ."}},
    {"CascadeCoconutLine",
     {"B Y B", "coconut_1 coconut_1 coconut_1"},
     std::nullopt,
     {"B Y B", "coconut_2 . ."}},
};

class TurnMatchShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(TurnMatchShapes, ClearsTheShapeAndLeavesItsSpecial) {
  const ShapeCase& c = GetParam();
  PlayBoard b(c.rows);
  if (c.swap) {
    b.Tap(c.swap->first);
    b.Tap(c.swap->second);
  } else {
    b.StartFlow();
  }
  ASSERT_TRUE(b.Settle());
  EXPECT_EQ(b.Rows(), c.after);
  EXPECT_EQ(b.MovesSpent(), c.swap ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(TurnBoards, TurnMatchShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// A square whose centre is itself a special: the special is cleared and fired once, so its cell's
// layer takes one hit (a special fired by the upgrade and again by the square's clear would hit
// it twice).
TEST(TurnMatchSquare, SpecialCentreFiresOnce) {
  PlayBoard b({"R G row_breaker/R", "R R B"});
  Grid* centre = b.At({1, 1});
  centre->gridData.gridDynamicType = GridData::GridDynamicType::CRACKER_GRID;
  centre->gridData.gridDynamicData = 2;
  b.Tap({2, 1});
  b.Tap({1, 1});
  ASSERT_TRUE(b.Settle());
  // The row breaker's beam takes the green piece beside the square too.
  EXPECT_EQ(b.Rows(), (std::vector<std::string>{". . .", ". . B"}));
  EXPECT_EQ(centre->gridData.gridDynamicType, GridData::GridDynamicType::CRACKER_GRID);
  EXPECT_EQ(centre->gridData.gridDynamicData, 1);
  EXPECT_EQ(b.MovesSpent(), 1);
}

}  // namespace
