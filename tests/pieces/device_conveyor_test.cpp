// Conveyors in the game scene: what each turn's step hands on, the jump over a belt link, one step
// per turn, and layouts that do not close into a loop.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "pieces/conveyor.h"
#include "pieces/conveyor_belt_controller.h"
#include "pieces/device_scene.h"

namespace {

using namespace device_test;
using piece_test::kFrame;

// The devices sit in the bottom-left corner, walled off from the play area on the right by holes,
// so that no match reaches them, with colours that give no move there; the play area gives the
// swaps that make the turns.
const std::vector<std::string> kCorner = {
    "# # # # ? ? ? ? ?",  //
    "# # # # ? ? ? ? ?",  //
    "# # # # ? ? ? ? ?",  //
    "# # # # ? ? ? ? ?",  //
    "R Y O # ? ? ? ? ?",  //
    "B G P # ? ? ? ? ?",
};

class Conveyors : public piece_test::PieceScene {
 protected:
  Conveyors() : PieceScene(5) {}

  void LoadCorner(const Devices& d, std::vector<std::string> rows = kCorner) {
    Load(DeviceLevel(rows, d));
    ASSERT_TRUE(Settle());
  }

  // The corner's two rows, top first, cells of one row separated by blanks.
  std::string Corner(int width = 3) const {
    std::string out;
    for (int r = 1; r >= 0; --r) {
      for (int c = 0; c < width; ++c) out += (c ? " " : "") + Look(Cell(c, r));
      out += "\n";
    }
    return out;
  }

  // One turn: the hint's swap in the play area, then until the board is quiet. Stops on the
  // frame whose flow ran the conveyor step when `atStep` is given.
  void Turn(bool stopAtStep = false) {
    Grid* from = nullptr;
    Grid* to = nullptr;
    ASSERT_TRUE(mc->mapConditionChecker->CheckAvailableMove() && mc->GetHelpSwap(from, to));
    ASSERT_GE(from->gridPosition.Column(), 4);
    Drag(from, to);
    if (stopAtStep) {
      ASSERT_TRUE(h.Until([] { return ConveyorBeltController::conveyTurned; }, 10, kFrame));
      return;
    }
    ASSERT_TRUE(Settle());
  }

  ConveyorBeltController* Belts() const { return o.conveyorBeltController; }
};

// A loop round the corner's left 2 x 2 square.
const Devices kSquare{.conveyors = {{"0_0", "up"}, {"0_1", "right"}, {"1_1", "down"}, {"1_0", "left"}},
                      .changers = {{"1_0", "red"}},
                      .ice = {{"0_1", 2}}};

TEST_F(Conveyors, ASquareLoopCarriesPiecesLayersAndChangersRoundAndIsBackAfterFourTurns) {
  LoadCorner(kSquare);
  ASSERT_EQ(Corner(2), "R@ice2 Y\nB G+R\n");

  Turn();
  // one cell on; the changer acts after the step, on the piece it arrived with
  EXPECT_EQ(Corner(2), "B R@ice2\nR+R Y\n");
  const std::vector<std::string> next = {"R+R B\nY R@ice2\n", "Y R+R\nR@ice2 B\n", "R@ice2 Y\nB R+R\n"};
  for (const std::string& want : next) {
    Turn();
    EXPECT_EQ(Corner(2), want);
  }
  // the third column was never on the loop
  EXPECT_EQ(Look(Cell(2, 1)), "O");
  EXPECT_EQ(Look(Cell(2, 0)), "P");
}

TEST_F(Conveyors, TheStepRunsOncePerTurn) {
  LoadCorner(kSquare);
  Turn(true);
  float time = -1;
  EXPECT_FALSE(Belts()->HandleConvey(time));
  EXPECT_EQ(time, 0.f);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Corner(2), "B R@ice2\nR+R Y\n");
  EXPECT_FALSE(ConveyorBeltController::conveyTurned);  // cleared when the turn ended
  Turn();
  EXPECT_EQ(Corner(2), "R+R B\nY R@ice2\n");
}

// The segment's and the link's own step operations, kept for the scene editor, move nothing.
TEST_F(Conveyors, TheSegmentsAndLinksOwnStepOperationsMoveNothing) {
  LoadCorner(kSquare);
  for (const Ref<Conveyor>& c : Belts()->conveyorList) {
    c->Convey();
    c->ConveyTo(Belts()->conveyorList.front().Get());
  }
  ConveyorBelt link(Belts()->conveyorList[0].Get(), Belts()->conveyorList[1].Get());
  link.AddConveyorToList(Belts()->conveyorList[2].Get());
  link.Convey();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Corner(2), "R@ice2 Y\nB G+R\n");
}

TEST_F(Conveyors, ABoosterOrAClearOutsideATurnDoesNotMoveTheBelt) {
  LoadCorner(kSquare);
  Fire(6, 3);  // a piece of the play area cleared outside a turn
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Corner(2), "R@ice2 Y\nB G+R\n");
}

// A belt of three along the bottom row pointing right, its last cell linked back to its first.
TEST_F(Conveyors, TheLastCellOfABeltJumpsOverTheLinkWhileTheOthersSlide) {
  LoadCorner(
      {.conveyors = {{"0_0", "right"}, {"1_0", "right"}, {"2_0", "right"}}, .links = {{"2_0", "0_0"}}});
  const Tile* first = TileAt(0, 0);
  const Tile* last = TileAt(2, 0);
  Turn(true);
  EXPECT_EQ(gp->gameInterceptorCount, 1);
  const double start = Now();
  // Where a piece stands, in cells from the bottom-left cell.
  const auto x = [&](const Tile* t) {
    const float cell = Cell(1, 0)->gameObject()->position().x - Cell(0, 0)->gameObject()->position().x;
    return (t->gameObject()->position().x - Cell(0, 0)->gameObject()->position().x) / cell;
  };
  std::vector<std::pair<double, float>> lastPath, firstPath;
  while (Now() - start < 0.2) {
    lastPath.push_back({Now() - start, x(last)});
    firstPath.push_back({Now() - start, x(first)});
    if (gp->gameInterceptorCount == 0) break;
    Step();
  }
  // The belt holds the flow for 0.15 s.
  EXPECT_NEAR(lastPath.back().first, piece_test::PieceScene::FrameOf(0.15), 1e-6);
  float furthest = 0, nearestLeft = 3;
  for (const auto& [t, px] : lastPath) {
    if (t < 0.075 - 1e-6) {
      EXPECT_GE(px, 2.f - 1e-4f) << t;  // out past the end of the belt
    }
    if (t > 0.075 + kFrame) {
      EXPECT_LE(px, 0.f + 1e-4f) << t;  // back in from the left of the first cell
    }
    furthest = std::max(furthest, px);
    nearestLeft = std::min(nearestLeft, px);
  }
  EXPECT_NEAR(furthest, 3.f, 0.25f);
  EXPECT_NEAR(nearestLeft, -1.f, 0.25f);
  for (size_t i = 1; i < firstPath.size(); ++i) EXPECT_GE(firstPath[i].second, firstPath[i - 1].second);
  EXPECT_NEAR(firstPath[firstPath.size() / 2].second, 0.5f, 0.2f);  // halfway at half time
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Corner(), "R Y O\nP B G\n");
  EXPECT_NEAR(x(last), 0.f, 1e-4f);
  EXPECT_NEAR(x(first), 1.f, 1e-4f);
}

// Layouts that do not close into a loop: no piece is lost or doubled, and a piece whose way is
// blocked stays where it is, with everything behind it.
struct OpenCase {
  const char* name;
  Devices devices;
  const char* after;  // the corner after one turn
};

class OpenLayouts : public Conveyors, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenLayouts, KeepEveryPieceOnceAndHoldWhatHasNowhereToGo) {
  LoadCorner(GetParam().devices);
  std::multiset<const Tile*> before;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 2; ++r) before.insert(TileAt(c, r));
  Turn();
  EXPECT_EQ(Corner(), GetParam().after);
  std::multiset<const Tile*> now;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 2; ++r) {
      Tile* t = TileAt(c, r);
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->grid.Get(), Cell(c, r));
      EXPECT_EQ(t->gameObject()->parent(), Cell(c, r)->dynamicComponents.Get());
      now.insert(t);
    }
  EXPECT_EQ(now, before);
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 2; ++r) {
      nw::GameObject* container = Cell(c, r)->dynamicComponents.Get();
      EXPECT_EQ(container->parent(), Cell(c, r)->gameObject());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Conveyors, OpenLayouts,
    ::testing::Values(
        OpenCase{"IntoAPlainCell", {.conveyors = {{"0_0", "right"}, {"1_0", "right"}}}, "R Y O\nB G P\n"},
        OpenCase{"OffTheBoard", {.conveyors = {{"1_1", "left"}, {"0_1", "left"}}}, "R Y O\nB G P\n"},
        OpenCase{"IntoAHole", {.conveyors = {{"2_0", "right"}, {"1_0", "right"}}}, "R Y O\nB G P\n"},
        OpenCase{"TwoFeedOneCell",
                 {.conveyors = {{"0_0", "right"}, {"2_0", "left"}, {"1_0", "up"}, {"1_1", "up"}}},
                 "R Y O\nB G P\n"},
        OpenCase{"ALoopWithATail",
                 {.conveyors =
                      {{"0_0", "up"}, {"0_1", "right"}, {"1_1", "down"}, {"1_0", "left"}, {"2_0", "left"}}},
                 "B R O\nG Y P\n"},
        OpenCase{"ALinkToACellWithoutAConveyor",
                 {.conveyors = {{"0_0", "right"}, {"1_0", "right"}}, .links = {{"1_0", "2_1"}}},
                 "R Y O\nB G P\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
