// Hint-driven play on a seeded board where specials get made and set off; the board must stay
// whole after each turn.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/game_manager.h"
#include "board/grid.h"
#include "board/tile.h"
#include "pieces/piece_scene.h"

namespace {

using namespace piece_test;

class SpecialPlay : public PieceScene {
 protected:
  SpecialPlay() : PieceScene(21) {}

  bool HintSwap(Grid*& from, Grid*& to) { return mc->AnyMove() && mc->GetHelpSwap(from, to); }

  bool AnyTransforming() const {
    for (const Ref<Grid>& r : mc->gridList)
      if (const Tile* t = r ? r->GetTile() : nullptr)
        if (t->isTransforming) return true;
    return false;
  }

  // Every real cell holds one piece of its own, standing still in it, and no piece is in two.
  void ExpectBoardSound(const std::string& when) const {
    std::set<const Tile*> seen;
    for (const Ref<Grid>& r : mc->gridList) {
      const Grid* g = r.Get();
      ASSERT_NE(g, nullptr) << when;
      if (g->gridData.gridType == GridData::GridType::NULL_GRID) continue;
      const std::string key = fmt::format("{}_{} {}", g->gridPosition.Column(), g->gridPosition.Row(), when);
      const Tile* t = g->GetTile();
      ASSERT_NE(t, nullptr) << key;
      EXPECT_EQ(t->grid.Get(), g) << key;
      EXPECT_TRUE(seen.insert(t).second) << "a piece in two cells: " << key;
      const nw::Vec3 d = t->gameObject()->position() - g->gameObject()->position();
      EXPECT_LT(std::abs(d.x) + std::abs(d.y), 1e-3f) << key;
      EXPECT_FALSE(t->isMoving || t->isOnClearingProcess || t->isTransforming)
          << key << " " << ToString(t->tileData.tileType) << t->isMoving << t->isOnClearingProcess
          << t->isTransforming;
    }
  }
};

TEST_F(SpecialPlay, ThirtyHintMovesFireSpecialsAndLeaveTheBoardSoundAfterEachTurn) {
  const std::vector<std::string> rows(7, "? ? ? ? ? ? ?");
  Load(Level(rows, 30, R"("red": 0.25, "green": 0.25, "blue": 0.25, "yellow": 0.25)"));
  ASSERT_TRUE(Settle());
  std::set<std::pair<const Tile*, unsigned>> fired;
  const auto watch = [&] {
    for (const Ref<Grid>& r : mc->gridList)
      if (const Tile* t = r ? r->GetTile() : nullptr)
        if (t->isSpecialActivable && t->isOnClearingProcess) fired.insert({t, t->life});
  };
  int turns = 0;
  for (; turns < 30 && GameManager::MOVE > 0; ++turns) {
    Grid* from = nullptr;
    Grid* to = nullptr;
    ASSERT_TRUE(HintSwap(from, to)) << "turn " << turns;
    Drag(from, to);
    // The turn is over, and so is every rocket still flying to a piece that it marked.
    int quiet = 0;
    ASSERT_TRUE(h.Until(
        [&] {
          watch();
          return (quiet = Idle() && !AnyTransforming() ? quiet + 1 : 0) >= 3;
        },
        60, kFrame))
        << "turn " << turns;
    ExpectBoardSound(fmt::format("after turn {}", turns + 1));
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(turns, 30);
  EXPECT_GE(fired.size(), 3u) << "specials fired during the play";
}

}  // namespace
