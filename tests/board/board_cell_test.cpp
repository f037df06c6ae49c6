/*
 * Checks how single cells behave: their links to neighbours, how their layers wear down, what
 * damage does to the piece they hold, and how they shape conveyors. Each test builds a tiny board
 * from text, places layers and pieces by hand, then calls Damage, OnTileCleared or OnTurnEnded on
 * a cell. Effects that come later are checked by moving the test clock with StepTo, which takes a
 * moment on that clock and not a span. Pairs of close times, such as 0.08 and 0.1, bracket the
 * moment of a change.
 */
#include <gtest/gtest.h>

#include <map>

#include "board/game_constants.h"
#include "pieces/color_changer.h"
#include "pieces/conveyor.h"
#include "platform/engine/log.h"
#include "support/board_fixture.h"

using namespace nw;
using D = Grid::Direction;
using T = TileData::TileType;
using C = TileData::TileColor;
using Dyn = GridData::GridDynamicType;

namespace {

// Googletest makes a new object of this class for each test, so each one starts with its own board
// fixture.
class BoardCell : public ::testing::Test {
 protected:
  test::BoardFixture b;
};

// A 3x3 board whose middle-right cell is a hole:
//   row 2:  . . .
//   row 1:  . . #
//   row 0:  . . .
TEST_F(BoardCell, NeighbourTableOfASmallBoardWithAHole) {
  // The first string is the top row, so the hole at the end of the second string is column 2, row
  // 1.
  b.Build({". . .", ". . #", ". . ."});
  struct Case {
    int col, row;
    std::map<int, std::pair<int, int>> slots;  // direction -> (col, row); missing = empty
  };
  // Slots are laid out like a number pad: 1 is bottom left, 5 the cell itself, 9 top right. For
  // cell 0_0, slot 6 is 1_0, slot 8 is 0_1 and slot 9 is 1_1; the rest lie off the board. The last
  // case is the hole itself, which has links like a normal cell.
  const Case cases[] = {
      {0, 0, {{5, {0, 0}}, {6, {1, 0}}, {8, {0, 1}}, {9, {1, 1}}}},
      {1,
       1,
       {{1, {0, 0}},
        {2, {1, 0}},
        {3, {2, 0}},
        {4, {0, 1}},
        {5, {1, 1}},
        {6, {2, 1}},
        {7, {0, 2}},
        {8, {1, 2}},
        {9, {2, 2}}}},
      {2, 2, {{1, {1, 1}}, {2, {2, 1}}, {4, {1, 2}}, {5, {2, 2}}}},
      {2, 1, {{1, {1, 0}}, {2, {2, 0}}, {4, {1, 1}}, {5, {2, 1}}, {7, {1, 2}}, {8, {2, 2}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "cell " << c.col << "_" << c.row);
    Grid* g = b.At(c.col, c.row);
    // Ten entries let a direction number index the list directly; slot 0 belongs to no direction
    // in the table and must stay empty.
    ASSERT_EQ(g->connectedList.size(), 10u);
    for (int d = 0; d < Grid::DIR_NUM; ++d) {
      auto it = c.slots.find(d);
      Grid* expected = it == c.slots.end() ? nullptr : b.At(it->second.first, it->second.second);
      EXPECT_EQ(g->GetGridInDir(static_cast<D>(d)), expected) << "slot " << d;
      // Links go both ways.
      if (expected && d != 5) {
        // Slot 6 of 0_0 gives 1_0, so slot 4 of 1_0 must give 0_0 again. Slot 5 is left out
        // because it leads to the cell itself.
        EXPECT_EQ(expected->GetGridInDir(Grid::GetOpposedDir(static_cast<D>(d))), g);
      }
    }
  }
  Grid* centre = b.At(1, 1);
  EXPECT_FALSE(centre->HasGridInDir(D::RIGHT));  // the hole is linked but does not count
  EXPECT_TRUE(centre->HasGridInDir(D::LEFT));
  EXPECT_FALSE(b.At(0, 0)->HasGridInDir(D::BOTTOM));
  EXPECT_EQ(centre->GetDirOfGrid(centre), D::CENTER);
  // Two columns apart is no direction, even in the same row.
  EXPECT_EQ(b.At(0, 0)->GetDirOfGrid(b.At(2, 0)), D::UNKNOWN);
  EXPECT_TRUE(centre->CheckIsAdjacent(centre));
  EXPECT_FALSE(b.At(0, 0)->CheckIsAdjacent(b.At(2, 2)));
  EXPECT_EQ(centre->GetGridInDir(static_cast<D>(10)), nullptr);  // outside the list: none
  EXPECT_EQ(centre->GetGridInDir(static_cast<D>(-1)), nullptr);
}

TEST_F(BoardCell, OneCellBoardHoldsOnlyItself) {
  b.Build({"."});
  Grid* g = b.At(0, 0);
  for (int d = 0; d < Grid::DIR_NUM; ++d) EXPECT_EQ(g->GetGridInDir(static_cast<D>(d)), d == 5 ? g : nullptr);
  GridArray array(1, std::vector<Ref<Grid>>(1));
  // One index past the end and one below zero must both give null instead of reading outside the
  // array.
  EXPECT_EQ(GridSpawner::GetGridInArray(array, 1, 1, 1, 0), nullptr);
  EXPECT_EQ(GridSpawner::GetGridInArray(array, 1, 1, 0, -1), nullptr);
}

TEST_F(BoardCell, NegativeAddressIsRefusedWithADebugLine) {
  LogCapture logs;
  GridPosition p(2, 3);
  // The setters drop a negative value and keep the old one, so the position stays at row 2, column
  // 3.
  p.Row(-1);
  p.Column(-4);
  EXPECT_EQ(p.Row(), 2);
  EXPECT_EQ(p.Column(), 3);
  EXPECT_TRUE(logs.Contains("Zel Debug: Value is not valid"));
}

TEST_F(BoardCell, HoneyGoesInOneClearTenthOfASecondLater) {
  b.Build({"."});
  // Strength 3 shows that honey does not count down: one hit removes the whole layer, unlike ice
  // and crackers.
  b.Layer(0, 0, Dyn::HONEY_GRID, 3);
  Grid* g = b.At(0, 0);
  EXPECT_EQ(g->dynamicRender->sprite, "honey");
  b.Put(0, 0, T::match_object);
  g->Damage(false);
  b.StepTo(0.08);
  EXPECT_EQ(g->gridData.gridDynamicType, Dyn::HONEY_GRID);
  b.StepTo(0.1);
  EXPECT_EQ(g->gridData.gridDynamicType, Dyn::NORMAL_GRID);
  EXPECT_EQ(g->dynamicRender->sprite, "");
}

TEST_F(BoardCell, CrackerOfStrengthTwoNeedsTwoClearsAndAtZeroIgnoresMore) {
  b.Build({"."});
  b.Layer(0, 0, Dyn::CRACKER_GRID, 2);
  Grid* g = b.At(0, 0);
  EXPECT_EQ(g->dynamicRender->sprite, "cracker_2");
  // Each clear takes one strength: 2 becomes 1 with a new sprite, then the last one turns the
  // layer back to normal and empties the sprite. Both clears play the effect.
  g->OnTileCleared();
  EXPECT_EQ(g->gridData.gridDynamicType, Dyn::CRACKER_GRID);
  EXPECT_EQ(g->gridData.gridDynamicData, 1);
  EXPECT_EQ(g->dynamicRender->sprite, "cracker_1");
  g->OnTileCleared();
  EXPECT_EQ(g->gridData.gridDynamicType, Dyn::NORMAL_GRID);
  EXPECT_EQ(g->dynamicRender->sprite, "");
  EXPECT_EQ(std::count(b.fx->history.begin(), b.fx->history.end(), "cracker"), 2);

  // A cracker already at 0 shows nothing and changes nothing.
  GridData d = g->gridData;
  // This state is forced through a copied record, since the clear that uses up the last strength
  // also makes the layer normal. The history is emptied so that a stray effect would show.
  d.gridDynamicType = Dyn::CRACKER_GRID;
  d.gridDynamicData = 0;
  g->SetGridData(d);
  b.fx->history.clear();
  g->OnTileCleared();
  EXPECT_EQ(g->gridData.gridDynamicType, Dyn::CRACKER_GRID);
  EXPECT_EQ(g->gridData.gridDynamicData, 0);
  EXPECT_TRUE(b.fx->history.empty());
}

TEST_F(BoardCell, IceLosesAStrengthThenThePopsicleCheckSeesTheNewLayer) {
  b.Build({". ."});
  b.Layer(0, 0, Dyn::ICE_GRID, 2);
  b.Layer(1, 0, Dyn::ICE_GRID, 1);
  P_Popsicle rec;
  rec.col_Popsicle = 0;
  rec.row_Popsicle = 0;
  rec.type_Popsicle = "popsicle";
  // The popsicle covers both cells, so it stays hidden until neither has ice. The left cell needs
  // two clears and the right one needs one.
  rec.data_Popsicle = "set_2x1";
  Popsicle* p = b.popsicles->CreateNewPopsicle(rec);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->gridList.size(), 2u);
  // The list holds just this popsicle, so collecting it also wins the game.
  b.popsicles->popsicleList = {p};

  Grid* left = b.At(0, 0);
  Grid* right = b.At(1, 0);
  left->OnTileCleared();
  EXPECT_EQ(left->gridData.gridDynamicData, 1);
  EXPECT_EQ(left->dynamicRender->sprite, "ice_1");
  EXPECT_FALSE(p->collected);
  right->OnTileCleared();
  EXPECT_EQ(right->gridData.gridDynamicType, Dyn::NORMAL_GRID);
  EXPECT_FALSE(p->collected);  // the left cell still has ice
  // The last ice goes here. If the popsicle were checked before the layer was lowered, it would
  // still see ice on this cell and stay uncollected.
  left->OnTileCleared();
  EXPECT_EQ(left->gridData.gridDynamicType, Dyn::NORMAL_GRID);
  EXPECT_TRUE(p->collected);  // checked after the layer was lowered
  EXPECT_TRUE(Contance::GAME_WIN);
  EXPECT_EQ(ZelDebug::popsicleNumber, 1);
  EXPECT_EQ(b.Played(), (std::vector<std::string>{"break_ice_apart", "break_ice"}));  // guards: 0.25 s each
}

TEST_F(BoardCell, DamageOnACagedPieceOnlyStartsToRemoveTheCage) {
  b.Build({"."});
  b.Layer(0, 0, Dyn::ICE_GRID, 1);
  Tile* t = b.Put(0, 0, T::match_object);
  // The cage takes the first hit in place of both the piece and the ice below. While it comes off,
  // the piece counts as transforming and further hits are lost. It is gone between 0.3 s and 0.315
  // s, and the next hit then starts a normal clear.
  t->SetTileModifierType("ice_cage");
  EXPECT_FALSE(t->isDroppable);
  Grid* g = b.At(0, 0);
  g->Damage(true);
  EXPECT_TRUE(t->isTransforming);
  EXPECT_FALSE(t->isOnClearingProcess);
  EXPECT_EQ(g->gridData.gridDynamicData, 1);  // the layer is not reached
  EXPECT_EQ(Contance::SCORE, 50);             // the upgrade score of a caged piece
  g->Damage(true);                            // transforming: ignored
  EXPECT_FALSE(t->isOnClearingProcess);
  b.StepTo(0.3);
  EXPECT_EQ(t->tileData.tileModifierType, TileData::TileModifierType::ice_cage);
  b.StepTo(0.315);
  EXPECT_EQ(t->tileData.tileModifierType, TileData::TileModifierType::none);
  EXPECT_TRUE(t->isDroppable);
  EXPECT_TRUE(t->isSwappable);
  EXPECT_FALSE(t->isTransforming);
  EXPECT_TRUE(b.mc->isProcessing);  // the cage removal reports a finished move
  EXPECT_TRUE(b.gp->dropDiagonalFlag);
  g->Damage(true);
  EXPECT_TRUE(t->isOnClearingProcess);
}

TEST_F(BoardCell, TransformingPieceIgnoresDamage) {
  b.Build({"."});
  Tile* t = b.Put(0, 0, T::match_object);
  // Turning into a row breaker locks the piece for a while. A hit in that time must neither start
  // a clear nor add to the score.
  t->TransformInto(TileData(T::row_breaker, TileData::TileModifierType::none, C::red, 0));
  ASSERT_TRUE(t->isTransforming);
  b.At(0, 0)->Damage(true);
  EXPECT_FALSE(t->isOnClearingProcess);
  EXPECT_EQ(Contance::SCORE, 0);
}

TEST_F(BoardCell, ClearTellsTheFourOrthogonalNeighboursTopBottomLeftRight) {
  b.Build({". . .", ". . .", ". . ."});
  // One different kind on each side makes the order of the notices visible in the effect history.
  // The diagonal sugar is there to show that corners are not told.
  b.Put(1, 1, T::match_object, C::red);
  b.Put(1, 2, T::sugar, C::blue, 3);      // top: the sugar effect
  b.Put(1, 0, T::cow);                    // bottom: the cow notice
  b.Put(0, 1, T::yogurt, C::blue, 0);     // left: cleared, the yogurt effect and notice
  b.Put(2, 1, T::fountain, C::green, 1);  // right: charged, the fountain splash
  Tile* diagonal = b.Put(2, 2, T::sugar, C::blue, 3);
  // Emptied after the pieces are placed, so the history holds just what the clear causes.
  b.fx->history.clear();
  b.At(1, 1)->Damage(true);
  std::vector<std::string> got;
  for (const auto& e : b.fx->history)
    if (e != "color:red" && e != "notice:red") got.push_back(e);
  // The left neighbour is missing from this list because its yogurt is cleared itself and shows
  // its effect later in that clear. The three others react at once, in the order top, bottom,
  // right.
  EXPECT_EQ(got, (std::vector<std::string>{"sugar", "notice:cow", "fountain"}));
  EXPECT_TRUE(b.At(0, 1)->GetTile()->isOnClearingProcess);
  b.StepTo(b.Now() + 0.2);  // the yogurt's splash and notice come 0.1875 s into its clear
  EXPECT_EQ(test::CountOf(b.fx->history, "yogurt"), 1);
  EXPECT_EQ(test::CountOf(b.fx->history, "notice:yogurt"), 1);
  EXPECT_EQ(diagonal->tileData.data, 3);
  // The near clear takes a layer off the sugar, 3 to 2, but charges the fountain up, 1 to 2.
  EXPECT_EQ(b.At(1, 2)->GetTile()->tileData.data, 2);
  EXPECT_EQ(b.At(2, 1)->GetTile()->tileData.data, 2);
  // Score: fruit 30, sugar near 50, cow near 50 and its hit 50, yogurt cleared 30.
  EXPECT_EQ(Contance::SCORE, 30 + 50 + 50 + 50 + 30);
}

TEST_F(BoardCell, ClearNextToAHoleDoesNotReachIt) {
  b.Build({". #"});
  b.Put(0, 0, T::match_object);
  // A piece is put in the hole on purpose: if the clear reached it, its sugar would drop from 2 to
  // 1.
  Tile* inHole = b.Put(1, 0, T::sugar, C::blue, 2);
  b.At(0, 0)->Damage(true);
  EXPECT_EQ(inHole->tileData.data, 2);
}

TEST_F(BoardCell, TurnEndRaisesTheTimeOnlyWhenLongerAndRunsTheChangerOnlyOnAFinishedTurn) {
  b.Build({"."});
  Grid* g = b.At(0, 0);
  Tile* t = b.Put(0, 0, T::match_object, C::blue);
  // The cell gets the longest wait so far by reference. A cell that needs less, or nothing, must
  // leave 0.8 as it is, so that many cells can share one value.
  float time = 0.8f;
  EXPECT_FALSE(g->OnTurnEnded(time, true));  // plain piece, no changer
  EXPECT_FLOAT_EQ(time, 0.8f);

  P_Color_Changer rec;
  rec.type = "color_changer";
  // The spaces around the word must be trimmed for the colour to be found.
  rec.color = " red ";
  b.gs->CreateNewColorChanger(g, rec);
  // The flag is set by hand next to the changer's creation, as the tests do for conveyors too.
  g->hasColorChanger = true;
  ASSERT_TRUE(g->colorChanger);
  EXPECT_EQ(g->colorChanger->color, C::red);
  EXPECT_EQ(g->colorChanger->gameObject()->parent(), g->dynamicComponents.Get());

  EXPECT_FALSE(g->OnTurnEnded(time, false));  // not a finished turn: the changer waits
  EXPECT_TRUE(g->OnTurnEnded(time, true));
  EXPECT_FLOAT_EQ(time, 0.8f);
  // Starts at 0 to show that a changer with nothing to do adds no wait: by the last call the piece
  // is already red, so the answer is false and 0 stays.
  float fresh = 0;
  b.StepTo(0.15);
  EXPECT_EQ(t->tileData.tileColor, C::blue);
  b.StepTo(0.178);
  EXPECT_EQ(t->tileData.tileColor, C::red);
  EXPECT_EQ(t->mainRender->sprite, "fruit_red");
  EXPECT_FALSE(g->OnTurnEnded(fresh, true));  // already red
  EXPECT_FLOAT_EQ(fresh, 0.f);
}

TEST(BoardCellConveyor, ShapesFromTheNeighbours) {
  using CD = ConveyorDirection;
  // A belt's shape depends on its own direction and on which neighbour feeds it. With the middle
  // going right and the belt below going up, the path enters from below and leaves to the right,
  // so the bend lies in the top left corner of the cell.
  struct Case {
    const char* name;
    std::map<std::pair<int, int>, CD> belts;  // cell -> direction; the middle cell is (1, 1)
    ConveyorType want;
  };
  const Case cases[] = {
      {"above and below only", {{{1, 1}, CD::UP}, {{1, 2}, CD::UP}, {{1, 0}, CD::UP}}, ConveyorType::LINE},
      {"right turn from below",
       {{{1, 1}, CD::RIGHT}, {{1, 0}, CD::UP}, {{2, 1}, CD::RIGHT}},
       ConveyorType::TOP_LEFT_CORNER},
      {"down into the left",
       {{{1, 1}, CD::DOWN}, {{1, 0}, CD::LEFT}, {{0, 1}, CD::RIGHT}},
       ConveyorType::TOP_RIGHT_CORNER},
      {"up from the left",
       {{{1, 1}, CD::UP}, {{1, 2}, CD::UP}, {{0, 1}, CD::RIGHT}},
       ConveyorType::BOTTOM_RIGHT_CORNER},
      {"right under the top",
       {{{1, 1}, CD::RIGHT}, {{1, 2}, CD::DOWN}, {{2, 1}, CD::RIGHT}},
       ConveyorType::BOTTOM_LEFT_CORNER},
      {"alone", {{{1, 1}, CD::LEFT}}, ConveyorType::LINE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new board for each case, so that belts of one case cannot shape the next.
    test::BoardFixture f;
    f.Build({". . .", ". . .", ". . ."});
    for (const auto& [cell, dir] : c.belts) {
      P_Conveyor rec;
      rec.type_Conveyor = "conveyor_belt";
      // The factory reads directions as lower-case words, so the enum is turned back into the
      // level data's text.
      rec.data_Conveyor = dir == CD::UP     ? "up"
                          : dir == CD::DOWN ? "down"
                          : dir == CD::LEFT ? "left"
                                            : "right";
      Grid* g = f.At(cell.first, cell.second);
      ASSERT_NE(f.gs->CreateNewConveyor(g, rec), nullptr);
      g->hasConveyor = true;
    }
    // Asked after the loop, because the shape is read from neighbours that must already have their
    // belts. Cell 0_0 has no belt in these cases and must answer NONE.
    EXPECT_EQ(f.At(1, 1)->GetConveyorType(), c.want);
    EXPECT_EQ(f.At(0, 0)->GetConveyorType(), ConveyorType::NONE);
  }
}

}  // namespace
