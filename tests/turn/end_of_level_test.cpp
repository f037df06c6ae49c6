// The end of a level played in the game scene: the win bonus, the losses, the boss's drop turns.
// Headless, 60 frames a second, seeded; a level is won by setting the win flag during its turn, as
// a mode does when its goals are met.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/tile.h"
#include "modes/character_script.h"
#include "modes/load_mode_game.h"
#include "modes/popup_game.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_scene.h"
#include "platform/audio/audio_device.h"
#include "platform/clip/skeleton.h"
#include "platform/engine/render.h"
#include "platform/services/localization.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

namespace {

using piece_test::kFrame;
using piece_test::Level;

// One move (2_1 with 2_0): G G G clears, then column 0 falls into R R R.
const std::vector<std::string> kOneMove = {
    "R B Y",
    "R Y B",
    "G G B",
    "R P G",
};

class EndOfLevel : public piece_test::PieceScene {
 protected:
  EndOfLevel() : PieceScene(5) { nw::AudioDevice::SetCurrent(&audio); }
  ~EndOfLevel() override { nw::AudioDevice::SetCurrent(nullptr); }

  // Plays the board's move; with `win` the goals are met during the turn. Returns the time of the
  // turn's end, where the end-of-level check starts.
  double PlayMove(bool win) {
    Drag(Cell(2, 1), Cell(2, 0));
    if (win) Contance::GAME_WIN = true;
    EXPECT_TRUE(h.Until([&] { return mc->isProcessing; }, 2));
    EXPECT_TRUE(h.Until([&] { return !mc->isProcessing; }, 10));
    return Now();
  }

  int CountPieces(bool (*pred)(const Tile&)) const {
    int n = 0;
    for (const Ref<Grid>& g : mc->gridList)
      if (const Tile* t = g ? g->GetTile() : nullptr) n += pred(*t);
    return n;
  }
  int Specials() const {
    return CountPieces([](const Tile& t) { return t.isSpecialActivable; });
  }
  int Breakers() const {
    return CountPieces([](const Tile& t) {
      return t.tileData.tileType == TileData::TileType::row_breaker ||
             t.tileData.tileType == TileData::TileType::column_breaker;
    });
  }
  bool PieceClearing() const {
    return CountPieces([](const Tile& t) { return t.isOnClearingProcess; }) > 0;
  }

  PopupGame* Popups() const { return gp->popupGame.Get(); }
  bool BannerShown() const { return gp->popupFinish && gp->popupFinish->activeSelf(); }
  long Sounded(const std::string& clip) const {
    long n = 0;
    for (const auto& s : audio.started()) n += s.clip == clip;
    return n;
  }

  // Steps until pred holds; the time it first held.
  template <class P>
  double TimeOf(P pred, double maxSeconds = 20) {
    EXPECT_TRUE(h.Until(pred, maxSeconds));
    return Now();
  }

  nw::SilentAudioDevice audio;
};

TEST_F(EndOfLevel, AWinWithThreeMovesLeftTurnsThemIntoBreakersFiresEverySpecialAndShowsTheBanner) {
  Load(Level(kOneMove, 4));
  ASSERT_TRUE(Settle());
  const double end = PlayMove(true);
  ASSERT_EQ(GameManager::MOVE, 3);
  EXPECT_FALSE(gp->isReceivingInput);
  const int breakersBefore = Breakers();
  const int scoreBefore = Contance::SCORE;

  // At 1.6 s the mascot jumps in and cheers while the score panel slides to the middle: the mascot
  // to (0, 2) in 0.25 s, the panel from 0.1 s on, in 0.5 s.
  EXPECT_FALSE(gp->girl->activeSelf());
  const float panelFrom = gp->BG_Score->position().x;
  StepTo(end + 1.6 + kFrame);
  ASSERT_TRUE(gp->girl->activeSelf());
  const auto* girlClips = gp->girl->GetComponent<nw::SkeletonAnimation>();
  ASSERT_NE(girlClips, nullptr);
  EXPECT_EQ(girlClips->CurrentName(0), "nhay");
  double girlIn = -1, panelOff = -1;
  float panelNearEnd = 0, panelAtEnd = 1;
  const auto watchIn = [&] {
    const double t = Now() - end;
    if (girlIn < 0 && nw::Vec3::Distance(gp->girl->localPosition(), nw::Vec3(0, 2, 0)) < 1e-3f) girlIn = t;
    if (panelOff < 0 && std::abs(gp->BG_Score->position().x - panelFrom) > 1e-3f) panelOff = t;
    if (t < 2.2 - 2 * kFrame) panelNearEnd = gp->BG_Score->position().x;
    if (t < 2.2 + 1.5 * kFrame) panelAtEnd = gp->BG_Score->position().x;
  };
  // One bonus move every 0.2 s from 1.6 + 0.5 s: a move spent, 200 points.
  std::vector<double> spentAt;
  int moves = GameManager::MOVE;
  while (Now() < end + 3.05) {
    Step();
    watchIn();
    if (GameManager::MOVE != moves) {
      spentAt.push_back(Now() - end);
      moves = GameManager::MOVE;
      EXPECT_EQ(gp->moves->text, std::to_string(moves));
    }
    EXPECT_FALSE(PieceClearing()) << Now() - end;
  }
  EXPECT_EQ(girlClips->CurrentName(0), "gio tay");
  EXPECT_EQ(gp->girl->localPosition(), nw::Vec3(0, 2, 0));
  EXPECT_NEAR(girlIn, 1.6 + 0.25, 1.5 * kFrame) << "the mascot is in 0.25 s after it set off";
  EXPECT_NEAR(panelOff, 1.6 + 0.1, 1.5 * kFrame) << "the panel sets off 0.1 s after the mascot";
  EXPECT_GT(std::abs(panelNearEnd), 1e-3f) << "still sliding just before its 0.5 s";
  EXPECT_NEAR(panelAtEnd, 0.f, 1e-3f) << "in the middle at its 0.5 s";
  EXPECT_NEAR(gp->BG_Score->position().x, 0.f, 1e-3f);
  ASSERT_EQ(spentAt.size(), 3u);
  for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(spentAt[k], 2.1 + 0.2 * k, kFrame + 1e-6) << k;
  EXPECT_EQ(Contance::SCORE, scoreBefore + 3 * 200);
  // Each star turned its piece into a line breaker when it landed.
  EXPECT_EQ(Breakers(), breakersBefore + 3);

  // 0.4 s after the last move's 0.2 s every special fires.
  ASSERT_TRUE(h.Until([&] { return PieceClearing(); }, 1));
  EXPECT_NEAR(Now() - end, 3.1, kFrame + 1e-6);

  // Specials fire until none is left; then the banner and, 3 s later, the win popup.
  const double banner = TimeOf([&] { return BannerShown(); });
  EXPECT_EQ(Specials(), 0);
  EXPECT_EQ(gp->txt_finish->text, nw::Localization::GetTermTranslation("complete_goal_order"));
  EXPECT_NE(gp->txt_finish->text, "complete_goal_order") << "the text, not its key";
  h.Seconds(0.95);
  EXPECT_NEAR(gp->popupFinish->position().y, 0.f, 1e-3f) << "the banner has slid to the middle";
  const double popup = TimeOf([&] { return Popups()->winShown; }, 5);
  EXPECT_NEAR(popup - banner, 3.0, kFrame + 1e-6);
  EXPECT_FALSE(gp->popupFinish) << "the banner is gone";
  EXPECT_TRUE(gp->particleScore->activeSelf());
  const double particlesOff = TimeOf([&] { return !gp->particleScore->activeSelf(); }, 2);
  EXPECT_NEAR(particlesOff - popup, 0.4, kFrame + 1e-6);
  EXPECT_FALSE(Contance::GAME_LOSE);
  EXPECT_FALSE(Popups()->loseShown || Popups()->outOfMoveShown);
  EXPECT_FALSE(gp->isReceivingInput);
  EXPECT_TRUE(Idle());
}

TEST_F(EndOfLevel, AWinOnTheLastMoveFiresTheBoardsSpecialsAfter11sWithoutStars) {
  Load(Level({"R B Y", "R Y B", "G G B", "column_breaker/P P G"}, 1));
  ASSERT_TRUE(Settle());
  const int scoreBefore = Contance::SCORE;
  const double end = PlayMove(true);
  ASSERT_EQ(GameManager::MOVE, 0);
  const int scoreAfterTurn = Contance::SCORE;
  ASSERT_GE(Specials(), 1);
  StepTo(end + 1.05);
  EXPECT_EQ(Contance::SCORE, scoreAfterTurn) << "no bonus star";
  EXPECT_GT(scoreAfterTurn, scoreBefore);
  const double fired = TimeOf([&] { return PieceClearing(); }, 3);
  EXPECT_NEAR(fired - end, 1.1, kFrame + 1e-6);
  TimeOf([&] { return BannerShown(); });
  EXPECT_EQ(Specials(), 0);
  EXPECT_TRUE(h.Until([&] { return Popups()->winShown; }, 5));
  EXPECT_EQ(GameManager::MOVE, 0);
}

// A rainbow with no plain piece beside it has nothing to pair with: it fires alone, so the
// bonus still comes to its banner.
TEST_F(EndOfLevel, ALoneRainbowWithNoPlainNeighbourStillFiresAtTheEnd) {
  Load(Level({"R B Y # Y", "R Y B # P", "G G B # sugar", "R P G # rainbow"}, 1));
  ASSERT_TRUE(Settle());
  ASSERT_EQ(TileAt(4, 0)->tileData.tileType, TileData::TileType::rainbow);
  PlayMove(true);
  EXPECT_TRUE(h.Until([&] { return Popups()->winShown; }, 20));
  EXPECT_EQ(Specials(), 0);
}

// More moves left than plain pieces to turn: the moves without a piece are spent and scored all
// the same, and the bonus still ends in the banner.
TEST_F(EndOfLevel, BonusMovesBeyondThePlainPiecesAreStillSpentAndScored) {
  Load(Level(kOneMove, 21));
  ASSERT_TRUE(Settle());
  PlayMove(true);
  ASSERT_EQ(GameManager::MOVE, 20);
  const int scoreBefore = Contance::SCORE;
  ASSERT_TRUE(h.Until([&] { return GameManager::MOVE == 0; }, 8));
  EXPECT_EQ(Contance::SCORE, scoreBefore + 20 * 200);
  h.Seconds(0.4);
  EXPECT_EQ(Breakers(), 12) << "every plain piece of the 3 x 4 board, once";
  EXPECT_TRUE(h.Until([&] { return Popups()->winShown; }, 30));
  EXPECT_EQ(Specials(), 0);
}

TEST_F(EndOfLevel, OutOfMovesLosesAfter11sAndOffersMoreMoves05sLater) {
  Load(Level(kOneMove, 1));
  ASSERT_TRUE(Settle());
  const double end = PlayMove(false);
  ASSERT_EQ(GameManager::MOVE, 0);
  EXPECT_FALSE(gp->isReceivingInput);
  const double lost = TimeOf([&] { return Contance::GAME_LOSE; }, 3);
  EXPECT_NEAR(lost - end, 1.1, kFrame + 1e-6);
  EXPECT_FALSE(Popups()->outOfMoveShown);
  const double offer = TimeOf([&] { return Popups()->outOfMoveShown; }, 2);
  EXPECT_NEAR(offer - end, 1.6, kFrame + 1e-6);
  EXPECT_FALSE(Popups()->loseShown || Popups()->winShown);
  EXPECT_FALSE(BannerShown());
}

// The bonus waits 1.6 s in the order and boss modes, 2.6 s in the popsicle and clear-juice modes.
TEST_F(EndOfLevel, TheBonusStartsLaterInThePopsicleAndClearJuiceModes) {
  using T = TileData::TileType;
  struct Case {
    const char* mode;
    double firstMove;      // the wait, then the bonus's own 0.5 s
    std::vector<T> bonus;  // what a bonus star makes of its piece
  };
  for (const Case& c : {Case{"order_fulfillment", 2.1, {T::row_breaker, T::column_breaker}},
                        Case{"boss_battle", 2.1, {T::row_breaker, T::column_breaker}},
                        Case{"popsicle", 3.1, {T::bomb_rainbow}}, Case{"clear_juice", 3.1, {T::x_rainbow}}}) {
    SCOPED_TRACE(c.mode);
    nw::test::LevelOptions o;
    o.moves = 3;
    o.mode = c.mode;
    const std::string level = nw::test::LevelText(kOneMove, o);
    opened = false;
    Load(level);
    ASSERT_TRUE(Settle());
    const double end = PlayMove(true);
    ASSERT_EQ(GameManager::MOVE, 2);
    const double first = TimeOf([&] { return GameManager::MOVE == 1; }, 5);
    EXPECT_NEAR(first - end, c.firstMove, kFrame + 1e-6);
    // Both stars have landed 0.35 s after their moves: two more pieces of the mode's bonus kind.
    const auto bonusPieces = [&] {
      int n = 0;
      for (const Ref<Grid>& g : mc->gridList)
        if (const Tile* t = g ? g->GetTile() : nullptr)
          n += std::find(c.bonus.begin(), c.bonus.end(), t->tileData.tileType) != c.bonus.end();
      return n;
    };
    const int before = bonusPieces();
    StepTo(first + 0.2 + 0.35 + 2 * kFrame);
    EXPECT_EQ(bonusPieces() - before, 2);
    EXPECT_TRUE(h.Until([&] { return Popups()->winShown; }, 30));
  }
}

TEST_F(EndOfLevel, TenMovesLeftTurnsTheCounterRedOnce) {
  Load(Level(kOneMove, 11));
  ASSERT_TRUE(Settle());
  const nw::Color white = gp->moves->color;
  PlayMove(false);
  ASSERT_EQ(GameManager::MOVE, 10);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(gp->moves->color, nw::Color(1, 0, 0, 1));
  EXPECT_TRUE(gp->LoadSOS);
  // The turn's check never turns it red again: white again at the end, it stays white.
  gp->moves->color = white;
  Grid* from = nullptr;
  Grid* to = nullptr;
  ASSERT_TRUE(mc->GetHelpSwap(from, to));
  Drag(from, to);
  ASSERT_TRUE(Settle());
  ASSERT_EQ(GameManager::MOVE, 9);
  EXPECT_EQ(gp->moves->color, white);
}

// From nine moves down, every move spent worries the seated customers again, though the warning at
// ten moves was never given.
TEST_F(EndOfLevel, FromNineMovesDownEachMoveWorriesTheSeatedCustomers) {
  nw::test::LevelOptions level;
  level.moves = 10;
  level.goals = R"({"type": "t", "object_type": "match_object", "color": "yellow", "value": 30},
               {"type": "t", "object_type": "match_object", "color": "purple", "value": 30},
               {"type": "t", "object_type": "match_object", "color": "orange", "value": 30})";
  Load(nw::test::LevelText(kOneMove, level));
  ASSERT_TRUE(Settle());
  LoadModeGame* order = o.effectController->loadModeGame.Get();
  ASSERT_TRUE(h.Until(
      [&] {
        return order->listGoalCurrent.size() == 3 &&
               std::all_of(order->listGoalCurrent.begin(), order->listGoalCurrent.end(),
                           [](const Ref<CharacterScript>& c) { return c && c->actived; });
      },
      10));
  h.Seconds(1);
  const auto clips = [&] {
    std::vector<std::string> out;
    for (const Ref<CharacterScript>& c : order->listGoalCurrent)
      out.push_back(c->skeAnimation->CurrentName(0));
    return out;
  };
  ASSERT_EQ(clips(), std::vector<std::string>(3, "ngoi"));
  PlayMove(false);
  ASSERT_EQ(GameManager::MOVE, 9);
  EXPECT_FALSE(gp->LoadSOS) << "no warning: the level never showed ten moves left after a move";
  EXPECT_EQ(clips(), std::vector<std::string>(3, "lo lang"));
}

// Spawn time 3: the boss warns after the second move and drops after the third, and the count
// starts again from there.
TEST_F(EndOfLevel, TheBossWarnsOneMoveBeforeItsDropAndCountsAgainAfter) {
  nw::test::LevelOptions o;
  o.mode = "boss_battle";
  o.goals = R"({"type": "boss", "object_type": "match_object", "color": "red", "value": 1})";
  o.keys = R"("bossMaxHealth": 1000, "bossScripts": [{"quantity": 2, "data": 1, "object_type": "ice_cage",
      "delay": 1, "type": "throw", "spawn_time": 3}])";
  const std::string level = nw::test::LevelText(std::vector<std::string>(6, "? ? ? ? ? ?"), o);
  Load(level);
  ASSERT_TRUE(Settle());
  ASSERT_EQ(Contance::bossScripts.spawn_time_B, 3);
  std::vector<int> warnedAfter;
  for (int move = 1; move <= 6; ++move) {
    const long before = Sounded("boss_prepare_drop");
    Grid* from = nullptr;
    Grid* to = nullptr;
    ASSERT_TRUE(mc->GetHelpSwap(from, to)) << move;
    Drag(from, to);
    ASSERT_TRUE(Settle()) << move;
    if (Sounded("boss_prepare_drop") > before) warnedAfter.push_back(move);
    EXPECT_FALSE(Contance::BOSS_DROP_BLOCK) << "the drop ends at once: " << move;
    EXPECT_FALSE(mc->helpTileList.empty()) << "the move check ran: " << move;
  }
  EXPECT_EQ(warnedAfter, (std::vector<int>{2, 5}));
}

// A whole level played by the hint until it ends, lost when its moves run out or won on the way:
// it always comes to its popup with the board quiet and the flow let go.
TEST_F(EndOfLevel, AWholeLevelPlayedByTheHintEndsIdle) {
  struct Case {
    const char* name;
    int winAtMove;  // 0: never won
  };
  for (const Case& c : {Case{"out of moves", 0}, Case{"won with moves left", 6}}) {
    SCOPED_TRACE(c.name);
    opened = false;
    Load(Level(std::vector<std::string>(8, "? ? ? ? ? ? ? ?"), 14));
    ASSERT_TRUE(Settle());
    int played = 0;
    const double limit = Now() + 300;
    while (!(Popups()->winShown || Popups()->loseShown || Popups()->outOfMoveShown) && Now() < limit) {
      Grid* from = nullptr;
      Grid* to = nullptr;
      if (gp->isReceivingInput && Idle() && mc->GetHelpSwap(from, to)) {
        Drag(from, to);
        if (++played == c.winAtMove) Contance::GAME_WIN = true;
      } else {
        Step();
      }
    }
    h.Seconds(1);
    EXPECT_EQ(Popups()->winShown, c.winAtMove > 0);
    EXPECT_EQ(Popups()->outOfMoveShown, c.winAtMove == 0);
    EXPECT_EQ(GameManager::MOVE, 0);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(gp->gameInterceptorCount, 0);
    if (c.winAtMove > 0) {
      EXPECT_EQ(played, c.winAtMove);
      EXPECT_EQ(Specials(), 0);
    }
  }
}

}  // namespace
