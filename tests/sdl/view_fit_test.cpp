// The game scene in windows of every shape: the whole view fits, and the board's pieces are
// drawn only inside the board.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "frontend/scenes/game_play_scene.h"
#include "game_board.h"
#include "platform/engine/camera.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "platform/sdl/app.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

namespace {

using nw::test::CellSpot;

struct Shape {
  const char* name;
  int width, height;
};
std::ostream& operator<<(std::ostream& o, const Shape& s) {
  return o << s.name;
}

class GameView : public ::testing::TestWithParam<Shape> {
 protected:
  void TearDown() override {
    app.Shutdown();
    Contance::ResetAllForTests();
  }
  // The game at the reference size, its window then set to `width` x `height` before the
  // scene's first frame; runs the intro.
  void Open(const std::vector<std::string>& rows, int width, int height) {
    nw::test::PrepareGamePlay(GamePlayScene::TextsSource({nw::test::PlainLevel(rows, 20)}));
    nw::sdl::AppOptions options;
    options.firstScene = GamePlayScene::NAME;
    options.audio = false;
    options.assetDir = std::string(NW_SOURCE_DIR) + "/assets";
    ASSERT_TRUE(app.Init(options));
    GamePlayScene::SetLevelSource(nullptr);
    SDL_SetWindowSize(app.window(), width, height);
    o = GamePlayScene::Find();
    ASSERT_TRUE(o.mapController && o.gamePlayController && o.camera);
    ASSERT_TRUE(FramesUntil([&] { return Idle(); }, 600));
  }
  bool Idle() const {
    return GameManager::gameState == GameManager::GameState::PLAYING &&
           o.gamePlayController->isReceivingInput && !o.mapController->isProcessing &&
           !o.mapController->isSwapping && !o.mapController->HasProcessingGrids();
  }
  template <class P>
  bool FramesUntil(P pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      app.StepFrame();
    }
    return pred();
  }
  // The window pixel under a world point.
  void PixelOf(nw::Vec3 world, int& x, int& y) const {
    nw::test::WindowPixelOf(*o.camera, world, app.viewport(), x, y);
  }
  // Pixels per world unit on the board.
  float CellPixels() const {
    int x0, y0, x1, y1;
    const nw::Vec3 a = o.mapController->gridList[0]->gameObject()->position();
    PixelOf(a, x0, y0);
    PixelOf(a + nw::Vec3(o.mapController->gameObject()->lossyScale().x, 0, 0), x1, y1);
    return float(x1 - x0);
  }

  nw::sdl::App app;
  GamePlayScene::Objects o;
};

// The nine-wide board of the widest levels, with the counters above it.
const std::vector<std::string> kWideBoard = {
    "RGBOPYRGB", "GBOPYRGBO", "RGBOPYRGB", "YROGBPYRO", "BOPYRGBOP", "OPYRGBOPY", "PYRGBOPYR", "RGBOPYRGB",
};

TEST_P(GameView, TheBoardAndTheCountersFitInsideTheWindow) {
  const Shape& s = GetParam();
  Open(kWideBoard, s.width, s.height);
  const nw::sdl::Viewport& v = app.viewport();
  ASSERT_EQ(v.windowWidth, s.width);
  ASSERT_EQ(v.windowHeight, s.height);
  const float cell = CellPixels();
  ASSERT_GT(cell, 8.f);
  // Every cell lies inside the window and shows its fruit.
  const nw::sdl::Image img = app.ReadPixels();
  for (const CellSpot& c : nw::test::CellsOfActiveBoard(v)) {
    SCOPED_TRACE(testing::Message() << "cell " << c.column << "_" << c.row);
    EXPECT_GE(c.x - cell / 2, 0);
    EXPECT_LE(c.x + cell / 2, s.width);
    EXPECT_GE(c.y - cell / 2, 0);
    EXPECT_LE(c.y + cell / 2, s.height);
    EXPECT_EQ(nw::test::FruitIn(img, c.x, c.y, std::max(3, int(cell / 4))), c.piece);
  }
  // The counters' numbers and their labels above them.
  nw::Scene* scene = nw::SceneManager::GetActiveScene();
  ASSERT_NE(scene, nullptr);
  for (const char* name : {"GamePlayController", "Score"}) {
    nw::GameObject* root = scene->FindRoot(name);
    ASSERT_NE(root, nullptr) << name;
    std::vector<nw::GameObject*> objects{root};
    for (size_t i = 0; i < objects.size(); ++i)
      for (const auto& child : objects[i]->children()) objects.push_back(child.get());
    for (nw::GameObject* obj : objects) {
      if (!obj->GetComponent<nw::TextRenderer>()) continue;
      int x, y;
      PixelOf(obj->position(), x, y);
      SCOPED_TRACE(obj->name());
      EXPECT_GE(x - cell / 2, 0);
      EXPECT_LE(x + cell / 2, s.width);
      EXPECT_GE(y - cell / 2, 0);
      EXPECT_LT(y + cell / 2, s.height);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, GameView,
                         ::testing::Values(Shape{"Narrow300x1000", 300, 1000},
                                           Shape{"Reference480x854", 480, 854},
                                           Shape{"Landscape800x600", 800, 600},
                                           Shape{"Square1024x1024", 1024, 1024},
                                           Shape{"Sliver200x900", 200, 900}),
                         [](const auto& info) { return std::string(info.param.name); });

// New pieces come in through the board's top edge: while the board refills, the band above the
// top row (where the frame is drawn) looks as it does on a quiet board.
TEST(GameBoardClip, RefillsAreNotDrawnAboveTheBoard) {
  nw::test::PrepareGamePlay(
      GamePlayScene::TextsSource({nw::test::PlainLevel(nw::test::kSixColourBoard, 20)}));
  nw::sdl::App app;
  nw::sdl::AppOptions options;
  options.firstScene = GamePlayScene::NAME;
  options.audio = false;
  options.assetDir = std::string(NW_SOURCE_DIR) + "/assets";
  ASSERT_TRUE(app.Init(options));
  GamePlayScene::SetLevelSource(nullptr);
  GamePlayScene::Objects o = GamePlayScene::Find();
  ASSERT_TRUE(o.mapController && o.gamePlayController && o.camera);
  auto idle = [&] {
    return GameManager::gameState == GameManager::GameState::PLAYING &&
           o.gamePlayController->isReceivingInput && !o.mapController->isProcessing &&
           !o.mapController->HasProcessingGrids();
  };
  for (int i = 0; i < 600 && !idle(); ++i) app.StepFrame();
  ASSERT_TRUE(idle());
  for (int i = 0; i < 30; ++i) app.StepFrame();

  // The band: from the top row's upper edge up half a cell, over the whole board's width.
  const nw::sdl::Viewport& v = app.viewport();
  const int w = Contance::width, h = Contance::height;
  const float scale = o.mapController->gameObject()->lossyScale().x;
  int left, top, right, edge;
  nw::test::WindowPixelOf(*o.camera,
                          o.mapController->gridList[size_t((h - 1) * w)]->gameObject()->position() +
                              nw::Vec3(-0.5f * scale, 1.0f * scale, 0),
                          v, left, top);
  nw::test::WindowPixelOf(*o.camera,
                          o.mapController->gridList[size_t(h * w - 1)]->gameObject()->position() +
                              nw::Vec3(0.5f * scale, 0.5f * scale, 0),
                          v, right, edge);
  ASSERT_LT(left, right);
  ASSERT_LT(top, edge);
  const nw::sdl::Image quiet = app.ReadPixels();

  // G and B of the second row from the top swapped: G G G down column 1 from the top row.
  nw::Vec3 a = o.mapController->gridList[size_t((h - 2) * w)]->gameObject()->position();
  nw::Vec3 b = o.mapController->gridList[size_t((h - 2) * w + 1)]->gameObject()->position();
  int ax, ay, bx, by;
  nw::test::WindowPixelOf(*o.camera, a, v, ax, ay);
  nw::test::WindowPixelOf(*o.camera, b, v, bx, by);
  auto mouse = [&](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
    }
    SDL_PushEvent(&e);
    app.StepFrame();
  };
  mouse(SDL_MOUSEBUTTONDOWN, ax, ay);
  mouse(SDL_MOUSEMOTION, bx, by);
  mouse(SDL_MOUSEBUTTONUP, bx, by);
  bool refilled = false;
  for (int frame = 0; frame < 240; ++frame) {
    app.StepFrame();
    refilled = refilled || o.mapController->HasProcessingGrids();
    const nw::sdl::Image now = app.ReadPixels();
    int changed = 0;
    for (int y = top; y < edge - 1; ++y)
      for (int x = left; x < right; ++x) changed += now.At(x, y) != quiet.At(x, y);
    ASSERT_EQ(changed, 0) << "frame " << frame << ": a piece is drawn above the board";
  }
  EXPECT_TRUE(refilled) << "the swap made no match";
  EXPECT_EQ(GameManager::MOVE, 19);
  app.Shutdown();
  Contance::ResetAllForTests();
}

}  // namespace
