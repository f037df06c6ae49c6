// The level score as the player sees it: points landing once per piece, the label counting up
// frame by frame, and the star bar under it lighting its stars at the level's thresholds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/contance.h"
#include "modes/coin_manager.h"
#include "pieces/piece_scene.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"

namespace {

using namespace piece_test;

// A quiet board: no three in a line anywhere.
const std::vector<std::string> kQuiet = {
    "R G B Y G", "B Y R G B", "G R Y B R", "Y B G R Y", "R G B Y G",
};

class Score : public PieceScene {
 protected:
  void Open(const std::vector<std::string>& rows, const std::string& scores = "100, 200, 300") {
    nw::test::LevelOptions o;
    o.scores = scores;
    Load(nw::test::LevelText(rows, o));
    ASSERT_TRUE(Settle());
    coins = CoinManager::coinManager.Get();
    ASSERT_TRUE(coins && coins->countStarLevel && coins->score);
    bar = coins->countStarLevel.Get();
  }
  std::string Label() const { return coins->score->text; }
  // "***" for three stars lit, "*--" for one.
  std::string Stars() const {
    std::string s;
    for (const auto* star : {&bar->star1, &bar->star2, &bar->star3}) s += (*star)->activeSelf() ? '*' : '-';
    return s;
  }
  float BarShown() const { return bar->ProgressStar->localScale().x; }
  int Bursts() const {
    int n = 0;
    for (const auto& root : nw::SceneManager::GetActiveScene()->roots())
      n += root->name() == "EffectStar(Clone)" && !root->IsPendingDestroy();
    return n;
  }

  CoinManager* coins = nullptr;
  CountStarLevel* bar = nullptr;
};

TEST_F(Score, APieceOnTwoCrossingBeamsScoresOnce) {
  std::vector<std::string> rows = kQuiet;
  rows[2] = "row_breaker/G R Y B R";     // row 2, fired rightwards and leftwards
  rows[4] = "R G column_breaker/B Y G";  // column 2 from the bottom row
  Open(rows);
  ASSERT_EQ(Contance::SCORE, 0);
  ASSERT_EQ(Label(), "0");
  const double start = Now();
  Fire(0, 2);
  Fire(2, 0);
  // Both beams pass 2_2; the clears of the turn's first 0.6 s are the two lines and nothing else.
  const std::map<std::string, double> cleared = ClearStarts(start, 0.6);
  std::vector<std::string> keys;
  for (const auto& [k, t] : cleared) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"0_2", "1_2", "2_0", "2_1", "2_2", "2_3", "2_4", "3_2", "4_2"}));
  EXPECT_EQ(Contance::SCORE, 2 * 100 + 7 * 30);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Label(), std::to_string(Contance::SCORE)) << "the label ends on the score";
}

TEST_F(Score, TheLabelClimbsTenAFrameAndOverlappingCountsEndOnTheScore) {
  Open(kQuiet);
  coins->CoinCollectCrackerAndPopsicle(50);
  std::vector<std::string> seen = {Label()};
  for (int i = 0; i < 7; ++i) {
    Step();
    seen.push_back(Label());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"0", "10", "20", "30", "40", "50", "50", "50"}));

  // Three awards in one frame, and one more while they climb.
  coins->CoinCollectCrackerAndPopsicle(500);
  coins->CoinBonusStar();
  coins->CoinCollectCrackerAndPopsicle(20);
  Step(5);
  coins->CoinCollectCrackerAndPopsicle(30);
  int last = 50;
  for (int i = 0; i < 120; ++i) {
    Step();
    const int v = std::stoi(Label());
    EXPECT_GE(v, last) << "frame " << i;
    last = v;
  }
  EXPECT_EQ(Contance::SCORE, 800);
  EXPECT_EQ(Label(), "800");
}

// Clears land on many frames of a turn, each while the label is climbing: it still rises by 10
// on every frame it is behind, without a stalled frame, and stops on the score.
TEST_F(Score, AwardsDuringATurnKeepTheLabelClimbingTenAFrame) {
  std::vector<std::string> rows = kQuiet;
  rows[2] = "row_breaker/G R Y B R";
  rows[4] = "R G column_breaker/B Y G";
  Open(rows);
  Fire(0, 2);
  int label = std::stoi(Label());
  int score = Contance::SCORE;
  int climbing = 0;
  for (int i = 0; i < 600 && (label < Contance::SCORE || !Idle()); ++i) {
    Step();
    const int now = std::stoi(Label());
    if (label + 10 <= score) {
      EXPECT_EQ(now, label + 10) << "frame " << i;
      ++climbing;
    }
    EXPECT_LE(now, Contance::SCORE) << "frame " << i;
    label = now;
    score = Contance::SCORE;
  }
  EXPECT_GT(climbing, 20);
  EXPECT_EQ(Label(), std::to_string(Contance::SCORE));
}

TEST_F(Score, AnAwardWorthNothingAddsNoPointsAndLeavesTheBar) {
  Open(kQuiet);
  coins->CoinCollectCrackerAndPopsicle(0);
  coins->CoinClearTile(nullptr);
  Step(3);
  EXPECT_EQ(Contance::SCORE, 0);
  EXPECT_EQ(Label(), "0");
  EXPECT_EQ(BarShown(), 0.f);
}

struct StarCase {
  const char* name;
  const char* scores;
  std::vector<int> awards;
  std::vector<std::string> starsAfter;  // after each award
  std::vector<float> barAfter;
  int bursts;  // pops seen in all
};

class StarBar : public Score, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarBar, StarsLightAtTheThresholdsAndEachPopsOnce) {
  const StarCase& c = GetParam();
  Open(kQuiet, c.scores);
  EXPECT_EQ(Stars(), "---");
  EXPECT_EQ(BarShown(), 0.f);
  int bursts = 0;
  for (size_t i = 0; i < c.awards.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "award " << i << " of " << c.awards[i]);
    const int before = Bursts();
    coins->CoinCollectCrackerAndPopsicle(c.awards[i]);
    bursts += Bursts() - before;
    EXPECT_EQ(Stars(), c.starsAfter[i]);
    EXPECT_NEAR(BarShown(), c.barAfter[i], 1e-5f);
    Step(40);  // each burst goes after 0.5 s
    EXPECT_EQ(Bursts(), 0);
  }
  EXPECT_EQ(bursts, c.bursts);
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, StarBar,
    ::testing::Values(
        // 50 of 100: a share of the first band; 100 is the first star; 200 still one; 300 two;
        // past 300 the bar is full and all three are lit.
        StarCase{"in_turn",
                 "100, 200, 300",
                 {50, 50, 100, 100, 10},
                 {"---", "*--", "*--", "**-", "***"},
                 {0.175f, 0.35f, 0.7f, 1.f, 1.f},
                 3},
        // One award from nothing to past the last threshold: three stars, one pop.
        StarCase{"jump", "100, 200, 300", {500}, {"***"}, {1.f}, 1},
        // Equal thresholds: the empty band counts as filled to its end, never divided by.
        StarCase{"equal", "100, 100, 100", {100, 10}, {"*--", "***"}, {0.7f, 1.f}, 2},
        StarCase{"zero", "0, 0, 0", {10}, {"***"}, {1.f}, 1},
        StarCase{"first_two_equal", "100, 100, 300", {100, 100}, {"*--", "**-"}, {0.7f, 0.85f}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
