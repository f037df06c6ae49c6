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

// Unequal x and y scales show that the squash is running. Clearing must put the scale back to 1 at
// once, and the second look 0.1 s later shows that no leftover squash is still changing it.
TEST_F(Magic, ARainbowSquashesWhileItWaitsAndShrinksFromFullSizeWhenCleared) {
  b.Build({"."});
  Tile* t = b.Put(0, 0, T::rainbow);
  GameObject* main = t->mainRender->gameObject();
  b.StepTo(b.Now() + 0.5);
  EXPECT_NE(main->localScale().x, 1.f) << "squashing";
  EXPECT_NE(main->localScale().x, main->localScale().y);
  t->Clear();
  EXPECT_EQ(main->localScale(), Vec3(1, 1, 1));
  b.StepTo(b.Now() + 0.1);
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
