// The home screen in the window with the maker's server on this machine: the promotion panel's
// big tile shows the picture the server sent, and our own tile when the download fails.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "frontend/scenes/first_scene.h"
#include "frontend/scenes/scene_list.h"
#include "frontend/zel_ads_controller.h"
#include "platform/engine/scene.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/player_prefs.h"
#include "platform/services/device_services.h"
#include "sdl_fixture.h"
#include "services/zel_lib.h"
#include "tests/services/server_fixture.h"
#include "tests/support/png_bytes.h"

namespace {

using nw::test::Rgb;
using nw::test::RgbOf;

struct TileCase {
  const char* name;
  nw::testserver::Reply picture;
  bool shown;
};

class HomePictures : public ::testing::TestWithParam<TileCase> {
 protected:
  void SetUp() override {
    scene_list::RegisterGameScenes();
    FirstScene::nextScene = "Home";
    FirstScene::openAtOnce = true;
    nw::DeviceServices::Instance().Reset();
    nw::DeviceServices::Instance().reachabilityOverride =
        nw::NetworkReachability::ReachableViaLocalAreaNetwork;
    SmartMoreAppsController::isLoaded = false;
    ASSERT_TRUE(server.started);
    nw::sdl::AppOptions o;
    o.firstSceneIndex = 0;
    o.width = 480;
    o.height = 854;
    o.audio = false;
    o.assetDir = (std::filesystem::path(NW_SOURCE_DIR) / "assets").string();
    ASSERT_TRUE(app.Init(o));
    ZelLib::CreateInstance();  // as the game does after opening the window
  }
  void TearDown() override {
    app.Shutdown();
    FirstScene::nextScene = "Home";
    FirstScene::openAtOnce = false;
    nw::DeviceServices::Instance().Reset();
  }
  // Frames in real time until nothing is in flight and the frames' waits are over.
  void Settle() {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
      app.StepFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (nw::WebRequests::InFlight() > 0 && std::chrono::steady_clock::now() < until);
    for (int i = 0; i < 30; ++i) app.StepFrame();
  }
  // The picture at a point given in reference pixels from the screen's middle, y up.
  Rgb At(int x, int y) { return RgbOf(app.ReadPixels().At(240 + x, 427 - y)); }

  nw::MemoryPrefs store;
  nw::PrefsScope scope{store};
  nw::test::LocalServer server;
  nw::sdl::App app;
};

TEST_P(HomePictures, TheBigTileShowsTheServersPictureOrOurOwn) {
  server.server.SetReply("/img/thumb.png", GetParam().picture);
  Settle();
  auto* ads = nw::SceneManager::GetActiveScene()->FindRoot("ZelAds")->GetComponent<ZelAdsController>();
  ads->ShowSmartMoreApps();
  Settle();
  // The big tile spans x -162..162 and y 28..192; its spinner and button are elsewhere.
  const Rgb spot = At(-120, 150);
  const bool magenta = spot.r > 230 && spot.g < 30 && spot.b > 230;
  EXPECT_EQ(magenta, GetParam().shown) << spot;
}

INSTANTIATE_TEST_SUITE_P(
    Window, HomePictures,
    testing::Values(
        TileCase{"Served", nw::testserver::Reply::Text(200, nw::test::PngOf(24, 12, 0xff00ff)), true},
        TileCase{"NotFound", nw::testserver::Reply::Text(404, ""), false},
        TileCase{"NoPicture", nw::testserver::Reply::Text(200, "\x89PNG\r\n\x1a\n cut short"), false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
