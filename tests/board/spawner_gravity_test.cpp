// Gravity: the straight pull of empty cells (holes, cages, clears, portals, separate column
// parts), the diagonal slide, and portal loops that used to hang the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/contance.h"
#include "board/tile_spawner.h"
#include "platform/engine/log.h"
#include "support/headless.h"
#include "support/spawner_board.h"

namespace {

// Fine frames; a leg that follows a wait or another leg starts on the frame the previous one ends,
// so a piece may land up to two frames after its nominal time.
constexpr double kDt = 1.0 / 1000;
constexpr double kTol = 2 * kDt + 1e-4;

class BoardGravity : public ::testing::Test {
 protected:
  // The pieces that started moving, in gridList order.
  static std::vector<Tile*> MovingPieces(const test::SpawnerBoard& board) {
    std::vector<Tile*> out;
    for (const Ref<Grid>& g : board.map()->gridList)
      if (Tile* t = g->GetTile(); t && t->isMoving) out.push_back(t);
    return out;
  }

  nw::test::Headless h{3};
};

struct StraightCase {
  const char* name;
  std::vector<std::string> before;
  float time;  // returned by the pass, and when every moved piece lands
  std::vector<std::string> after;
};

class BoardGravityStraight : public BoardGravity, public ::testing::WithParamInterface<StraightCase> {};

TEST_P(BoardGravityStraight, OnePassCompactsTheColumnsInTheTimeItReturns) {
  const StraightCase& c = GetParam();
  test::SpawnerBoard board(c.before);
  const float t = board.spawner()->ShrinkTiles(Grid::BOTTOM, false);
  EXPECT_NEAR(t, c.time, 1e-5);
  EXPECT_EQ(board.Rows(), c.after);

  std::vector<Tile*> moving = MovingPieces(board);
  EXPECT_EQ(moving.empty(), c.time == 0.f);
  for (const test::Landing& l : test::RunUntilLanded(h, moving, 2, kDt)) {
    EXPECT_NEAR(l.time, c.time, kTol);
    EXPECT_TRUE(l.centred);
  }
}

INSTANTIATE_TEST_SUITE_P(
    BoardFalls, BoardGravityStraight,
    ::testing::Values(
        // Every piece falls 3 cells: 3 x 0.11 s.
        StraightCase{"ThreeEmptyCellsAtTheBottom",
                     {"R", "G", "B", "O", "P", ".", ".", "."},
                     0.33f,
                     {".", ".", ".", "R", "G", "B", "O", "P"}},
        // A caged piece does not fall and stops the pull of the pieces above it.
        StraightCase{"CagedBlockerStopsThePull", {"R", "G+cage", ".", "."}, 0.f, {"R", "G", ".", "."}},
        // The hole is passed and counted: 2 cells, 0.22 s.
        StraightCase{"HoleGapIsPassedAndCounted", {"R", "#", "."}, 0.22f, {".", "#", "R"}},
        // Holes above a spawner-topped part start a new column: its pieces stay above the holes.
        StraightCase{
            "PartAboveHolesHasItsOwnBottom", {"R", ".", "#", "S", "."}, 0.11f, {".", "R", "#", "S", "."}},
        // A piece lying in an inlet is pulled into its outlet: 1 cell to the inlet, 1 from the outlet.
        StraightCase{"PullThroughAPortal", {"# R:in1", ".:out1 #"}, 0.22f, {"# .", "R #"}}),
    [](const ::testing::TestParamInfo<StraightCase>& info) { return std::string(info.param.name); });

TEST_F(BoardGravity, LongestFallIsReturnedAndEachPieceLandsInItsOwnTime) {
  test::SpawnerBoard board({"R G", "B .", ". ."});
  Tile* r = board.TileAt(0, 2);
  Tile* b = board.TileAt(0, 1);
  Tile* g = board.TileAt(1, 2);
  board.spawner()->ShrinkTiles(Grid::BOTTOM, false);
  auto landed = test::RunUntilLanded(h, {r, b, g}, 2, kDt);
  EXPECT_NEAR(landed[0].time, 0.11, kTol);  // R: one cell
  EXPECT_NEAR(landed[1].time, 0.11, kTol);  // B: one cell
  EXPECT_NEAR(landed[2].time, 0.22, kTol);  // G: two cells
}

TEST_F(BoardGravity, APieceBeingClearedIsNotPulled) {
  test::SpawnerBoard board({"R", "."});
  Tile* r = board.TileAt(0, 1);
  r->Clear();
  ASSERT_TRUE(r->isOnClearingProcess);
  EXPECT_EQ(board.spawner()->ShrinkTiles(Grid::BOTTOM, false), 0.f);
  EXPECT_EQ(board.TileAt(0, 1), r);
  EXPECT_EQ(board.TileAt(0, 0), nullptr);
}

TEST_F(BoardGravity, PortalPullFollowsThePathIntoTheInletAndOutOfTheOutlet) {
  test::SpawnerBoard board({"# R:in1", ".:out1 #"});
  Tile* r = board.TileAt(1, 1);
  board.spawner()->ShrinkTiles(Grid::BOTTOM, false);
  ASSERT_EQ(board.TileAt(0, 0), r);
  nw::GameObject* obj = r->gameObject();
  // Relative to the outlet cell: from (1, 1) down to the point below the inlet (1, 0)...
  h.Seconds(0.055, kDt);
  EXPECT_NEAR(obj->localPosition().x, 1.f, 1e-4);
  EXPECT_GT(obj->localPosition().y, 0.f);
  EXPECT_LT(obj->localPosition().y, 1.f);
  // ...then from the point above the outlet (0, 1) down to its centre.
  h.Seconds(0.11, kDt);
  EXPECT_NEAR(obj->localPosition().x, 0.f, 1e-4);
  EXPECT_GT(obj->localPosition().y, 0.f);
  EXPECT_LT(obj->localPosition().y, 1.f);
}

TEST_F(BoardGravity, DiagonalSlideTriesBottomLeftFirst) {
  test::SpawnerBoard board({". R .", ". B ."});
  Tile* r = board.TileAt(1, 1);
  EXPECT_EQ(board.spawner()->ShrinkTiles(Grid::BOTTOM, true), 0.f);
  EXPECT_EQ(board.Rows(), (std::vector<std::string>{". . .", "R B ."}));
  auto landed = test::RunUntilLanded(h, {r}, 2, kDt);
  EXPECT_NEAR(landed[0].time, 0.11 * 1.4142135, kTol);
  EXPECT_TRUE(landed[0].centred);
}

TEST_F(BoardGravity, DiagonalSlideWaitsForAPieceStillFallingBelowTheTarget) {
  // G falls two cells into the left column; R may slide down-left only once G has landed.
  test::SpawnerBoard board({"G R #", ". B #", ". B #"});
  board.spawner()->ShrinkTiles(Grid::BOTTOM, false);
  ASSERT_TRUE(board.TileAt(0, 0)->isMoving);
  board.spawner()->ShrinkTiles(Grid::BOTTOM, true);
  EXPECT_EQ(board.Rows(), (std::vector<std::string>{". R #", ". B #", "G B #"}));

  test::RunUntilLanded(h, {board.TileAt(0, 0)}, 2, kDt);
  board.spawner()->ShrinkTiles(Grid::BOTTOM, true);
  EXPECT_EQ(board.Rows(), (std::vector<std::string>{". . #", "R B #", "G B #"}));
}

TEST_F(BoardGravity, DiagonalSlideLeavesATargetThatThePieceAboveItFillsStraight) {
  test::SpawnerBoard board({"G R", ". B"});
  board.spawner()->ShrinkTiles(Grid::BOTTOM, true);
  EXPECT_EQ(board.Rows(), (std::vector<std::string>{"G R", ". B"}));
}

TEST_F(BoardGravity, PortalLoopEndsBothWalksAndIsLogged) {
  // The outlet sits above its own inlet: walking up, the two cells would repeat for ever.
  nw::LogCapture log;
  test::SpawnerBoard board({".:out1", ".:in1", ".", "."});
  EXPECT_EQ(board.spawner()->ShrinkTiles(Grid::BOTTOM, false), 0.f);
  EXPECT_TRUE(log.Contains("ShrinkTileAtGrid: Out of check"));
  EXPECT_EQ(board.spawner()->SpawnTiles(Grid::BOTTOM), 0.f);
  EXPECT_TRUE(log.Contains("SpawnTileAtGridPatch: Out of check"));
  EXPECT_LE(board.spawner()->processingGroup.size(), 32u);
  EXPECT_EQ(board.Rows(), (std::vector<std::string>{".", ".", ".", "."}));
}

}  // namespace
