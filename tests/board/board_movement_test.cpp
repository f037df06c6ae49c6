#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "board/game_constants.h"
#include "support/board_fixture.h"

using namespace nw;
using T = TileData::TileType;
using Finish = Tile::MoveFinishType;

namespace {

// One column of four cells; a piece is put into the bottom cell from `cellsAbove` cells higher.
class BoardMovement : public ::testing::Test {
 protected:
  void SetUp() override { b.Build({".", ".", ".", "."}); }

  Tile* FallingPiece(float cellsAbove) {
    Tile* t = b.pool->GetTile();
    t->SetTileData(TileData(T::match_object, TileData::TileModifierType::none, TileData::TileColor::red, 0));
    t->UpdateTileDisplay();
    t->gameObject()->SetPosition(b.At(0, 0)->gameObject()->position() + Vec3(0, cellsAbove, 0));
    b.At(0, 0)->SetTile(t, false);
    return t;
  }

  bool Processing() const { return b.mc->IsProcessingGrid(b.At(0, 0)); }
  // The flow controller has been told (it starts a phase from idle).
  bool Told() const { return b.mc->isProcessing; }

  test::BoardFixture b;
};

struct EndingCase {
  const char* name;
  Finish finish;
  float time;
  float result;  // the call's result
  float arrive;  // the piece is at the centre
  float leaves;  // the cell leaves processingGrids
  float told;    // the flow controller is told; < 0: never
  float stops;   // isMoving is reset
};

class BoardMovementEndings : public BoardMovement, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(BoardMovementEndings, TimersBeforeAtAndAfter) {
  const EndingCase& c = GetParam();
  Tile* t = FallingPiece(3);
  EXPECT_FLOAT_EQ(b.At(0, 0)->MoveTileToCenter(c.time, c.finish), c.result);
  EXPECT_TRUE(t->isMoving);
  EXPECT_TRUE(Processing());
  EXPECT_FALSE(Told());

  struct Event {
    float at;
    std::function<bool()> happened;
    const char* what;
  };
  std::vector<Event> events = {
      // A bounce goes on from the centre in the frame of arrival.
      {c.arrive,
       [&] {
         const float tol = c.finish == Finish::BOUNCE ? 1.25f * GameConstants::TILE_BOUNCE + 1e-4f : 1e-4f;
         return std::fabs(t->gameObject()->localPosition().y) <= tol;
       },
       "arrival"},
      {c.leaves, [&] { return !Processing(); }, "leaves the processing list"},
      {c.stops, [&] { return !t->isMoving; }, "isMoving reset"},
  };
  if (c.told >= 0) events.push_back({c.told, [&] { return Told(); }, "flow told"});
  std::vector<float> times;
  for (const auto& e : events) times.push_back(e.at);
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  for (float at : times) {
    b.StepTo(at - 0.02);
    for (const auto& e : events)
      if (e.at >= at - 1e-6f) {
        EXPECT_FALSE(e.happened()) << e.what << " too early at " << b.Now();
      }
    b.StepTo(at);
    for (const auto& e : events)
      if (std::fabs(e.at - at) < 1e-6f) {
        EXPECT_TRUE(e.happened()) << e.what << " not yet at " << b.Now();
      }
  }
  b.StepTo(1.5);
  EXPECT_FALSE(t->isMoving);
  EXPECT_FALSE(Processing());
  EXPECT_EQ(Told(), c.told >= 0);
  EXPECT_TRUE(NearlyEqual(t->gameObject()->localPosition(), Vec3(0, 0, 0)));
  EXPECT_TRUE(NearlyEqual(t->gameObject()->localScale(), Vec3(1, 1, 1)));
  EXPECT_FALSE(t->moveAction);
}

INSTANTIATE_TEST_SUITE_P(
    AllEndings, BoardMovementEndings,
    ::testing::Values(EndingCase{"NoAction", Finish::NO_ACTION, 0.36f, 0, 0.36f, 0.36f, 0.36f, 0.36f},
                      EndingCase{"Diagonal", Finish::NO_ACTION_DIAGONAL, 0.155f, 0, 0.155f, 0.155f, 0.155f,
                                 0.155f},
                      EndingCase{"Swap", Finish::SWAP, 0.177f, 0, 0.177f, 0.177f, -1, 0.177f},
                      EndingCase{"Bounce", Finish::BOUNCE, 0.33f, 0, 0.33f, 0.63f, 0.63f, 0.33f},
                      EndingCase{"Grow", Finish::GROW, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.6f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardMovement, EmptyCellMovesNothing) {
  EXPECT_FLOAT_EQ(b.At(0, 1)->MoveTileToCenter(0.3f, Finish::BOUNCE), 0.f);
  EXPECT_TRUE(b.mc->processingGrids.empty());
}

TEST_F(BoardMovement, DiagonalSlideEasesOut) {
  Tile* t = FallingPiece(1);
  b.At(0, 0)->MoveTileToCenter(0.3f, Finish::NO_ACTION_DIAGONAL);
  b.StepTo(0.15);
  // Sine ease-out: more than half the way at half the time.
  EXPECT_LT(t->gameObject()->localPosition().y, 0.4f);
  EXPECT_GT(t->gameObject()->localPosition().y, 0.f);
}

TEST_F(BoardMovement, FallFromAboveBouncesDownThenUpAndPlaysTheDropOnce) {
  Tile* t = FallingPiece(3);
  b.At(0, 0)->MoveTileToCenter(0.33f, Finish::BOUNCE);
  // Fine steps, so that the turning points of the bounce are sampled.
  auto fine = [&](double to) {
    while (b.Now() + 1e-9 < to) b.h.engine().Step(0.005);
  };
  fine(0.1);
  EXPECT_TRUE(NearlyEqual(t->gameObject()->localScale(), Vec3(0.88f, 1.12f, 1)));  // squashed while falling
  fine(0.33);
  float lowest = 0, highest = 0;
  bool stretched = false;
  while (b.Now() < 0.7) {
    float y = t->gameObject()->localPosition().y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
    stretched = stretched || NearlyEqual(t->gameObject()->localScale(), Vec3(1.12f, 0.88f, 1), 1e-3f);
    b.h.engine().Step(0.005);
  }
  EXPECT_NEAR(lowest, -1.25f / 12, 1e-3);
  EXPECT_NEAR(highest, 1.f / 12, 1e-3);
  EXPECT_TRUE(stretched);
  EXPECT_TRUE(NearlyEqual(t->gameObject()->localPosition(), Vec3(0, 0, 0)));
  EXPECT_TRUE(NearlyEqual(t->gameObject()->localScale(), Vec3(1, 1, 1)));
  EXPECT_EQ(test::CountOf(b.Played(), "drop"), 1);
}

TEST_F(BoardMovement, PieceAtTheCentreHasNoBounce) {
  Tile* t = FallingPiece(0);
  b.At(0, 0)->MoveTileToCenter(0.11f, Finish::BOUNCE);
  for (int i = 0; i < 40; ++i) {
    b.h.Frames(1);
    EXPECT_TRUE(NearlyEqual(t->gameObject()->localPosition(), Vec3(0, 0, 0)));
  }
}

TEST_F(BoardMovement, SpawnWaitsThenFallsAndReportsAfterTheBounce) {
  Tile* t = FallingPiece(0);
  Grid* g = b.At(0, 0);
  EXPECT_FLOAT_EQ(g->MoveTileFromSpawner({0, 1, 0}, 0.22f, 0.11f, Finish::BOUNCE), 0.f);
  b.StepTo(0.2);
  EXPECT_TRUE(NearlyEqual(t->gameObject()->localPosition(), Vec3(0, 0, 0)));  // still waiting
  b.StepTo(0.22);
  EXPECT_GT(t->gameObject()->localPosition().y, 0.5f);  // put at the spawner point
  b.StepTo(0.33);
  EXPECT_FALSE(t->isMoving);
  EXPECT_TRUE(Processing());
  b.StepTo(0.61);
  EXPECT_FALSE(Told());
  b.StepTo(0.63);
  EXPECT_TRUE(Told());
  EXPECT_FALSE(Processing());
}

TEST_F(BoardMovement, PortalMoveTakesBothLegs) {
  Tile* t = FallingPiece(1);
  Grid* g = b.At(0, 0);
  g->MoveTileThroughPortal({0, 0.5f, 0}, {0, 0.5f, 0}, 0.1f, 0.1f, Finish::NO_ACTION);
  b.StepTo(0.18);
  EXPECT_TRUE(Processing());
  b.StepTo(0.2);
  EXPECT_FALSE(Processing());
  EXPECT_TRUE(Told());
  EXPECT_FALSE(t->isMoving);
}

TEST_F(BoardMovement, NewerMoveCancelsTheTweenAndSilencesTheOlderReport) {
  Tile* t = FallingPiece(3);
  Grid* bottom = b.At(0, 0);
  bottom->MoveTileToCenter(0.33f, Finish::BOUNCE);
  b.StepTo(0.1);
  // The piece is sent on to the cell above, slowly, without a report.
  bottom->SetTile(nullptr, false);
  Grid* above = b.At(0, 1);
  above->SetTile(t, false);
  above->MoveTileToCenter(0.6f, Finish::SWAP);
  b.StepTo(0.33);
  EXPECT_FALSE(t->isMoving);                                       // the older reset still fires
  EXPECT_GT(std::fabs(t->gameObject()->localPosition().y), 0.2f);  // the newer tween still drives it
  b.StepTo(0.7);
  EXPECT_FALSE(Told());  // the older report (due at 0.63) belongs to a piece that left the cell
  EXPECT_TRUE(NearlyEqual(t->gameObject()->localPosition(), Vec3(0, 0, 0)));
  EXPECT_EQ(test::CountOf(b.Played(), "drop"), 0);  // no landing at the old cell
}

// A piece lands in a cell and slides on before its landing is reported; the next piece falls into
// the cell. The first landing's report must not take the cell off the processing list while the
// second piece is still falling (the turn would end before the board is quiet).
TEST_F(BoardMovement, OlderReportKeepsTheCellOfANewerFallOnTheList) {
  Tile* first = FallingPiece(1);
  Grid* bottom = b.At(0, 0);
  bottom->MoveTileToCenter(0.11f, Finish::BOUNCE);  // reports at 0.41
  b.StepTo(0.15);
  bottom->SetTile(nullptr, false);
  b.pool->AddTileToPool(first);
  Tile* second = FallingPiece(3);
  bottom->MoveTileToCenter(0.33f, Finish::BOUNCE);  // started at 0.15: reports at 0.78
  b.StepTo(0.45);
  EXPECT_TRUE(Processing());
  EXPECT_FALSE(Told());
  b.StepTo(0.76);
  EXPECT_TRUE(Processing());
  b.StepTo(0.79);
  EXPECT_FALSE(Processing());
  EXPECT_TRUE(Told());
  EXPECT_FALSE(second->isMoving);
}

TEST_F(BoardMovement, ClearOfAMovingPieceDropsItsBoundTimers) {
  Tile* t = FallingPiece(2);
  b.At(0, 0)->MoveTileToCenter(0.5f, Finish::NO_ACTION);
  t->Clear();
  b.StepTo(0.3);
  EXPECT_FALSE(t->isOnClearingProcess);
  EXPECT_EQ(b.At(0, 0)->GetTile(), nullptr);
  EXPECT_TRUE(t->isMoving);  // its reset timer was bound to it and cancelled with its tweens
}

}  // namespace
