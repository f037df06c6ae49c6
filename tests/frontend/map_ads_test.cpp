// The level advertisement on the map: the button by the remote pair, the popup with its picture
// fetched once and again after a failure, the download, and the back key, headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/level_ads_controller.h"
#include "platform/services/analytics.h"
#include "platform/services/device_services.h"
#include "tests/frontend/map_fixture.h"
#include "tests/services/services_fixture.h"

namespace {

class MapAds : public nw::test::MapFixture {
 protected:
  MapAds() { nw::test::ResetServices(); }
  ~MapAds() override {
    nw::WebRequests::AbortAll();
    nw::Texture2D::SetDecoder(nullptr);
  }
  // The facade with the given pair, online, then the map.
  void OpenWith(const std::string& url, const std::string& image) {
    nw::DeviceServices::Instance().reachabilityOverride =
        nw::NetworkReachability::ReachableViaLocalAreaNetwork;
    lib = ZelLib::CreateInstance();
    lib->dataInfo.levelAds = LevelAds{url, image};
    OpenMap();
  }
  bool Settle() {
    h.Frames(1);
    return nw::test::PumpUntil(
        h.engine(), [] { return nw::WebRequests::InFlight() == 0; }, 10);
  }
  static nw::GameObject* Part(const char* path) { return FindPath(std::string("LevelAds/") + path); }
  // The popup's picture: the download once it is in, none while our own picture stands in.
  static std::shared_ptr<nw::Texture2D> Shown() {
    return Part("LevelAdsPopup/Picture")->GetComponent<nw::SpriteRenderer>()->picture;
  }
  ZelLib* lib = nullptr;
};

// The button: hidden without an address or without a picture, shown with both.
struct PairCase {
  const char* name;
  const char* url;
  const char* image;
  bool shown;
};
class MapAdsButton : public MapAds, public testing::WithParamInterface<PairCase> {};

TEST_P(MapAdsButton, FollowsTheRemotePair) {
  OpenWith(GetParam().url, GetParam().image);
  EXPECT_EQ(Part("LevelAdsButton")->activeSelf(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Map, MapAdsButton,
                         testing::Values(PairCase{"Both", "https://example.org/app",
                                                  "https://example.org/a.png", true},
                                         PairCase{"NoPicture", "https://example.org/app", "", false},
                                         PairCase{"NoAddress", "", "https://example.org/a.png", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapAds, OpeningFetchesThePictureOnceAndDownloadOpensTheStore) {
  nw::test::LocalServer server;
  ASSERT_TRUE(server.started);
  OpenWith(server.Url("/app/other"), server.Url("/img/share1.png"));
  ASSERT_TRUE(Settle());
  lib->dataInfo.levelAds = LevelAds{server.Url("/app/other"), server.Url("/img/share1.png")};
  TapObject(Part("LevelAdsButton"));
  EXPECT_TRUE(LevelAdsController::isPopupLevelAds);
  EXPECT_TRUE(Part("LevelAdsPopup/Loading")->activeSelf());
  EXPECT_FALSE(Part("LevelAdsButton")->activeSelf());
  EXPECT_EQ(nw::Analytics::Instance().screens.back(), "Level Ad Screen");
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(Part("LevelAdsPopup/Loading")->activeSelf());
  EXPECT_TRUE(Part("LevelAdsPopup/Picture")->activeSelf());
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Shown()->width(), 8) << "the served picture";
  EXPECT_TRUE(Part("LevelAdsPopup/Download")->activeSelf());
  // A level button behind it does not open.
  TapObject(LevelButton(1));
  EXPECT_FALSE(SizeScroll::selected);
  TapObject(Part("LevelAdsPopup/Close"));
  EXPECT_FALSE(Part("LevelAdsPopup")->activeSelf());
  EXPECT_TRUE(Part("LevelAdsButton")->activeSelf());
  // Again: the picture at once, no second request.
  TapObject(Part("LevelAdsButton"));
  EXPECT_EQ(nw::WebRequests::InFlight(), 0u);
  EXPECT_TRUE(Part("LevelAdsPopup/Download")->activeSelf());
  const size_t events = nw::Analytics::Instance().events.size();
  TapObject(Part("LevelAdsPopup/Download"));
  EXPECT_EQ(nw::DeviceServices::Instance().openedUrls, std::vector<std::string>{server.Url("/app/other")});
  EXPECT_FALSE(Part("LevelAdsPopup")->activeSelf());
  EXPECT_TRUE(Part("LevelAdsButton")->activeSelf());
  ASSERT_EQ(nw::Analytics::Instance().events.size(), events + 1);
  EXPECT_EQ(nw::Analytics::Instance().events.back().label, "Click Level Ad");
}

TEST_F(MapAds, AFailedPictureKeepsTheIndicatorAndIsAskedForAgain) {
  nw::test::LocalServer server;
  ASSERT_TRUE(server.started);
  OpenWith("https://example.org/app", server.Url("/img/missing.png"));
  ASSERT_TRUE(Settle());
  lib->dataInfo.levelAds = LevelAds{"https://example.org/app", server.Url("/img/missing.png")};
  TapObject(Part("LevelAdsButton"));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Part("LevelAdsPopup/Loading")->activeSelf());
  EXPECT_FALSE(Part("LevelAdsPopup/Download")->activeSelf());
  EXPECT_FALSE(Shown());
  TapObject(Part("LevelAdsPopup/Close"));
  TapObject(Part("LevelAdsButton"));
  EXPECT_EQ(nw::WebRequests::InFlight(), 1u) << "asked again";
  ASSERT_TRUE(Settle());
  // An address with a long extension is never asked for.
  TapObject(Part("LevelAdsPopup/Close"));
  lib->dataInfo.levelAds.image = "https://example.org/picture.jpeg";
  TapObject(Part("LevelAdsButton"));
  EXPECT_EQ(nw::WebRequests::InFlight(), 0u);
  EXPECT_TRUE(Part("LevelAdsPopup/Loading")->activeSelf());
}

TEST_F(MapAds, TheBackKeyClosesThePopupATenthLaterAndTheMapStaysPut) {
  OpenWith("https://example.org/app", "https://example.org/a.jpeg");
  TapObject(Part("LevelAdsButton"));
  Back();
  EXPECT_TRUE(Part("LevelAdsPopup")->activeSelf());
  h.Seconds(0.12);
  EXPECT_FALSE(Part("LevelAdsPopup")->activeSelf());
  EXPECT_FALSE(LevelAdsController::isPopupLevelAds);
  EXPECT_EQ(Active(), "MapLevel");
}

}  // namespace
