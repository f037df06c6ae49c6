// Thirty hinted moves on a seeded board holding every obstacle: after each turn every real cell
// holds one resting piece of its own.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/game_manager.h"
#include "board/grid.h"
#include "board/tile.h"
#include "pieces/obstacle_scene.h"

namespace {

using namespace obstacle_test;
using piece_test::kFrame;

// Plays hinted swaps and checks the grid after each. A turn goes from HintSwap to Drag, waits
// until neither the scene nor a tile is busy, then goes through ExpectBoardWhole, which lets a
// cell stay empty only if Sheltered says so.
class ObstaclePlay : public ObstacleScene {
 protected:
  // A fixed seed, so the "?" pieces and the refill come out the same on each run.
  ObstaclePlay() : ObstacleScene(7) {}

  // With no move left this returns false before asking for a hint, so `from` and `to` stay as the
  // caller set them.
  bool HintSwap(Grid*& from, Grid*& to) { return mc->AnyMove() && mc->GetHelpSwap(from, to); }
  bool AnyBusy() const {
    for (const Ref<Grid>& r : mc->gridList)
      if (const Tile* t = r ? r->GetTile() : nullptr)
        if (!t->IsFree()) return true;
    return false;
  }
  // A cell nothing can fall into: under a piece that never falls (or the board's top), with no
  // falling piece above it on either side.
  static bool Sheltered(const Grid* g) {
    const auto falls = [](const Grid* c) {
      const Tile* t = c ? c->GetTile() : nullptr;
      return t && t->isDroppable;
    };
    const Grid* above = g->GetGridInDir(Grid::TOP);
    // An empty cell above counts as open, since a piece may still come through it. The diagonals
    // below count only while they hold a droppable piece.
    if (above && (!above->GetTile() || falls(above))) return false;
    return !falls(g->GetGridInDir(Grid::TOP_LEFT)) && !falls(g->GetGridInDir(Grid::TOP_RIGHT));
  }
  // Every real cell holds one resting piece of its own, unless nothing can fall into it.
  void ExpectBoardWhole(const std::string& when) const {
    // Each cell of a plate has a Tile of its own, so a repeat always means one piece in two cells.
    std::set<const Tile*> seen;
    for (const Ref<Grid>& r : mc->gridList) {
      const Grid* g = r.Get();
      ASSERT_NE(g, nullptr) << when;
      if (g->gridData.gridType == GridData::GridType::NULL_GRID) continue;
      const std::string key = fmt::format("{}_{} {}", g->gridPosition.Column(), g->gridPosition.Row(), when);
      const Tile* t = g->GetTile();
      if (!t && Sheltered(g)) continue;
      ASSERT_NE(t, nullptr) << key << "\n" << Board();
      // The link must hold both ways: the cell names the tile and the tile names the cell.
      EXPECT_EQ(t->grid.Get(), g) << key;
      EXPECT_TRUE(seen.insert(t).second) << "a piece in two cells: " << key;
      const nw::Vec3 d = t->gameObject()->position() - g->gameObject()->position();
      EXPECT_LT(std::abs(d.x) + std::abs(d.y), 1e-3f) << key;
      EXPECT_TRUE(t->IsFree()) << key;
    }
  }
};

TEST_F(ObstaclePlay, ThirtyHintMovesWearTheObstaclesDownAndLeaveTheBoardWholeAfterEachTurn) {
  const std::vector<std::string> rows = {
      "? ? ? ? ? ? ? ? ?",
      "? sugar:2 ? ? bee ? ? muffin:2 ?",
      "? ? ? ice_cube ? ? coconut_1 ? ?",
      "cow ? ?@ice:2 ? ?+cage ? ? ? yogurt_cup",
      "? ? ? brownie_plate:3 brownie_plate ? ? ? ?",
      "? color_pie_5 ? brownie_plate brownie_plate ? fountain/R:3 ? ?",
      "? ? ? ? ? ? ? honeycomb:3 ?",
      "? ? ? ?@ice:1 ? ? ? ? ?",
  };
  Start(ObstacleLevel(rows, 30, "order_fulfillment",
                      R"("red": 0.2, "green": 0.2, "blue": 0.2, "yellow": 0.2, "purple": 0.2)"));
  const std::string start = Board();
  int turns = 0;
  for (; turns < 30 && GameManager::MOVE > 0; ++turns) {
    Grid* from = nullptr;
    Grid* to = nullptr;
    ASSERT_TRUE(HintSwap(from, to)) << "turn " << turns << "\n" << Board();
    Drag(from, to);
    // Counts quiet frames in a row and drops to 0 on a busy one: quiet, busy, quiet, quiet, quiet
    // gives 1, 0, 1, 2, 3 and ends the wait. One quiet frame alone may just be a gap between two
    // steps of a cascade.
    int quiet = 0;
    ASSERT_TRUE(h.Until([&] { return (quiet = Idle() && !AnyBusy() ? quiet + 1 : 0) >= 3; }, 60, kFrame))
        << "turn " << turns;
    ExpectBoardWhole(fmt::format("after turn {}", turns + 1));
    // An ASSERT in ExpectBoardWhole returns only from that method, so the test has to stop here
    // itself.
    if (HasFatalFailure()) return;
  }
  // Fails if the moves ran out early.
  EXPECT_EQ(turns, 30);
  EXPECT_NE(Board(), start);
  // Adds up the effects of all these obstacles and asks for just one, as the hints don't aim at
  // any particular kind.
  long worn = 0;
  for (const char* e : {"sugar", "muffin", "ice", "ice_cube", "coconut_2", "bee", "fountain", "plate_break",
                        "pie_slice", "yogurt", "notice:cow"})
    worn += Seen(e);
  EXPECT_GT(worn, 0) << "some obstacle was hit";
}

}  // namespace
