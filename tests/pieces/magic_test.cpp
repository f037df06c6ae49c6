// The rainbow's and magnet's own hooks: the rainbow's squash, and a clear that always takes
// 0.25 s with its sound, whatever its overlay holds.
#include <gtest/gtest.h>

#include <string>

#include "support/board_fixture.h"

namespace {

using namespace nw;
using T = TileData::TileType;

class Magic : public ::testing::Test {
 protected:
  test::BoardFixture b;
};

// A rainbow squashes from (1.05, 0.95) to (0.95, 1.05) in 1 s and back, without end; cleared, it
// shrinks from its full size, and its overlay's animation goes 0.24 s into the clear.
TEST_F(Magic, ARainbowSquashesWhileItWaitsAndShrinksFromFullSizeWhenCleared) {
  b.Build({"."});
  Tile* t = b.Put(0, 0, T::rainbow);
  GameObject* main = t->mainRender->gameObject();
  EXPECT_NEAR(main->localScale().x, 1.05f, 1e-3f);
  EXPECT_NEAR(main->localScale().y, 0.95f, 1e-3f);
  b.StepTo(b.Now() + 1.0);
  EXPECT_NEAR(main->localScale().x, 0.95f, 2e-3f);
  EXPECT_NEAR(main->localScale().y, 1.05f, 2e-3f);
  b.StepTo(b.Now() + 0.5);
  EXPECT_NE(main->localScale().x, 1.f) << "squashing back";
  EXPECT_NE(main->localScale().x, main->localScale().y);
  GameObject* overlay = t->enhanceRender->gameObject()->GetChild(0);
  ASSERT_NE(overlay, nullptr) << "the rainbow's effect";
  ASSERT_TRUE(overlay->activeSelf());
  const double cleared = b.Now();
  t->Clear();
  EXPECT_EQ(main->localScale(), Vec3(1, 1, 1));
  while (b.Now() < cleared + 0.24 - 0.005) b.h.engine().Step(0.002);
  EXPECT_TRUE(overlay->activeSelf());
  while (b.Now() < cleared + 0.24 + 0.005) b.h.engine().Step(0.002);
  EXPECT_FALSE(overlay->activeSelf()) << "hidden 0.24 s into the clear";
  EXPECT_EQ(main->localScale(), Vec3(1, 1, 1)) << "the squash is stopped";
}

TEST_F(Magic, RainbowAndMagnetClearIn0_25sWithTheirSoundThoughTheOverlayHasNoAnimation) {
  const struct {
    T kind;
    const char* clip;
  } kCases[] = {{T::rainbow, "explode_rainbow"}, {T::magnet, "explode_magnet"}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(ToString(k.kind));
    b.Build({"."});
    Tile* t = b.Put(0, 0, k.kind);
    // The object outlives its clear and goes back to a pool, so the pointer can't tell whether it
    // was cleared. A changed life value can.
    const unsigned life = t->life;
    const double t0 = b.Now();
    t->Clear();
    EXPECT_EQ(test::CountOf(b.Played(), k.clip), 1);
    // At 0.22 s the piece must still be in its cell with the same life, and by 0.27 s it must be
    // gone, which brackets the 0.25 s.
    b.StepTo(t0 + 0.22);
    EXPECT_EQ(t->life, life);
    EXPECT_EQ(b.At(0, 0)->GetTile(), t);
    b.StepTo(t0 + 0.27);
    EXPECT_NE(t->life, life) << "cleared and parked";
    EXPECT_EQ(b.At(0, 0)->GetTile(), nullptr);
  }
}

}  // namespace
