// The developers' test scenes: weighted colour picks, the demo cell's address from its sprites,
// and the twelve effects' flights.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/grid.h"
#include "board/tile.h"
#include "pieces/dev_test_scenes.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "support/headless.h"

namespace {

// Each case hands Choose an explicit draw, so the pick is checked without any randomness. The
// later tests run whole scenes headless instead: they register the scenes, load one by name, step
// simulated seconds and then read the components found under the scene's roots. The expected index
// is a float because it is compared directly with what Choose returns, with -1 for an empty weight
// list.
struct ChooseCase {
  const char* name;
  std::vector<float> weights;
  float draw;
  float index;
};

class RandomColorChoose : public ::testing::TestWithParam<ChooseCase> {};

TEST_P(RandomColorChoose, PicksTheIndexWhoseShareHoldsTheDraw) {
  EXPECT_EQ(RandomColor::Choose(GetParam().weights, GetParam().draw), GetParam().index);
}

// The running sums are 3, 4.5, 8.5, 10, 13 and 14.5. A draw of 6/14.5 lies between 4.5 and 8.5 and
// so gives index 2, while 3/14.5 lies exactly on the first edge and belongs to the next share,
// index 1.
const std::vector<float> kDefault{3, 1.5f, 4, 1.5f, 3, 1.5f};  // 14.5 in all

INSTANTIATE_TEST_SUITE_P(DevScenes, RandomColorChoose,
                         ::testing::Values(ChooseCase{"AtZero", kDefault, 0.f, 0},
                                           ChooseCase{"InTheFirstShare", kDefault, 2.9f / 14.5f, 0},
                                           ChooseCase{"OnAShareBoundary", kDefault, 3.f / 14.5f, 1},
                                           ChooseCase{"InTheThirdShare", kDefault, 6.f / 14.5f, 2},
                                           ChooseCase{"ADrawOfOneGivesTheLast", kDefault, 1.f, 5},
                                           ChooseCase{"AZeroWeightIsNeverPicked", {0, 1}, 0.f, 1},
                                           ChooseCase{"NoWeights", {}, 0.5f, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a draw argument Choose supplies its own, so the property is repeated 500 times.
TEST(DevScenes, ChooseWithAZeroFirstWeightNeverGivesIt) {
  nw::test::Headless h(3);
  for (int i = 0; i < 500; ++i) ASSERT_EQ(RandomColor::Choose({0, 1}), 1.f);
}

TEST(DevScenes, TheDemoCellTakesItsRowAndColumnFromTheChosenSprites) {
  nw::test::Headless h(9);
  nw::LogCapture log;
  dev_test_scenes::Register();
  ASSERT_TRUE(nw::SceneManager::LoadScene(dev_test_scenes::DEMO));
  // Stopping at 6.5 s leaves half a second after the last expected change of both kinds, so
  // neither count depends on which frame a change falls on.
  h.Seconds(6.5);
  nw::Scene* scene = nw::SceneManager::GetActiveScene();
  DemoGamePlay* demo = scene->FindRoot("Demo")->GetComponent<DemoGamePlay>();
  const Grid* g = demo->grid.Get();
  ASSERT_NE(g, nullptr);
  int tiles = 0, grids = 0;
  for (const nw::LogLine& l : nw::Log::Captured()) {
    // The comparison adds 1 for an exact match of the whole line and 0 otherwise.
    tiles += l.text == "Zel Debug: SetRenderTile";
    grids += l.text == "Zel Debug: SetRenderGrid";
  }
  EXPECT_EQ(tiles, 4);  // at 0, 2, 4 and 6 s
  EXPECT_EQ(grids, 3);  // at 0, 3 and 6 s
  const int row = g->gridPosition.Row(), column = g->gridPosition.Column();
  // The row indexes the static grid sprites and the column the dynamic tile sprites. Using at()
  // makes a negative or too large position throw instead of reading outside the list.
  EXPECT_EQ(g->staticRender->sprite, demo->staticRenderGridList.at(static_cast<size_t>(row)));
  EXPECT_EQ(g->dynamicRender->sprite, demo->dynamicRenderTileList.at(static_cast<size_t>(column)));
  EXPECT_TRUE(nw::Log::CapturedContains(fmt::format("grid.postion.row: {}", row)));
  EXPECT_TRUE(nw::Log::CapturedContains(fmt::format("grid.postion.column: {}", column)));
  EXPECT_EQ(demo->tile->gameObject()->parent(), g->gameObject());
}

TEST(DevScenes, TheTwelveEffectsArriveAtTheirNearAndFarPointsAfterHalfASecond) {
  nw::test::Headless h;
  dev_test_scenes::Register();
  ASSERT_TRUE(nw::SceneManager::LoadScene(dev_test_scenes::EFFECT_BOMB));
  h.Seconds(0.6);
  TestEffectBomb* bomb =
      nw::SceneManager::GetActiveScene()->FindRoot("TestEffectBomb")->GetComponent<TestEffectBomb>();
  ASSERT_EQ(bomb->effects.size(), 12u);
  // The first eight points are near and far pairs, 1 and 2 units out, going right, up, left and
  // down. The last four are the diagonals. The order must match bomb->effects, as both are read
  // with the same k.
  const std::vector<nw::Vec3> ends = {{1, 0, 0},  {2, 0, 0},  {0, 1, 0}, {0, 2, 0},  {-1, 0, 0},  {-2, 0, 0},
                                      {0, -1, 0}, {0, -2, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}};
  for (size_t k = 0; k < 12; ++k) {
    const nw::Vec3 p = bomb->effects[k]->position();
    EXPECT_NEAR(p.x, ends[k].x, 1e-4f) << "effect" << k + 1;
    EXPECT_NEAR(p.y, ends[k].y, 1e-4f) << "effect" << k + 1;
  }
}

}  // namespace
