// Touch input and swaps through the frame loop: touches injected at the screen point of a cell,
// read by the flow controller's frame gate, turned into selections, real swaps and bounced fake
// swaps.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_constants.h"
#include "board/game_manager.h"
#include "frontend/scenes/game_play_scene.h"
#include "platform/engine/log.h"
#include "platform/engine/physics2d.h"
#include "platform/engine/scene.h"
#include "turn/match_input_board.h"
#include "tutorial/help_game.h"

namespace {

using turn_test::Cell;
using turn_test::PlayBoard;

struct Gesture {
  enum Kind { TAP, DRAG, TAP_OUTSIDE } kind;
  Cell a{}, b{};  // the cell tapped, or the drag's start and end
};
Gesture Tap(Cell c) {
  return {Gesture::TAP, c, c};
}
Gesture Drag(Cell from, Cell to) {
  return {Gesture::DRAG, from, to};
}
Gesture Outside() {
  return {Gesture::TAP_OUTSIDE};
}

void Play(PlayBoard& b, const Gesture& g) {
  switch (g.kind) {
    case Gesture::TAP:
      b.Tap(g.a);
      break;
    case Gesture::DRAG:
      b.Drag(g.a, g.b);
      break;
    case Gesture::TAP_OUTSIDE: {
      const nw::Vec2 p = b.ScreenOf(nw::Vec3{-4.f, -3.f, 0.f});
      b.Touch(nw::TouchPhase::Began, p);
      b.Touch(nw::TouchPhase::Ended, p);
      break;
    }
  }
}

// Red at (2, 0) swapped up into the top row makes a line of three; blue and green at the bottom
// left swapped make nothing.
const std::vector<std::string> kBoard = {"R R G", "B G R"};
const std::vector<std::string> kMatched = {". . .", "B G G"};
// The same with a hole right of the red and an empty cell above the hole.
const std::vector<std::string> kHoleBoard = {"R R G .", "B G R #"};

struct GestureCase {
  const char* name;
  std::vector<std::string> rows;
  std::vector<Gesture> gestures;
  std::vector<std::string> after;  // empty: not compared
  int moves;
  int wrongSwaps;
  GameManager::LimitType limit = GameManager::LimitType::MOVE_LIMIT;
};
void PrintTo(const GestureCase& c, std::ostream* os) {
  *os << c.name;
}

const GestureCase kGestures[] = {
    {"TapThenNeighbour", kBoard, {Tap({2, 0}), Tap({2, 1})}, kMatched, 1, 0},
    {"TapThenNeighbourFromAbove", kBoard, {Tap({2, 1}), Tap({2, 0})}, kMatched, 1, 0},
    {"DragOntoNeighbour", kBoard, {Drag({2, 0}, {2, 1})}, kMatched, 1, 0},
    {"MatchlessTapsBounceBack", kBoard, {Tap({0, 0}), Tap({1, 0})}, kBoard, 0, 1},
    {"MatchlessDragBouncesBack", kBoard, {Drag({0, 0}, {1, 0})}, kBoard, 0, 1},
    {"TouchOutsideTheBoardKeepsTheSelection", kBoard, {Tap({2, 0}), Outside(), Tap({2, 1})}, kMatched, 1, 0},
    {"TouchOutsideTheBoardAloneDoesNothing", kBoard, {Outside(), Outside()}, kBoard, 0, 0},
    {"TapOnNonNeighbourSelectsIt", kBoard, {Tap({0, 0}), Tap({2, 0}), Tap({2, 1})}, kMatched, 1, 0},
    {"TapOnTheSelectedCellKeepsIt", kBoard, {Tap({2, 0}), Tap({2, 0}), Tap({2, 1})}, kMatched, 1, 0},
    {"DragOntoDiagonalKeepsTheSelection", kBoard, {Drag({2, 0}, {1, 1}), Tap({2, 1})}, kMatched, 1, 0},
    {"TapOnHoleDropsTheSelection", kHoleBoard, {Tap({2, 0}), Tap({3, 0}), Tap({2, 1})}, kHoleBoard, 0, 0},
    {"TapOnEmptyCellDropsTheSelection",
     kHoleBoard,
     {Tap({2, 1}), Tap({3, 1}), Tap({2, 0})},
     kHoleBoard,
     0,
     0},
    {"TwoSpecialsSwapWithoutALine",
     {"R G B", "row_breaker/Y column_breaker/P O"},
     {Tap({0, 0}), Tap({1, 0})},
     {},
     1,
     0},
    {"TimeLimitSpendsNoMove",
     kBoard,
     {Tap({2, 0}), Tap({2, 1})},
     kMatched,
     0,
     0,
     GameManager::LimitType::TIME_LIMIT},
};

class TurnInputGestures : public ::testing::TestWithParam<GestureCase> {};

TEST_P(TurnInputGestures, SwapBounceOrNothing) {
  const GestureCase& c = GetParam();
  PlayBoard b(c.rows);
  GameManager::limitType = c.limit;
  for (const Gesture& g : c.gestures) Play(b, g);
  ASSERT_TRUE(b.Settle());
  if (!c.after.empty()) {
    EXPECT_EQ(b.Rows(), c.after);
  }
  EXPECT_EQ(b.MovesSpent(), c.moves);
  EXPECT_EQ(b.Played("swap_wrong"), c.wrongSwaps);
}

INSTANTIATE_TEST_SUITE_P(TurnBoards, TurnInputGestures, ::testing::ValuesIn(kGestures),
                         [](const auto& info) { return std::string(info.param.name); });

class TurnInput : public ::testing::Test {};

// The pieces change cells as the swap starts; the move is spent when they arrive.
TEST_F(TurnInput, MoveIsSpentWhenThePiecesArrive) {
  PlayBoard b(kBoard);
  Tile* red = b.TileAt({2, 0});
  Tile* green = b.TileAt({2, 1});
  b.Tap({2, 0});
  b.TouchAt(nw::TouchPhase::Began, {2, 1});
  const double start = b.Now();
  EXPECT_EQ(b.TileAt({2, 1}), red);
  EXPECT_EQ(b.TileAt({2, 0}), green);
  EXPECT_TRUE(red->isMoving);

  b.h.Until([&] { return b.Now() >= start + 0.16; });
  EXPECT_EQ(b.MovesSpent(), 0);
  EXPECT_FALSE(red->isOnClearingProcess);
  b.h.Until([&] { return b.Now() >= start + 0.177 + 1.0 / 60; });
  EXPECT_EQ(b.MovesSpent(), 1);
  EXPECT_TRUE(red->isOnClearingProcess);
}

// A fake swap holds new swaps back while its pieces bounce, 0.354 s; a touch in that time keeps
// the selection, so the same tap afterwards swaps.
TEST_F(TurnInput, FakeSwapBlocksSwapsWhileItBounces) {
  PlayBoard b({"R R G B", "B G R Y"});
  b.Tap({3, 0});
  b.TouchAt(nw::TouchPhase::Began, {3, 1});
  const double start = b.Now();
  b.TouchAt(nw::TouchPhase::Ended, {3, 1});
  EXPECT_EQ(b.Played("swap_wrong"), 1);

  b.h.Until([&] { return b.Now() >= start + 0.30; });
  b.Tap({2, 0});
  b.TouchAt(nw::TouchPhase::Began, {2, 1});
  ASSERT_LT(b.Now(), start + 0.354);
  EXPECT_EQ(b.TileAt({2, 1})->tileData.tileColor, TileData::TileColor::green);
  b.TouchAt(nw::TouchPhase::Ended, {2, 1});

  b.h.Until([&] { return b.Now() >= start + 0.40; });
  EXPECT_EQ(b.Rows(), (std::vector<std::string>{"R R G B", "B G R Y"}));
  b.Tap({2, 1});
  ASSERT_TRUE(b.Settle());
  EXPECT_EQ(b.Rows(), (std::vector<std::string>{". . . B", "B G G Y"}));
  EXPECT_EQ(b.MovesSpent(), 1);
  EXPECT_EQ(b.Played("swap_wrong"), 1);
}

// The touch reader casts only onto its mask's layers: a collider of another layer over a cell
// does not hide the cell; with every layer in the mask it takes the touch, which is no cell.
TEST_F(TurnInput, ColliderOutsideTheMaskDoesNotHideTheCell) {
  PlayBoard b(kBoard);
  nw::GameObject* cover = nw::GameObject::Create("Cover");
  cover->layer = 5;
  cover->SetPosition(b.At({2, 1})->gameObject()->position());
  cover->AddComponent<nw::BoxCollider2D>();
  b.touch->touchInputMask = 1u << GameConstants::GRID_LAYER;  // the cells' layer
  b.Tap({2, 0});
  b.Tap({2, 1});
  ASSERT_TRUE(b.Settle());
  EXPECT_EQ(b.Rows(), kMatched);
}

TEST_F(TurnInput, ColliderInTheMaskTakesTheTouch) {
  PlayBoard b(kBoard);
  nw::GameObject* cover = nw::GameObject::Create("Cover");
  cover->layer = 5;
  cover->SetPosition(b.At({2, 1})->gameObject()->position());
  cover->AddComponent<nw::BoxCollider2D>();
  nw::LogCapture log;
  b.Tap({2, 0});
  b.Tap({2, 1});
  ASSERT_TRUE(b.Settle());
  EXPECT_EQ(b.Rows(), kBoard);
  EXPECT_TRUE(log.Contains("Not found grid"));
}

// ---- in the game scene, with the input the board builder wires ----

// A 3 x 4 level of plain pieces, spawners on the top row. Rows top first:
//   R B Y / R Y B / G G B / R P G
// 2_1 with 2_0 makes G G G; 0_0 with 1_0 makes nothing.
constexpr const char* kLevel = R"({"title": "Input", "mode": "order_fulfillment", "width": 3, "height": 4,
  "limit": [{"type": "move", "value": 12}], "scores": [100, 200, 300],
  "colors": {"red": 0.2, "green": 0.2, "blue": 0.2, "yellow": 0.2, "purple": 0.2},
  "objects": {
    "0_3": {"type": "match_object", "color": "red"}, "1_3": {"type": "match_object", "color": "blue"},
    "2_3": {"type": "match_object", "color": "yellow"},
    "0_2": {"type": "match_object", "color": "red"}, "1_2": {"type": "match_object", "color": "yellow"},
    "2_2": {"type": "match_object", "color": "blue"},
    "0_1": {"type": "match_object", "color": "green"}, "1_1": {"type": "match_object", "color": "green"},
    "2_1": {"type": "match_object", "color": "blue"},
    "0_0": {"type": "match_object", "color": "red"}, "1_0": {"type": "match_object", "color": "purple"},
    "2_0": {"type": "match_object", "color": "green"}},
  "layers": {"18": {"0_3": {"type": "spawner", "data": {"name": "empty"}},
                    "1_3": {"type": "spawner", "data": {"name": "empty"}},
                    "2_3": {"type": "spawner", "data": {"name": "empty"}}}}})";

class TurnInputInGame : public ::testing::Test {
 protected:
  void SetUp() override {
    Contance::NUMBER_LEVEL = 1;
    GamePlayScene::SetLevelSource(GamePlayScene::TextsSource({kLevel}));
    RegisterGamePlayScene();
    ASSERT_TRUE(nw::SceneManager::LoadScene(GamePlayScene::NAME));
    GamePlayScene::SetLevelSource(nullptr);
    o = GamePlayScene::Find();
    ASSERT_TRUE(o.mapController && o.gamePlayController && o.camera);
    // The intro plays, then the mode set-up opens input and the board settles.
    ASSERT_TRUE(h.Until([&] { return Idle(); }, 10));
  }
  bool Idle() const {
    return GameManager::gameState == GameManager::GameState::PLAYING &&
           o.gamePlayController->isReceivingInput && !o.mapController->isProcessing &&
           !o.mapController->isSwapping;
  }
  Grid* Cell(int c, int r) const {
    return o.mapController->gridList[static_cast<size_t>(c + r * Contance::width)].Get();
  }
  TileData::TileColor ColorAt(int c, int r) const { return Cell(c, r)->GetTile()->tileData.tileColor; }
  void Touch(nw::TouchPhase phase, nw::Vec3 world) {
    nw::Input::InjectTouch(phase, o.camera->WorldToScreenPoint(world));
    h.Frames(1);
  }
  void Tap(int c, int r) {
    const nw::Vec3 p = Cell(c, r)->gameObject()->position();
    Touch(nw::TouchPhase::Began, p);
    Touch(nw::TouchPhase::Ended, p);
  }

  nw::SilentAudioDevice audio;
  PlayBoard::CurrentDevice device{&audio};
  nw::test::Headless h{11};
  GamePlayScene::Objects o;
};

TEST_F(TurnInputInGame, TapsSwapBouncesSpendNothingAndTouchesOffTheBoardAreIgnored) {
  using C = TileData::TileColor;
  const int moves = GameManager::MOVE;
  ASSERT_GT(moves, 0);

  Tap(0, 0);
  Tap(1, 0);
  ASSERT_TRUE(h.Until([&] { return Idle(); }, 2));
  EXPECT_EQ(ColorAt(0, 0), C::red);
  EXPECT_EQ(ColorAt(1, 0), C::purple);
  EXPECT_EQ(GameManager::MOVE, moves);

  Tap(2, 1);
  const nw::Vec3 off = Cell(2, 1)->gameObject()->position() + nw::Vec3{3.f, 0.f, 0.f};
  Touch(nw::TouchPhase::Began, off);
  Touch(nw::TouchPhase::Ended, off);
  Tap(2, 0);
  h.Frames(1);
  EXPECT_EQ(ColorAt(2, 1), C::green);
  EXPECT_EQ(ColorAt(2, 0), C::blue);
  ASSERT_TRUE(h.Until([&] { return o.mapController->isProcessing; }, 1));
  ASSERT_TRUE(h.Until([&] { return Idle(); }, 10));
  EXPECT_EQ(GameManager::MOVE, moves - 1);
}

}  // namespace
