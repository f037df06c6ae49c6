// A board without a move is reshuffled behind the bottle: the show's timeline, which pieces take
// part, and the board that no shuffle can save. Played in the game scene, headless, 60 frames a
// second, seeded; the show starts at the first turn end, right after the level's opening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/tile.h"
#include "modes/popup_game.h"
#include "pieces/piece_scene.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/input.h"
#include "platform/engine/render.h"
#include "turn/game_play_controller.h"
#include "turn/map_condition_checker.h"
#include "turn/map_controller.h"
#include "turn/no_more_move_bottle.h"

namespace {

using piece_test::kFrame;
using piece_test::Level;

constexpr double kTol = kFrame + 1e-6;

float Flat(nw::Vec3 a, nw::Vec3 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

class ReshuffleShow : public piece_test::PieceScene {
 protected:
  ReshuffleShow() : PieceScene(3) {}

  NoMoreMoveBottle* Bottle() const { return mc->noMoreMoveBottle.Get(); }
  nw::GameObject* Base() const { return Bottle()->bottleBase.Get(); }

  // Steps until the show starts; its start time.
  double ShowStart() {
    EXPECT_TRUE(h.Until([&] { return gp->gameInterceptorCount > 0; }, 15));
    return Now();
  }

  // Which piece each cell holds, by cell "c_r".
  std::map<std::string, const Tile*> Seating() const {
    std::map<std::string, const Tile*> out;
    for (int c = 0; c < Contance::width; ++c)
      for (int r = 0; r < Contance::height; ++r)
        out[std::to_string(c) + "_" + std::to_string(r)] = TileAt(c, r);
    return out;
  }

  bool HasMove() const { return mc->AnyMove(); }
};

// No ready match and no move; some arrangements of the same pieces have one.
const std::vector<std::string> kNoMove = {
    "R G B",
    "G B R",
    "B R G",
};

TEST_F(ReshuffleShow, TheShowRunsOnItsTimelineAndThePiecesComeBackInNewCells) {
  Load(Level(kNoMove, 12));
  const double start = ShowStart();
  ASSERT_NE(Bottle(), nullptr);
  const nw::Vec3 origin = Bottle()->originPoint->position();
  const nw::Vec3 showup = Bottle()->showupPoint->position();
  EXPECT_TRUE(Bottle()->animating);
  EXPECT_EQ(Base()->position(), origin);

  // Slid in by 0.5 s; the pieces have not moved yet.
  StepTo(start + 0.5 + kFrame);
  EXPECT_LT(Flat(Base()->position(), showup), 1e-3f);
  const std::map<std::string, const Tile*> before = Seating();
  // The span of the put-in: piece k (from 1, in cell order) leaves at k * 0.005 s and flies
  // 0.15 s per unit to the bottom point.
  const nw::Vec3 bottom = Bottle()->bottomPoint->position();
  double span = 0;
  int k = 0;
  for (const Ref<Grid>& g : mc->gridList)
    if (const Tile* t = g->GetTile())
      span = std::max(span, ++k * 0.005 + 0.15 * Flat(t->gameObject()->position(), bottom));
  ASSERT_EQ(k, 9);

  // A second call while the bottle is animating does nothing.
  StepTo(start + 0.6);
  mc->NoMoreMove();
  EXPECT_EQ(gp->gameInterceptorCount, 1);

  // Every piece is inside by 0.7 + span, drawn on the effect layer; the board already holds the
  // new arrangement.
  StepTo(start + 0.7 + span + kFrame);
  for (const Ref<Grid>& g : mc->gridList) {
    const Tile* t = g->GetTile();
    EXPECT_LT(Flat(t->gameObject()->position(), bottom), 1e-3f);
    EXPECT_EQ(t->mainRender->sortingLayerName, "Effect");
  }
  EXPECT_NE(Seating(), before);
  EXPECT_TRUE(HasMove());

  // Rocked between the cap's closing and its opening.
  bool rocked = false;
  while (Now() < start + 2.2 + span) {
    rocked = rocked || std::abs(Base()->localRotation()) > 1.f;
    EXPECT_EQ(gp->gameInterceptorCount, 1);
    Step();
  }
  EXPECT_TRUE(rocked);
  EXPECT_NEAR(Base()->localRotation(), 0.f, 1e-3f);

  // Back at the origin at 2.9 + span; the flow is let go at 3.077 + span.
  const double hidden = [&] {
    EXPECT_TRUE(h.Until([&] { return !Bottle()->animating; }, 2));
    return Now();
  }();
  EXPECT_NEAR(hidden - start, 2.9 + span, kTol);
  EXPECT_LT(Flat(Base()->position(), origin), 1e-3f);
  EXPECT_TRUE(h.Until([&] { return gp->gameInterceptorCount == 0; }, 1));
  EXPECT_NEAR(Now() - start, 3.077 + span, kTol);
  EXPECT_TRUE(mc->isProcessing || !Idle()) << "the pieces are still on their way";

  // Out of the bottle through its mouth to the world's centre, reached as the 1 s flight out
  // ends at 3.4 + span; then 0.1 s to the new cell.
  std::map<const Tile*, float> nearest;
  while (Now() < start + 3.45 + span) {
    for (const Ref<Grid>& g : mc->gridList) {
      const Tile* t = g->GetTile();
      const float d = Flat(t->gameObject()->position(), {0, 0, 0});
      nearest[t] = nearest.count(t) ? std::min(nearest[t], d) : d;
    }
    Step();
  }
  for (const auto& [t, d] : nearest) EXPECT_LT(d, 0.1f) << "a piece's flight out ends at the centre";

  // In their new cells by 3.5 + span, back on the piece layer; the board plays on.
  StepTo(start + 3.5 + span + kFrame);
  for (const Ref<Grid>& g : mc->gridList) {
    const Tile* t = g->GetTile();
    EXPECT_LT(Flat(t->gameObject()->position(), g->gameObject()->position()), 1e-3f);
    EXPECT_EQ(t->mainRender->sortingLayerName, "Tile");
  }
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(gp->isReceivingInput);
  EXPECT_EQ(GameManager::MOVE, 12);
}

// While the pieces fly out after the flow is let go, a touch selects none of them.
TEST_F(ReshuffleShow, APieceOnItsWayBackCannotBeSwapped) {
  Load(Level(kNoMove, 12));
  ShowStart();
  ASSERT_TRUE(h.Until([&] { return gp->gameInterceptorCount == 0; }, 6));
  ASSERT_TRUE(gp->isReceivingInput);
  Grid* from = nullptr;
  Grid* to = nullptr;
  ASSERT_TRUE(mc->GetHelpSwap(from, to)) << "the new board's move";
  bool swapped = false;
  nw::Input::InjectTouch(nw::TouchPhase::Began, ScreenOf(from));
  Step();
  nw::Input::InjectTouch(nw::TouchPhase::Moved, ScreenOf(to));
  Step();
  swapped = mc->isSwapping;
  nw::Input::InjectTouch(nw::TouchPhase::Ended, ScreenOf(to));
  Step();
  EXPECT_FALSE(swapped);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(GameManager::MOVE, 12);
}

// Specials, obstacles and holes keep their cells; only swappable, droppable, hittable coloured
// pieces take part.
TEST_F(ReshuffleShow, OnlyPlainSwappablePiecesEnterTheBottle) {
  Load(Level({"R G B sugar", "G # R B", "row_breaker/B R G P", "O Y P O"}, 12));
  Step();  // the board is built
  const std::map<std::string, const Tile*> before = Seating();
  std::set<std::string> fixed;
  for (const auto& [cell, t] : before)
    if (t && (t->isSpecialActivable || !t->isSwappable || !t->isColored)) fixed.insert(cell);
  ASSERT_EQ(fixed, (std::set<std::string>{"3_3", "0_1"}));
  const double start = ShowStart();
  StepTo(start + 1.5);
  const std::map<std::string, const Tile*> inside = Seating();
  const nw::Vec3 bottom = Bottle()->bottomPoint->position();
  for (const auto& [cell, t] : inside) {
    if (!t) continue;
    const bool atBottom = Flat(t->gameObject()->position(), bottom) < 1e-3f;
    EXPECT_EQ(atBottom, !fixed.count(cell)) << cell;
  }
  for (const std::string& cell : fixed) EXPECT_EQ(inside.at(cell), before.at(cell)) << cell;
  ASSERT_TRUE(Settle());
  for (const std::string& cell : fixed) EXPECT_EQ(Seating().at(cell), before.at(cell)) << cell;
  EXPECT_EQ(TileAt(1, 2), nullptr) << "the hole stays empty";
}

// Six colours on six cells: no arrangement has a move. The show still runs to its end, then the
// level is lost 1.1 s after the turn that follows, with the lose popup 0.5 s later, even when the
// goals were met meanwhile; no second show starts.
TEST_F(ReshuffleShow, ABoardNoShuffleCanSaveIsLostAfterTheShow) {
  nw::SilentAudioDevice audio;
  nw::AudioDeviceScope sound(audio);
  for (bool won : {false, true}) {
    SCOPED_TRACE(won ? "won too" : "not won");
    opened = false;
    audio.ClearStarted();
    Load(Level({"R G", "B Y", "O P"}, 12));
    const double start = ShowStart();
    StepTo(start + 0.7 + kFrame);
    EXPECT_TRUE(gp->noAnyMove);
    if (won) Contance::GAME_WIN = true;
    ASSERT_TRUE(h.Until([&] { return !Bottle()->animating && gp->gameInterceptorCount == 0; }, 5));
    ASSERT_TRUE(h.Until([&] { return mc->isProcessing; }, 2)) << "the landing pieces start a turn";
    ASSERT_TRUE(h.Until([&] { return !mc->isProcessing; }, 5));
    const double turnEnd = Now();
    EXPECT_FALSE(gp->isReceivingInput);
    ASSERT_TRUE(h.Until([&] { return Contance::GAME_LOSE; }, 3));
    EXPECT_NEAR(Now() - turnEnd, 1.1, kTol);
    ASSERT_TRUE(h.Until([&] { return gp->popupGame->loseShown; }, 2));
    EXPECT_NEAR(Now() - turnEnd, 1.6, kTol);
    h.Seconds(4);
    EXPECT_FALSE(gp->popupGame->winShown || gp->popupGame->outOfMoveShown);
    EXPECT_FALSE(Bottle()->animating);
    EXPECT_EQ(gp->gameInterceptorCount, 0);
    EXPECT_EQ(GameManager::MOVE, 12) << "no bonus";
    EXPECT_EQ(std::count_if(audio.started().begin(), audio.started().end(),
                            [](const nw::SilentAudioDevice::Started& s) { return s.clip == "jingle_lose"; }),
              1)
        << "the lose jingle sounds once";
  }
}

}  // namespace
