// The game scene in a window: a booster tapped with none left opens the shop over the board,
// and once the shop is closed the board takes a swap again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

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

namespace {

using nw::test::Rgb;
using nw::test::RgbOf;

class GamePopupInWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    nw::test::PrepareGamePlay(
        GamePlayScene::TextsSource({nw::test::PlainLevel(nw::test::kSixColourBoard, 20)}));
    nw::sdl::AppOptions options;
    options.firstScene = GamePlayScene::NAME;
    options.audio = false;
    options.assetDir = std::string(NW_SOURCE_DIR) + "/assets";
    ASSERT_TRUE(app.Init(options));
    GamePlayScene::SetLevelSource(nullptr);
    o = GamePlayScene::Find();
    ASSERT_TRUE(o.mapController && o.gamePlayController && o.camera);
    ASSERT_TRUE(FramesUntil([&] { return Idle(); }, 600));
  }
  void TearDown() override { app.Shutdown(); }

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
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.StepFrame();
  }
  void Click(nw::Vec3 world) {
    int x = 0, y = 0;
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
  // The picture at a point given in reference pixels from the window's middle, y up.
  Rgb At(int x, int y) { return RgbOf(app.ReadPixels().At(240 + x, 427 - y)); }

  nw::MemoryPrefs store;  // a new player: no boosters, no coins
  nw::PrefsScope scope{store};
  nw::sdl::App app;
  GamePlayScene::Objects o;
};

TEST_F(GamePopupInWindow, ABoosterWithNoneLeftOpensTheShopOverTheBoardAndClosingItGivesTheBoardBack) {
  Booster* hammer = nullptr;
  for (const auto& root : nw::SceneManager::GetActiveScene()->roots())
    for (Booster* b : root->GetComponentsInChildren<Booster>())
      if (b->type == Booster::BoosterType::BREAKER) hammer = b;
  ASSERT_NE(hammer, nullptr);
  const Rgb before = At(0, -160);
  Click(hammer->gameObject()->position());
  Frames(70);
  PopupManager* stack = PopupManager::poupManager.Get();
  ASSERT_TRUE(stack->IsShowingPopup());
  // The shop's cream paper lies between its last row and its buttons, where the board was.
  const Rgb paper = At(0, -160);
  EXPECT_GT(paper.r, 230) << paper << " was " << before;
  EXPECT_GT(paper.g, 200) << paper;
  EXPECT_GT(paper.b, 150) << paper;

  nw::Input::InjectBackKey();
  Frames(70);
  EXPECT_FALSE(stack->IsShowingPopup());
  EXPECT_TRUE(nw::test::Near(At(0, -160), before)) << At(0, -160) << " was " << before;
  EXPECT_TRUE(Idle()) << "the board takes the player's swaps again";
}

}  // namespace
