// The reshuffle: random swaps among the given cells until the board has no ready match and a
// move, giving up (and ending the level) after 201 passes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/contance.h"
#include "board/tile_spawner.h"
#include "platform/engine/log.h"
#include "support/headless.h"
#include "support/spawner_board.h"
#include "turn/map_condition_checker.h"

namespace {

// The real match-3 rules, counting the move searches (one per reshuffle pass on a board without
// a ready match).
class CountingRules : public IMapConditionChecker {
 public:
  explicit CountingRules(std::shared_ptr<IMapConditionChecker> real) : real_(std::move(real)) {}
  bool CheckAvailableMove() override {
    ++moveSearches;
    return real_->CheckAvailableMove();
  }
  bool CheckHitInGrid(Grid* g) override { return real_->CheckHitInGrid(g); }
  bool CheckSwappable(Grid* a, Grid* b) override { return real_->CheckSwappable(a, b); }
  bool CheckSwapExecutable(Grid* a, Grid* b) override { return real_->CheckSwapExecutable(a, b); }
  bool CheckMatchSwap(Tile* t, Grid* g, Grid::Direction d) override { return real_->CheckMatchSwap(t, g, d); }
  int moveSearches = 0;

 private:
  std::shared_ptr<IMapConditionChecker> real_;
};

class BoardReshuffle : public ::testing::Test {
 protected:
  static CountingRules* Count(test::SpawnerBoard& board) {
    auto rules = std::make_shared<CountingRules>(board.map()->mapConditionChecker);
    board.map()->mapConditionChecker = rules;
    return rules.get();
  }
  static std::vector<Ref<Grid>> Cells(test::SpawnerBoard& board, std::vector<std::pair<int, int>> at) {
    std::vector<Ref<Grid>> out;
    for (auto [c, r] : at) out.emplace_back(board.At(c, r));
    return out;
  }

  nw::test::Headless h{17};
};

TEST_F(BoardReshuffle, OneCellListGivesUpAfter201PassesAndEndsTheLevel) {
  nw::LogCapture log;
  test::SpawnerBoard board({"R G", "G R"});
  CountingRules* rules = Count(board);
  const auto before = board.Rows();
  board.spawner()->ResetBoard(Cells(board, {{0, 0}}));
  EXPECT_EQ(rules->moveSearches, 201);
  EXPECT_TRUE(log.Contains("ResetBoard:::::::: No any move"));
  EXPECT_TRUE(board.flow()->noAnyMove);
  EXPECT_EQ(board.Rows(), before);
}

TEST_F(BoardReshuffle, EmptyListLeavesTheVerdictToTheTest) {
  test::SpawnerBoard board({"R G R", "G R G"});
  CountingRules* rules = Count(board);
  board.spawner()->ResetBoard({});
  EXPECT_EQ(rules->moveSearches, 1);
  EXPECT_FALSE(board.flow()->noAnyMove);
}

TEST_F(BoardReshuffle, BoardWithAMoveAfterTheFirstPassIsAccepted) {
  // Two cells of one colour: whatever the swap, the board keeps its move and has no match.
  test::SpawnerBoard board({"R G R", "G R G"});
  CountingRules* rules = Count(board);
  board.spawner()->ResetBoard(Cells(board, {{0, 0}, {2, 0}}));
  EXPECT_EQ(rules->moveSearches, 1);
  EXPECT_FALSE(board.flow()->noAnyMove);
  EXPECT_EQ(board.Rows(), (std::vector<std::string>{"R G R", "G R G"}));
}

TEST_F(BoardReshuffle, ReshuffledBoardHasAMoveAndNoReadyMatch) {
  test::SpawnerBoard board({"R G B", "G B R", "B R G"});
  std::vector<Ref<Grid>> all(board.map()->gridList.begin(), board.map()->gridList.end());
  board.spawner()->ResetBoard(all);
  EXPECT_FALSE(board.flow()->noAnyMove);
  EXPECT_FALSE(board.spawner()->CheckInitialMatch());
}

TEST_F(BoardReshuffle, SwapsMovePiecesAmongTheCellsAndKeepTheirPlaceOnScreen) {
  test::SpawnerBoard board({"R G B", "G B R", "B R G"});
  std::vector<Ref<Grid>> all(board.map()->gridList.begin(), board.map()->gridList.end());
  std::set<Tile*> pieces;
  for (const Ref<Grid>& g : all) pieces.insert(g->GetTile());
  board.spawner()->RandomSwapTiles(all);
  std::set<Tile*> after;
  int moved = 0;
  for (const Ref<Grid>& g : all) {
    Tile* t = g->GetTile();
    after.insert(t);
    EXPECT_EQ(t->grid.Get(), g.Get());
    EXPECT_EQ(t->gameObject()->parent(), g->dynamicComponents.Get());
    // Still where it stood: its new cell's centre plus the offset back to the old one.
    const nw::Vec3 local = t->gameObject()->localPosition();
    if (!nw::NearlyEqual(local, nw::Vec3::zero())) ++moved;
    EXPECT_NEAR(local.x - std::round(local.x), 0.f, 1e-4f);
    EXPECT_NEAR(local.y - std::round(local.y), 0.f, 1e-4f);
  }
  EXPECT_EQ(after, pieces);
  EXPECT_GT(moved, 0);
}

}  // namespace
