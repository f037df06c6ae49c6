// Colour changers in the game scene: which pieces they recolour, when, and that a coloured special
// keeps its kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/grid.h"
#include "board/tile.h"
#include "pieces/color_changer.h"
#include "pieces/device_scene.h"
#include "platform/engine/animator.h"

namespace {

using namespace device_test;
using piece_test::kFrame;

class ColourChangers : public piece_test::PieceScene {
 protected:
  // A red changer under the bottom-left piece, walled off from the play area.
  void LoadWith(const std::string& piece) {
    Load(DeviceLevel({"# # ? ? ? ?", "# # ? ? ? ?", "# # ? ? ? ?", piece + " # ? ? ? ?"},
                     {.changers = {{"0_0", "red"}}}));
    ASSERT_TRUE(Settle());
  }
  ColorChanger* Changer() const { return Cell(0, 0)->colorChanger.Get(); }
  bool Animating() const { return Changer()->changeColorAnimator->GetBool(Changer()->changeColorParamName); }
};

struct GateCase {
  const char* name;
  const char* piece;  // the level token on the changer's cell
  bool Tile::*busy;   // a state the piece is in, or none
  bool changes;       // the changer acts
  const char* after;  // the cell 0.3 s later
};

class ColourChangerGate : public ColourChangers, public ::testing::WithParamInterface<GateCase> {};

TEST_P(ColourChangerGate, RecoloursOnlyAnIdleHittablePieceOfAnotherColour) {
  const GateCase& c = GetParam();
  LoadWith(c.piece);
  Tile* t = TileAt(0, 0);
  ASSERT_NE(t, nullptr);
  if (c.busy) t->*c.busy = true;
  float time = -1;
  EXPECT_EQ(Changer()->ChangeColorFruit(t, time), c.changes);
  EXPECT_FLOAT_EQ(time, c.changes ? 0.267f : 0.f);
  EXPECT_EQ(Animating(), c.changes);
  Step(18);
  if (c.busy) t->*c.busy = false;
  EXPECT_EQ(Look(Cell(0, 0)), c.after);
  EXPECT_FALSE(Animating());
}

INSTANTIATE_TEST_SUITE_P(
    ColourChangers, ColourChangerGate,
    ::testing::Values(GateCase{"APlainPieceOfAnotherColour", "B", nullptr, true, "R+R"},
                      GateCase{"APieceOfItsOwnColour", "R", nullptr, false, "R+R"},
                      GateCase{"AMovingPiece", "B", &Tile::isMoving, false, "B+R"},
                      GateCase{"APieceBeingCleared", "B", &Tile::isOnClearingProcess, false, "B+R"},
                      GateCase{"ATransformingPiece", "B", &Tile::isTransforming, false, "B+R"},
                      GateCase{"AnUncolouredPiece", "rainbow", nullptr, false, "rainbow+R"},
                      GateCase{"AColouredPieceThatCannotBeHit", "honeycomb/B", nullptr, false,
                               "honeycomb/B+R"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColourChangers, ThePieceTurns178msIntoThe267msAnimation) {
  LoadWith("B");
  float time = 0;
  ASSERT_TRUE(Changer()->ChangeColorFruit(TileAt(0, 0), time));
  const double start = Now();
  double turned = -1, ended = -1;
  while (Now() - start < 0.4) {
    Step();
    if (turned < 0 && Look(Cell(0, 0)) == "R+R") turned = Now() - start;
    if (ended < 0 && !Animating()) ended = Now() - start;
  }
  EXPECT_NEAR(turned, FrameOf(0.178), 1e-6);
  EXPECT_NEAR(ended, FrameOf(0.267), 1e-6);
}

TEST_F(ColourChangers, ABlueRowBreakerBecomesARedRowBreaker) {
  LoadWith("row_breaker/B");
  float time = 0;
  ASSERT_TRUE(Changer()->ChangeColorFruit(TileAt(0, 0), time));
  Step(18);
  EXPECT_EQ(Look(Cell(0, 0)), "row_breaker/R+R");
  EXPECT_EQ(TileAt(0, 0)->mainRender->sprite, "row_breaker_red");
}

TEST_F(ColourChangers, APieceClearedBeforeTheRecolourKeepsItsColour) {
  LoadWith("B");
  Tile* t = TileAt(0, 0);
  const unsigned life = t->life;
  float time = 0;
  ASSERT_TRUE(Changer()->ChangeColorFruit(t, time));
  Step(6);  // 0.1 s
  Fire(0, 0);
  Step(18);
  // the piece is gone from its cell (parked or being cleared) and was not recoloured
  EXPECT_TRUE(t->life != life || t->isOnClearingProcess);
  EXPECT_EQ(t->tileData.tileColor, TileData::TileColor::blue);
  EXPECT_FALSE(Animating());
}

}  // namespace
