// The line breakers' and the bomb's own hooks on a headless board: the bomb's idle pulse, when a
// cleared special shows its colour shock, and which way the beams of a fired breaker point.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pieces/column_breaker.h"
#include "pieces/row_breaker.h"
#include "pieces/x_breaker.h"
#include "platform/engine/scene.h"
#include "support/board_fixture.h"

namespace {

using namespace nw;
using T = TileData::TileType;
using C = TileData::TileColor;

constexpr double kDt = 1.0 / 600;

class BreakerHooks : public ::testing::Test {
 protected:
  BreakerHooks() { b.Build({". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . ."}); }
  void StepFor(double seconds) {
    const double end = b.Now() + seconds;
    while (b.Now() + 1e-9 < end) b.h.engine().Step(kDt);
  }
  test::BoardFixture b;
};

// A bomb pulses to 1.05 of its size in 0.5 s and back, without end; cleared, it shrinks from its
// full size.
TEST_F(BreakerHooks, ABombPulsesWhileItWaitsAndShrinksFromFullSizeWhenCleared) {
  Tile* bomb = b.Put(2, 2, T::bomb_breaker, C::blue);
  GameObject* main = bomb->mainRender->gameObject();
  const double t0 = b.Now();
  float biggest = 0;
  double at = 0;
  while (b.Now() < t0 + 0.9) {
    if (main->localScale().x > biggest) {
      biggest = main->localScale().x;
      at = b.Now() - t0;
    }
    b.h.engine().Step(kDt);
  }
  EXPECT_NEAR(biggest, 1.05f, 1e-3f);
  EXPECT_NEAR(at, 0.5, 2 * kDt);
  StepFor(0.1);
  EXPECT_NEAR(main->localScale().x, 1.f, 2e-3f) << "back at 1 s";
  StepFor(0.5);
  EXPECT_NEAR(main->localScale().x, 1.05f, 2e-3f) << "and out again: it goes on";
  bomb->Clear();
  EXPECT_EQ(main->localScale(), Vec3(1, 1, 1));
  StepFor(0.1);
  EXPECT_EQ(main->localScale(), Vec3(1, 1, 1)) << "the pulse is stopped";
}

// A cleared column breaker shows its colour shock at once; a row breaker, an x breaker and a bomb
// an eighth of a second later.
TEST_F(BreakerHooks, TheColourShockComesAtOnceForAColumnAndAnEighthLaterForTheOthers) {
  const std::pair<T, double> cases[] = {
      {T::column_breaker, 0.0}, {T::row_breaker, 0.125}, {T::x_breaker, 0.125}, {T::bomb_breaker, 0.125}};
  for (const auto& [kind, delay] : cases) {
    SCOPED_TRACE(ToString(kind));
    b.Build({". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . ."});
    Tile* t = b.Put(2, 2, kind, C::green);
    b.fx->history.clear();
    const double t0 = b.Now();
    t->Clear();
    double shocked = -1;
    while (b.Now() < t0 + 0.3 && shocked < 0) {
      if (std::find(b.fx->history.begin(), b.fx->history.end(), "color:green") != b.fx->history.end())
        shocked = b.Now() - t0;
      b.h.engine().Step(kDt);
    }
    EXPECT_NEAR(shocked, delay, 2 * kDt);
    StepFor(0.3);
  }
}

// The beams of a fired breaker, as the side each is drawn from and the way it is turned: a row's
// two along the row, a column's two turned to -90 degrees, an x breaker's four along the diagonals.
TEST_F(BreakerHooks, TheBeamsOfAFiredBreakerLieAlongItsLines) {
  struct Case {
    T kind;
    std::multiset<std::pair<std::string, int>> beams;  // ("Left" or "Right", degrees)
  };
  const Case cases[] = {
      {T::row_breaker, {{"Left", 0}, {"Right", 0}}},
      {T::column_breaker, {{"Left", -90}, {"Right", -90}}},
      {T::x_breaker, {{"Left", -45}, {"Right", 45}, {"Left", 45}, {"Right", -45}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.kind));
    b.Build({". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . ."});
    b.Put(2, 2, c.kind, C::yellow);
    std::set<const GameObject*> before;
    for (GameObject* o : test::ShownEffects()) before.insert(o);
    if (c.kind == T::row_breaker) RowBreaker::Activate(b.At(2, 2), true, 1);
    if (c.kind == T::column_breaker) ColumnBreaker::Activate(b.At(2, 2), true, 1);
    if (c.kind == T::x_breaker) XBreaker::Activate(b.At(2, 2));
    StepFor(0.02);  // the turn takes 0.01 s
    std::multiset<std::pair<std::string, int>> beams;
    for (GameObject* r : test::ShownEffects()) {
      const std::string& name = r->name();
      if (before.count(r) || name.rfind("Effect_Beam_", 0) != 0) continue;
      const std::string side = name.rfind("Effect_Beam_Left_", 0) == 0 ? "Left" : "Right";
      beams.emplace(side, static_cast<int>(std::lround(r->localRotation())));
    }
    EXPECT_EQ(beams, c.beams);
    StepFor(1);
  }
}

}  // namespace
