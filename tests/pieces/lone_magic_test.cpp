// The leftover-move bonus fires every special until none is left: a rainbow or magnet with no
// plain piece beside it to pair with clears on its own there, so the bonus comes to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/grid.h"
#include "board/tile.h"
#include "pieces/piece_scene.h"
#include "turn/game_play_controller.h"

namespace {

using namespace piece_test;

class LoneMagic : public PieceScene, public ::testing::WithParamInterface<const char*> {};

TEST_P(LoneMagic, ClearsOnItsOwnAndTheBoardComesToRest) {
  const std::string kind = GetParam();
  Load(Level({"R G B Y", "Y row_breaker/R P G", "# " + kind + " # B", "G column_breaker/G R P"}, 20));
  ASSERT_TRUE(Settle());
  const Tile* magic = TileAt(1, 1);
  ASSERT_NE(magic, nullptr);
  ASSERT_EQ(ToString(magic->tileData.tileType), kind);
  const unsigned life = magic->life;
  gp->AutoEatSpecial();
  Step();
  EXPECT_TRUE(magic->isOnClearingProcess) << "not set off";
  StepTo(Now() + 3);
  ASSERT_TRUE(Settle(30)) << "the board never came to rest";
  const Tile* now = TileAt(1, 1);
  EXPECT_TRUE(now == nullptr || now != magic || now->life != life) << "the " << kind << " is still there";
}

INSTANTIATE_TEST_SUITE_P(Kinds, LoneMagic, ::testing::Values("rainbow", "magnet"));

}  // namespace
