// Obstacles that wear down in the game scene: sugar and muffin layers, the bee and its honey, the
// coconut's crack, the ice cage, the ice layer under a piece, and the cow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/game_manager.h"
#include "board/tile.h"
#include "pieces/obstacle_scene.h"
#include "platform/clip/skeleton.h"
#include "platform/engine/render.h"

namespace {

using namespace obstacle_test;
using piece_test::kFrame;

// Rows with no line of three; the refill (green and yellow) lands on single cells only. The
// obstacle under test replaces the X at column 2, row 1.
std::vector<std::string> Rows(const std::string& x) {
  // The rows run top first while row numbers count from the bottom, so the third of these four
  // strings is row 1 and `x` is its column 2.
  return {"B O P B O",  //
          "O P B O P",  //
          "B O " + x + " B O", "O P B O P"};
}
constexpr const char* kRefill = R"("green": 0.5, "yellow": 0.5)";

// Puts one obstacle at (2, 1), hits it with Fire and reads the same cell back as token, sprite and
// scale. The helpers look the tile up afresh on each call, so after a clear they describe whatever
// piece has landed there; a test that follows one piece keeps its own Tile pointer from before the
// hit.
class Layers : public ObstacleScene {
 protected:
  void StartWith(const std::string& x) { Start(ObstacleLevel(Rows(x), 20, "order_fulfillment", kRefill)); }
  std::string At() const { return Token(Cell(2, 1)); }
  std::string SpriteAt() const {
    const Tile* t = TileAt(2, 1);
    const nw::SpriteRenderer* r = t ? t->mainRender.Get() : nullptr;
    return r ? r->sprite : "";
  }
  // An empty cell gives -1, which can't be mistaken for the 0 of a piece that has shrunk away.
  float ScaleAt() const {
    const Tile* t = TileAt(2, 1);
    return t ? t->gameObject()->localScale().x : -1.f;
  }
  // Hits the cell and lets the board come to rest: a clear reaches the flow when it ends, and the
  // sounds' guards are over by then.
  void HitAndSettle() {
    Fire(2, 1);
    RestAfter(Now());
  }
  // The wait counts from the hit, not from the call. A failed ASSERT here leaves only this helper,
  // so the calling test still runs on to its own checks.
  void RestAfter(double hit) {
    StepTo(hit + 0.3);
    ASSERT_TRUE(Settle());
  }
};

TEST_F(Layers, SugarWithThreeLayersLosesOnePerHitAndTheThirdHitScalesItOutIn0_25s) {
  StartWith("sugar:3");
  EXPECT_EQ(SpriteAt(), "sugar_3");
  for (int left : {2, 1}) {
    SCOPED_TRACE(left);
    // Counts are taken before the hit because sounds and effects pile up over the whole test.
    const long sounds = Heard("break_sugar"), effects = Seen("sugar");
    HitAndSettle();
    EXPECT_EQ(At(), "sugar:" + std::to_string(left));
    EXPECT_EQ(SpriteAt(), "sugar_" + std::to_string(left));
    EXPECT_EQ(ScaleAt(), 1.f);
    EXPECT_EQ(Heard("break_sugar"), sounds + 1);
    EXPECT_EQ(Seen("sugar"), effects + 1);
  }
  // Kept from before the hit, since the cell may hold another piece or none once the clear ends.
  Tile* sugar = TileAt(2, 1);
  const double t0 = Now();
  Fire(2, 1);
  // Two hits from the loop plus this one, heard before any frame is stepped.
  EXPECT_EQ(Heard("break_sugar"), 3);
  // Half of the 0.25 s shrink, so a scale near 0.5 shows that it runs evenly from 1 to 0.
  StepTo(t0 + FrameOf(0.125));
  EXPECT_NEAR(sugar->gameObject()->localScale().x, 0.5f, 0.05f) << "half way out";
  StepTo(t0 + FrameOf(0.25) + kFrame);
  // Compares addresses only and doesn't read through `sugar`, whose clear is over by now.
  EXPECT_NE(TileAt(2, 1), sugar);
  RestAfter(t0);
  EXPECT_EQ(Board().find("sugar"), std::string::npos) << Board();
}

TEST_F(Layers, AMuffinHitThatLeavesALayerOnlyRedrawsItTheLastShrinksIn0_2sWithItsNoticeAt0_125s) {
  StartWith("muffin:2");
  HitAndSettle();
  EXPECT_EQ(At(), "muffin:1");
  EXPECT_EQ(SpriteAt(), "muffin_1");
  EXPECT_EQ(Seen("notice:muffin"), 0);
  Tile* muffin = TileAt(2, 1);
  const double t0 = Now();
  Fire(2, 1);
  // Stops one frame short, so the single Step below pins the notice to the exact frame of 0.125 s.
  StepTo(t0 + FrameOf(0.125) - kFrame);
  EXPECT_EQ(Seen("notice:muffin"), 0);
  Step();
  EXPECT_EQ(Seen("notice:muffin"), 1);
  StepTo(t0 + FrameOf(0.2));
  EXPECT_NEAR(muffin->gameObject()->localScale().x, 0.f, 1e-3f);
  RestAfter(t0);
  EXPECT_EQ(Board().find("muffin"), std::string::npos) << Board();
}

TEST_F(Layers, ABeeLeavesHoneyOnlyInTheOrderAndBossModesAndItsBurstShowsAfterTheShrink) {
  using M = GameManager::GameMode;
  const struct {
    M mode;
    bool honey;
  } kCases[] = {
      {M::order_fulfillment, true}, {M::boss_battle, true}, {M::popsicle, false}, {M::clear_juice, false}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(static_cast<int>(k.mode));
    // Each case starts a fresh game with a new effect recorder and cleared sounds, so the counts
    // of 1 below hold in every round.
    StartWith("bee");
    GameManager::gameMode = k.mode;  // read when the bee's shrink ends
    const double t0 = Now();
    Fire(2, 1);
    EXPECT_EQ(Heard("hit_bee"), 1) << "at once";
    StepTo(t0 + FrameOf(0.125) - kFrame);
    EXPECT_EQ(Seen("bee"), 0);
    EXPECT_EQ(At().find("@honey"), std::string::npos);
    StepTo(t0 + FrameOf(0.125) + kFrame);
    EXPECT_EQ(Seen("bee"), 1);
    EXPECT_EQ(At().find("@honey") != std::string::npos, k.honey) << At();
    // Back to the mode the level was loaded with before the board falls and settles.
    GameManager::gameMode = M::order_fulfillment;
    RestAfter(t0);
    // Honey belongs to the cell and not to the piece, so it must still be there after the refill.
    EXPECT_EQ(At().find("@honey") != std::string::npos, k.honey) << "the fallen piece sits on it";
    EXPECT_EQ(Board().find("bee"), std::string::npos);
  }
}

TEST_F(Layers, ASecondHitDuringTheCoconutsFadeBackFindsItTransformingAndLeavesOneCoconut2) {
  StartWith("coconut_1");
  Tile* nut = TileAt(2, 1);
  const double t0 = Now();
  Fire(2, 1);
  StepTo(t0 + 0.2);
  EXPECT_EQ(At(), "coconut_1") << "still fading";
  EXPECT_LT(nut->mainRender->color.a, 0.3f);
  StepTo(t0 + FrameOf(0.21));
  EXPECT_EQ(At(), "coconut_2");
  StepTo(t0 + 0.25);
  Fire(2, 1);  // during the fade back
  StepTo(t0 + FrameOf(0.315) + kFrame);
  // The same Tile object changes kind in place; no new piece takes the cell.
  EXPECT_EQ(TileAt(2, 1), nut);
  EXPECT_EQ(At(), "coconut_2");
  EXPECT_FALSE(nut->isOnClearingProcess);
  EXPECT_NEAR(nut->mainRender->color.a, 1.f, 1e-3f);
  RestAfter(t0);
  EXPECT_EQ(At(), "coconut_2");
  // Only a hit on the resting coconut_2 clears it, with its one notice.
  HitAndSettle();
  EXPECT_EQ(Seen("notice:coconut_2"), 1);
  EXPECT_EQ(Board().find("coconut"), std::string::npos) << Board();
}

TEST_F(Layers, ACagedSpecialLosesOnlyItsCageToTheFirstHitAndFiresAtTheSecond) {
  StartWith("row_breaker/R+cage");
  const std::string before = Board();
  const double t0 = Now();
  Fire(2, 1);
  StepTo(t0 + 0.1);
  Fire(2, 1);  // while the cage fades: the cage goes once, the breaker stays
  StepTo(t0 + FrameOf(0.315) - kFrame);
  EXPECT_EQ(At(), "row_breaker/R+cage") << "fading";
  StepTo(t0 + FrameOf(0.315) + kFrame);
  EXPECT_EQ(At(), "row_breaker/R");
  StepTo(t0 + 0.5);
  ASSERT_TRUE(Settle());
  std::string uncaged = before;
  // 18 is the length of "row_breaker/R+cage", so just that token changes in the expected board.
  uncaged.replace(uncaged.find("row_breaker/R+cage"), 18, "row_breaker/R");
  EXPECT_EQ(Board(), uncaged) << "nothing else on the board was touched";
  EXPECT_TRUE(TileAt(2, 1)->isSwappable);
  // Watches a further second without a hit, to show that neither earlier hit left a delayed firing
  // behind.
  const auto got = ClearStarts(Now(), 1.0);
  EXPECT_TRUE(got.empty());
  Fire(2, 1);
  const auto fired = ClearStarts(Now(), 1.0);
  // The breaker sweeps all of row 1, its own cell at column 2 included.
  for (int c = 0; c < 5; ++c) EXPECT_TRUE(fired.count(fmt::format("{}_1", c))) << "column " << c;
}

TEST_F(Layers, AnIceLayerOfStrengthThreeTakesThreeClearsShatteringTwiceThenBreaking) {
  StartWith("R@ice:3");
  const std::vector<std::pair<std::string, std::string>> kSteps = {
      {"@ice:2", "break_ice_apart"}, {"@ice:1", "break_ice_apart"}, {"", "break_ice"}};
  std::vector<std::string> heard;
  for (const auto& [layer, sound] : kSteps) {
    SCOPED_TRACE(sound);
    // Drops the sounds of earlier steps, so Played() below lists this hit's alone and `heard`
    // gains nothing twice.
    audio.ClearStarted();
    HitAndSettle();
    const std::string at = At();
    // Keeps only the layer part, because the piece above the ice is a new one after each clear:
    // "G@ice:2" gives "@ice:2", and a token without '@' gives "".
    EXPECT_EQ(at.substr(at.find('@') == std::string::npos ? at.size() : at.find('@')), layer);
    for (const auto& s : Played())
      if (s.rfind("break_ice", 0) == 0) heard.push_back(s);
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"break_ice_apart", "break_ice_apart", "break_ice"}));
  // Effects aren't cleared between steps, so this is the total of the three hits.
  EXPECT_EQ(Seen("ice"), 3);
}

TEST_F(Layers, TwoHitsOnACowInOneMomentSendTwoNoticesRestartItsClipAndMooOnce) {
  StartWith("cow");
  Fire(2, 1);
  // No frame is stepped between the two hits or before the checks that follow, so the clip must
  // still stand at time 0.
  Fire(2, 1);
  EXPECT_EQ(Seen("notice:cow"), 2);
  EXPECT_EQ(Heard("active_cow"), 1) << "the sound's 0.25 s guard";
  const Tile* cow = TileAt(2, 1);
  // The clip's object sits two levels below the enhance renderer's.
  nw::GameObject* anim = cow->enhanceRender->gameObject()->GetChild(0)->GetChild(0);
  auto* skeleton = anim->GetComponent<nw::SkeletonAnimation>();
  ASSERT_NE(skeleton, nullptr);
  EXPECT_EQ(skeleton->CurrentName(0), "cow");
  EXPECT_EQ(skeleton->Current(0)->time, 0.f) << "played again from its start";
  EXPECT_EQ(skeleton->Part("moo")->localScale().x, 0.4f);
  Step(18);
  EXPECT_GT(skeleton->Part("moo")->localScale().x, 1.f) << "the moo swells";
  // 48 frames after the hits in all.
  Step(30);
  EXPECT_EQ(skeleton->Part("moo")->localScale().x, 0.f) << "and is gone";
  ASSERT_TRUE(Settle());
  EXPECT_EQ(At(), "cow") << "a cow never leaves";
}

}  // namespace
