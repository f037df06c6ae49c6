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
#include "board/tile.h"
#include "frontend/scenes/game_play_scene.h"
#include "game_board.h"
#include "platform/engine/camera.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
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
    ASSERT_TRUE(nw::test::OpenGameWindow(app, GamePlayScene::TextsSource({nw::test::PlainLevel(rows, 20)})));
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
      const auto* text = obj->GetComponent<nw::TextRenderer>();
      if (!text) continue;
      int x, y;
      PixelOf(obj->position(), x, y);
      SCOPED_TRACE(obj->name());
      // Its line, as high as the text's size, lies inside the window.
      const float halfLine =
          text->fontSize * obj->lossyScale().y * cell / o.mapController->gameObject()->lossyScale().x / 2;
      EXPECT_GE(x - cell / 2, 0);
      EXPECT_LE(x + cell / 2, s.width);
      EXPECT_GE(y - halfLine, 0);
      EXPECT_LT(y + halfLine, s.height);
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

// New pieces come in through the board's top edge: every piece seen above the top row while
// the board refills is drawn on the pieces' layer under the board's clip, which covers exactly
// the cells (the clip itself is shown cutting pixels in the drawing tests).
TEST(GameBoardClip, RefillsAboveTheBoardAreUnderItsClip) {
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
  const int w = Contance::width, h = Contance::height;
  nw::GameObject* container = o.mapController->gridList[0]->gameObject()->parent();
  ASSERT_NE(container, nullptr);
  const nw::ClipArea* clip = container->GetComponent<nw::ClipArea>();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->sortingLayerName, "Tile");
  EXPECT_FLOAT_EQ(clip->size.x, float(w));
  EXPECT_FLOAT_EQ(clip->size.y, float(h));

  // G and B of the second row from the top swapped: G G G down column 1 from the top row.
  const nw::sdl::Viewport& v = app.viewport();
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
  const float topEdge = container->position().y + 0.5f * float(h) * container->lossyScale().y;
  int above = 0;
  for (int frame = 0; frame < 240; ++frame) {
    app.StepFrame();
    for (const Ref<Grid>& g : o.mapController->gridList) {
      const Tile* t = g ? g->GetTile() : nullptr;
      if (!t || !t->mainRender || t->gameObject()->position().y - 0.5f <= topEdge) continue;
      ++above;
      EXPECT_EQ(t->mainRender->sortingLayerName, "Tile") << "frame " << frame;
      EXPECT_TRUE(t->gameObject()->IsChildOf(container)) << "frame " << frame;
    }
  }
  EXPECT_GT(above, 0) << "no refill came in from above";
  EXPECT_EQ(GameManager::MOVE, 19);
  app.Shutdown();
  Contance::ResetAllForTests();
}

}  // namespace
