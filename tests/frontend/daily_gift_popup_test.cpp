// The daily gift popup in the home screen: the calendar, the task row and the countdown as the
// player sees them, the reminder switch, the badge of the daily-gift button and the notice that
// a task is complete.
#include <gtest/gtest.h>

#include <string>

#include "frontend/daily_gift_handler.h"
#include "platform/clock/system_clock.h"
#include "platform/engine/render.h"
#include "platform/notifications/local_notifications.h"
#include "services/zel_lib.h"
#include "tests/frontend/economy_fixture.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

using nw::Prefs;
using nw::test::kHour;
using nw::test::kSecond;
using nw::test::kT0;
using H = DailyGiftHandler;

class DailyGiftPopup : public nw::test::FrontEnd {
 protected:
  DailyGiftPopup() {
    nw::SystemClock::Set(kT0);
    auto terms = nw::test::EconomyTerms();
    terms["play"] = "Play";
    nw::Localization::SetLanguagesForTest({{"English", terms}});
    nw::LocalNotifications::Instance().Reset();
  }
  // Day 1 of the game's texts (45 pieces for 15 coins), its progress and its last rollover.
  void Store(int progress, std::int64_t stamp) {
    Prefs::SetString("LAST_REWARD_TIMESTAMP", std::to_string(stamp));
    Prefs::SetInt("CURRENT_DAILY_GIFT_KEY", 1);
    Prefs::SetInt("QUANTITY_OF_TASK", 45);
    Prefs::SetInt("QUANTITY_OF_TASK_COMPLETE", progress);
    Prefs::SetInt("color", 4);
  }
  void OpenHome() {
    ZelLib::CreateInstance();
    Launch();
    ASSERT_GT(UntilScene("Home"), 0);
  }
  void OpenPopup() {
    Tap("EconomyButtons/DailyGift");
    h.Seconds(1);
    ASSERT_TRUE(FindPath("PopupManager/PopupDailyGift")->activeSelf());
  }
  static std::string Text(const std::string& path) {
    nw::GameObject* o = FindPath(path);
    auto* t = o ? o->GetComponent<nw::TextRenderer>() : nullptr;
    return t ? t->text : "<none: " + path + ">";
  }
  static bool On(const std::string& path) {
    nw::GameObject* o = FindPath(path);
    return o && o->activeInHierarchy();
  }
  static constexpr const char* kPopup = "PopupManager/PopupDailyGift/";
};

TEST_F(DailyGiftPopup, ShowsTodayTheTaskAndTheTimeLeftThenTheRolloverAsItHappens) {
  Store(3, kT0 - 24 * kHour + 5 * kSecond);
  OpenHome();
  Prefs::SetString("ENABLE_SHOW_DAILY_GIFT", "true");
  OpenPopup();
  const std::string p = kPopup;
  EXPECT_FALSE(Prefs::HasKey("ENABLE_SHOW_DAILY_GIFT"));
  EXPECT_EQ(Text(p + "Days/Day1/Date"), "Day 1");
  EXPECT_EQ(Text(p + "Days/Day2/Date"), "Today");
  EXPECT_EQ(Text(p + "Days/Day5/Date"), "Day 5");
  EXPECT_EQ(Text(p + "Days/Day1/Coins"), "10");
  EXPECT_EQ(Text(p + "Days/Day5/Coins"), "40");
  EXPECT_TRUE(On(p + "Days/Day2/CompleteBg"));
  EXPECT_FALSE(On(p + "Days/Day2/CompleteTick"));
  EXPECT_FALSE(On(p + "Days/Day1/CompleteBg"));
  EXPECT_EQ(Text(p + "Task/TaskText"), "Collect 45 pieces");
  EXPECT_EQ(Text(p + "Task/ProgressText"), "3/45");
  EXPECT_EQ(FindPath(p + "Task/ItemImage")->GetComponent<nw::SpriteRenderer>()->sprite, "fruit_red");
  EXPECT_NEAR(FindPath(p + "Task/Progress/Fill")->GetComponent<nw::SpriteRenderer>()->size.x, 240.f * 3 / 45,
              1e-3);
  EXPECT_FALSE(On(p + "Task/CompleteItem"));
  EXPECT_EQ(Text(p + "TimeTitle"), "Time left:");
  EXPECT_EQ(Text(p + "Time"), "00:00:05");
  EXPECT_TRUE(On(p + "Remind/Checkmark"));

  // Six seconds on, the open task was not done: the calendar starts again at day 1.
  nw::SystemClock::Advance(6 * kSecond);
  h.Frames(2);
  EXPECT_EQ(Text(p + "Days/Day1/Date"), "Today");
  EXPECT_EQ(Text(p + "Days/Day2/Date"), "Day 2");
  EXPECT_EQ(Text(p + "Task/TaskText"), "Collect 30 pieces");
  EXPECT_EQ(Text(p + "Task/ProgressText"), "0/30");
  EXPECT_EQ(Text(p + "Time"), "00:00:00");  // 24 hours: whole days are not shown

  Back();
  h.Seconds(1);
  EXPECT_FALSE(On("PopupManager/PopupDailyGift"));
}

TEST_F(DailyGiftPopup, ADoneTaskShowsItsTickAndTheTimeToTheNextGift) {
  Store(45, kT0 + kHour);  // the clock was set back an hour: 25 hours to go
  OpenHome();
  OpenPopup();
  const std::string p = kPopup;
  // Whole days are dropped from the display: 25 hours show as 01:00:00.
  EXPECT_EQ(Text(p + "Time"), "01:00:00");
  EXPECT_EQ(Text(p + "TimeTitle"), "Next gift in:");
  EXPECT_EQ(Text(p + "Task/TaskText"), "Task complete!");
  EXPECT_TRUE(On(p + "Task/CompleteItem"));
  // The tick takes the place of the item, so the picture and its background both go.
  EXPECT_FALSE(On(p + "Task/ItemBg"));
  EXPECT_FALSE(On(p + "Task/ItemImage"));
  EXPECT_TRUE(On(p + "Days/Day2/CompleteTick"));
}

// The calendar moves on only from a done day: after the rollover the days before today keep
// their ticks, today has none while its task is open, and a calendar started again has none.
TEST_F(DailyGiftPopup, TheDaysAlreadyDoneKeepTheirTicksAfterTheDayRollsOver) {
  Store(45, kT0 - 24 * kHour + 5 * kSecond);  // day 2 done, its rollover 5 s away
  OpenHome();
  OpenPopup();
  const std::string p = kPopup;
  auto ticks = [&p] {
    std::string out;
    for (int d = 1; d <= 5; ++d) out += On(p + "Days/Day" + std::to_string(d) + "/CompleteTick") ? "v" : "-";
    return out;
  };
  EXPECT_EQ(ticks(), "vv---") << "day 1 done before, day 2 done today";
  nw::SystemClock::Advance(6 * kSecond);
  h.Frames(2);
  EXPECT_EQ(Text(p + "Days/Day3/Date"), "Today");
  EXPECT_EQ(ticks(), "vv---") << "days 1 and 2 done, day 3 open";
  EXPECT_TRUE(On(p + "Days/Day3/CompleteBg"));
  EXPECT_FALSE(On(p + "Days/Day2/CompleteBg"));

  // A whole day without the task done: the calendar starts again, with no tick.
  nw::SystemClock::Advance(kHour);
  h.Frames(2);
  nw::SystemClock::Advance(23 * kHour + kSecond);
  h.Frames(2);
  EXPECT_EQ(Text(p + "Days/Day1/Date"), "Today");
  EXPECT_EQ(ticks(), "-----");
}

TEST_F(DailyGiftPopup, TheReminderSwitchTurnsTheReminderOffAndOnAgain) {
  OpenHome();
  OpenPopup();
  const std::string p = kPopup;
  auto& notices = nw::LocalNotifications::Instance();
  notices.calls.clear();
  Tap(p + "Remind");
  EXPECT_FALSE(On(p + "Remind/Checkmark"));
  EXPECT_EQ(Prefs::GetString("SHOW_NOTIFICATION_DAILY_GIFT_KEY"), "false");
  EXPECT_TRUE(notices.calls.empty());  // cancelled at the next focus loss
  nw::Application::SetFocus(false);
  EXPECT_EQ(notices.calls, std::vector<std::string>{"cancel 1"});
  nw::Application::SetFocus(true);

  Tap(p + "Remind");
  EXPECT_TRUE(On(p + "Remind/Checkmark"));
  EXPECT_FALSE(Prefs::HasKey("SHOW_NOTIFICATION_DAILY_GIFT_KEY"));
  EXPECT_EQ(notices.calls.back(), "schedule 1 after 86400 s every 86400 s");

  // Shown again, the switch reads the stored opt-out.
  Prefs::SetString("SHOW_NOTIFICATION_DAILY_GIFT_KEY", "false");
  Back();
  h.Seconds(1);
  OpenPopup();
  EXPECT_FALSE(On(p + "Remind/Checkmark"));
}

TEST_F(DailyGiftPopup, TheBadgeShowsAnOpenTaskAndIsCheckedEveryThirtySeconds) {
  // One piece short of 45, so a single count completes the task.
  Store(44, kT0);
  OpenHome();
  EXPECT_TRUE(On("EconomyButtons/DailyGift/Badge"));
  // Completes the task, yet the badge stays until its next check: still on after 29 s, gone after
  // 31 s.
  ZelLib::zelLib->dailyGiftHandler->CountItemInTask();
  nw::SystemClock::Advance(29 * kSecond);
  h.Frames(1);
  EXPECT_TRUE(On("EconomyButtons/DailyGift/Badge"));
  nw::SystemClock::Advance(2 * kSecond);
  h.Frames(1);
  EXPECT_FALSE(On("EconomyButtons/DailyGift/Badge"));
}

TEST_F(DailyGiftPopup, TheCompletedTaskSlidesItsNoticeInAndAwayByItself) {
  Store(44, kT0);
  OpenHome();
  nw::GameObject* notice = FindPath("PopupManager/PopupDailyTaskComplete");
  ZelLib::zelLib->dailyGiftHandler->CountItemInTask();
  // The wallet started empty and the stored day pays 15 coins, credited at once and not when the
  // notice leaves.
  EXPECT_EQ(Prefs::GetInt("COIN"), 15);
  EXPECT_TRUE(notice->activeSelf());
  EXPECT_EQ(Text("PopupManager/PopupDailyTaskComplete/Coins"), "15");
  // The notice does not darken the screen behind it, as it comes up on its own and needs no
  // answer.
  EXPECT_FALSE(On("PopupManager/BlackScreen"));
  // The slide takes 0.7 s, and the extra frame covers its last step. The marker object
  // TaskCompleteShow gives the height where it has to stop.
  h.Seconds(0.7 + kFrame);
  EXPECT_NEAR(notice->localPosition().y, FindPath("PopupManager/TaskCompleteShow")->localPosition().y, 1e-3);
  h.Seconds(2.0);
  EXPECT_TRUE(notice->activeSelf());
  // The notice is still there 2.7 s after it appeared and is hidden by 3.4 s plus three frames,
  // without any tap.
  h.Seconds(0.7 + 2 * kFrame);
  EXPECT_FALSE(notice->activeSelf());
  EXPECT_FALSE(PopupManager::poupManager->IsShowingPopup());
}

}  // namespace
