// The daily gift: the calendar's rollover over simulated days, the task's count and its one
// payment across kills, and the reminder with its opt-out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/tile.h"
#include "frontend/reward_ledger.h"
#include "services/zel_debug.h"
#include "tests/frontend/economy_fixture.h"

namespace {

using nw::Prefs;
using nw::test::EconomyWorld;
using nw::test::kHour;
using nw::test::kSecond;
using nw::test::kT0;
using H = DailyGiftHandler;

// Five short days: day d wants 10 * (d + 1) pieces and pays 5 * (d + 1) coins; day 2 wants row
// breakers.
std::vector<std::string> Days() {
  // Day 0 wants 10 pieces for 5 coins and day 4 wants 50 for 25, so either number alone tells
  // which day is loaded.
  std::vector<std::string> days;
  for (int d = 0; d < 5; ++d)
    days.push_back("{\"coins_reward\": " + std::to_string(5 * (d + 1)) + ", \"task\": {\"type\": \"" +
                   (d == 2 ? "row_breaker" : "match_object") +
                   "\", \"quantity\": " + std::to_string(10 * (d + 1)) + "}}");
  return days;
}

// The fields down to hoursAgo describe what the last run left in the prefs; those after it are
// what the next start has to make of them.
struct RollCase {
  const char* name;
  bool stored;      // false: a first start
  int day;          // stored day ...
  int progress;     // ... its progress ...
  double hoursAgo;  // ... and its last rollover, this long before now
  int dayAfter;
  int progressAfter;
  bool rolled;
  // While the stored day goes on this is the rest of its 24 hours: a rollover 23 hours ago leaves
  // 3600 s. With nothing left of the day the expected delay is 5 s, not 0.
  long long reminderDelay;  // seconds
};

class Rollover : public EconomyWorld, public testing::WithParamInterface<RollCase> {};

TEST_P(Rollover, MovesTheCalendarByTheStoredDayAndTime) {
  const RollCase& c = GetParam();
  // Hours before now are subtracted, so a negative value lands in the future: -5 gives a stamp
  // five hours after kT0, as if the clock had been set back.
  const std::int64_t stamp = kT0 - static_cast<std::int64_t>(c.hoursAgo * double(kHour));
  // A first start finds none of these keys; the day and progress in its case are not used.
  if (c.stored) {
    Prefs::SetString("LAST_REWARD_TIMESTAMP", std::to_string(stamp));
    Prefs::SetInt("CURRENT_DAILY_GIFT_KEY", c.day);
    // The same quantity that Days() gives the stored day, so the progress decides whether the task
    // was done: 30 of 30 on day 2 is done, 5 of 20 on day 1 is still open.
    Prefs::SetInt("QUANTITY_OF_TASK", 10 * (c.day + 1));
    Prefs::SetInt("QUANTITY_OF_TASK_COMPLETE", c.progress);
    Prefs::SetInt("color", 3);
  }
  Boot(Days());

  // The default of -1 keeps a missing key from passing as day 0.
  EXPECT_EQ(Prefs::GetInt("CURRENT_DAILY_GIFT_KEY", -1), c.dayAfter);
  EXPECT_EQ(H::quantityOfTaskCompleted, c.progressAfter);
  EXPECT_EQ(H::quantityOfTask, 10 * (c.dayAfter + 1));
  EXPECT_EQ(Prefs::GetInt("QUANTITY_OF_TASK", -1), 10 * (c.dayAfter + 1));
  EXPECT_EQ(H::coinReward, 5 * (c.dayAfter + 1));
  EXPECT_EQ(H::typeCollect,
            c.dayAfter == 2 ? TileData::TileType::row_breaker : TileData::TileType::match_object);
  // The new day counts from the moment of the start, not from the old stamp plus 24 hours: opened
  // 30 hours later, the stored time is kT0 and not kT0 less 6 hours.
  EXPECT_EQ(Prefs::GetString("LAST_REWARD_TIMESTAMP"), std::to_string(c.rolled ? kT0 : stamp));
  EXPECT_EQ(Prefs::GetString("ENABLE_SHOW_DAILY_GIFT"), c.rolled ? "true" : "");
  // A new day picks and stores its colour; the same day keeps it.
  const int color = Prefs::GetInt("color", -1);
  EXPECT_EQ(color, static_cast<int>(H::colorCollect));
  if (!c.rolled) {
    EXPECT_EQ(color, 3);
  }
  // The case does not fix the colour of a new day, so only its range is checked.
  EXPECT_GE(color, 0);
  EXPECT_LT(color, 6);

  auto reminder = nw::LocalNotifications::Instance().Find(1);
  // Fatal, because the lines below read through the optional.
  ASSERT_TRUE(reminder.has_value());
  EXPECT_EQ(reminder->delaySeconds, c.reminderDelay);
  EXPECT_EQ(reminder->repeatSeconds, 86400);
}

// Past 24 hours a done day leads to the next one, and day 4 wraps to day 0. An open task, or a gap
// of 49 hours even after a done day, sends the calendar back to day 0. At exactly 24 hours nothing
// moves yet.
INSTANTIATE_TEST_SUITE_P(
    Days, Rollover,
    testing::Values(RollCase{"FirstStart", false, 0, 0, 0, 0, 0, true, 86400},
                    RollCase{"DoneOpened30HoursLater", true, 2, 30, 30, 3, 0, true, 86400},
                    RollCase{"FourthDayDoneOpened25HoursLater", true, 3, 40, 25, 4, 0, true, 86400},
                    RollCase{"LastDayDoneOpened25HoursLater", true, 4, 50, 25, 0, 0, true, 86400},
                    RollCase{"DoneOpened49HoursLater", true, 1, 20, 49, 0, 0, true, 86400},
                    RollCase{"NotDoneOpened25HoursLater", true, 1, 5, 25, 0, 0, true, 86400},
                    RollCase{"SameDay", true, 2, 7, 23, 2, 7, false, 3600},
                    RollCase{"ExactlyOneDayIsNotPast", true, 2, 30, 24, 2, 30, false, 5},
                    RollCase{"ClockSetBack", true, 2, 30, -5, 2, 30, false, 29 * 3600}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EconomyWorld, TheCalendarRollsOverWhileTheGameRuns) {
  Prefs::SetString("LAST_REWARD_TIMESTAMP", std::to_string(kT0 - kHour));
  Prefs::SetInt("CURRENT_DAILY_GIFT_KEY", 1);
  Prefs::SetInt("QUANTITY_OF_TASK", 20);
  // 20 of 20 is a done day 1, so the rollover leads to day 2; an open task would lead back to day
  // 0.
  Prefs::SetInt("QUANTITY_OF_TASK_COMPLETE", 20);
  Boot(Days());
  // The stamp is one hour before kT0, so this makes the day exactly 24 hours old. The single tick
  // added below is what takes it past the limit.
  nw::SystemClock::Advance(23 * kHour);
  run->Frames(1);
  EXPECT_EQ(Prefs::GetInt("CURRENT_DAILY_GIFT_KEY"), 1);  // exactly a day: not yet
  nw::SystemClock::Advance(1);
  run->Frames(1);
  EXPECT_EQ(Prefs::GetInt("CURRENT_DAILY_GIFT_KEY"), 2);
  EXPECT_EQ(H::quantityOfTaskCompleted, 0);
  EXPECT_EQ(H::quantityOfTask, 30);
  // The stamp is the time at which the running game saw the rollover, one tick past the full day.
  EXPECT_EQ(Prefs::GetString("LAST_REWARD_TIMESTAMP"), std::to_string(kT0 + 23 * kHour + 1));
}

// Text that is no number is treated like a first start: day 0, counted from now.
TEST_F(EconomyWorld, AnUnreadableStoredTimeStartsTheCalendarNow) {
  Prefs::SetString("LAST_REWARD_TIMESTAMP", "soon");
  Boot(Days());
  EXPECT_EQ(Prefs::GetString("LAST_REWARD_TIMESTAMP"), std::to_string(kT0));
  EXPECT_EQ(Prefs::GetInt("CURRENT_DAILY_GIFT_KEY", -1), 0);
}

TEST_F(EconomyWorld, TheLastPieceOfTheTaskPaysOnceAndIsStoredWithThePayment) {
  Boot(Days());
  Gift().currency = CurrencyManager::Currency::COIN;
  // The colour is fixed here because a new day picks its own and the event text checked below
  // names it.
  H::colorCollect = TileData::TileColor::red;
  for (int i = 0; i < 9; ++i) Gift().CountItemInTask();
  EXPECT_EQ(H::quantityOfTaskCompleted, 9);
  EXPECT_EQ(Coins(), 0);
  EXPECT_FALSE(Prefs::HasKey("QUANTITY_OF_TASK_COMPLETE"));  // stored on focus loss only

  // The tenth of 10 pieces pays day 0's 5 coins and stores the count at once, without waiting for
  // a focus loss.
  Gift().CountItemInTask();
  EXPECT_EQ(Coins(), 5);
  EXPECT_EQ(Prefs::GetInt("QUANTITY_OF_TASK_COMPLETE"), 10);
  EXPECT_EQ(Events("DailyTask"), std::vector<std::string>{"10 item red | Competed Day 0"});
  // Pieces after the target neither raise the count nor pay again.
  for (int i = 0; i < 3; ++i) Gift().CountItemInTask();
  EXPECT_EQ(H::quantityOfTaskCompleted, 10);
  EXPECT_EQ(Coins(), 5);

  // Killed before any focus loss: the next run knows the task is done and pays nothing more.
  Kill();
  Boot(Days());
  EXPECT_EQ(H::quantityOfTaskCompleted, 10);
  Gift().CountItemInTask();
  EXPECT_EQ(Coins(), 5);
  EXPECT_EQ(Events("DailyTask").size(), 1u);
}

// The fifth piece comes after the store, so the next run starts from 4.
TEST_F(EconomyWorld, AFocusLossStoresTheProgressAKillLosesOnlyWhatCameAfter) {
  Boot(Days());
  for (int i = 0; i < 4; ++i) Gift().CountItemInTask();
  FocusLost();
  EXPECT_EQ(Prefs::GetInt("QUANTITY_OF_TASK_COMPLETE"), 4);
  Gift().CountItemInTask();
  Kill();
  Boot(Days());
  EXPECT_EQ(H::quantityOfTaskCompleted, 4);
}

TEST_F(EconomyWorld, ABreakerTaskNamesItsSetInTheEvent) {
  Prefs::SetInt("CURRENT_DAILY_GIFT_KEY", 2);
  // A stamp of now keeps the calendar on day 2, whose task is 30 row breakers for 15 coins.
  Prefs::SetString("LAST_REWARD_TIMESTAMP", std::to_string(kT0));
  Boot(Days());
  H::colorCollect = TileData::TileColor::green;
  for (int i = 0; i < 30; ++i) Gift().CountItemInTask();
  // The event is compared as a whole, so the spacing and the word "set", which the fruit task's
  // event does not have, are part of what is checked.
  EXPECT_EQ(Events("DailyTask"), std::vector<std::string>{"30 item  set green | Competed Day 2"});
  EXPECT_EQ(Coins(), 15);
}

// A cleared piece counts for the task only when both its kind and its colour are the task's.
TEST_F(EconomyWorld, OnlyPiecesOfTheTasksKindAndColourCount) {
  // Day 0 wants 10 pieces and only two of the clears below count, so the task stays open
  // throughout. A finished task would stop counting and make the zeros mean nothing.
  Boot(Days());
  nw::GameObject* obj = nw::GameObject::Create("Piece");
  Tile* piece = obj->AddComponent<Tile>();
  // Returns how much one cleared piece added to the count, 0 or 1 here, so each check stands apart
  // from those before it.
  const auto clear = [&](TileData::TileType kind, TileData::TileColor color) {
    piece->SetTileType(kind);
    piece->tileData.tileColor = color;
    const int before = H::quantityOfTaskCompleted;
    ZelDebug::ItemCounter(piece);
    return H::quantityOfTaskCompleted - before;
  };
  using T = TileData::TileType;
  using C = TileData::TileColor;
  H::typeCollect = T::match_object;
  H::colorCollect = C::red;
  EXPECT_EQ(clear(T::match_object, C::red), 1);
  EXPECT_EQ(clear(T::match_object, C::blue), 0);
  EXPECT_EQ(clear(T::row_breaker, C::red), 0) << "a red line breaker is not a red fruit";
  H::typeCollect = T::row_breaker;
  H::colorCollect = C::green;
  EXPECT_EQ(clear(T::row_breaker, C::green), 1);
  // Row and column breakers are separate kinds, even in the same colour.
  EXPECT_EQ(clear(T::column_breaker, C::green), 0);
  EXPECT_EQ(clear(T::match_object, C::green), 0);
  EXPECT_EQ(clear(T::row_breaker, C::red), 0);
}

TEST_F(EconomyWorld, ADayWithoutATaskCountsNothing) {
  // Day 0 has a reward but no task, and the third entry is not JSON at all; neither stops the
  // start or the reading of the other days.
  Boot({"{\"coins_reward\": 9}", "{}", "not json", "{}", "{}"});
  EXPECT_EQ(H::quantityOfTask, 0);
  // With a target of 0 the count must not be taken as reaching it, or the 9 coins would be paid
  // for nothing.
  Gift().CountItemInTask();
  EXPECT_EQ(H::quantityOfTaskCompleted, 0);
  EXPECT_EQ(Coins(), 0);
  EXPECT_FALSE(H::IsTaskOpen());
  EXPECT_EQ(Gift().GetCoinsRewardOfDaily(0), 9);
  EXPECT_EQ(Gift().GetCoinsRewardOfDaily(2), 0);  // unreadable
  EXPECT_EQ(Gift().GetCoinsRewardOfDaily(5), 0);  // out of range
}

// A payment cut by a kill: the journal it left is finished at the next start, and a payment that
// already reached the wallet is not made again.
struct KillCase {
  const char* name;
  // Tells on which side of the wallet's change the kill fell.
  bool creditReached;
  int coinsAfter;
};
class KilledPayment : public EconomyWorld, public testing::WithParamInterface<KillCase> {};

TEST_P(KilledPayment, IsFinishedOnceAtTheNextStart) {
  Prefs::SetInt("COIN", 100);
  // The journal holds the balance before the payment, the amount and the keys to store with it. A
  // balance still at 100 means the 25 coins are owed; 125 means they arrived. Both cases must end
  // at 125.
  Prefs::SetString(
      RewardLedger::JOURNAL_KEY,
      "{\"currency\":0,\"before\":100,\"amount\":25,\"keys\":{\"QUANTITY_OF_TASK_COMPLETE\":10}}");
  if (GetParam().creditReached) Prefs::SetInt("COIN", 125);
  Boot(Days());
  EXPECT_EQ(Coins(), GetParam().coinsAfter);
  // A journal left in place would be worked through again at a later start.
  EXPECT_FALSE(Prefs::HasKey(RewardLedger::JOURNAL_KEY));
  // The value under "keys" is stored even if the credit had already been made, so the task stays
  // marked as done.
  EXPECT_EQ(Prefs::GetInt("QUANTITY_OF_TASK_COMPLETE"), 10);
}

INSTANTIATE_TEST_SUITE_P(Ledger, KilledPayment,
                         testing::Values(KillCase{"BeforeTheCredit", false, 125},
                                         KillCase{"AfterTheCredit", true, 125}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EconomyWorld, TheReminderIsScheduledAtEveryStartUntilTurnedOff) {
  Boot(Days());
  auto first = nw::LocalNotifications::Instance().Find(1);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->title, "Get free coins now!");
  EXPECT_EQ(first->text, "Collect pieces to get coins");
  // On a first start the day begins at kT0, so the reminder is due one full day after it.
  EXPECT_EQ(first->fireTicks, kT0 + 86400 * kSecond);
  EXPECT_EQ(first->bgColor, (nw::Color{1.f, 68.f / 255.f, 68.f / 255.f, 1.f}));

  // Started again an hour later: one schedule of id 1, due at the same rollover.
  nw::SystemClock::Advance(kHour);
  Kill();
  Boot(Days());
  // The delay is measured from the new start: 24 hours less the one that has passed.
  EXPECT_EQ(nw::LocalNotifications::Instance().Find(1)->delaySeconds, 23 * 3600);

  Prefs::SetString("SHOW_NOTIFICATION_DAILY_GIFT_KEY", "false");
  // The opt-out takes effect at the focus loss, which removes the reminder already scheduled.
  FocusLost();
  EXPECT_FALSE(nw::LocalNotifications::Instance().Find(1).has_value());
  Kill();
  // Empties the recorded calls, so the check below sees only what the next start does: neither a
  // schedule nor a cancel.
  nw::LocalNotifications::Instance().Reset();
  Boot(Days());
  EXPECT_TRUE(nw::LocalNotifications::Instance().calls.empty());
  EXPECT_FALSE(nw::LocalNotifications::Instance().Find(1).has_value());
}

}  // namespace
