// The looks of firing breakers, bombs and rockets, and of breaking pies and brownie plates: how
// far each effect grows and turns, how it fades and how long it lives, on a headless board built
// with the game's own effect templates.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "board/game_constants.h"
#include "pieces/bomb_breaker.h"
#include "pieces/bomb_rainbow.h"
#include "pieces/x_rainbow.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"
#include "support/board_fixture.h"

namespace {

using namespace nw;
using T = TileData::TileType;
using C = TileData::TileColor;

constexpr double kDt = 1.0 / 600;  // fine steps: lives and tweens end between frames

// One effect object followed from the call that made it until it was destroyed.
struct Trace {
  bool made = false;
  double madeAt = -1;  // seconds after the call
  double life = -1;    // seconds after the call at which it was gone (or went back to its pool)
  Vec3 lastScale, peakScale;
  float angle = 0;  // its rotation once set
  float lastAlpha = 1;
  std::vector<std::pair<double, float>> alpha;  // (time, alpha) samples
};

class SpecialEffects : public ::testing::Test {
 protected:
  SpecialEffects() { b.Build({". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . ."}); }
  static std::vector<GameObject*> Made() { return test::ShownEffects(); }
  std::set<const GameObject*> Roots() const {
    std::set<const GameObject*> out;
    for (GameObject* o : Made()) out.insert(o);
    return out;
  }
  // Runs `call`, then follows the first root object made by it (at once or up to `within` seconds
  // later) for at most `seconds`.
  Trace Follow(const std::function<void()>& call, double seconds = 1.5, double within = 0.5) {
    Trace tr;
    const std::set<const GameObject*> before = Roots();
    const double t0 = b.Now();
    call();
    Handle<GameObject> obj;
    const auto gone = [&] { return !obj || obj->IsPendingDestroy() || !obj->activeSelf(); };
    while (b.Now() - t0 < seconds && tr.life < 0) {
      if (!tr.made && b.Now() - t0 <= within + 1e-9)
        for (GameObject* r : Made())
          if (!before.count(r) && r->activeSelf() && !r->IsPendingDestroy()) {
            obj = r;
            tr.made = true;
            tr.madeAt = b.Now() - t0;
            break;
          }
      if (tr.made) {
        if (gone()) {
          tr.life = b.Now() - t0;
          break;
        }
        tr.lastScale = obj->localScale();
        if (std::abs(tr.lastScale.x) > std::abs(tr.peakScale.x)) tr.peakScale = tr.lastScale;
        tr.angle = obj->localRotation();
        if (auto* r = obj->GetComponent<SpriteRenderer>()) {
          tr.lastAlpha = r->color.a;
          tr.alpha.emplace_back(b.Now() - t0, r->color.a);
        }
      }
      b.h.engine().Step(kDt);
    }
    return tr;
  }
  static float At(const std::vector<std::pair<double, float>>& samples, double t) {
    float v = samples.empty() ? 0.f : samples.front().second;
    for (const auto& [when, value] : samples)
      if (when <= t + 1e-9) v = value;
    return v;
  }
  Grid* Cell(int c, int r) { return b.At(c, r); }

  test::BoardFixture b;
};

// ---- beams ----

struct BeamCase {
  const char* name;
  C color;
  bool row;  // a row beam, else a column-style beam
  bool leftOrTop;
  int xcell, ycell;
  float angle;
  float scaleX;  // what it grows to
};

class Beams : public SpecialEffects, public ::testing::WithParamInterface<BeamCase> {};

// A beam n cells long grows to n × 0.3 wide (row) or n × 0.35 (column and diagonal; n × 0.33 for
// a red piece's bottom beam), as thick as the cells it was asked for, over n × 0.0828 s, and is
// gone then.
TEST_P(Beams, GrowsOverItsCellsAndIsGoneWhenGrown) {
  const BeamCase& c = GetParam();
  b.Put(2, 2, T::match_object, c.color);
  const Trace tr = Follow([&] {
    if (c.row)
      b.fx->CreateEffectRowBreaker(Cell(2, 2), c.xcell, c.ycell, c.leftOrTop);
    else
      b.fx->CreateEffectColumnBreaker(Cell(2, 2), c.xcell, c.ycell, c.leftOrTop, c.angle);
  });
  ASSERT_TRUE(tr.made);
  EXPECT_NEAR(tr.madeAt, 0, 1e-9);
  const double grows = c.xcell * 0.0828;
  EXPECT_NEAR(tr.life, grows, 2 * kDt);
  EXPECT_NEAR(tr.peakScale.x, c.scaleX, 0.01f * c.scaleX);
  EXPECT_NEAR(tr.peakScale.y, float(c.ycell), 0.01f * float(c.ycell));
  EXPECT_NEAR(tr.angle, c.angle, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Beams,
    ::testing::Values(BeamCase{"row_left_of_five", C::green, true, true, 5, 1, 0, 1.5f},
                      BeamCase{"row_right_wide", C::red, true, false, 3, 3, 0, 0.9f},
                      BeamCase{"column_top", C::blue, false, true, 5, 1, -90, 1.75f},
                      BeamCase{"column_bottom", C::blue, false, false, 5, 1, -90, 1.75f},
                      BeamCase{"red_column_top", C::red, false, true, 5, 1, -90, 1.75f},
                      BeamCase{"red_column_bottom", C::red, false, false, 5, 1, -90, 1.65f},
                      BeamCase{"red_diagonal_bottom", C::red, false, false, 4, 1, 45, 1.32f},
                      BeamCase{"diagonal_top_wide", C::yellow, false, true, 4, 3, -45, 1.4f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpecialEffects, ABeamOrBlastAskedForAtAnEmptyCellShowsNothing) {
  for (const auto& call : std::vector<std::function<void()>>{
           [&] { b.fx->CreateEffectRowBreaker(Cell(1, 1), 3, 1, true); },
           [&] { b.fx->CreateEffectColumnBreaker(Cell(1, 1), 3, 1, false, -90); },
           [&] { b.fx->CreateEffectBombBreaker(Cell(1, 1), 0.5f); },
           [&] { b.fx->CreateXRainBow(Cell(1, 1), 0.4f); },
           [&] { b.fx->CreateBombRainBow(Cell(1, 1), 0.4f, 45); }})
    EXPECT_FALSE(Follow(call, 0.1).made);
}

// ---- blasts, as the firing pieces ask for them ----

TEST_F(SpecialEffects, BlastsLastHalfASecondForABombAndFourTenthsForTheRainbowKinds) {
  struct Case {
    const char* name;
    T kind;
    double life;
    float angle;
  };
  for (const Case& c : {Case{"bomb", T::bomb_breaker, 0.5, 0}, Case{"x_rainbow", T::x_rainbow, 0.4, 0},
                        Case{"bomb_rainbow", T::bomb_rainbow, 0.4, 45}}) {
    SCOPED_TRACE(c.name);
    b.Build({". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . ."});
    b.Put(2, 2, c.kind, C::purple);
    const Trace tr = Follow([&] {
      if (c.kind == T::bomb_breaker) BombBreaker::Activate(Cell(2, 2));
      if (c.kind == T::x_rainbow) XRainbow::Activate(Cell(2, 2));
      if (c.kind == T::bomb_rainbow) BombRainbow::Activate(Cell(2, 2));
    });
    ASSERT_TRUE(tr.made);
    EXPECT_NEAR(tr.life, c.life, 2 * kDt);
    EXPECT_NEAR(tr.angle, c.angle, 1e-3f);
    b.StepTo(b.Now() + 0.5);
  }
}

// ---- the rocket ----

// The rocket shows 0.2 s after the call at the source, points at its destination (a rocket drawn
// pointing up), grows to 0.75 and settles to 0.65 in two halves of its flight time, flies there in
// that time, then shrinks to (0.3, 0) in 0.21 s and is gone.
TEST_F(SpecialEffects, TheRocketPointsAtItsTargetFliesAndShrinksAway) {
  struct Case {
    const char* name;
    int c, r;
    float angle;
  };
  for (const Case& c :
       {Case{"up", 2, 4, 0}, Case{"right", 4, 2, -90}, Case{"left", 0, 2, 90}, Case{"down", 2, 0, -180}}) {
    SCOPED_TRACE(c.name);
    b.Build({". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . ."});
    Tile* from = b.Put(2, 2, T::match_object, C::orange);
    Tile* to = b.Put(c.c, c.r, T::match_object, C::blue);
    const float fire = 0.4f;  // two cells at 0.2 s each
    const Trace tr = Follow([&] { b.fx->CreateEffectRocket(from, to, fire); }, 1.5);
    ASSERT_TRUE(tr.made);
    EXPECT_NEAR(tr.madeAt, 0.2, 2 * kDt);
    EXPECT_NEAR(std::remainder(tr.angle - c.angle, 360.f), 0.f, 1e-2f);
    EXPECT_NEAR(tr.peakScale.x, 0.75f, 0.01f);
    EXPECT_NEAR(tr.life, 0.2 + fire + 0.21, 3 * kDt);
    EXPECT_NEAR(tr.lastScale.x, 0.3f, 0.02f);
    EXPECT_NEAR(tr.lastScale.y, 0.f, 0.02f);
  }
}

TEST_F(SpecialEffects, TheRocketSettlesAtSixtyFiveHundredthsBeforeItLands) {
  b.Build({". . . . . . . . .", ". . . . . . . . ."});
  Tile* from = b.Put(0, 0, T::match_object, C::red);
  Tile* to = b.Put(8, 0, T::match_object, C::red);
  const float fire = 1.6f;
  std::vector<std::pair<double, float>> scale;
  const std::set<const GameObject*> before = Roots();
  const double t0 = b.Now();
  b.fx->CreateEffectRocket(from, to, fire);
  Handle<GameObject> rocket;
  while (b.Now() - t0 < 0.2 + fire) {
    b.h.engine().Step(kDt);
    if (!rocket)
      for (const auto& r : SceneManager::GetActiveScene()->roots())
        if (!before.count(r.get()) && r->activeSelf()) rocket = r.get();
    if (rocket) scale.emplace_back(b.Now() - t0, rocket->localScale().x);
  }
  ASSERT_TRUE(rocket);
  EXPECT_NEAR(At(scale, 0.2 + fire * 0.5), 0.75f, 0.01f) << "grown in half the flight";
  EXPECT_NEAR(At(scale, 0.2 + fire - 2 * kDt), 0.65f, 0.01f) << "settled in the other half";
  EXPECT_LT(Vec3::Distance(rocket->position(), to->gameObject()->position()), 0.02f) << "landed";
}

// ---- the swirl ----

// A swirl of 0.45 s turns once, is fully shown at 0.15 s, and is back in its pool at 0.45 s with
// alpha 0.5.
TEST_F(SpecialEffects, TheSwirlTurnsOnceFadesInAThirdAndGoesBackToItsPoolHalfShown) {
  const float time = 0.45f;
  for (const char* round : {"a new swirl", "the same swirl again, from its pool"}) {
    SCOPED_TRACE(round);
    std::vector<std::pair<double, float>> alpha, turned;
    const double t0 = b.Now();
    Handle<GameObject> swirl(b.fx->GetRotationEffect({1, 1, 0}, time));
    ASSERT_TRUE(swirl);
    auto* r = swirl->GetComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    const auto pooled = [&] {
      for (const auto& e : b.pool->rotationEffectList)
        if (e.Get() == swirl.Get()) return true;
      return false;
    };
    double back = -1;
    while (b.Now() - t0 < 0.6 && back < 0) {
      alpha.emplace_back(b.Now() - t0, r->color.a);
      turned.emplace_back(b.Now() - t0, swirl->localRotation());
      b.h.engine().Step(kDt);
      if (pooled()) back = b.Now() - t0;
    }
    EXPECT_NEAR(back, time, 2 * kDt);
    EXPECT_NEAR(At(alpha, time / 3), 1.f, 0.02f);
    EXPECT_NEAR(r->color.a, 0.5f, 0.02f);
    EXPECT_NEAR(std::abs(At(turned, time / 4)), 90.f, 3.f) << "a quarter turn in a quarter of its time";
    EXPECT_NEAR(std::abs(At(turned, time / 2)), 180.f, 3.f);
    if (std::string(round) != "a new swirl") {
      EXPECT_NEAR(At(alpha, 0), 0.5f, 0.02f);
      EXPECT_LT(At(alpha, time / 6), 0.98f) << "it fades in over the first third";
    }
  }
}

// ---- pies and brownie plates ----

TEST_F(SpecialEffects, PieAndPlateEffectsLiveTheirTimes) {
  const Vec3 at{2, 2, 0};
  EXPECT_NEAR(Follow([&] { b.fx->BreakPieEffect(C::green, at); }).life, 0.234, 2 * kDt);
  EXPECT_NEAR(Follow([&] { b.fx->BreakBrowniePlateEffect(at); }).life, 0.234, 2 * kDt);
  EXPECT_NEAR(Follow([&] { b.fx->ExplodeBrowniePlateEffect(at); }).life, 0.466, 2 * kDt);
  // The pie's explosion grows from (0.2, 0.2) to (1.5, 1.5) while it fades to 0.64, in 0.33 s.
  const Trace pie = Follow([&] { b.fx->ExplodeColorPieEffect(at); });
  EXPECT_NEAR(pie.life, 0.33, 2 * kDt);
  EXPECT_NEAR(pie.peakScale.x, 1.5f, 0.02f);
  ASSERT_FALSE(pie.alpha.empty());
  EXPECT_NEAR(pie.lastAlpha, 0.64f, 0.01f);
  EXPECT_NEAR(At(pie.alpha, 0), 1.f, 0.02f);
}

TEST_F(SpecialEffects, ThePieExplosionStartsAtOneFifthOfItsSize) {
  Vec3 first;
  const std::set<const GameObject*> before = Roots();
  b.fx->ExplodeColorPieEffect({2, 2, 0});
  for (const auto& r : SceneManager::GetActiveScene()->roots())
    if (!before.count(r.get())) first = r->localScale();
  EXPECT_NEAR(first.x, 0.2f, 1e-4f);
  EXPECT_NEAR(first.y, 0.2f, 1e-4f);
}

}  // namespace
