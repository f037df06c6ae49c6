// The real game scene in a window: mouse gestures over the board's cells, as SDL delivers them,
// become the player's swaps; a booster tapped with none left opens the shop over the board.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "frontend/popup_manager.h"
#include "frontend/scenes/game_play_scene.h"
#include "game_board.h"
#include "pieces/booster.h"
#include "platform/engine/input.h"
#include "platform/engine/scene.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/player_prefs.h"
#include "platform/sdl/app.h"
#include "sdl_fixture.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

using nw::test::CellSpot;
using nw::test::Rgb;
using nw::test::RgbOf;

namespace {

// The second row from the top of the six-colour board, its left two cells: G then B.
constexpr int kRow = 2;
// Columns of the pair on that row. Swapping them puts G in column 1 between the greens of the rows
// above and below, so those three clear while the B now in column 0 stays.
constexpr int kLeft = 0, kRight = 1;

enum class Cell { Left, Right, OffBoard };
struct Event {
  Uint32 type;  // SDL_MOUSEBUTTONDOWN, SDL_MOUSEMOTION or SDL_MOUSEBUTTONUP
  Cell at;
};
struct Gesture {
  const char* name;
  std::vector<Event> events;  // one a frame
  // Also picks which checks run: above 0 the test expects a score, at 0 it expects an untouched
  // pair.
  int movesSpent;
  char leftAfter;  // the piece in the left cell once the board settles
};

// GoogleTest prints a failing parameter through this operator, so the report names the gesture.
std::ostream& operator<<(std::ostream& o, const Gesture& g) {
  return o << g.name;
}

// The plain six-colour level in a window, open for input.
class GameWindow {
 protected:
  // Returns void because the ASSERT macros leave by a plain return. The fixtures call this from
  // SetUp.
  void Open() {
    ASSERT_TRUE(nw::test::OpenGameWindow(
        app, GamePlayScene::TextsSource({nw::test::PlainLevel(nw::test::kSixColourBoard, 20)})));
    o = GamePlayScene::Find();
    // Idle follows the first two pointers and Click the camera without checking them, so they are
    // proved here before the first wait.
    ASSERT_TRUE(o.mapController && o.gamePlayController && o.camera);
    // The intro plays, then the board opens for input.
    ASSERT_TRUE(FramesUntil([&] { return Idle(); }, 600));
  }

  // True when the game is in play, accepts input and has no swap or board work under way. Each
  // flag covers a different stage, so all of them must agree.
  bool Idle() const {
    return GameManager::gameState == GameManager::GameState::PLAYING &&
           o.gamePlayController->isReceivingInput && !o.mapController->isProcessing &&
           !o.mapController->isSwapping && !o.mapController->HasProcessingGrids();
  }
  // Tests the condition before each frame and once more after the last. A condition that already
  // holds costs no frame, and a limit of 600 allows 600 frames and 601 tests. Settle relies on
  // there being exactly one test per frame.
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
    // A busy frame sets the count back to zero: idle, idle, busy, idle, idle, idle counts 1, 2, 0,
    // 1, 2, 3 and ends there. A short gap between two steps of the board is thus not taken for the
    // end.
    int quiet = 0;
    return FramesUntil([&] { return (quiet = Idle() ? quiet + 1 : 0) >= 3; }, 1200);
  }

  // Declared before the scope and the app, because members are destroyed in reverse order: the app
  // goes first, then the scope, then the store it refers to.
  nw::MemoryPrefs store;  // a new player: no boosters, no coins
  nw::PrefsScope scope{store};
  nw::sdl::App app;
  GamePlayScene::Objects o;
};

class GameInWindow : public ::testing::TestWithParam<Gesture>, public GameWindow {
 protected:
  void SetUp() override {
    Open();
    // Taken once the board is idle. Spot uses this copy for positions; its letters go stale after
    // a swap, so PieceAt reads the scene again.
    cells = nw::test::CellsOfActiveBoard(app.viewport());
  }
  void TearDown() override { app.Shutdown(); }

  // The pointer leads into the fixture's own list and holds as long as that list is not changed;
  // null means no such cell.
  const CellSpot* Spot(int column, int row) const {
    for (const CellSpot& c : cells)
      if (c.column == column && c.row == row) return &c;
    return nullptr;
  }
  // Gives '?' both for a cell that does not exist and for one that holds no piece at the moment.
  char PieceAt(int column, int row) const {
    for (const CellSpot& c : nw::test::CellsOfActiveBoard(app.viewport()))
      if (c.column == column && c.row == row) return c.piece;
    return '?';
  }

  // Puts one event in SDL's queue without running a frame; the caller steps the app afterwards.
  void Push(const Event& e) {
    int x = 0, y = 0;
    if (e.at == Cell::OffBoard) {
      // Four pixels in from the window's top left corner.
      x = 4;
      y = 4;
    } else {
      const CellSpot* c = Spot(e.at == Cell::Left ? kLeft : kRight, kRow);
      ASSERT_NE(c, nullptr);
      x = c->x;
      y = c->y;
    }
    SDL_Event ev{};
    ev.type = e.type;
    if (e.type == SDL_MOUSEMOTION) {
      ev.motion.x = x;
      ev.motion.y = y;
      // A motion event carries a mask of the buttons held down, so the left bit marks this as a
      // drag; a button event names its one button instead.
      ev.motion.state = SDL_BUTTON_LMASK;
    } else {
      ev.button.x = x;
      ev.button.y = y;
      ev.button.button = SDL_BUTTON_LEFT;
      ev.button.state = e.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative
    // number on an error.
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
  }

  std::vector<CellSpot> cells;
};

TEST_P(GameInWindow, MouseGesturesOverTwoCellsSwapThemOnce) {
  const Gesture& g = GetParam();
  // Checks the starting pair, so that the letters expected later prove a swap or the lack of one.
  ASSERT_EQ(PieceAt(kLeft, kRow), 'G');
  ASSERT_EQ(PieceAt(kRight, kRow), 'B');
  const int moves = GameManager::MOVE;
  ASSERT_GT(moves, 0);

  for (const Event& e : g.events) {
    Push(e);
    // One frame per event, so press, motion and release arrive in separate frames.
    app.StepFrame();
  }
  ASSERT_TRUE(Settle());
  EXPECT_EQ(GameManager::MOVE, moves - g.movesSpent);
  EXPECT_EQ(PieceAt(kLeft, kRow), g.leftAfter);
  if (g.movesSpent > 0) {
    EXPECT_GT(Contance::SCORE, 0) << "the three greens lined up by the swap are cleared";
  } else {
    // The right cell is checked just for refused gestures: after a swap its green is cleared and
    // what lands there is not fixed.
    EXPECT_EQ(PieceAt(kRight, kRow), 'B');
    EXPECT_EQ(Contance::SCORE, 0);
  }
  // What the window shows of the left cell.
  app.StepFrame();
  const CellSpot* left = Spot(kLeft, kRow);
  ASSERT_NE(left, nullptr);
  // Compares the drawn picture with the same letter as the board's data. The patch is 25 by 25,
  // 625 pixels, so at least 79 must have the fruit's hue or the answer is '-'.
  EXPECT_EQ(nw::test::FruitIn(app.ReadPixels(), left->x, left->y), g.leftAfter);
}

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
                           // GoogleTest allows no spaces in test names, so "two taps" becomes
                           // "two_taps".
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

// A booster tapped with none left opens the shop over the board; closed, the board plays again.
class GamePopupInWindow : public ::testing::Test, public GameWindow {
 protected:
  void SetUp() override { Open(); }
  void TearDown() override { app.Shutdown(); }
  void Click(nw::Vec3 world) {
    int x = 0, y = 0;
    // Worked out once, so press and release land on the same pixel even if the view moves in
    // between.
    nw::test::WindowPixelOf(*o.camera, world, app.viewport(), x, y);
    for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
      SDL_Event ev{};
      ev.type = type;
      ev.button.x = x;
      ev.button.y = y;
      ev.button.button = SDL_BUTTON_LEFT;
      ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
      app.StepFrame();
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.StepFrame();
  }
  // The picture at a point given in reference pixels from the window's middle, y up.
  Rgb At(int x, int y) { return RgbOf(app.ReadPixels().At(240 + x, 427 - y)); }
};

TEST_F(GamePopupInWindow, ABoosterWithNoneLeftOpensTheShopOverTheBoardAndClosingItGivesTheBoardBack) {
  Booster* hammer = nullptr;
  for (const auto& root : nw::SceneManager::GetActiveScene()->roots())
    for (Booster* b : root->GetComponentsInChildren<Booster>())
      if (b->type == Booster::BoosterType::BREAKER) hammer = b;
  ASSERT_NE(hammer, nullptr);
  // Window pixel (240, 587), kept to tell the board from the shop and to recognise the board
  // afterwards.
  const Rgb before = At(0, -160);
  Click(hammer->gameObject()->position());
  Frames(70);
  PopupManager* stack = PopupManager::poupManager.Get();
  ASSERT_TRUE(stack->IsShowingPopup());
  // The shop's cream paper lies between its last row and its buttons, where the board was.
  const Rgb paper = At(0, -160);
  // Cream is bright in all three channels with blue the weakest, hence the falling limits.
  EXPECT_GT(paper.r, 230) << paper << " was " << before;
  EXPECT_GT(paper.g, 200) << paper;
  EXPECT_GT(paper.b, 150) << paper;

  nw::Input::InjectBackKey();
  Frames(70);
  EXPECT_FALSE(stack->IsShowingPopup());
  // Compared with a tolerance, not for equality, against the colour read before the click.
  EXPECT_TRUE(nw::test::Near(At(0, -160), before)) << At(0, -160) << " was " << before;
  EXPECT_TRUE(Idle()) << "the board takes the player's swaps again";
}

}  // namespace
