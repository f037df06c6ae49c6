// The game drawn only where it changed: a shipped level's opening, its rest (turning sun rays,
// customers moving, the hint's pulse) and a swap with its refill, every frame the same pixels as
// the whole frame drawn again.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "board/game_manager.h"
#include "game_board.h"
#include "platform/engine/render.h"
#include "platform/sdl/scene_renderer.h"
#include "sdl_fixture.h"
#include "support/touch_drag.h"
#include "turn/game_play_controller.h"

namespace {

size_t Differing(const nw::sdl::Image& a, const nw::sdl::Image& b) {
  if (a.pixels.size() != b.pixels.size()) return std::max(a.pixels.size(), b.pixels.size());
  size_t n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
  return n;
}

class Redraw : public ::testing::Test {
 protected:
  void TearDown() override {
    app.Shutdown();
    ResetGameWideState();
  }
  // One frame drawn as the game's loop draws it, then the same frame drawn whole.
  void Frame(double delta) {
    app.StepFrame(delta, true);
    const nw::sdl::SceneRenderer::Damage& d = app.sceneRenderer().damage();
    partial += d.drawn && !d.whole;
    const nw::sdl::Image changes = app.ReadPixels();
    app.DrawAgain();
    const size_t differ = Differing(changes, app.ReadPixels());
    EXPECT_EQ(differ, 0u) << "frame " << frames;
    failed = failed || differ > 0;
    ++frames;
  }

  nw::sdl::App app;
  int frames = 0, partial = 0;
  bool failed = false;
};

TEST_F(Redraw, AShippedLevelDrawnByItsChangesShowsTheWholeFramesPixels) {
  HelpGame::lessonsOn = false;
  ASSERT_TRUE(nw::test::OpenGameWindow(
      app, GamePlayScene::FileSource(std::string(NW_SOURCE_DIR) + "/assets/levels/levels.json"), 3));
  const GamePlayScene::Objects o = GamePlayScene::Find();
  ASSERT_TRUE(o.mapController && o.gamePlayController && o.camera);
  constexpr double kStep = 1.0 / 30;
  // The opening, then rest until the hint has pulsed a while.
  for (int i = 0; i < 330 && !failed; ++i) Frame(kStep);
  Grid* from = nullptr;
  Grid* to = nullptr;
  ASSERT_TRUE(o.mapController->GetHelpSwap(from, to));
  nw::test::DragTouch(*o.camera, from, to, [&](nw::TouchPhase) { Frame(kStep); });
  for (int i = 0; i < 90 && !failed; ++i) Frame(kStep);  // the match, the fall and the refill
  EXPECT_LT(GameManager::MOVE, 25) << "the swap was played";
  EXPECT_GT(partial, frames / 2);
}

}  // namespace

namespace {

class Loop : public nw::test::SdlApp {};

// With nothing changing, the loop neither draws nor spins: it waits for the next timer (here a
// delayed call 0.4 s on), stepping the game's clock as the real one runs.
TEST_F(Loop, AStillSceneWaitsForItsNextTimerAndKeepsTheGamesTime) {
  assets.Write("sprites/red.svg", nw::test::SquareSvg("#ff0000"));
  nw::GameObject* piece = nullptr;
  Start([&] {
    piece = nw::GameObject::Create("piece");
    auto* s = piece->AddComponent<nw::SpriteRenderer>();
    s->sprite = "red";
  });
  double calledAt = -1;
  nw::Engine& engine = app.engine();
  engine.scheduler().DelayedCall(0.4f, [&] {
    calledAt = engine.time;
    piece->SetLocalPosition({1, 0, 0});
  });
  const double start = engine.time;
  const auto wallStart = std::chrono::steady_clock::now();
  int frames = 0, drawn = 0;
  while (calledAt < 0 && frames < 200) {
    ASSERT_TRUE(app.Frame());
    ++frames;
    drawn += app.sceneRenderer().damage().drawn;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  ASSERT_GE(calledAt, 0);
  EXPECT_GE(calledAt - start, 0.4 - 1e-3);
  EXPECT_GE(wall, 0.35);
  EXPECT_LE(frames, 16);  // 24 at the frame cap
  EXPECT_LE(drawn, 3);    // the first frames, until the sizes settle
  EXPECT_TRUE(app.sceneRenderer().damage().drawn) << "the call's move is drawn in its frame";
}

}  // namespace
