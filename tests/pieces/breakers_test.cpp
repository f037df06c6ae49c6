// Line and area breakers fired in the game scene: which cells they take and when, the interceptor
// they hold, chains, and the rocket of a square.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "board/tile.h"
#include "pieces/piece_scene.h"
#include "pieces/rocket.h"
#include "platform/engine/engine.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"
#include "platform/tween/tween_manager.h"
#include "turn/game_play_controller.h"

namespace {

using namespace piece_test;
using T = TileData::TileType;

// Rows chosen so that no refill of the refill colours (green, yellow) can match with them.
const std::vector<std::string> kRowBoard = {
    "B O P B O P B O P",  //
    "O P B O P B O P B",  //
    "B O P B O P B O P",
};

class Breakers : public PieceScene {
 protected:
  void LoadRows(const std::vector<std::string>& rows) {
    Load(Level(rows, 20, R"("green": 0.5, "yellow": 0.5)"));
    ASSERT_TRUE(Settle());
  }
  // The frame on which the interceptor comes back to 0, from `start`; steps up to `seconds`.
  double InterceptorFreeAt(double start, double seconds) {
    // Looks before it steps, so a count already at zero gives the present time. If the flow is
    // still held when the seconds run out, the result is -1, which no expected time matches.
    while (Now() - start < seconds) {
      if (gp->gameInterceptorCount == 0) return Now() - start;
      Step();
    }
    return -1;
  }
};

TEST_F(Breakers, ALeftEdgeRowBreakerTakesEachCellOneStepLaterAndReleasesOneStepAfterTheLast) {
  std::vector<std::string> rows = kRowBoard;
  rows[1] = "row_breaker/R P B O P B O P B";
  LoadRows(rows);
  const double start = Now();
  Fire(0, 1);
  EXPECT_EQ(gp->gameInterceptorCount, 1);
  const auto got = ClearStarts(start, 1.0);
  // The breaker itself at once, then cell k of the row (k = 1..8) at (k - 1) steps.
  EXPECT_EQ(got.at("0_1"), 0.0);
  // The neighbour goes on the firing frame and cell 8 seven steps later; the release checked in
  // the next test comes at 8 steps, one after that.
  for (int k = 1; k <= 8; ++k)
    EXPECT_NEAR(got.at(fmt::format("{}_1", k)), FrameOf((k - 1) * kStep), 1e-4) << "cell " << k;
  for (int c = 0; c < 9; ++c) {
    EXPECT_FALSE(got.count(fmt::format("{}_0", c))) << "row below, column " << c;
    EXPECT_FALSE(got.count(fmt::format("{}_2", c))) << "row above, column " << c;
  }
}

TEST_F(Breakers, TheInterceptorComesBackToZeroNStepsAfterFiringThoughTheBreakerWasPooledBefore) {
  std::vector<std::string> rows = kRowBoard;
  rows[1] = "row_breaker/R P B O P B O P B";
  LoadRows(rows);
  Tile* breaker = TileAt(0, 1);
  // life changes when a piece is cleared and parked. The object itself stays in the pool, so the
  // pointer can still be read and the two numbers compared.
  const unsigned life = breaker->life;
  const double start = Now();
  Fire(0, 1);
  // The breaker's clear ends (and it is parked) at 0.25 s, long before the release at 8 steps.
  StepTo(start + 0.3);
  EXPECT_NE(breaker->life, life) << "the breaker was pooled";
  // The hold has to outlive the piece that started it. If it ended with the breaker, the count
  // would already be 0 here and the refill could begin while the beam is still travelling.
  EXPECT_EQ(gp->gameInterceptorCount, 1);
  EXPECT_NEAR(InterceptorFreeAt(start, 2.0), FrameOf(8 * kStep), 1e-4);
  ASSERT_TRUE(Settle());
}

TEST_F(Breakers, AHoleCountsAsAStepAndAMovingPieceIsSkipped) {
  std::vector<std::string> rows = kRowBoard;
  rows[1] = "row_breaker/R P # O P B O P B";
  LoadRows(rows);
  Tile* moving = TileAt(5, 1);
  moving->isMoving = true;  // as if it were still sliding into its cell
  const double start = Now();
  Fire(0, 1);
  const auto got = ClearStarts(start, 0.7);
  // The flag was set by hand and no slide is there to end it, so it is put back before the board
  // is asked to settle.
  moving->isMoving = false;
  // Cell 3 is due at 2 steps and cell 6 at 5, the same k - 1 rule as on a full row, so neither the
  // hole nor the skipped piece shortens the run.
  EXPECT_NEAR(got.at("3_1"), FrameOf(2 * kStep), 1e-4) << "beyond the hole, as without it";
  EXPECT_FALSE(got.count("5_1")) << "a moving piece is not taken, now or later";
  EXPECT_NEAR(got.at("6_1"), FrameOf(5 * kStep), 1e-4);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(TileAt(5, 1), moving);
}

TEST_F(Breakers, AColumnBreakerThreeCellsAlongTheRowFiresItsColumnTwoStepsLater) {
  const std::vector<std::string> rows = {
      "B O P B O P B O P",  //
      "O P B O P B O P B",  //
      "row_breaker/R O P column_breaker/R O P B O P",
      "O P B O P B O P B",  //
      "B O P B O P B O P",
  };
  Load(Level(rows, 20, R"("green": 0.5, "yellow": 0.5)"));
  ASSERT_TRUE(Settle());
  const double start = Now();
  Fire(0, 2);
  const auto got = ClearStarts(start, 1.0);
  // Kept as the frame on which the column breaker really fires. Its outer cells are timed from
  // that frame, so rounding is applied once for the chain and once more for the step.
  const double chain = FrameOf(2 * kStep);
  EXPECT_NEAR(got.at("3_2"), chain, 1e-4);
  // Its own column, from its cell: the neighbours at once, the next ones a step later.
  EXPECT_NEAR(got.at("3_3"), chain, 1e-4);
  EXPECT_NEAR(got.at("3_1"), chain, 1e-4);
  EXPECT_NEAR(got.at("3_4"), FrameOf(chain + kStep), 1e-4);
  EXPECT_NEAR(got.at("3_0"), FrameOf(chain + kStep), 1e-4);
  EXPECT_FALSE(got.count("2_3"));
  ASSERT_TRUE(Settle());
}

TEST_F(Breakers, ABombTakesItsDiamondTheNearRingAtOnceTheFarOneAStepLater) {
  const std::vector<std::string> rows = {
      "B O P B O",  //
      "O P B O P",  //
      "P B O P B",  //
      "B O P B O",  //
      "O P B O P",
  };
  const struct {
    const char* name;
    int c, r;
    // The near ring is the eight cells around the bomb, diagonals included; the far ring is the
    // four cells two away in a straight line. In the middle that makes 1 + 8 + 4 = 13, in the
    // corner 1 + 3 + 2 = 6.
    std::map<std::string, double> cells;  // every cell taken (the bomb's own at 0)
  } kCases[] = {
      {"corner", 0, 0, {{"0_0", 0}, {"0_1", 0}, {"1_0", 0}, {"1_1", 0}, {"0_2", kStep}, {"2_0", kStep}}},
      {"centre",
       2,
       2,
       {{"2_2", 0},
        {"2_3", 0},
        {"2_1", 0},
        {"1_2", 0},
        {"3_2", 0},
        {"1_3", 0},
        {"3_3", 0},
        {"1_1", 0},
        {"3_1", 0},
        {"2_4", kStep},
        {"2_0", kStep},
        {"0_2", kStep},
        {"4_2", kStep}}},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    std::vector<std::string> board = rows;
    // Rows are listed from the top, so on a board five high row r is entry 4 - r: the corner bomb,
    // in row 0, goes into the last string.
    std::vector<std::string> row = Tokens(board[static_cast<size_t>(4 - k.r)]);
    row[static_cast<size_t>(k.c)] = "bomb_breaker/R";
    std::string line;
    for (const auto& t : row) line += (line.empty() ? "" : " ") + t;
    board[static_cast<size_t>(4 - k.r)] = line;
    Load(Level(board, 20, R"("green": 0.5, "yellow": 0.5)"));
    ASSERT_TRUE(Settle());
    const double start = Now();
    Fire(k.c, k.r);
    const auto got = ClearStarts(start, 0.2);
    // With equal sizes, finding each expected cell below proves that no other was taken.
    ASSERT_EQ(got.size(), k.cells.size());
    for (const auto& [cell, at] : k.cells) {
      ASSERT_TRUE(got.count(cell)) << cell;
      EXPECT_NEAR(got.at(cell), FrameOf(at), 1e-4) << cell;
    }
    ASSERT_TRUE(Settle());
  }
}

TEST_F(Breakers, ABombReleasesTheFlowWithItsSecondRing) {
  LoadRows(kRowBoard);
  Tile* t = TileAt(4, 1);
  t->SetProperties(T::bomb_breaker, TileData::TileColor::blue, 0);
  const double start = Now();
  Fire(4, 1);
  // Unlike a line breaker, which holds for one step after its last cell, the bomb lets go on the
  // very step that takes the far ring.
  EXPECT_NEAR(InterceptorFreeAt(start, 1.0), FrameOf(kStep), 1e-4);
  ASSERT_TRUE(Settle());
}

// ---- rocket ----

class RocketFlight : public Breakers {
 protected:
  void SetUp() override {
    LoadRows(kRowBoard);
    source = TileAt(0, 1);  // orange
    dest = TileAt(3, 1);    // orange, three cells to the right
    start = Now();
    returned = Rocket::TransformProcess(source, dest, T::row_breaker);
  }
  float returned = 0;
  Tile* source = nullptr;
  Tile* dest = nullptr;
  double start = 0;
};

TEST_F(RocketFlight, HoldsTheFlowFor0_2sThenTurnsItsDestinationIntoABreakerAt1_01sSpunBy1_46s) {
  EXPECT_FLOAT_EQ(returned, 0.92f);
  EXPECT_FLOAT_EQ(Rocket::TransformProcess(nullptr, dest, T::row_breaker), 0.92f)
      << "a no-op without a source";
  EXPECT_EQ(gp->gameInterceptorCount, 1);
  EXPECT_TRUE(dest->isTransforming);
  StepTo(start + 0.18);
  EXPECT_EQ(gp->gameInterceptorCount, 1);
  StepTo(start + 0.21);
  EXPECT_EQ(gp->gameInterceptorCount, 0);
  StepTo(start + 1.0);
  EXPECT_EQ(dest->tileData.tileType, T::match_object);
  StepTo(start + 1.02);
  EXPECT_EQ(dest->tileData.tileType, T::row_breaker);
  EXPECT_EQ(dest->tileData.tileColor, TileData::TileColor::orange);
  EXPECT_TRUE(dest->isTransforming);
  const auto spinning = [this] { return nw::Engine::Current().tweens().IsTweening(dest->gameObject()); };
  StepTo(start + 1.45);
  EXPECT_TRUE(spinning());
  StepTo(start + 1.47);
  EXPECT_FALSE(spinning());
  EXPECT_FALSE(dest->isTransforming);
  EXPECT_EQ(TileAt(3, 1), dest);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(TileAt(3, 1)->tileData.tileType, T::row_breaker);
}

// The landing is bound to the destination: cancelling that piece's tweens in flight (as a yogurt
// taking it over does) cancels it; the piece stays as it was and can be hit again.
TEST_F(RocketFlight, CancellingTheDestinationsTweensCancelsTheLanding) {
  StepTo(start + 0.5);
  nw::Engine::Current().tweens().KillAll(dest->gameObject());
  EXPECT_FALSE(dest->isTransforming);
  StepTo(start + 1.6);
  EXPECT_EQ(TileAt(3, 1), dest);
  EXPECT_EQ(dest->tileData.tileType, T::match_object);
  ASSERT_TRUE(Settle());
}

TEST_F(RocketFlight, ADestinationClearedInFlightNeverBecomesABreaker) {
  StepTo(start + 0.5);
  const unsigned life = dest->life;
  dest->Clear();
  StepTo(start + 1.6);
  EXPECT_NE(dest->life, life) << "the destination was cleared and parked";
  EXPECT_NE(dest->tileData.tileType, T::row_breaker);
  ASSERT_TRUE(Settle());
  // The parked piece may have come back as a refill in another cell, so the whole board is
  // searched, not just the destination.
  for (int c = 0; c < 9; ++c)
    for (int r = 0; r < 3; ++r) EXPECT_NE(TileAt(c, r)->tileData.tileType, T::row_breaker) << c << "_" << r;
}

// What of a beam the player sees: its art's box, turned as the beam is, cut by the clip of the
// object it is drawn under; empty when nothing of it shows.
struct SeenBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

SeenBox Seen(const nw::GameObject& beam) {
  const auto* art = beam.GetComponent<nw::SpriteRenderer>();
  if (!art) return {};
  const nw::Vec3 p = beam.position(), s = beam.lossyScale();
  const float hw = std::abs(art->size.x * s.x) / 2, hh = std::abs(art->size.y * s.y) / 2;
  const float a = beam.rotation() * 3.14159265f / 180.f;
  const float ex = hw * std::abs(std::cos(a)) + hh * std::abs(std::sin(a));
  const float ey = hw * std::abs(std::sin(a)) + hh * std::abs(std::cos(a));
  SeenBox box{p.x - ex, p.y - ey, p.x + ex, p.y + ey};
  for (const nw::GameObject* up = beam.parent(); up; up = up->parent())
    if (const auto* clip = up->GetComponent<nw::ClipArea>();
        clip && clip->sortingLayerName == art->sortingLayerName && clip->size.x > 0 && clip->size.y > 0) {
      const nw::Vec3 c = up->position(), cs = up->lossyScale();
      const float cw = std::abs(clip->size.x * cs.x) / 2, ch = std::abs(clip->size.y * cs.y) / 2;
      box = {std::max(box.x0, c.x - cw), std::max(box.y0, c.y - ch), std::min(box.x1, c.x + cw),
             std::min(box.y1, c.y + ch)};
      break;
    }
  return box;
}

void Beams(const nw::GameObject& obj, std::vector<const nw::GameObject*>& out) {
  if (!obj.activeInHierarchy()) return;
  if (obj.name().rfind("Effect_Beam_", 0) == 0) out.push_back(&obj);
  for (const auto& child : obj.children()) Beams(*child, out);
}

// Beams of single breakers fired at the board's edges and corners, and the cross of a row breaker
// swapped with a column breaker, are seen only over the board.
struct BeamCase {
  const char* what;
  std::string cell;  // where the breaker's token goes, "c_r"
  std::string token;
  int c, r;  // the breaker fired, or a row breaker swapped from here onto (sc, sr)
  int sc = -1, sr = -1;
};

void PrintTo(const BeamCase& k, std::ostream* os) {
  *os << k.what;
}

class BeamsOnBoard : public Breakers, public ::testing::WithParamInterface<BeamCase> {};

TEST_P(BeamsOnBoard, AreSeenOnlyOverTheBoard) {
  const BeamCase& k = GetParam();
  std::vector<std::string> rows = kRowBoard;
  auto put = [&rows](int c, int r, const std::string& token) {
    std::vector<std::string> t = nw::test::Tokens(rows[static_cast<size_t>(2 - r)]);
    t[static_cast<size_t>(c)] = token;
    std::string line;
    for (const std::string& w : t) line += (line.empty() ? "" : " ") + w;
    rows[static_cast<size_t>(2 - r)] = line;
  };
  put(std::stoi(k.cell.substr(0, 1)), std::stoi(k.cell.substr(2)), k.token);
  if (k.sc >= 0) put(k.c, k.r, "row_breaker/R");
  LoadRows(rows);
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Ref<Grid>& g : mc->gridList) {
    const nw::Vec3 p = g->gameObject()->position();
    x0 = std::min(x0, p.x - 0.5f), y0 = std::min(y0, p.y - 0.5f);
    x1 = std::max(x1, p.x + 0.5f), y1 = std::max(y1, p.y + 0.5f);
  }
  if (k.sc >= 0)
    Drag(Cell(k.c, k.r), Cell(k.sc, k.sr));
  else
    Fire(k.c, k.r);
  int seen = 0;
  const double start = Now();
  while (Now() - start < 1.2) {
    std::vector<const nw::GameObject*> beams;
    for (const auto& root : nw::SceneManager::GetActiveScene()->roots()) Beams(*root, beams);
    for (const nw::GameObject* beam : beams) {
      const SeenBox b = Seen(*beam);
      if (b.empty()) continue;
      ++seen;
      EXPECT_TRUE(b.x0 >= x0 - 1e-3f && b.y0 >= y0 - 1e-3f && b.x1 <= x1 + 1e-3f && b.y1 <= y1 + 1e-3f)
          << beam->name() << " seen at x " << b.x0 << ".." << b.x1 << ", y " << b.y0 << ".." << b.y1
          << " past the board x " << x0 << ".." << x1 << ", y " << y0 << ".." << y1;
    }
    for (int i = 0; i < 3; ++i) Step();
  }
  EXPECT_GT(seen, 0) << "no beam was seen";
}

INSTANTIATE_TEST_SUITE_P(
    Breakers, BeamsOnBoard,
    ::testing::Values(BeamCase{"a column breaker on the bottom row", "4_0", "column_breaker/R", 4, 0},
                      BeamCase{"a column breaker on the top row", "2_2", "column_breaker/R", 2, 2},
                      BeamCase{"a row breaker at the left edge", "0_1", "row_breaker/R", 0, 1},
                      BeamCase{"an x breaker in a corner", "8_0", "x_breaker/R", 8, 0},
                      BeamCase{"a row breaker swapped with a column breaker", "5_2", "column_breaker/R", 4, 2,
                               5, 2}));

}  // namespace
