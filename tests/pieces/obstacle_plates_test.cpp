// The brownie plate and the colour pies in the game scene: a plate eaten a brownie at a time,
// at most one per 0.21 s, and cleared whole with its last; a pie losing the slice of each
// colour cleared beside it, lit with one slice left, and bursting the board when the last goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "board/tile.h"
#include "pieces/color_pie_components.h"
#include "pieces/obstacle_scene.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"

namespace {

using namespace obstacle_test;
using piece_test::kFrame;
using C = TileData::TileColor;

constexpr const char* kRefill = R"("green": 0.5, "yellow": 0.5)";

// A plate on (1, 3) (its master) to (2, 2); swapping (2, 1) with (2, 0) makes three orange below.
std::vector<std::string> PlateRows(int brownies) {
  return {"B O P B O P",  //
          "O brownie_plate:" + std::to_string(brownies) + " brownie_plate P B O",
          "B brownie_plate brownie_plate O P B",  //
          "O O P B P B",                          //
          "B P O B O P"};
}

class Plates : public ObstacleScene {};

TEST_F(Plates, AMatchBesideTwoOfItsCellsEatsOneBrownie) {
  Start(ObstacleLevel(PlateRows(4), 20, "order_fulfillment", kRefill));
  EXPECT_EQ(TileAt(1, 3)->mainRender->sprite, "brownie_plate_4");
  Drag(Cell(2, 1), Cell(2, 0));
  ASSERT_TRUE(h.Until([&] { return Token(Cell(1, 3)) != "brownie_plate:4"; }, 2, kFrame)) << Board();
  EXPECT_EQ(Token(Cell(1, 3)), "brownie_plate:3");
  EXPECT_EQ(Heard("collect_food"), 1);
  EXPECT_EQ(Seen("plate_break"), 1);
  EXPECT_EQ(TileAt(1, 3)->mainRender->sprite, "brownie_plate_3");
}

TEST_F(Plates, ThePlateLosesAtMostOneBrowniePer0_21sWhicheverCellIsHit) {
  Start(ObstacleLevel(PlateRows(4), 20, "order_fulfillment", kRefill));
  const double t0 = Now();
  const struct {
    double at;
    int c, r;
    int left;
  } kHits[] =  // a hit cell stays locked 0.21 s itself
      {{0, 1, 2, 3}, {0.1, 2, 3, 3}, {0.15, 1, 3, 3}, {0.25, 2, 3, 3}, {0.26, 2, 2, 2}, {0.5, 1, 3, 1}};
  for (const auto& k : kHits) {
    SCOPED_TRACE(k.at);
    StepTo(t0 + k.at);
    Fire(k.c, k.r);
    EXPECT_EQ(Token(Cell(1, 3)), "brownie_plate:" + std::to_string(k.left));
  }
  EXPECT_EQ(Seen("plate_break"), 3);
}

TEST_F(Plates, TheLastBrownieClearsTheMasterAndItsThreeCellsTogether) {
  Start(ObstacleLevel(PlateRows(1), 20, "order_fulfillment", kRefill));
  const double t0 = Now();
  Ref<Tile> master(TileAt(1, 3));
  Fire(2, 2);  // a dependant: the master loses its last brownie
  // The plate fades out in 0.125 s.
  double faded = -1;
  while (faded < 0 && Now() < t0 + 0.2) {
    Step();
    if (master && master->mainRender && master->mainRender->color.a < 1e-4f) faded = Now() - t0;
  }
  EXPECT_NEAR(faded, 0.125, kFrame);
  EXPECT_EQ(Seen("plate_explode"), 4);
  EXPECT_EQ(Seen("plate_break"), 1) << "the last brownie, once";
  EXPECT_EQ(Heard("break_ice"), 1);
  const auto got = ClearStarts(t0, 0.3);
  for (const char* cell : {"1_3", "2_3", "1_2", "2_2"}) EXPECT_EQ(got.count(cell), 1u) << cell;
  StepTo(t0 + 0.3);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Board().find("brownie"), std::string::npos) << Board();
}

// A five-slice pie at (2, 1) with a fruit on each side.
class Pies : public ObstacleScene {
 protected:
  void StartPie() {
    Start(ObstacleLevel({"B O P B O", "O P B O P", "B O color_pie_5 B O", "O P B O P"}, 20,
                        "order_fulfillment", kRefill));
    pie = TileAt(2, 1);
    slices = pie->enhanceRender->gameObject()->GetChild(0)->GetComponent<ColorPieEComponents>();
    ASSERT_NE(slices, nullptr);
  }
  // Clears the fruit above the pie, as a match does, after painting it `color`.
  void ClearAboveIn(C color) {
    TileAt(2, 2)->SetProperties(TileData::TileType::match_object, color, 0);
    Fire(2, 2);
    Step();
  }
  int SlicesShown() const {
    int n = 0;
    for (const auto& s : slices->colorPieRenders) n += !s->render->sprite.empty();
    return n;
  }
  bool Lit() const {
    const nw::GameObject* light = slices->gameObject()->FindChild("Light");
    return light && light->GetComponent<nw::SpriteRenderer>()->enabled();
  }
  void Rest() {
    StepTo(Now() + 0.3);
    ASSERT_TRUE(Settle());
  }
  Tile* pie = nullptr;
  ColorPieEComponents* slices = nullptr;
};

TEST_F(Pies, EachColourClearedBesideItBreaksItsSliceOnceAndTheLightComesOnWithOneLeft) {
  StartPie();
  const struct {
    C color;
    int shown;
    bool lit;
  } kSteps[] = {
      {C::blue, 4, false},   {C::blue, 4, false},  // its blue slice is gone already
      {C::yellow, 4, false},                       // the pie has no yellow slice
      {C::red, 3, false},    {C::orange, 2, false}, {C::green, 1, true},
  };
  EXPECT_EQ(SlicesShown(), 5);
  for (const auto& k : kSteps) {
    SCOPED_TRACE(ToString(k.color));
    const long sounds = Heard("break_sugar");
    const int before = SlicesShown();
    ClearAboveIn(k.color);
    EXPECT_EQ(SlicesShown(), k.shown);
    EXPECT_EQ(Lit(), k.lit);
    EXPECT_EQ(Heard("break_sugar"), sounds + (before != k.shown));
    EXPECT_EQ(Token(Cell(2, 1)), "color_pie_5");
    Rest();
  }
  EXPECT_EQ(pie->tileData.data, 1000 + 2) << "the two clears that broke nothing count up";
}

// Each slice is drawn in a sector of its own, the sectors spread evenly round the pie, and its
// break shows on that sector: the player sees which colours a pie still needs.
TEST_F(Pies, EachSliceStandsInItsOwnSectorAndBreaksThere) {
  Start(ObstacleLevel({"B O P B O", "O P color_pie O B", "B O color_pie_5 B O", "O P B O P"}, 20,
                      "order_fulfillment", kRefill));
  for (const auto& [c, r, n] : {std::tuple{2, 1, 5}, std::tuple{2, 2, 6}}) {
    SCOPED_TRACE(n);
    Tile* p = TileAt(c, r);
    auto* s = p->enhanceRender->gameObject()->GetChild(0)->GetComponent<ColorPieEComponents>();
    ASSERT_EQ(s->colorPieRenders.size(), static_cast<size_t>(n));
    const nw::Vec3 centre = p->gameObject()->position();
    // Where each slice's art lies: its sprite's middle above the centre, turned with the slice.
    std::vector<float> angles;
    for (const auto& slice : s->colorPieRenders) {
      const nw::Vec3 mid = slice->render->gameObject()->TransformPoint({0, 0.22f, 0});
      angles.push_back(std::atan2(mid.y - centre.y, mid.x - centre.x) * 57.29578f);
    }
    std::vector<float> sorted = angles;
    std::sort(sorted.begin(), sorted.end());
    for (size_t k = 0; k < sorted.size(); ++k) {
      const float next = k + 1 < sorted.size() ? sorted[k + 1] : sorted[0] + 360.f;
      EXPECT_NEAR(next - sorted[k], 360.f / static_cast<float>(n), 0.5f) << "sectors evenly spread";
    }
    // The slice of the third colour breaks on its own sector.
    ColorPieRender* third = s->colorPieRenders[2].Get();
    ASSERT_TRUE(third->BreakPie());
    nw::GameObject* effect = nullptr;
    for (const auto& root : nw::SceneManager::GetActiveScene()->roots())
      if (root->name().rfind(std::string("Effect_Pie_Slice_") + ToString(third->color), 0) == 0)
        effect = root.get();
    ASSERT_NE(effect, nullptr);
    const nw::Vec3 at = effect->position();
    EXPECT_NEAR(std::atan2(at.y - centre.y, at.x - centre.x) * 57.29578f, angles[2], 1.f);
    EXPECT_TRUE(third->render->sprite.empty()) << "the slice is gone";
    Step();
  }
}

TEST_F(Pies, ABlastThroughThePieLeavesItWhole) {
  Start(ObstacleLevel({"B O P B O", "O P B O P", "row_breaker/R O color_pie_5 B O", "O P B O P"}, 20,
                      "order_fulfillment", kRefill));
  Tile* p = TileAt(2, 1);
  Fire(0, 1);
  StepTo(Now() + 0.5);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(TileAt(2, 1), p);
  EXPECT_EQ(p->tileData.data, 1000);
  const auto* s = p->enhanceRender->gameObject()->GetChild(0)->GetComponent<ColorPieEComponents>();
  EXPECT_EQ(s->CountPies(), 5);
}

TEST_F(Pies, TheLastSliceBurstsThePieAndExecutesEveryFreePieceButRainbowsMagnetsAndPies) {
  Start(ObstacleLevel({"B O rainbow B O", "O sugar:2 B color_pie O", "B O color_pie_5 B O", "O P B O P"}, 20,
                      "order_fulfillment", kRefill));
  Tile* pie5 = TileAt(2, 1);
  auto* s = pie5->enhanceRender->gameObject()->GetChild(0)->GetComponent<ColorPieEComponents>();
  for (auto& slice : s->colorPieRenders)
    if (slice->color != C::purple) slice->BreakPie();
  TileAt(2, 0)->SetProperties(TileData::TileType::match_object, C::purple, 0);
  const double t0 = Now();
  Fire(2, 0);  // below the pie
  EXPECT_TRUE(pie5->isOnClearingProcess);
  EXPECT_EQ(Seen("pie_explode"), 1);
  EXPECT_EQ(Heard("explode_rainbow"), 1);
  EXPECT_EQ(Token(Cell(1, 2)), "sugar:1") << "hit once";
  const auto got = ClearStarts(t0, 0.2);
  EXPECT_LT(pie5->mainRender->color.a, 0.3f) << "fading out";
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 4; ++r) {
      const std::string key = fmt::format("{}_{}", c, r);
      const bool spared = key == "2_3" || key == "3_2" || key == "1_2";  // rainbow, pie, sugar
      EXPECT_EQ(got.count(key), spared ? 0u : 1u) << key;
      if (!spared) {
        EXPECT_EQ(got.at(key), 0.0) << key;
      }
    }
  StepTo(t0 + 0.3);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Board().find("color_pie_5"), std::string::npos);
  EXPECT_NE(Board().find("color_pie"), std::string::npos);
  EXPECT_NE(Board().find("rainbow"), std::string::npos);
}

}  // namespace
