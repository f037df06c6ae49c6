#pragma once
// The home screen headless as the game opens it, with the services facade made as the executable
// makes it; LocalServer-backed tests answer its start-up requests from tests/fixtures/server.
#include <memory>
#include <string>

#include "frontend/home_controller.h"
#include "frontend/zel_ads_controller.h"
#include "services/zel_lib.h"
#include "tests/frontend/frontend_fixture.h"
#include "tests/services/services_fixture.h"

namespace nw::test {

class HomeFixture : public FrontEnd {
 protected:
  HomeFixture() { ResetServices(); }
  ~HomeFixture() override {
    WebRequests::AbortAll();
    Texture2D::SetDecoder(nullptr);
  }
  // The facade, online or not, then the first scene and the home screen after it.
  void OpenHome(bool online) {
    if (online)
      DeviceServices::Instance().reachabilityOverride = NetworkReachability::ReachableViaLocalAreaNetwork;
    lib = ZelLib::CreateInstance();
    Launch();
    ASSERT_GT(UntilScene("Home"), 0);
    h.Frames(2);
  }
  // Opens the home screen again in the same run.
  void ReopenHome() {
    ASSERT_TRUE(SceneManager::LoadScene("Home"));
    h.Frames(2);
  }
  bool SettleRequests(double realSeconds = 10) {
    h.Frames(1);
    return PumpUntil(
        h.engine(), [] { return WebRequests::InFlight() == 0; }, realSeconds);
  }
  static HomeController* Home() { return FindPath("HomeController")->GetComponent<HomeController>(); }
  static ZelAdsController* Ads() { return FindPath("ZelAds")->GetComponent<ZelAdsController>(); }

  ZelLib* lib = nullptr;
};

}  // namespace nw::test
