// The home screen in the window: the credits popup slides in over the dim screen and the back
// key takes it away again.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/home_controller.h"
#include "frontend/popup_manager.h"
#include "frontend/scenes/first_scene.h"
#include "frontend/scenes/scene_list.h"
#include "platform/engine/input.h"
#include "platform/engine/scene.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/player_prefs.h"
#include "platform/sdl/app.h"
#include "sdl_fixture.h"

namespace {

using nw::test::Rgb;
using nw::test::RgbOf;

class HomeWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_list::RegisterGameScenes();
    FirstScene::nextScene = "Home";
    FirstScene::openAtOnce = true;
    nw::sdl::AppOptions o;
    o.firstSceneIndex = 0;
    o.width = 480;
    o.height = 854;
    o.audio = false;
    o.assetDir = (std::filesystem::path(NW_SOURCE_DIR) / "assets").string();
    ASSERT_TRUE(app.Init(o));
    Seconds(1);  // the home screen's fade has cleared
  }
  void TearDown() override {
    app.Shutdown();
    FirstScene::nextScene = "Home";
    FirstScene::openAtOnce = false;
  }
  void Seconds(double s) {
    for (int i = 0; i < int(s * 60 + 0.5); ++i) app.StepFrame();
  }
  // The picture at a point given in reference pixels from the screen's middle, y up.
  Rgb At(int x, int y) { return RgbOf(app.ReadPixels().At(240 + x, 427 - y)); }

  nw::MemoryPrefs store;
  nw::PrefsScope scope{store};
  nw::sdl::App app;
};

int Brightness(Rgb c) {
  return c.r + c.g + c.b;
}

TEST_F(HomeWindow, TheCreditsPopupSlidesInOverTheDimAndTheBackKeyClosesIt) {
  ASSERT_EQ(nw::SceneManager::GetActiveScene()->name(), "Home");
  const Rgb panelSpot = At(-150, -200), outside = At(0, 380);
  auto* home = nw::SceneManager::GetActiveScene()->FindRoot("HomeController")->GetComponent<HomeController>();
  home->ShowCredits();
  Seconds(1.2);
  const Rgb onPanel = At(-150, -200), dimmed = At(0, 380);
  // Cream paper where the sunset was; the screen around the panel darker than before.
  EXPECT_GT(onPanel.r, 230) << onPanel;
  EXPECT_GT(onPanel.g, 200) << onPanel;
  EXPECT_GT(onPanel.b, 150) << onPanel << " was " << panelSpot;
  EXPECT_LT(Brightness(dimmed), Brightness(outside) / 2) << dimmed << " was " << outside;
  nw::Input::InjectBackKey();
  Seconds(1);
  EXPECT_FALSE(PopupManager::poupManager->IsShowingPopup());
  EXPECT_TRUE(nw::test::Near(At(-150, -200), panelSpot)) << At(-150, -200) << " was " << panelSpot;
  EXPECT_TRUE(nw::test::Near(At(0, 380), outside)) << At(0, 380) << " was " << outside;
}

}  // namespace
