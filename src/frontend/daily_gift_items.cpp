/*
 * Draws the daily gift: calendar days, task row, countdown and new-task badge. They show the
 * handler's shared task counters and current day without changing them. SetTimeDisplay also keeps
 * the row and the days current, redrawing them when the remaining time has grown, while
 * CheckNotify refreshes the badge at its own slower interval.
 */
#include "frontend/daily_gift_items.h"

#include <fmt/format.h>

#include <cstdlib>

#include "frontend/daily_gift_handler.h"
#include "platform/clock/system_clock.h"
#include "platform/prefs/player_prefs.h"
#include "platform/services/localization.h"
#include "services/zel_lib.h"

namespace {

std::string Term(const char* key) {
  return nw::Localization::GetTermTranslation(key);
}

}  // namespace

DailyGiftHandler* CurrentDailyGiftHandler() {
  // Null while the services facade or its handler is absent; the callers then show 0 coins, read
  // the stored day themselves or leave the picture unchanged.
  ZelLib* lib = ZelLib::zelLib.Get();
  return lib ? lib->dailyGiftHandler.Get() : nullptr;
}

// ---- calendar day ----

void GiftItem::Start() {
  DailyGiftHandler* handler = CurrentDailyGiftHandler();
  coins = handler ? handler->GetCoinsRewardOfDaily(static_cast<int>(day)) : 0;
  if (nw::TextRenderer* t = coinText.Get()) t->text = std::to_string(coins);
  SetGiftItemDisplay();
}

void GiftItem::SetGiftItemDisplay() {
  DailyGiftHandler* handler = CurrentDailyGiftHandler();
  const int current =
      handler ? handler->CurrentDay() : nw::Prefs::GetInt(DailyGiftHandler::CURRENT_DAILY_GIFT_KEY, 0);
  // With day 2 current and its task open, days 0 and 1 are ticked and day 2 is only highlighted;
  // finishing the task ticks it too. Days count from 0, so day 3 is labelled with 4.
  const bool today = current == static_cast<int>(day);
  // The calendar moves on only from a day whose task is done: every day before today was done.
  const bool done = static_cast<int>(day) < current || (today && DailyGiftHandler::IsTaskDone());
  if (nw::GameObject* bg = completeBg.Get()) bg->SetActive(today);
  if (nw::GameObject* tick = completeTick.Get()) tick->SetActive(done);
  if (nw::TextRenderer* t = dateText.Get())
    t->text = today ? Term("today") : Term("day") + " " + std::to_string(static_cast<int>(day) + 1);
}

// ---- task row ----

void TaskItem::SetDailyTask() {
  taskQuantity = DailyGiftHandler::quantityOfTask;
  currentQuantity = DailyGiftHandler::quantityOfTaskCompleted;
  if (nw::TextRenderer* t = progressText.Get())
    t->text = std::to_string(currentQuantity) + "/" + std::to_string(taskQuantity);
  // No task would divide by zero, and a count past the goal must not overfill the bar: 3 of 12
  // gives 0.25, 15 of 12 gives 1.
  fillAmount = taskQuantity == 0 ? 0.f : std::min(1.f, float(currentQuantity) / float(taskQuantity));
  if (nw::SpriteRenderer* bar = progressTask.Get()) {
    // For a full width of 200 and a fill of 0.25 the bar is 50 wide and its centre moves to -75,
    // so it spans -100 to -50.
    bar->size.x = progressFullWidth * fillAmount;
    nw::GameObject* o = bar->gameObject();
    nw::Vec3 p = o->localPosition();
    // The bar's left end stays where the full bar's starts; its parent marks the full bar's centre.
    o->SetLocalPosition({-(progressFullWidth - bar->size.x) / 2, p.y, p.z});
  }
  // Comes last because the task text uses taskQuantity, copied above.
  SetItemImage();
}

void TaskItem::SetItemImage() {
  const bool done = DailyGiftHandler::IsTaskDone();
  if (nw::TextRenderer* t = textOfTask.Get())
    t->text = done ? Term("task_complete")
                   : Term("collecting") + " " + std::to_string(taskQuantity) + " " +
                         nw::Localization::GetTermTranslation("items", taskQuantity);
  if (nw::GameObject* bg = itemBg.Get()) bg->SetActive(!done);
  if (nw::SpriteRenderer* image = itemImage.Get()) {
    image->gameObject()->SetActive(!done);
    if (DailyGiftHandler* handler = CurrentDailyGiftHandler()) image->sprite = handler->TaskSprite();
  }
  if (nw::GameObject* complete = completeItem.Get()) complete->SetActive(done);
}

// ---- countdown ----

std::string CountDownTaskTime::FormatSpan(std::int64_t ticks) {
  // The remaining time falls below zero between the due moment and the rollover; it then reads
  // 00:00:00.
  if (ticks < 0) ticks = 0;
  const std::int64_t seconds = ticks / nw::SystemClock::TICKS_PER_SECOND;
  // 3725 seconds give 01:02:05. Hours wrap at 24, so a full day also reads 00:00:00.
  return fmt::format("{:02}:{:02}:{:02}", (seconds / 3600) % 24, (seconds / 60) % 60, seconds % 60);
}

void CountDownTaskTime::SetTimeDisplay() {
  const std::int64_t now = nw::SystemClock::NowTicks();
  currentTime = now;
  deltaTime = now - lastTime;
  // The absolute value matters when the device clock is set back: a plain difference would stay
  // negative and freeze the display until the clock caught up.
  if (std::llabs(deltaTime) <= nw::SystemClock::TICKS_PER_SECOND) return;
  lastTime = now;
  timeRemaining = DailyGiftHandler::rewardTimeStamp + DailyGiftHandler::TICKS_IN_DAY - now;
  if (nw::TextRenderer* t = tileText.Get())
    t->text = Term(DailyGiftHandler::IsTaskDone() ? "daily_time_next" : "daily_time_left") + ":";
  if (nw::TextRenderer* t = timeDisplay.Get()) t->text = FormatSpan(timeRemaining);
  // While the reward stamp stands, the remaining time only shrinks as the clock runs. Growth, say
  // from 5 seconds to almost 24 hours, means that the stamp moved or the clock was set back, so
  // day and task may have changed.
  if (timeRemaining > lastTimeRemaining) {
    if (TaskItem* task = taskItem.Get()) task->SetDailyTask();
    for (const Ref<GiftItem>& item : giftList)
      if (GiftItem* g = item.Get()) g->SetGiftItemDisplay();
  }
  lastTimeRemaining = timeRemaining;
}

// ---- badge ----

void CheckNewTask::CheckNotify() {
  const std::int64_t now = nw::SystemClock::NowTicks();
  currentTime = now;
  deltaTime = now - lastTime;
  if (std::llabs(deltaTime) <= 30 * nw::SystemClock::TICKS_PER_SECOND) return;
  lastTime = now;
  // Hidden when there is no task as well as when it is done; a change can take about half a minute
  // to show.
  if (nw::GameObject* badge = notify.Get()) badge->SetActive(DailyGiftHandler::IsTaskOpen());
}
