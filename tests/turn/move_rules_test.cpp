// The move rules: swappable pairs, executable swaps, ready matches, the move search and the
// hint it chooses, and the goal-cell test behind the hint's preference.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "modes/boss_script.h"
#include "modes/character_script.h"
#include "modes/load_mode_game.h"
#include "pieces/effect_controller.h"
#include "support/board_text.h"
#include "support/headless.h"
#include "turn/game_play_controller.h"
#include "turn/map_condition_checker.h"
#include "turn/map_controller.h"
#include "turn/objective.h"

namespace {

using Cell = std::pair<int, int>;  // column, row
using Mode = GameManager::GameMode;

// Fixture for asking the move rules about a board written as text, with no turn played. A test
// sets the static game mode where the hint or the goals are checked, builds the board, makes a
// checker on its map, and compares a yes or no answer or the hint that the search left on the map.
class TurnMoveRules : public ::testing::Test {
 protected:
  // Turns the map's hint list into cells in list order, so comparisons are sensitive to order as
  // well as content. Entries with no tile, or whose tile has no grid, are dropped, so a shorter
  // list than expected can also mean a detached piece.
  static std::vector<Cell> Hint(const MapController* mc) {
    std::vector<Cell> out;
    for (const Ref<Tile>& t : mc->helpTileList) {
      if (t && t->grid) out.emplace_back(t->grid->gridPosition.Column(), t->grid->gridPosition.Row());
    }
    return out;
  }

  // As a member it is built before SetUp and destroyed after TearDown, so boards and scene objects
  // live entirely within it. The fixed seed keeps runs repeatable.
  nw::test::Headless headless{9};
};

// ---- the hint ----

// Two plain moves: A at cell (2, 0) (the pair (1, 0), (0, 0), the green moved up with the red
// above it) and B at cell (5, 1) (the pair (4, 1), (3, 1), the yellow swapped with the blue below).
const std::vector<Cell> kMoveA = {{2, 0}, {1, 0}, {0, 0}, {2, 1}};
// A plain hint lists the cells of the finished line from its right end leftwards, then the cell
// the moving piece comes from: here (5, 1), (4, 1), (3, 1), and last (5, 0), where the blue
// starts.
const std::vector<Cell> kMoveB = {{5, 1}, {4, 1}, {3, 1}, {5, 0}};
const std::vector<Cell> kSpecialSwap = {{3, 0}, {4, 0}};
const char* const kTop = "sugar sugar R B B Y";
const char* const kBottom = "R R G sugar sugar B";
// Only the two sugars at columns 3 and 4 become specials, so moves A and B both stay possible and
// the special pair competes with them.
const char* const kBottomSpecials = "R R G row_breaker/P column_breaker/O B";

struct HintCase {
  // Becomes the test name suffix, so it must be unique within its table and hold only characters
  // that googletest accepts in names.
  const char* name;
  Mode mode;
  // The top row is written first while row 0 is the bottom, so cell (2, 0) is the third word of
  // the last string.
  std::vector<std::string> rows;
  std::vector<Cell> hint;
};

// Move B is found after move A, so B is the answer when neither touches a goal. A can win only
// through a goal cell: ice at (0, 0) in popsicle, or the cracker under the green at (2, 0) in
// clear_juice. The last row shows the full ranking: ice at (3, 1) makes B a goal move, which beats
// the special pair although that pair beats ordinary moves.
const HintCase kHintCases[] = {
    {"LastPlainMoveInBoardOrder", Mode::popsicle, {kTop, kBottom}, kMoveB},
    {"EarlyGoalMoveOnIce", Mode::popsicle, {kTop, "R@ice R G sugar sugar B"}, kMoveA},
    {"OddCellCountsInClearJuice", Mode::clear_juice, {kTop, "R R G@cracker sugar sugar B"}, kMoveA},
    {"CrackerIsNoGoalInPopsicle", Mode::popsicle, {kTop, "R R G@cracker sugar sugar B"}, kMoveB},
    {"EveryPieceCountsWithoutCustomers", Mode::order_fulfillment, {kTop, kBottom}, kMoveA},
    {"SpecialSwapBeforePlainMoves", Mode::popsicle, {kTop, kBottomSpecials}, kSpecialSwap},
    {"LateGoalMoveBeforeSpecialSwap", Mode::popsicle, {"sugar sugar R B@ice B Y", kBottomSpecials}, kMoveB},
};

class TurnMoveRulesHint : public TurnMoveRules, public ::testing::WithParamInterface<HintCase> {};

TEST_P(TurnMoveRulesHint, PrefersGoalMoveThenSpecialSwapThenLastPlainMove) {
  const HintCase& c = GetParam();
  GameManager::gameMode = c.mode;
  test::BoardText board(c.rows);
  MapConditionCheckerMatch3 rules(board.map());
  // The search has to run before the hint is read, because it is what fills the map's hint list.
  EXPECT_TRUE(rules.CheckAvailableMove()) << board.ToText();
  EXPECT_EQ(Hint(board.map()), c.hint) << board.ToText();
}

INSTANTIATE_TEST_SUITE_P(TurnBoards, TurnMoveRulesHint, ::testing::ValuesIn(kHintCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TurnMoveRules, OnlyMoveIsASquare) {
  GameManager::gameMode = Mode::popsicle;
  // The caged red can match but not move, so no line can be made; moving the right red into the
  // green's cell completes the square.
  test::BoardText board({
      "sugar sugar sugar",
      "R G R",
      "R R+cage sugar",
  });
  MapConditionCheckerMatch3 lines(board.map());
  MapConditionCheckerMatch2x2 squares(board.map());
  // Both checkers share one map and so one hint list. The line search runs first, so that its
  // empty hint is seen before the square search fills the list.
  EXPECT_FALSE(lines.CheckAvailableMove());
  EXPECT_TRUE(Hint(board.map()).empty());
  EXPECT_TRUE(squares.CheckAvailableMove());
  // A square's hint has five entries: the block from its bottom right cell, (1, 0), (0, 0), (1,
  // 1), (0, 1), then the source of the moving red, (2, 1). The target (1, 1) is therefore third,
  // not first as in the line hints above.
  EXPECT_EQ(Hint(board.map()), (std::vector<Cell>{{1, 0}, {0, 0}, {1, 1}, {0, 1}, {2, 1}}));

  EXPECT_FALSE(lines.CheckSwapExecutable(board.At(1, 1), board.At(2, 1)));
  EXPECT_TRUE(squares.CheckSwapExecutable(board.At(1, 1), board.At(2, 1)));
  EXPECT_FALSE(squares.CheckSwapExecutable(board.At(0, 1), board.At(0, 2)));
  // The square checker's CheckSwappable refuses the very pair its CheckSwapExecutable has just
  // accepted, so one answer can't stand in for the other.
  EXPECT_FALSE(squares.CheckSwappable(board.At(1, 1), board.At(2, 1)));
}

// The board differs from OnlyMoveIsASquare in one cell, (0, 1), blue instead of red, and that
// alone turns the answer to false.
TEST_F(TurnMoveRules, TwoMatchingPiecesOfABlockMakeNoSquareMove) {
  // Only the two bottom reds match; bringing the right red to the green leaves the blue.
  test::BoardText board({
      "sugar sugar sugar",
      "B G R",
      "R R+cage sugar",
  });
  MapConditionCheckerMatch2x2 squares(board.map());
  EXPECT_FALSE(squares.CheckAvailableMove());
}

// The coloured pieces are one green, one red and one blue, so no line can be made and only a
// combination is left. Its hint has just two entries, the piece found first and its partner.
TEST_F(TurnMoveRules, TwoSpecialsAreTheOnlyHintWithoutPlainMoves) {
  GameManager::gameMode = Mode::popsicle;
  test::BoardText board({
      "sugar rainbow sugar",
      "G bomb_breaker/R B",
  });
  MapConditionCheckerMatch3 rules(board.map());
  EXPECT_TRUE(rules.CheckAvailableMove());
  // The bomb at (1, 0) comes first in board order; its first swappable neighbour is the rainbow.
  EXPECT_EQ(Hint(board.map()), (std::vector<Cell>{{1, 0}, {1, 1}}));
}

// No colour occurs more than twice on this board, so neither three in a line nor four in a block
// can be reached by a swap.
TEST_F(TurnMoveRules, NoMoveLeft) {
  test::BoardText board({
      "R G B",
      "Y P O",
      "G B R",
  });
  MapConditionCheckerMatch3 lines(board.map());
  MapConditionCheckerMatch2x2 squares(board.map());
  EXPECT_FALSE(lines.CheckAvailableMove());
  EXPECT_FALSE(squares.CheckAvailableMove());
  EXPECT_TRUE(Hint(board.map()).empty());
}

// ---- the direction a piece comes from ----

struct ComeFromCase {
  const char* name;
  // True asks the 2x2 checker, false the line checker.
  bool squares;
  std::vector<std::string> rows;
  Cell piece, target;
  // The side of the target to leave out of the walk. It is passed on its own and need not agree
  // with where the piece really stands: the left red is also tried with RIGHT and TOP.
  Grid::Direction comeDir;
  bool matches;
};

// With R G R R and the red tried at column 1, the match lies in columns 2 and 3. Skipping the left
// or the top leaves those in reach, while skipping the right hides both and the answer becomes
// false. For the square, the block uses the cells to the left and below, so RIGHT does no harm but
// BOTTOM removes it.
const ComeFromCase kComeFromCases[] = {
    // Row R G R R, the left red tried in the green's cell.
    {"LineNoDirection", false, {"R G R R"}, {0, 0}, {1, 0}, Grid::UNKNOWN, true},
    {"LineFromLeftStillSeesRight", false, {"R G R R"}, {0, 0}, {1, 0}, Grid::LEFT, true},
    {"LineFromRightSkipsTheRight", false, {"R G R R"}, {0, 0}, {1, 0}, Grid::RIGHT, false},
    {"LineFromAbove", false, {"R G R R"}, {0, 0}, {1, 0}, Grid::TOP, true},
    // The square board above: the right red tried in the green's cell completes the block below.
    {"SquareFromRight",
     true,
     {"sugar sugar sugar", "R G R", "R R+cage sugar"},
     {2, 1},
     {1, 1},
     Grid::RIGHT,
     true},
    {"SquareFromBelowSkipsTheBlockBelow",
     true,
     {"sugar sugar sugar", "R G R", "R R+cage sugar"},
     {2, 1},
     {1, 1},
     Grid::BOTTOM,
     false},
};

class TurnMoveRulesComeFrom : public TurnMoveRules, public ::testing::WithParamInterface<ComeFromCase> {};

TEST_P(TurnMoveRulesComeFrom, WalkTowardTheComeFromCellIsSkipped) {
  const ComeFromCase& c = GetParam();
  test::BoardText board(c.rows);
  MapConditionCheckerMatch3 lines(board.map());
  MapConditionCheckerMatch2x2 squares(board.map());
  // The cast gives one arm the interface type so that the other can convert to it, and both kinds
  // are then called through the same reference.
  IMapConditionChecker& rules = c.squares ? static_cast<IMapConditionChecker&>(squares) : lines;
  Tile* piece = board.TileAt(c.piece.first, c.piece.second);
  // Nothing has been swapped yet: the piece still stands in its own cell and the target still
  // holds its old piece when the question is asked.
  EXPECT_EQ(rules.CheckMatchSwap(piece, board.At(c.target.first, c.target.second), c.comeDir), c.matches);
}

INSTANTIATE_TEST_SUITE_P(TurnDirections, TurnMoveRulesComeFrom, ::testing::ValuesIn(kComeFromCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- swaps ----

struct SwapCase {
  const char* name;
  std::vector<std::string> rows;
  Cell a, b;
  bool executable;
};

// Plain pairs need a line after the swap: swapping columns 1 and 2 of R G R R gives R R G R, which
// has none. Combinations need no line, but not every special pair is one: a rainbow goes with a
// coloured piece or a magnet, not with a bee.
const SwapCase kSwapCases[] = {
    {"PlainWithoutLine", {"R G B"}, {0, 0}, {1, 0}, false},
    {"PlainMakesLine", {"R G R R"}, {0, 0}, {1, 0}, true},
    {"PlainMovedAwayFromItsLine", {"R G R R"}, {1, 0}, {2, 0}, false},
    {"VerticalLineFromTheSide", {"R G", "G R", "R G"}, {0, 1}, {1, 1}, true},
    {"TwoSpecials", {"row_breaker/R column_breaker/G"}, {0, 0}, {1, 0}, true},
    {"RainbowAndColoured", {"rainbow G"}, {0, 0}, {1, 0}, true},
    {"ColouredAndMagnet", {"G magnet"}, {0, 0}, {1, 0}, true},
    {"RainbowAndBee", {"rainbow bee"}, {0, 0}, {1, 0}, false},
    {"MagnetAndRainbow", {"magnet rainbow"}, {0, 0}, {1, 0}, true},
    {"Hole", {"R #"}, {0, 0}, {1, 0}, false},
    {"EmptyCell", {"R ."}, {0, 0}, {1, 0}, false},
};

class TurnMoveRulesSwap : public TurnMoveRules, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(TurnMoveRulesSwap, ExecutableWhenItMatchesOrCombines) {
  const SwapCase& c = GetParam();
  test::BoardText board(c.rows);
  MapConditionCheckerMatch3 rules(board.map());
  Grid* a = board.At(c.a.first, c.a.second);
  Grid* b = board.At(c.b.first, c.b.second);
  EXPECT_EQ(rules.CheckSwapExecutable(a, b), c.executable);
  // The order of the arguments must not matter. In PlainMakesLine only the red completes a line,
  // so the result has to hold whether that red's cell is given first or second.
  EXPECT_EQ(rules.CheckSwapExecutable(b, a), c.executable);
}

INSTANTIATE_TEST_SUITE_P(TurnPairs, TurnMoveRulesSwap, ::testing::ValuesIn(kSwapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Being swappable says nothing about making a match: the four coloured pieces here all differ, yet
// neighbours among them pass.
TEST_F(TurnMoveRules, SwappableNeedsOrthogonalIdleSwappablePieces) {
  test::BoardText board({
      "R G sugar",
      "B Y #",
  });
  MapConditionCheckerMatch3 rules(board.map());
  EXPECT_TRUE(rules.CheckSwappable(board.At(0, 0), board.At(1, 0)));
  EXPECT_TRUE(rules.CheckSwappable(board.At(0, 1), board.At(0, 0)));
  EXPECT_FALSE(rules.CheckSwappable(board.At(0, 0), board.At(1, 1)));  // diagonal
  EXPECT_FALSE(rules.CheckSwappable(board.At(1, 1), board.At(2, 1)));  // sugar
  EXPECT_FALSE(rules.CheckSwappable(board.At(1, 0), board.At(2, 0)));  // hole
  EXPECT_FALSE(rules.CheckSwappable(board.At(0, 0), board.At(0, 0)));  // itself
  board.TileAt(1, 0)->isMoving = true;
  EXPECT_FALSE(rules.CheckSwappable(board.At(0, 0), board.At(1, 0)));
  // Cleared again so that the next check is refused by the clearing flag alone.
  board.TileAt(1, 0)->isMoving = false;
  board.TileAt(1, 0)->isOnClearingProcess = true;
  EXPECT_FALSE(rules.CheckSwappable(board.At(0, 0), board.At(1, 0)));
}

// ---- ready matches ----

struct HitCase {
  const char* name;
  bool squares;
  std::vector<std::string> rows;
  Cell cell;
  bool hit;
};

// A match is reported only from one fixed end: the right end of a row, the bottom of a column, the
// bottom right of a square. R R R is a hit at column 2 but not at column 0, so finding every match
// means asking every cell. In R # R R the walk left from column 3 counts two reds and stops at the
// hole.
const HitCase kHitCases[] = {
    {"LineFromRightEnd", false, {"R R R"}, {2, 0}, true},
    {"LineNotFromLeftEnd", false, {"R R R"}, {0, 0}, false},
    {"ColumnFromBottom", false, {"R", "R", "R"}, {0, 0}, true},
    {"ColumnNotFromTop", false, {"R", "R", "R"}, {0, 2}, false},
    {"BeesMatchByKind", false, {"bee bee bee"}, {2, 0}, true},
    {"CoconutsOfTwoKinds", false, {"coconut_1 coconut_2 coconut_1"}, {2, 0}, false},
    {"SpecialOfTheColour", false, {"R row_breaker/R R"}, {2, 0}, true},
    {"HoleBreaksTheLine", false, {"R # R R"}, {3, 0}, false},
    {"SquareFromBottomRight", true, {"G G", "G G"}, {1, 0}, true},
    {"SquareNotFromBottomLeft", true, {"G G", "G G"}, {0, 0}, false},
    {"SquareWithOddPiece", true, {"G Y", "G G"}, {1, 0}, false},
};

class TurnMoveRulesHit : public TurnMoveRules, public ::testing::WithParamInterface<HitCase> {};

TEST_P(TurnMoveRulesHit, ReadyMatchStartsAtTheCell) {
  const HitCase& c = GetParam();
  test::BoardText board(c.rows);
  MapConditionCheckerMatch3 lines(board.map());
  MapConditionCheckerMatch2x2 squares(board.map());
  IMapConditionChecker& rules = c.squares ? static_cast<IMapConditionChecker&>(squares) : lines;
  EXPECT_EQ(rules.CheckHitInGrid(board.At(c.cell.first, c.cell.second)), c.hit);
}

INSTANTIATE_TEST_SUITE_P(TurnCells, TurnMoveRulesHit, ::testing::ValuesIn(kHitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- goal cells ----

class TurnObjective : public TurnMoveRules {
 protected:
  // The goal test receives only a cell, so the goals have to be reachable from the static
  // controller: controller to effects, then to the customers' mode or the boss. These links are
  // wired by hand here and must be in place before a test asks about a goal.
  void SetUp() override {
    TurnMoveRules::SetUp();
    nw::GameObject* scene = nw::GameObject::Create("GamePlay");
    scene_ = scene;
    flow = scene->AddComponent<GamePlayController>();
    effects = scene->AddComponent<EffectController>();
    mode = scene->AddComponent<LoadModeGame>();
    boss = scene->AddComponent<BossScript>();
    flow->effectControll = effects;
    effects->loadModeGame = mode;
    effects->bossScript = boss;
    GamePlayController::gamePlayController = flow;
  }
  void TearDown() override {
    // The static pointer outlives the fixture, so it is reset before its object is destroyed;
    // otherwise a later test could find a controller from this scene.
    GamePlayController::gamePlayController.Reset();
    if (nw::GameObject* s = scene_.Get()) nw::GameObject::DestroyImmediate(s);
    TurnMoveRules::TearDown();
  }
  // Seats a customer for the rest of the test. The component belongs to the scene object and goes
  // with it, and since nothing removes customers, later checks see all those seated so far.
  CharacterScript* Customer(const std::string& type, const std::string& color) {
    auto* c = scene_->AddComponent<CharacterScript>();
    c->_type_object = type;
    c->_color = color;
    mode->listGoalCurrent.emplace_back(c);
    return c;
  }

  nw::Handle<nw::GameObject> scene_;
  // These components belong to the scene object, so the raw pointers are valid only between SetUp
  // and TearDown.
  GamePlayController* flow = nullptr;
  EffectController* effects = nullptr;
  LoadModeGame* mode = nullptr;
  BossScript* boss = nullptr;
};

TEST_F(TurnObjective, OrderCustomersWantColoursKindsAndHoney) {
  GameManager::gameMode = Mode::order_fulfillment;
  test::BoardText board({"R G bee coconut_1 .@honey B@honey row_breaker/G #"});
  // Evaluated afresh on each call, so the same column can change its answer as customers are
  // added.
  auto goal = [&](int col) { return Objective::CheckGridInObjective(board.At(col, 0)); };

  // No customer seated: every piece counts; an empty cell or a hole never does.
  EXPECT_TRUE(goal(0));
  EXPECT_TRUE(goal(2));
  EXPECT_FALSE(goal(4));
  EXPECT_FALSE(goal(7));

  Customer("", "green");
  // The first customer ends the rule that every piece counts: this red was a goal a moment ago.
  EXPECT_FALSE(goal(0));
  EXPECT_TRUE(goal(1));
  EXPECT_TRUE(goal(6));  // a green special is coloured green
  EXPECT_FALSE(goal(2));

  CharacterScript* honey = Customer(" honey ", "");
  EXPECT_TRUE(goal(2));  // a bee
  EXPECT_TRUE(goal(5));  // a piece on honey
  // With several customers a cell needs to suit just one of them, and this red suits neither.
  EXPECT_FALSE(goal(0));
  // Only goal checks ran since the customer was seated with spaces around the type, so the check
  // itself writes the trimmed text back.
  EXPECT_EQ(honey->_type_object, "honey");  // kept trimmed

  Customer("coconut_2", "");
  EXPECT_TRUE(goal(3));  // a first-stage coconut counts toward second-stage ones
}

// The mode is read on each call, so one board serves three modes in turn.
TEST_F(TurnObjective, BossGoalsAndLayerModes) {
  test::BoardText board({"R G R@ice B@cracker"});
  auto goal = [&](int col) { return Objective::CheckGridInObjective(board.At(col, 0)); };

  GameManager::gameMode = Mode::boss_battle;
  EXPECT_TRUE(goal(0));  // no goals: everything counts
  P_Goal_Object g;
  g.object_type_Goal_Object = "match_object";
  g.color_Goal_Object = "green";
  boss->listGoal.push_back(g);
  EXPECT_FALSE(goal(0));
  EXPECT_TRUE(goal(1));

  GameManager::gameMode = Mode::popsicle;
  // The boss still has its green goal, yet the green at column 1 no longer counts: here only the
  // ice at column 2 does, and in clear_juice only the cracker at column 3.
  EXPECT_EQ((std::vector<bool>{goal(0), goal(1), goal(2), goal(3)}),
            (std::vector<bool>{false, false, true, false}));
  GameManager::gameMode = Mode::clear_juice;
  EXPECT_EQ((std::vector<bool>{goal(0), goal(1), goal(2), goal(3)}),
            (std::vector<bool>{false, false, false, true}));
}

TEST_F(TurnObjective, HoneyCustomerMakesTheMoveOfBeesTheHint) {
  GameManager::gameMode = Mode::order_fulfillment;
  Customer("", "yellow");
  // Move A is made of bees; move B's pair is blue and only its odd piece is yellow.
  test::BoardText board({
      "sugar sugar bee B B Y",
      "bee bee G sugar sugar B",
  });
  MapConditionCheckerMatch3 rules(board.map());
  EXPECT_TRUE(rules.CheckAvailableMove());
  EXPECT_EQ(Hint(board.map()), kMoveB);  // the odd piece does not count in this mode
  Customer("honey", "");
  // Seating a customer does not update the hint, so the search runs again. The new hint equals
  // move A exactly, which shows that a search replaces the old list instead of adding to it.
  EXPECT_TRUE(rules.CheckAvailableMove());
  EXPECT_EQ(Hint(board.map()), kMoveA);
}

}  // namespace
