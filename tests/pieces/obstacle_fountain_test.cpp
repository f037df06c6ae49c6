// Fountains and honeycombs in the game scene: a hit charges them, the fourth charge queues them,
// and firing throws three fruits (or blobs of honey) at cells no other firing holds.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/tile.h"
#include "modes/character_script.h"
#include "pieces/fountain.h"
#include "pieces/honey_comb.h"
#include "pieces/obstacle_scene.h"
#include "platform/engine/render.h"

namespace {

using namespace obstacle_test;
using piece_test::kFrame;
using C = TileData::TileColor;

// The inside of a JSON object, without its braces. Every level in these tests passes it as the
// colour weights, green and yellow in equal shares.
constexpr const char* kRefill = R"("green": 0.5, "yellow": 0.5)";

class Fountains : public ObstacleScene {
 protected:
  // Cells whose piece flies on the effect layer now: the targets of firings under way.
  std::set<std::string> Flying() const {
    // A piece in flight is known by its sorting layer, which is "Effect" until it lands and "Tile"
    // afterwards. Keys are "column_row" with row 0 at the bottom, and empty cells are skipped.
    std::set<std::string> out;
    for (int c = 0; c < Contance::width; ++c)
      for (int r = 0; r < Contance::height; ++r)
        if (const Tile* t = TileAt(c, r))
          if (t->mainRender->sortingLayerName == "Effect") out.insert(fmt::format("{}_{}", c, r));
    return out;
  }
  void Rest() {
    StepTo(Now() + 0.5);
    // A failed ASSERT here leaves only this helper, not the test that called it; the caller
    // carries on with its next line.
    ASSERT_TRUE(Settle());
  }
};

// Follows the charge from 1 to 4 and then hits once more. Each round checks three moments: the
// hit, the top of the pulse at 0.21 s and its end at 0.42 s.
TEST_F(Fountains, ThreeHitsFillAFountainTheFirstTwoSplashAndAFourthChangesNothing) {
  Start(ObstacleLevel({"B O P B O", "O P B O P", "B O fountain/R:1 B O", "O P B O P"}, 20,
                      "order_fulfillment", kRefill));
  Tile* f = TileAt(2, 1);
  EXPECT_EQ(f->mainRender->sprite, "fountain_red_1");
  for (int charge = 2; charge <= 4; ++charge) {
    SCOPED_TRACE(charge);
    const double t0 = Now();
    Fire(2, 1);
    EXPECT_EQ(Token(Cell(2, 1)), "fountain/R:" + std::to_string(charge));
    // Charges 2, 3 and 4 give 1, 2 and 2 splashes in all: the hit that fills the fountain queues
    // it without a splash.
    EXPECT_EQ(Seen("fountain"), std::min(charge - 1, 2));
    StepTo(t0 + FrameOf(0.21));
    EXPECT_NEAR(f->gameObject()->localScale().x, 1.2f, 0.02f) << "the pulse at its top";
    Fire(2, 1);  // during the pulse: passed over
    EXPECT_EQ(f->tileData.data, charge);
    // The next round must not begin earlier, since a hit during the pulse is ignored and the
    // charge would fall behind the loop.
    StepTo(t0 + FrameOf(0.42) + kFrame);
    EXPECT_EQ(f->gameObject()->localScale().x, 1.f);
    EXPECT_EQ(f->mainRender->sprite, "fountain_red_" + std::to_string(charge));
  }
  EXPECT_EQ(Fountain::activedQueue.size(), 1u);
  Fire(2, 1);
  EXPECT_EQ(Token(Cell(2, 1)), "fountain/R:4");
  EXPECT_EQ(Fountain::activedQueue.size(), 1u) << "queued once";
  EXPECT_EQ(Seen("fountain"), 2);
}

TEST_F(Fountains, AFiringSkipsExcludedColoursAndTheFruitTwoCellsAwayLandsAt0_66sReplacingTheOldAt0_44s) {
  // Red is wanted by a customer and blue is the fountain's own: the greens are the only targets.
  Start(ObstacleLevel({"R R B R R", "G B R B R", "B R R B B", "fountain/B:4 R G R G"}, 20,
                      "order_fulfillment", kRefill));
  // A bare customer with only its type and colour filled in is enough to put red on the list of
  // excluded colours.
  auto* customer = nw::GameObject::Create("Customer")->AddComponent<CharacterScript>();
  customer->_type_object = "match_object";
  customer->_color = "red";
  Fountain::AddExceptColor(customer);
  Tile* old = TileAt(2, 0);
  // Pieces are reused, so the pointer alone does not tell whether the old piece has gone. Its
  // `life` changes when it is put away, and that is what the checks below compare.
  const unsigned oldLife = old->life;
  const double t0 = Now();
  const float longest = Fountain::Activate(Cell(0, 0));
  // The three greens are the only cells left once red and blue are ruled out, so the random choice
  // has a single possible result.
  EXPECT_EQ(Flying(), (std::set<std::string>{"2_0", "4_0", "0_2"}));
  // The flight takes 0.33 s per cell and the call returns the longest one: 4_0 is four cells away,
  // so 1.32 s, while 2_0 and 0_2 take 0.66 s.
  EXPECT_NEAR(longest, 4 * 0.33f, 1e-4f);
  // The cell already holds the new fruit when Activate returns, although the old green stays
  // visible until 0.44 s. The fruit has the fountain's own blue and starts at scale 0.3.
  Tile* fruit = TileAt(2, 0);
  EXPECT_EQ(Token(Cell(2, 0)), "B");
  EXPECT_NEAR(fruit->gameObject()->localScale().x, 0.3f, 1e-4f);
  StepTo(t0 + FrameOf(0.44) - kFrame);
  EXPECT_EQ(old->life, oldLife) << "still on screen";
  StepTo(t0 + FrameOf(0.44) + kFrame);
  EXPECT_NE(old->life, oldLife) << "put away, not cleared";
  EXPECT_NEAR(fruit->gameObject()->localScale().x, 1.f, 1e-4f);
  // The replaced green sends no goal notice, because it was swapped out and not cleared by the
  // player.
  EXPECT_EQ(Seen("notice:green"), 0);
  StepTo(t0 + FrameOf(0.66) + kFrame);
  EXPECT_FALSE(fruit->isMoving);
  EXPECT_EQ(fruit->mainRender->sortingLayerName, "Tile");
  EXPECT_EQ(Token(Cell(0, 0)), "fountain/B:1");
  // The cells are given back when the longest flight ends, not one by one as the fruits land.
  StepTo(t0 + longest + kFrame);
  EXPECT_TRUE(Fountain::gridTransformList.empty()) << "its cells are free again";
}

// Both fountains choose their targets in the same call, so the second must see the cells already
// held by the first through the shared gridTransformList.
TEST_F(Fountains, TwoFountainsFiringInOneSweepNeverShareACell) {
  Start(ObstacleLevel(
      {"B O P B O P", "O P B O P B", "B O P B O P", "O fountain/R:3 B O fountain/G:3 B", "B O P B O P"}, 20,
      "order_fulfillment", kRefill));
  Fire(1, 1);
  Fire(4, 1);
  EXPECT_EQ(Fountain::activedQueue.size(), 2u);
  // Outlasts the 0.42 s pulse of the last charge before the queue is fired.
  StepTo(Now() + 0.5);
  // An out parameter: it starts false, so a true value can only come from the sweep having fired
  // something.
  bool active = false;
  Fountain::ActiveInQueue(active);
  EXPECT_TRUE(active);
  EXPECT_TRUE(Fountain::activedQueue.empty());
  // Flying returns a set, so a cell chosen twice would appear once and the size would fall below 2
  // × 3 = 6.
  EXPECT_EQ(Flying().size(), 6u) << Board();
  EXPECT_EQ(Fountain::gridTransformList.size(), 6u);
  EXPECT_EQ(Token(Cell(1, 1)), "fountain/R:1");
  EXPECT_EQ(Token(Cell(4, 1)), "fountain/G:1");
  Rest();
  EXPECT_TRUE(Fountain::gridTransformList.empty()) << "each firing gave its cells back";
}

TEST_F(Fountains, AFountainNeverTakesAPieceThatIsBeingCleared) {
  // The only plain piece is of the fountain's own colour, the last choice left; it is clearing.
  Start(ObstacleLevel({"row_breaker/R column_breaker/G row_breaker/Y",
                       "column_breaker/P row_breaker/O column_breaker/R", "fountain/B:4 B row_breaker/G"},
                      20, "order_fulfillment", kRefill));
  Tile* clearing = TileAt(1, 0);
  const unsigned life = clearing->life;
  // Marks the piece as clearing before the fountain looks for targets; it is still in its cell, so
  // only its state can rule it out.
  clearing->Clear();
  // Zero is the longest flight when there was no target, so a caller waiting on the result does
  // not wait at all.
  EXPECT_EQ(Fountain::Activate(Cell(0, 0)), 0.f);
  EXPECT_TRUE(Flying().empty());
  StepTo(Now() + 0.25 + kFrame);
  EXPECT_NE(clearing->life, life) << "its own clear ends as usual";
  EXPECT_EQ(Token(Cell(0, 0)), "fountain/B:1") << "reset though nothing was thrown";
}

// The board starts with honey on three cells and no honeycomb target may be one of them, so a full
// throw must end with six.
TEST_F(Fountains, AFullHoneycombThrowsHoneyOnThreeCellsWithoutHoney) {
  Start(ObstacleLevel({"B@honey O P B O", "O P B@honey O P", "B O honeycomb:4 B O@honey", "O P B O P"}, 20,
                      "order_fulfillment", kRefill));
  const std::string before = Board();
  const double t0 = Now();
  const float longest = HoneyComb::Activate(Cell(2, 1));
  EXPECT_GT(longest, 0.f);
  std::set<std::string> thrown;
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 4; ++r)
      if (Cell(c, r)->dynamicRender->sortingLayerName == "Effect") thrown.insert(fmt::format("{}_{}", c, r));
  EXPECT_EQ(thrown.size(), 3u);
  for (const char* k : {"0_3", "2_2", "4_1"}) EXPECT_EQ(thrown.count(k), 0u) << "has honey already";
  // Each blob drops back onto the cells' layer 0.03 s before it lands.
  std::map<std::string, double> dropped, landed;
  // Steps one frame at a time and keeps only the first moment each event is seen. The extra frame
  // past `longest` lets the farthest blob finish.
  while (Now() < t0 + longest + kFrame) {
    Step();
    for (const std::string& k : thrown) {
      // Takes the single digits at positions 0 and 2 of a key such as "3_1", which works only
      // while the board has fewer than ten columns and rows.
      Grid* g = Cell(k[0] - '0', k[2] - '0');
      if (!dropped.count(k) && g->dynamicRender->sortingLayerName == "Grid") dropped[k] = Now();
      // A blob grows as it flies; reaching full scale, within a small rounding margin, counts as
      // landing.
      if (!landed.count(k) && g->dynamicRender->gameObject()->localScale().x > 1 - 1e-4f) landed[k] = Now();
    }
  }
  for (const std::string& k : thrown) {
    ASSERT_TRUE(dropped.count(k) && landed.count(k)) << k;
    // Both times are read on whole frames, so the gap may be off by up to one frame.
    EXPECT_NEAR(landed[k] - dropped[k], 0.03, kFrame) << k;
  }
  int honey = 0;
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 4; ++r) honey += Token(Cell(c, r)).find("@honey") != std::string::npos;
  EXPECT_EQ(honey, 6);
  EXPECT_EQ(Token(Cell(2, 1)), "honeycomb:1");
  EXPECT_TRUE(HoneyComb::gridTransformList.empty());
}

}  // namespace
