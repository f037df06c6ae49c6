// Rewarded videos from a bound button, through the persistent services object and the local video
// service: the music taken down and put back, the analytics events, the log lines, the waits.
#include "platform/services/video_ads.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "frontend/music_controller.h"
#include "frontend/ui_button.h"
#include "platform/engine/render.h"
#include "platform/engine/time.h"
#include "services/video_ads_controller.h"
#include "tests/services/services_fixture.h"

namespace {

// The label with the default brand word. The word comes from a setting, so a test that changes it
// must spell out its own label.
constexpr const char* kLabel = "Free Coins View Video Nectar Ads";

// A click goes from the button to the controller's ShowAd, which lowers the music, sends the
// "View" event and starts the video. When the video ends, its result comes back to the controller,
// which restores the volume, logs a line and, for a finished video only, sends the " OK" event.
class RewardedVideo : public nw::test::ServicesTest {
 protected:
  RewardedVideo() {
    music = MusicController::Ensure();
    ZelLib::CreateInstance();
    headless.Frames(2);  // the service loads its first video
    controller = VideoAdsController::videoAdsController.Get();
    button = nw::GameObject::Create("Watch")->AddComponent<UiButton>();
    // Looks the controller up at each click rather than keeping the pointer, so a click after the
    // controller is gone does nothing.
    button->onClick = [] {
      if (VideoAdsController* c = VideoAdsController::videoAdsController.Get()) c->ShowAd();
    };
  }

  float Volume() const { return music->audioSource->volume; }
  // The "View Video" events, by label.
  std::vector<std::string> ViewEvents() const {
    // Both category and action must match, so other events sent meanwhile do not disturb the exact
    // comparisons in the tests.
    std::vector<std::string> out;
    for (const nw::AnalyticsEvent& e : nw::Analytics::Instance().events) {
      if (e.category == "View Video" && e.action == "View") out.push_back(e.label);
    }
    return out;
  }
  // Compares whole entries: "show video" does not match "show rewardedVideo".
  bool Called(const std::string& call) const {
    for (const std::string& c : ads().calls)
      if (c == call) return true;
    return false;
  }
  static nw::VideoAds& ads() { return nw::VideoAds::Instance(); }

  MusicController* music = nullptr;
  VideoAdsController* controller = nullptr;
  UiButton* button = nullptr;
};

TEST_F(RewardedVideo, TheServiceStartsWithTheGamesIdFromItsSetting) {
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->ANDROID_GAME_ID, VideoAdsController::DEFAULT_GAME_ID);
  EXPECT_EQ(ads().gameId(), VideoAdsController::DEFAULT_GAME_ID);
  EXPECT_TRUE(ads().IsReady());
}

// One way for a video to end. resultAtEnd is what the service reports if the video plays out;
// closeEarly cuts it short before that, so the ClosedEarly case expects the skipped line although
// its resultAtEnd is Finished. events is the full list expected afterwards, including the one sent
// at the start.
struct EndCase {
  const char* name;
  nw::ShowResult resultAtEnd;
  bool closeEarly;
  const char* logLine;
  std::vector<std::string> events;
};

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class VideoEnd : public RewardedVideo, public ::testing::WithParamInterface<EndCase> {};

TEST_P(VideoEnd, MusicIsDownDuringTheVideoAndBackAfterIt) {
  const EndCase& c = GetParam();
  ads().resultAtEnd = c.resultAtEnd;
  // Opened before the click, so it catches every line from the start of the video to its result.
  nw::LogCapture log;
  const float before = Volume();
  // Were the music silent already, the zero checked during the video would prove nothing.
  ASSERT_GT(before, 0.f);
  button->Click();
  EXPECT_TRUE(ads().isShowing());
  EXPECT_EQ(Volume(), 0.f);
  EXPECT_EQ(ViewEvents(), std::vector<std::string>{kLabel});

  headless.Seconds(1);
  EXPECT_EQ(Volume(), 0.f);
  if (c.closeEarly) ads().CloseEarly();
  // Together with the second above, this runs past the video's full length, so a video that was
  // not closed has ended too.
  headless.Seconds(ads().videoSeconds);
  EXPECT_FALSE(ads().isShowing());
  EXPECT_EQ(Volume(), music->maxVolumn);  // volume 1, as far as the player lets it go
  EXPECT_EQ(ViewEvents(), c.events);
  EXPECT_TRUE(log.Contains(c.logLine));
  // Nothing reaches the wallet: the reward is announced only.
  EXPECT_EQ(prefs.GetInt("COIN", -1), -1);
}

// The last argument makes each case's name the end of its test name, which GoogleTest allows only
// letters, digits and underscores in.
INSTANTIATE_TEST_SUITE_P(Ends, VideoEnd,
                         ::testing::Values(EndCase{"Finished",
                                                   nw::ShowResult::Finished,
                                                   false,
                                                   "Ad Finished. Rewarding player...",
                                                   {kLabel, std::string(kLabel) + " OK"}},
                                           EndCase{"ClosedEarly",
                                                   nw::ShowResult::Finished,
                                                   true,
                                                   "Ad skipped. Son, I am dissapointed in you",
                                                   {kLabel}},
                                           EndCase{"Failed",
                                                   nw::ShowResult::Failed,
                                                   false,
                                                   "I swear this has never happened to me before",
                                                   {kLabel}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardedVideo, AnEmptyPlacementShowsTheDefaultOneAndANamedOneItself) {
  controller->ShowAd("");
  EXPECT_TRUE(Called("show video"));
  // The first video must be over before the next can show; the extra 0.1 s steps past its exact
  // end.
  headless.Seconds(ads().videoSeconds + 0.1);
  controller->ShowAd("rewardedVideo");
  EXPECT_TRUE(Called("show rewardedVideo"));
}

TEST_F(RewardedVideo, WithNoVideoReadyShowAdDoesNothingAndShowAdsWaitsForOne) {
  // The fixture has already loaded a video. Resetting the service, turning fill off and
  // initializing again leaves it running with nothing to show.
  ads().Reset();
  ads().fill = false;
  ads().Initialize(controller->ANDROID_GAME_ID, false);
  const float before = Volume();
  button->Click();
  headless.Seconds(2);
  EXPECT_FALSE(ads().isShowing());
  EXPECT_EQ(Volume(), before);
  EXPECT_TRUE(ViewEvents().empty());

  // Unlike ShowAd, this keeps waiting. It is still waiting after two seconds, and shows the video
  // once a load succeeds.
  controller->ShowAds();
  headless.Seconds(2);
  EXPECT_FALSE(ads().isShowing());
  ads().fill = true;  // the next load fills
  // Must be long enough for the service's next load attempt, yet shorter than the video, which has
  // to be playing still at the check below.
  headless.Seconds(1.1);
  ASSERT_TRUE(ads().isShowing());
  // Shown through the wait: the music is not taken down and no show event is sent...
  EXPECT_EQ(Volume(), before);
  EXPECT_TRUE(ViewEvents().empty());
  headless.Seconds(ads().videoSeconds);
  // ...but the finished result is reported as usual.
  EXPECT_EQ(ViewEvents(), std::vector<std::string>{std::string(kLabel) + " OK"});
  // The result handler sets the volume to its maximum however the video was started, even though
  // this path never lowered it.
  EXPECT_EQ(Volume(), music->maxVolumn);
}

TEST_F(RewardedVideo, WaitForAdHoldsTheGameStillWhileAVideoPlays) {
  // A scale other than 1 shows that the wait puts back the earlier value and not simply normal
  // speed.
  nw::Time::SetTimeScale(0.5f);
  controller->ShowAd();
  controller->Run(controller->WaitForAd());
  const double gameTime = headless.engine().time;
  headless.Seconds(1);
  EXPECT_EQ(nw::Time::timeScale(), 0.f);
  // Game time has not moved by a single frame, so the scale drops to 0 before the first step. The
  // video still runs to its end, so its length cannot be counted in game time.
  EXPECT_EQ(headless.engine().time, gameTime);
  headless.Seconds(ads().videoSeconds);
  EXPECT_EQ(nw::Time::timeScale(), 0.5f);
  EXPECT_GT(headless.engine().time, gameTime);
}

TEST_F(RewardedVideo, TheBrandWordIsASetting) {
  // The controller already exists, so the word must be read when the video is shown, not when the
  // controller is created.
  prefs.SetString(nw::VideoAds::BRAND_KEY, "Juicy");
  controller->ShowAd();
  EXPECT_EQ(ViewEvents(), std::vector<std::string>{"Free Coins View Video Juicy Ads"});
}

TEST_F(RewardedVideo, TheDemoCountsItsOwnCoinsAndLeavesTheMusicAlone) {
  nw::GameObject* obj = nw::GameObject::Create("Demo");
  auto* demo = obj->AddComponent<VideoAdsDemo>();
  // The demo writes its count to this text, so it is set before the first reward.
  demo->coinTxt = obj->AddComponent<nw::TextRenderer>();
  EXPECT_EQ(demo->ANDROID_GAME_ID, VideoAdsDemo::DEFAULT_GAME_ID);
  EXPECT_EQ(demo->ANDROID_GAME_ID.size(), 5u);
  const float before = Volume();
  for (int i = 0; i < 3; ++i) {
    // Gives the service frames to load a video before each show, as ShowAd does not wait for one.
    headless.Frames(2);
    demo->ShowAd();
    EXPECT_TRUE(ads().isShowing());
    EXPECT_EQ(Volume(), before);
    headless.Seconds(ads().videoSeconds + 0.1);
  }
  // Three finished videos at 5 coins each. The count is the demo's own, and no "View Video" event
  // is sent.
  EXPECT_EQ(demo->coins, 15);
  EXPECT_EQ(demo->coinTxt->text, "15");
  EXPECT_TRUE(ViewEvents().empty());
}

}  // namespace
