// The real game scene in a window: mouse gestures over the board's cells, as SDL delivers them,
// become the player's swaps.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "frontend/scenes/game_play_scene.h"
#include "game_board.h"
#include "platform/sdl/app.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

using nw::test::CellSpot;

namespace {

// The second row from the top of the six-colour board, its left two cells: G then B.
constexpr int kRow = 2;
// Rows count from the bottom, so row 2 of four is "GBOPYR". Swapping its first two letters puts G
// in column 1 between the G above and the G below.
constexpr int kLeft = 0, kRight = 1;

// Push turns these into pixels: the centre of a cell in kRow, or a point near the window's corner.
enum class Cell { Left, Right, OffBoard };
struct Event {
  Uint32 type;  // SDL_MOUSEBUTTONDOWN, SDL_MOUSEMOTION or SDL_MOUSEBUTTONUP
  Cell at;
};
struct Gesture {
  const char* name;
  std::vector<Event> events;  // one a frame
  int movesSpent;
  char leftAfter;  // the piece in the left cell once the board settles
};

// GoogleTest prints the parameter with this when a case fails; it is found by argument lookup, so
// it stays in Gesture's namespace.
std::ostream& operator<<(std::ostream& o, const Gesture& g) {
  return o << g.name;
}

class GameInWindow : public ::testing::TestWithParam<Gesture> {
 protected:
  // The scene and its level source must be registered before Init, which opens the scene named in
  // the options.
  void SetUp() override {
    nw::test::PrepareGamePlay(
        GamePlayScene::TextsSource({nw::test::PlainLevel(nw::test::kSixColourBoard, 20)}));
    nw::sdl::AppOptions options;
    options.firstScene = GamePlayScene::NAME;
    options.audio = false;
    options.assetDir = std::string(NW_SOURCE_DIR) + "/assets";
    ASSERT_TRUE(app.Init(options));
    // The level has been read by now; clearing the static source keeps it from reaching later
    // tests.
    GamePlayScene::SetLevelSource(nullptr);
    o = GamePlayScene::Find();
    ASSERT_TRUE(o.mapController && o.gamePlayController && o.camera);
    // The intro plays, then the board opens for input.
    ASSERT_TRUE(FramesUntil([&] { return Idle(); }, 600));
    // Taken once the board is idle. Push and the picture check reuse these pixels, but the piece
    // letters here go stale after a swap; PieceAt reads them afresh.
    cells = nw::test::CellsOfActiveBoard(app.viewport());
  }
  void TearDown() override { app.Shutdown(); }

  // A gesture counts only while the game is playing, input is open and no swap or clearing is
  // under way.
  bool Idle() const {
    return GameManager::gameState == GameManager::GameState::PLAYING &&
           o.gamePlayController->isReceivingInput && !o.mapController->isProcessing &&
           !o.mapController->isSwapping && !o.mapController->HasProcessingGrids();
  }
  // Tests the condition before each frame and once more after the last, so it steps no frame if
  // the condition already holds.
  template <class P>
  bool FramesUntil(P pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      app.StepFrame();
    }
    return pred();
  }
  // Quiet for a few frames in a row.
  bool Settle() {
    int quiet = 0;
    // The condition counts idle readings in a row and a busy one resets it: idle, idle, busy,
    // idle, idle, idle counts 1, 2, 0, 1, 2, 3 and ends there.
    return FramesUntil([&] { return (quiet = Idle() ? quiet + 1 : 0) >= 3; }, 1200);
  }

  const CellSpot* Spot(int column, int row) const {
    for (const CellSpot& c : cells)
      if (c.column == column && c.row == row) return &c;
    return nullptr;
  }
  // Reads the live board on each call. '?' means no such cell, or a cell that holds no piece at
  // the moment.
  char PieceAt(int column, int row) const {
    for (const CellSpot& c : nw::test::CellsOfActiveBoard(app.viewport()))
      if (c.column == column && c.row == row) return c.piece;
    return '?';
  }

  // Returns void because the ASSERT macros inside leave by a plain return.
  void Push(const Event& e) {
    int x = 0, y = 0;
    if (e.at == Cell::OffBoard) {
      x = 4;
      y = 4;
    } else {
      const CellSpot* c = Spot(e.at == Cell::Left ? kLeft : kRight, kRow);
      ASSERT_NE(c, nullptr);
      x = c->x;
      y = c->y;
    }
    // SDL_Event is a union, so only the member that matches the type may be filled: motion for a
    // move, button for a press or release.
    SDL_Event ev{};
    ev.type = e.type;
    if (e.type == SDL_MOUSEMOTION) {
      ev.motion.x = x;
      ev.motion.y = y;
      // Marks the left button as held during the move, which makes it a drag and not a hover.
      ev.motion.state = SDL_BUTTON_LMASK;
    } else {
      ev.button.x = x;
      ev.button.y = y;
      ev.button.button = SDL_BUTTON_LEFT;
      ev.button.state = e.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    // SDL_PushEvent gives 1 when the event is queued, 0 when a filter drops it and a negative
    // number on an error.
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
  }

  nw::sdl::App app;
  GamePlayScene::Objects o;
  std::vector<CellSpot> cells;
};

TEST_P(GameInWindow, MouseGesturesOverTwoCellsSwapThemOnce) {
  const Gesture& g = GetParam();
  ASSERT_EQ(PieceAt(kLeft, kRow), 'G');
  ASSERT_EQ(PieceAt(kRight, kRow), 'B');
  const int moves = GameManager::MOVE;
  ASSERT_GT(moves, 0);

  // One event a frame, so that the game sees press, move and release in separate updates.
  for (const Event& e : g.events) {
    Push(e);
    app.StepFrame();
  }
  ASSERT_TRUE(Settle());
  // A swap costs one move however it is made, so 20 becomes 19 for both the drag and the two taps.
  EXPECT_EQ(GameManager::MOVE, moves - g.movesSpent);
  EXPECT_EQ(PieceAt(kLeft, kRow), g.leftAfter);
  if (g.movesSpent > 0) {
    EXPECT_GT(Contance::SCORE, 0) << "the three greens lined up by the swap are cleared";
  } else {
    EXPECT_EQ(PieceAt(kRight, kRow), 'B');
    EXPECT_EQ(Contance::SCORE, 0);
  }
  // What the window shows of the left cell.
  app.StepFrame();
  const CellSpot* left = Spot(kLeft, kRow);
  ASSERT_NE(left, nullptr);
  // Checks the drawn picture apart from the board's data: FruitIn takes the commonest vivid hue in
  // the 25x25 pixels around the cell's centre, and at least 79 of the 625 must agree.
  EXPECT_EQ(nw::test::FruitIn(app.ReadPixels(), left->x, left->y), g.leftAfter);
}

// The first two gestures swap, so the left cell ends with B; the other two must leave the board,
// the moves and the score untouched.
INSTANTIATE_TEST_SUITE_P(Gestures, GameInWindow,
                         ::testing::Values(Gesture{"drag",
                                                   {{SDL_MOUSEBUTTONDOWN, Cell::Left},
                                                    {SDL_MOUSEMOTION, Cell::Right},
                                                    {SDL_MOUSEBUTTONUP, Cell::Right}},
                                                   1,
                                                   'B'},
                                           Gesture{"two taps",
                                                   {{SDL_MOUSEBUTTONDOWN, Cell::Left},
                                                    {SDL_MOUSEBUTTONUP, Cell::Left},
                                                    {SDL_MOUSEBUTTONDOWN, Cell::Right},
                                                    {SDL_MOUSEBUTTONUP, Cell::Right}},
                                                   1,
                                                   'B'},
                                           Gesture{"drag off the board",
                                                   {{SDL_MOUSEBUTTONDOWN, Cell::Left},
                                                    {SDL_MOUSEMOTION, Cell::OffBoard},
                                                    {SDL_MOUSEBUTTONUP, Cell::OffBoard}},
                                                   0,
                                                   'G'},
                                           Gesture{"press and release on one cell",
                                                   {{SDL_MOUSEBUTTONDOWN, Cell::Left},
                                                    {SDL_MOUSEBUTTONUP, Cell::Left}},
                                                   0,
                                                   'G'}),
                         [](const ::testing::TestParamInfo<Gesture>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "two taps" becomes "two_taps".
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

}  // namespace
