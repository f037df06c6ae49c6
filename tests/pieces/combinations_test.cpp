// Combinations played in the game scene: which cells they take and when, the pieces they convert
// and pull, the flow they hold, and a board that ends idle and full.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/contance.h"
#include "board/tile.h"
#include "pieces/combine_booster.h"
#include "pieces/piece_scene.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "support/effect_recorder.h"
#include "turn/game_play_controller.h"

namespace {

using namespace piece_test;
using T = TileData::TileType;
using Times = std::map<std::string, double>;
using Cells = std::set<std::string>;

std::string Key(int c, int r) {
  return fmt::format("{}_{}", c, r);
}

struct At {
  int c, r;
  std::string key() const { return Key(c, r); }
};

// A w x h board of blue, orange and purple running diagonally (no line of three, no square), with
// the given cells ("c_r") written over.
std::vector<std::string> Board(int w, int h, const std::map<std::string, std::string>& over) {
  // The colour follows (c + r) % 3: 0_0 is blue, 1_0 and 0_1 are orange, 1_1 is purple. Tests
  // below count on this to know the colour of a neighbour.
  static const char* kColors[] = {"B", "O", "P"};
  std::vector<std::string> rows;
  for (int r = h - 1; r >= 0; --r) {
    std::string line;
    for (int c = 0; c < w; ++c) {
      const auto it = over.find(Key(c, r));
      line += (c ? " " : "") + (it != over.end() ? it->second : std::string(kColors[(c + r) % 3]));
    }
    rows.push_back(line);
  }
  return rows;
}

class Combinations : public PieceScene {
 protected:
  // Every colour in the refill, so that the board comes to rest; the flow is held while a
  // combination runs, so nothing refills before it lets go.
  void LoadRows(const std::vector<std::string>& rows) {
    Load(
        Level(rows, 20,
              R"("red": 0.17, "green": 0.17, "blue": 0.17, "yellow": 0.17, "purple": 0.16, "orange": 0.16)"));
    ASSERT_TRUE(Settle());
  }

  Tile* TileAt(At a) const { return PieceScene::TileAt(a.c, a.r); }
  using PieceScene::TileAt;

  // The pair combined as a swap combines it: within a new turn that waits on the execution.
  bool Combine(Tile* a, Tile* b) {
    InTurn();
    return CombineBooster::Active(mc, a, b);
  }
  // Kept apart from Combine because the lone rainbow is fired without a partner and still needs an
  // open turn.
  void InTurn() {
    mc->StartProcessingPhase(true);
    gp->executeFlag = true;
  }

  // Steps until `started` holds; the time it held at.
  double StartWhen(const std::function<bool()>& started) {
    // A start that never comes fails here after 5 s; the time returned is then just where the wait
    // ended.
    EXPECT_TRUE(h.Until(started, 5, kFrame));
    return Now();
  }

  // The cells whose piece is a plain piece of the colour.
  Cells PlainOf(TileData::TileColor color) const {
    // Specials of the colour and empty cells are left out. Tests call this before the combination
    // runs, since it reads the board as it is at that moment.
    Cells out;
    for (int c = 0; c < Contance::width; ++c)
      for (int r = 0; r < Contance::height; ++r)
        if (const Tile* t = TileAt(c, r))
          if (t->tileData.tileType == T::match_object && t->tileData.tileColor == color)
            out.insert(Key(c, r));
    return out;
  }

  // Clear starts from `start` for `seconds`, with the interceptor counter after every frame.
  Times Watch(double start, double seconds, const std::function<void()>& eachFrame = {}) {
    counter.clear();
    return ClearStarts(start, seconds, [&] {
      counter.emplace_back(Now() - start, gp->gameInterceptorCount);
      if (eachFrame) eachFrame();
    });
  }
  std::vector<std::pair<double, int>> counter;

  // The combination's own release at `at`: the counter comes down by one on that frame and is
  // above zero on every frame before.
  void ExpectReleaseAt(double at) {
    const double frame = FrameOf(at);
    // Starting at -1 means that a Watch begun on or after the release frame cannot give a
    // difference of 1. With counts 1, 1, 0 the last frame gives 1 - 0 = 1. A drop from 3 to 2
    // passes as well, as fired pieces may hold the flow for themselves.
    int before = -1;
    bool seen = false;
    for (const auto& [t, n] : counter) {
      if (t < frame - 1e-4) {
        EXPECT_GT(n, 0) << "held at " << t;
      } else if (!seen) {
        seen = true;
        EXPECT_EQ(before - n, 1) << "released at " << t;
      }
      before = n;
    }
    EXPECT_TRUE(seen);
  }

  // The board settles; then every real cell holds one still piece of its own and the flow is free.
  void ExpectSettledAndFull() {
    // A fatal assertion returns from this helper alone, so the tests that loop over cases ask
    // HasFatalFailure before going on.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(gp->gameInterceptorCount, 0);
    std::set<const Tile*> seen;
    for (int c = 0; c < Contance::width; ++c)
      for (int r = 0; r < Contance::height; ++r) {
        const Grid* g = Cell(c, r);
        if (g->gridData.gridType == GridData::GridType::NULL_GRID) continue;
        const Tile* t = g->GetTile();
        ASSERT_NE(t, nullptr) << Key(c, r);
        // The link is checked both ways: the cell names the piece, and the piece names the cell.
        EXPECT_EQ(t->grid.Get(), g) << Key(c, r);
        EXPECT_TRUE(seen.insert(t).second) << "a piece in two cells: " << Key(c, r);
        EXPECT_TRUE(t->IsFree()) << Key(c, r);
        // A pulled piece belongs to its new cell before it arrives, so the position is checked as
        // well as the link.
        const nw::Vec3 d = t->gameObject()->position() - g->gameObject()->position();
        EXPECT_LT(std::abs(d.x) + std::abs(d.y), 1e-3f) << Key(c, r);
      }
  }

  static Cells KeysOf(const Times& got) {
    Cells out;
    for (const auto& [k, v] : got) out.insert(k);
    return out;
  }
};

// ---- two magic pieces, rainbow with a plain piece ----

TEST_F(Combinations, TwoMagicPiecesTakeEveryOtherPieceAndClearTogetherAt0_45sLeavingOtherMagicPieces) {
  const struct {
    const char *a, *b;
  } kCases[] = {{"rainbow", "rainbow"}, {"rainbow", "magnet"}, {"magnet", "magnet"}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(std::string(k.a) + " with " + k.b);
    // 5 x 4 gives 20 cells; the third magic piece, at 4_3, has to stay, which leaves 19.
    LoadRows(Board(5, 4, {{"1_1", k.a}, {"2_1", k.b}, {"4_3", "rainbow"}}));
    const double start = Now();
    ASSERT_TRUE(Combine(TileAt(1, 1), TileAt(2, 1)));
    const Times got = Watch(start, 0.6);
    EXPECT_EQ(got.size(), 19u) << "every cell but the third magic piece";
    EXPECT_FALSE(got.count("4_3"));
    for (const auto& [cell, at] : got) EXPECT_NEAR(at, FrameOf(0.45), 1e-4) << cell;
    ExpectReleaseAt(0.45);
    ExpectSettledAndFull();
    if (HasFatalFailure()) return;
  }
}

TEST_F(Combinations, RainbowWithAPlainPieceSpinsThatColourAndClearsItWithTheRainbowAt0_45s) {
  LoadRows(Board(6, 5, {{"0_0", "rainbow"}}));
  Tile* rainbow = TileAt(0, 0);
  Tile* partner = TileAt(1, 0);  // orange
  Cells want = PlainOf(TileData::TileColor::orange);
  want.insert("0_0");
  const double start = Now();
  // The rainbow comes second here and first in the next test: the pair has to combine in either
  // order.
  ASSERT_TRUE(Combine(partner, rainbow));
  EXPECT_EQ(gp->gameInterceptorCount, 1);
  // Long enough to show a turn, yet before the clears at 0.45 s, so Watch still sees the flow
  // held.
  Step(12);
  EXPECT_NE(rainbow->gameObject()->localRotation(), 0.f) << "the rainbow turns";
  EXPECT_NE(partner->gameObject()->localRotation(), 0.f) << "so do the pieces it takes";
  const Times got = Watch(start, 0.6);
  EXPECT_EQ(KeysOf(got), want);
  for (const auto& [cell, at] : got) EXPECT_NEAR(at, FrameOf(0.45), 1e-4) << cell;
  ExpectReleaseAt(0.45);
  ExpectSettledAndFull();
}

// Two magic pieces leave the plates, the pies and the pieces that cannot be destroyed alone, and
// the pieces they take are hit in their own cells only: a cow beside them is not touched. A rainbow
// with a plain piece hits the neighbours of the pieces it takes: the cow beside two of them is hit
// twice.
TEST_F(Combinations, MagicWithMagicHitsOnlyTheTakenCellsAndRainbowWithAPieceHitsTheirNeighbours) {
  LoadRows(Board(6, 5,
                 {{"1_1", "rainbow"},
                  {"2_1", "rainbow"},
                  {"0_0", "cow"},
                  {"5_0", "color_pie"},
                  {"3_4", "brownie_plate:2"},
                  {"4_4", "brownie_plate"},
                  {"3_3", "brownie_plate"},
                  {"4_3", "brownie_plate"}}));
  int score = Contance::SCORE;
  double start = Now();
  ASSERT_TRUE(Combine(TileAt(1, 1), TileAt(2, 1)));
  Times got = Watch(start, 0.45 + 2 * kFrame);
  for (const char* kept : {"0_0", "5_0", "3_4", "4_4", "3_3", "4_3"}) EXPECT_FALSE(got.count(kept)) << kept;
  EXPECT_EQ(TileAt(3, 4)->tileData.data, 2) << "the plate keeps both its brownies";
  const int plain = static_cast<int>(got.size()) - 2;
  EXPECT_EQ(plain, 30 - 8);
  EXPECT_EQ(Contance::SCORE - score, plain * 30 + 2 * 500) << "the cow is not hit";
  ASSERT_TRUE(Settle());

  LoadRows(Board(6, 5, {{"3_3", "rainbow"}, {"0_0", "cow"}}));
  Tile* partner = TileAt(4, 3);  // orange, like both neighbours of the cow
  ASSERT_EQ(partner->tileData.tileColor, TileData::TileColor::orange);
  const int oranges = static_cast<int>(PlainOf(TileData::TileColor::orange).size());
  score = Contance::SCORE;
  start = Now();
  ASSERT_TRUE(Combine(partner, TileAt(3, 3)));
  got = Watch(start, 0.45 + 2 * kFrame);
  EXPECT_EQ(static_cast<int>(got.size()), oranges + 1);
  // Each hit on the cow scores 50 for the neighbour's clear and 50 for the hit itself.
  EXPECT_EQ(Contance::SCORE - score, oranges * 30 + 500 + 2 * (50 + 50)) << "the cow is hit by both oranges";
  ExpectSettledAndFull();
}

// ---- rainbow with a special ----

// Red pieces in distinct rows and columns, none next to another nor to the pair at 0_0 and 1_0.
const At kReds[] = {{3, 1}, {5, 2}, {2, 3}, {4, 4}, {6, 5}};

TEST_F(Combinations, RainbowWithASpecialConvertsItsColourAndFiresThePiecesOneTenthApart) {
  const struct {
    const char* partner;
    int reds;
    T becomes;  // row_breaker: a row or a column
    // With a line partner the hold ends 0.1 s after the last piece: five reds fire from 0.65 to
    // 1.05 s, release at 1.15 s. With a bomb or an x breaker three reds fire at 0.85, 0.95 and
    // 1.05 s, and the combination's own hold ends at 0.95 s, along with the second.
    double firstFire, release;
  } kCases[] = {
      {"row_breaker/R", 5, T::row_breaker, 0.65, 1.15},
      {"bomb_breaker/R", 3, T::bomb_rainbow, 0.85, 0.95},
      {"x_breaker/R", 3, T::x_rainbow, 0.85, 0.95},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.partner);
    std::map<std::string, std::string> over{{"0_0", "rainbow"}, {"1_0", k.partner}};
    for (int i = 0; i < k.reds; ++i) over[kReds[i].key()] = "R";
    LoadRows(Board(7, 6, over));
    Tile* partner = TileAt(1, 0);
    const double start = Now();
    ASSERT_TRUE(Combine(TileAt(0, 0), partner));
    // No frame has passed since the combination, so the conversion has to be immediate.
    for (int i = 0; i < k.reds; ++i) {
      const T now = TileAt(kReds[i])->tileData.tileType;
      if (k.becomes == T::row_breaker)
        EXPECT_TRUE(now == T::row_breaker || now == T::column_breaker) << kReds[i].key();
      else
        EXPECT_EQ(now, k.becomes) << kReds[i].key();
    }
    const Times got = Watch(start, 1.3);
    EXPECT_NEAR(got.at("0_0"), FrameOf(0.65), 1e-4) << "the rainbow";
    // kReds runs from the lowest row up, which is the firing order: with a bomb the third, 2_3,
    // goes at 0.85 + 0.2 = 1.05 s. As no two share a row or a column, no line takes one before its
    // turn.
    for (int i = 0; i < k.reds; ++i)
      EXPECT_NEAR(got.at(kReds[i].key()), FrameOf(k.firstFire + 0.1 * i), 1e-4) << kReds[i].key();
    ExpectReleaseAt(k.release);
    // The reds stand in rows 1 to 5 and columns 2 to 6, so neither a row nor a column fired from
    // them can cross 1_0.
    if (k.becomes == T::row_breaker) {
      EXPECT_EQ(TileAt(1, 0), partner) << "no line reached the partner";
    }
    ExpectSettledAndFull();
    if (HasFatalFailure()) return;
  }
}

// ---- specials that act at once ----

TEST_F(Combinations, BombWithALineAtTheLeftEdgeClearsTwoColumnsAndThreeRows) {
  LoadRows(Board(7, 5, {{"0_2", "row_breaker/R"}, {"1_2", "bomb_breaker/R"}}));
  Tile* bomb = TileAt(1, 2);
  const double start = Now();
  ASSERT_TRUE(Combine(TileAt(0, 2), bomb));
  // The beams shown, and how thick each grows.
  std::map<const nw::GameObject*, float> beams;
  const auto lookAtBeams = [&] {
    for (nw::GameObject* o : nw::test::ShownEffects())
      if (o->name().rfind("Effect_Beam_", 0) == 0 && o->activeSelf())
        beams[o] = std::max(beams[o], o->localScale().y);
  };
  lookAtBeams();
  EXPECT_EQ(bomb->tileData.tileType, T::match_object) << "the bomb is a plain piece now";
  EXPECT_EQ(gp->gameInterceptorCount, 5) << "two columns and three rows, each holding the flow";
  const Times got = Watch(start, 0.6, lookAtBeams);
  int thickBeams = 0, thinBeams = 0;
  for (const auto& [beam, y] : beams) (y > 2.f ? thickBeams : thinBeams) += 1;  // a thin one never passes 1
  Cells want;
  for (int r = 0; r < 5; ++r) want.insert({Key(0, r), Key(1, r)});
  for (int c = 0; c < 7; ++c) want.insert({Key(c, 1), Key(c, 2), Key(c, 3)});
  EXPECT_EQ(KeysOf(got), want);
  EXPECT_EQ(got.at("1_2"), FrameOf(0.0)) << "the bomb, by the centre row, blasts nothing";
  EXPECT_EQ(thickBeams, 4) << "only the centre row and column show beams, three cells thick";
  EXPECT_EQ(thinBeams, 0);
  ExpectSettledAndFull();
}

TEST_F(Combinations, TwoRowBreakersSwappedFireARowAndAColumnAcrossEachOther) {
  LoadRows(Board(6, 5, {{"2_2", "row_breaker/R"}, {"3_2", "row_breaker/R"}}));
  // The pieces are picked up before the drag, while each is still in its own cell. After the swap
  // first lies at 2_2 and fires row 2, and second lies at 3_2, where as a column breaker it fires
  // column 3.
  Tile* first = TileAt(3, 2);
  Tile* second = TileAt(2, 2);  // swapped into the second cell
  Drag(Cell(2, 2), Cell(3, 2));
  // After a drag the pieces first have to swap, so time zero is the first frame on which this
  // piece is seen clearing.
  const double start = StartWhen([&] { return first->isOnClearingProcess; });
  EXPECT_EQ(second->tileData.tileType, T::column_breaker) << "turned in its record";
  const Times got = Watch(start, 0.6);
  Cells want;
  for (int c = 0; c < 6; ++c) want.insert(Key(c, 2));
  for (int r = 0; r < 5; ++r) want.insert(Key(3, r));
  EXPECT_EQ(KeysOf(got), want);
  ExpectSettledAndFull();
}

TEST_F(Combinations, TwoBombsSwappedBlastBothDiamonds) {
  LoadRows(Board(7, 6, {{"3_2", "bomb_breaker/R"}, {"3_3", "bomb_breaker/R"}}));
  Tile* bomb = TileAt(3, 2);
  Drag(Cell(3, 2), Cell(3, 3));
  const double start = StartWhen([&] { return bomb->isOnClearingProcess; });
  const Times got = Watch(start, 0.3);
  Cells want;
  // Two diamonds of 13 cells centred on neighbouring cells share 8, so 18 are expected.
  for (int centre : {2, 3})
    for (int c = 0; c < 7; ++c)
      for (int r = 0; r < 6; ++r)
        if (std::abs(c - 3) + std::abs(r - centre) <= 2) want.insert(Key(c, r));
  EXPECT_EQ(KeysOf(got), want);
  ExpectSettledAndFull();
}

TEST_F(Combinations, XBreakerWithABombFiresDiagonalsRowAndColumnAndTheBombBlastsWhereReached) {
  // The x breaker stands in the exact middle of 7 x 7, so its diagonals run from corner to corner
  // and are simply the cells (i, i) and (i, 6 - i).
  LoadRows(Board(7, 7, {{"3_3", "x_breaker/R"}, {"4_3", "bomb_breaker/B"}}));
  const double start = Now();
  ASSERT_TRUE(Combine(TileAt(4, 3), TileAt(3, 3)));
  const Times got = Watch(start, 0.8);
  Cells want;
  for (int i = 0; i < 7; ++i) want.insert({Key(i, 3), Key(3, i), Key(i, i), Key(i, 6 - i)});
  for (int c = 0; c < 7; ++c)
    for (int r = 0; r < 7; ++r)
      if (std::abs(c - 4) + std::abs(r - 3) <= 2) want.insert(Key(c, r));  // the bomb's diamond
  EXPECT_EQ(KeysOf(got), want);
  EXPECT_NEAR(got.at("4_3"), 0.0, 1e-4) << "the bomb, next on the row";
  ExpectSettledAndFull();
}

// ---- a lone rainbow ----

TEST_F(Combinations, ALoneRainbowTakesTheColourOfItsFirstPlainNeighbourTopBottomLeftRight) {
  const struct {
    const char* name;
    std::map<std::string, std::string> over;
    bool fires;
    TileData::TileColor color;
  } kCases[] = {
      {"the piece above, not the one to the left", {{"2_2", "rainbow"}}, true, TileData::TileColor::purple},
      {"left, not right, with holes above and below",
       {{"2_2", "rainbow"}, {"2_3", "#"}, {"2_1", "#"}},
       true,
       TileData::TileColor::blue},
      {"no plain neighbour",
       {{"2_2", "rainbow"}, {"2_3", "#"}, {"2_1", "#"}, {"1_2", "#"}, {"3_2", "#"}},
       false,
       TileData::TileColor::blue},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    // On this board the pieces above and to the right of 2_2 are purple, those below and to the
    // left blue. The colour that goes therefore tells above from left in the first case, and left
    // from right in the second, where the holes rule out the other two.
    LoadRows(Board(5, 5, k.over));
    Tile* rainbow = TileAt(2, 2);
    Cells want = PlainOf(k.color);
    want.insert("2_2");
    const double start = Now();
    InTurn();
    Fire(2, 2);  // as a blast fires it
    EXPECT_EQ(gp->gameInterceptorCount, k.fires ? 1 : 0);
    EXPECT_EQ(rainbow->isTransforming, k.fires);
    const Times got = Watch(start, 0.6);
    if (!k.fires) {
      EXPECT_TRUE(got.empty());
      EXPECT_EQ(TileAt(2, 2), rainbow) << "the rainbow stays";
    } else {
      EXPECT_EQ(KeysOf(got), want);
    }
    ExpectSettledAndFull();
    if (HasFatalFailure()) return;
  }
}

// ---- magnet ----

TEST_F(Combinations, MagnetPullsAFarPieceToItsBottomLeftFirstAndTheDisplacedPieceLeavesWithoutScore) {
  // Bottom-left and top of the magnet hold purple pieces; the search looks at bottom-left first.
  LoadRows(Board(6, 6, {{"2_2", "magnet"}, {"3_2", "R"}, {"2_4", "R"}}));
  Tile* magnet = TileAt(2, 2);
  Tile* far = TileAt(2, 4);
  Tile* displaced = TileAt(1, 1);
  const unsigned displacedLife = displaced->life;
  const int score = Contance::SCORE;
  const double start = Now();
  ASSERT_TRUE(Combine(TileAt(3, 2), magnet));
  // Ownership moves at once, before a frame has passed; the flight follows. The old cell stays
  // empty, since nothing refills while the flow is held.
  EXPECT_EQ(TileAt(1, 1), far) << "the far piece now belongs to the bottom-left cell";
  EXPECT_EQ(TileAt(2, 4), nullptr);
  EXPECT_TRUE(far->isMoving);
  EXPECT_EQ(far->mainRender->sortingLayerName, "Effect") << "drawn over the board while it flies";
  StepTo(start + 0.16);
  EXPECT_EQ(displaced->life, displacedLife);
  StepTo(start + 0.19);
  EXPECT_NE(displaced->life, displacedLife) << "back in the pool";
  StepTo(start + 0.37);
  EXPECT_FALSE(far->isMoving);
  const nw::Vec3 d = far->gameObject()->position() - Cell(1, 1)->gameObject()->position();
  EXPECT_LT(std::abs(d.x) + std::abs(d.y), 1e-3f) << "landed";
  EXPECT_EQ(Contance::SCORE, score) << "nothing scored for the displaced piece";
  const Times got = Watch(start, 0.9);
  // 1_1 is the far piece in its new cell; 2_4, where it started, is not among the clears.
  EXPECT_EQ(KeysOf(got), (Cells{"1_1", "2_2", "3_2"}));
  for (const auto& [cell, at] : got) EXPECT_NEAR(at, FrameOf(0.81), 1e-4) << cell;
  EXPECT_EQ(far->mainRender->sortingLayerName, "Tile");
  ExpectReleaseAt(0.81);
  ExpectSettledAndFull();
}

TEST_F(Combinations, AMagnetWithNothingToPullFiresItsColourInPlaceAt0_81s) {
  const struct {
    const char* name;
    std::vector<std::string> rows;
    At magnet, partner;
    Cells cleared;
  } kCases[] = {
      {"walled in by holes",
       {
           "magnet R # B O P",  //
           "# # # O P B",       //
           "B O P B R P",       //
           "O P B R P B",
       },
       {0, 3},
       {1, 3},
       {"0_3", "1_3", "4_1", "3_0"}},
      {"every red next to it already",
       Board(6, 5, {{"2_2", "magnet"}, {"3_2", "R"}, {"1_1", "R"}, {"3_3", "R"}}),
       {2, 2},
       {3, 2},
       {"2_2", "3_2", "1_1", "3_3"}},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    LoadRows(k.rows);
    std::map<std::string, Tile*> before;
    // Keys are read digit by digit, which holds while columns and rows are below 10.
    for (const std::string& cell : k.cleared) before[cell] = TileAt(cell[0] - '0', cell[2] - '0');
    const double start = Now();
    ASSERT_TRUE(Combine(TileAt(k.magnet), TileAt(k.partner)));
    for (const auto& [cell, t] : before) {
      EXPECT_EQ(TileAt(cell[0] - '0', cell[2] - '0'), t) << cell << " stays";
      EXPECT_FALSE(t->isMoving) << cell;
    }
    const Times got = Watch(start, 0.9);
    EXPECT_EQ(KeysOf(got), k.cleared);
    for (const auto& [cell, at] : got) EXPECT_NEAR(at, FrameOf(0.81), 1e-4) << cell;
    ExpectSettledAndFull();
    if (HasFatalFailure()) return;
  }
}

TEST_F(Combinations, MagnetWithABombConvertsThreeFarPiecesPullsThemAndFiresThemFrom1_01s) {
  // Holes around the magnet leave its bottom-left, bottom-right and the corner below the
  // bottom-left as the searches' answers, none next to another.
  LoadRows(Board(6, 6,
                 {{"2_2", "magnet"},
                  {"2_3", "bomb_breaker/R"},
                  {"2_1", "#"},
                  {"1_2", "#"},
                  {"3_2", "#"},
                  {"1_3", "#"},
                  {"3_3", "#"},
                  {"5_0", "R"},
                  {"0_5", "R"},
                  {"5_5", "R"}}));
  Tile* bomb = TileAt(2, 3);
  // far and target go together by index: 5_0 goes to 1_1, 0_5 to 3_1 and 5_5 to 0_0. The far
  // pieces are taken from the bottom row up and, within a row, from the left.
  const At far[] = {{5, 0}, {0, 5}, {5, 5}};
  const At target[] = {{1, 1}, {3, 1}, {0, 0}};
  Tile* pieces[3];
  Tile* displaced[3];
  unsigned lives[3];
  for (int i = 0; i < 3; ++i) {
    pieces[i] = TileAt(far[i]);
    // Noted together with its life before the combination; afterwards the target cell names the
    // pulled piece and this one could not be looked up.
    displaced[i] = TileAt(target[i]);
    lives[i] = displaced[i]->life;
  }
  const double start = Now();
  ASSERT_TRUE(Combine(TileAt(2, 2), bomb));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pieces[i]->tileData.tileType, T::bomb_rainbow) << far[i].key();
    EXPECT_EQ(TileAt(target[i]), pieces[i]) << far[i].key() << " pulled to " << target[i].key();
    EXPECT_EQ(TileAt(far[i]), nullptr);
  }
  StepTo(start + 0.16);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(displaced[i]->life, lives[i]) << target[i].key();
  StepTo(start + 0.19);
  for (int i = 0; i < 3; ++i) EXPECT_NE(displaced[i]->life, lives[i]) << target[i].key() << " pooled";
  const Times got = Watch(start, 1.4);
  // These blasts take just the four side neighbours, not the wide diamond of a bomb_breaker: 1_1
  // takes 1_0 and 0_1, its other two sides being holes. The third, at 0_0, fires 0.1 s after the
  // second and finds both its neighbours already taken. The partner bomb at 2_3 is not among the
  // cells.
  const Times want = {
      {"1_1", 1.01}, {"3_1", 1.11}, {"0_0", 1.21},  // the three, fired from their new cells
      {"2_2", 1.01},                                // the magnet
      {"1_0", 1.01}, {"0_1", 1.01},                 // next to the first
      {"3_0", 1.11}, {"4_1", 1.11},                 // next to the second
  };
  EXPECT_EQ(KeysOf(got), KeysOf(want));
  for (const auto& [cell, at] : want)
    if (got.count(cell)) {
      EXPECT_NEAR(got.at(cell), FrameOf(at), 1e-4) << cell;
    }
  ExpectReleaseAt(1.31);
  ExpectSettledAndFull();
}

// The line member pulls a piece before it turns it, so its own search passes through its cell; the
// bomb member turns it first, and a piece being turned blocks the search. In a corridor where the
// only other colour lies beyond the gathered piece, the line member pulls it there (and the piece
// that stood there leaves at 0.18 s), the bomb member leaves it where it stands.
TEST_F(Combinations, AMagnetsLineMemberPullsBeforeItTurnsItsBombMemberTurnsBeforeItPulls) {
  struct Case {
    const char* partner;
    bool pulled;
  };
  for (const Case& c : {Case{"row_breaker/R", true}, Case{"bomb_breaker/R", false}}) {
    SCOPED_TRACE(c.partner);
    LoadRows({std::string("magnet ") + c.partner + " R B G G B G"});
    Tile* gathered = TileAt(2, 0);
    const Ref<Tile> beyond(TileAt(3, 0));
    const double start = Now();
    ASSERT_TRUE(Combine(TileAt(0, 0), TileAt(1, 0)));
    const nw::Vec3 beyondAt = Cell(3, 0)->gameObject()->position();
    const auto onBoard = [&] {
      return beyond && nw::Vec3::Distance(beyond->gameObject()->position(), beyondAt) < 1e-3f;
    };
    StepTo(start + FrameOf(0.18) - kFrame);
    EXPECT_TRUE(onBoard());
    StepTo(start + FrameOf(0.18) + kFrame);
    EXPECT_EQ(!onBoard(), c.pulled) << "the piece beyond leaves the board without a clear at 0.18 s";
    StepTo(start + 0.36 + kFrame);
    if (c.pulled)
      EXPECT_EQ(TileAt(3, 0), gathered) << "pulled one cell away from the magnet";
    else
      EXPECT_EQ(TileAt(2, 0), gathered) << "left in its cell";
    ExpectSettledAndFull();
    if (HasFatalFailure()) return;
  }
}

TEST_F(Combinations, MagnetWithALineOrAnXBreakerConvertsThePulledPieceAndFiresItAt1_01s) {
  const struct {
    const char* partner;
    T becomes;  // row_breaker: a row or a column
  } kCases[] = {{"row_breaker/R", T::row_breaker}, {"x_breaker/R", T::x_rainbow}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.partner);
    LoadRows(Board(6, 6, {{"2_2", "magnet"}, {"3_2", k.partner}, {"2_4", "R"}}));
    Tile* far = TileAt(2, 4);
    const double start = Now();
    ASSERT_TRUE(Combine(TileAt(2, 2), TileAt(3, 2)));
    EXPECT_EQ(TileAt(1, 1), far) << "pulled to the bottom-left";
    const T now = far->tileData.tileType;
    if (k.becomes == T::row_breaker) {
      EXPECT_TRUE(now == T::row_breaker || now == T::column_breaker);
    } else {
      EXPECT_EQ(now, k.becomes);
    }
    const Times got = Watch(start, 1.2);
    EXPECT_NEAR(got.at("1_1"), FrameOf(1.01), 1e-4) << "the pulled piece";
    EXPECT_NEAR(got.at("2_2"), FrameOf(1.01), 1e-4) << "the magnet";
    // Neither row 1, column 1 nor the diagonals through 1_1 meet 3_2, so the partner would show up
    // here if the combination itself cleared it.
    EXPECT_FALSE(got.count("3_2")) << "the partner stays";
    ExpectReleaseAt(1.11);
    ExpectSettledAndFull();
    if (HasFatalFailure()) return;
  }
}

}  // namespace
