/*
 * Runs the daily task from the stored settings and the day texts. Start restores the rollover time
 * and the progress, then either rolls over or loads the current day; Update repeats the rollover
 * test frame by frame. Collected pieces go through CountItemInTask, which pays on the last one,
 * and a loss of focus stores what was counted so far. The task's state is static, so the popup's
 * items and the reminder can read it without holding the handler. InitCurrentTask has to run
 * before the reminder is scheduled, because the delay is worked out from rewardTimeStamp.
 */
#include "frontend/daily_gift_handler.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "frontend/popup_manager.h"
#include "frontend/reward_ledger.h"
#include "platform/audio/asset_dir.h"
#include "platform/clock/system_clock.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/lifecycle/application.h"
#include "platform/notifications/local_notifications.h"
#include "platform/prefs/player_prefs.h"
#include "platform/services/localization.h"
#include "services/zel_lib.h"

using json = nlohmann::json;

std::vector<std::string> DailyGiftHandler::LoadDayTexts() {
  const auto path = nw::AssetPath("daily_gift", "days", ".json");
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, malformed text gives a discarded value, which the test below
  // catches together with a file that did not open.
  json days = json::parse(text.str(), nullptr, false);
  std::vector<std::string> out;
  if (!in || days.is_discarded() || !days.is_array()) {
    nw::Log::Errorf("daily gift: cannot read {}", path.string());
    return out;
  }
  // Each day goes back to text and is parsed again when its task or reward is needed, so one
  // malformed field affects just that day.
  for (const json& day : days) out.push_back(day.dump());
  return out;
}

DailyGiftHandler* DailyGiftHandler::AddTo(nw::GameObject* obj) {
  auto* handler = obj->AddComponent<DailyGiftHandler>();
  handler->dataBase = LoadDayTexts();
  // The colours must stay in the order of ColorName's list, because TaskSprite uses the colour's
  // number as an index into these lists.
  for (const char* c : {"blue", "green", "orange", "purple", "red", "yellow"}) {
    handler->matchObjectSprite.push_back(std::string("fruit_") + c);
    handler->rowBreakerSprite.push_back(std::string("row_breaker_") + c);
    handler->columnBreakerSprite.push_back(std::string("column_breaker_") + c);
  }
  handler->notificationController = obj->AddComponent<NotificationController>();
  return handler;
}

const char* DailyGiftHandler::ColorName(TileData::TileColor color) {
  static const char* const kNames[] = {"blue", "green", "orange", "purple", "red", "yellow"};
  const int i = static_cast<int>(color);
  return i >= 0 && i < 6 ? kNames[i] : "blue";
}

void DailyGiftHandler::Start() {
  // The subscription holds a handle, not a bare pointer, so a focus event that finds the handler
  // gone does nothing.
  focusHandler_ = nw::Application::focusChanged().Subscribe([h = nw::Handle<DailyGiftHandler>(this)](bool f) {
    if (DailyGiftHandler* self = h.Get()) self->OnApplicationFocus(f);
  });
  InitCurrentTask();
  if (NotificationController* n = notificationController.Get()) n->NotifyDailyTask();
}

void DailyGiftHandler::OnDestroy() {
  if (focusHandler_) nw::Application::focusChanged().Unsubscribe(focusHandler_);
  focusHandler_ = 0;
}

void DailyGiftHandler::Update() {
  // Until InitCurrentTask has run, rewardTimeStamp may still be 0, and the test below would roll
  // over at once and lose the stored day.
  if (!isInitTask) return;
  currentTime = nw::SystemClock::NowTicks();
  if (currentTime > rewardTimeStamp + TICKS_IN_DAY) Rollover(currentTime);
}

void DailyGiftHandler::InitCurrentTask() {
  const std::int64_t now = nw::SystemClock::NowTicks();
  currentTime = now;
  const std::string stamp = nw::Prefs::GetString(LAST_REWARD_TIMESTAMP, "");
  bool read = false;
  if (!stamp.empty()) {
    try {
      size_t used = 0;
      // std::stoll accepts a numeric prefix: "123x" gives 123 with used at 3. Comparing used with
      // the length of 4 rejects such a text.
      rewardTimeStamp = std::stoll(stamp, &used);
      read = used == stamp.size();
    } catch (const std::exception&) {
    }
    if (!read) nw::Log::Errorf("daily gift: stored time \"{}\" unreadable; the calendar starts now", stamp);
  }
  // A first run and an unreadable time both start the period now. This also replaces a number that
  // a partly numeric text left in rewardTimeStamp.
  if (!read) {
    SetRewardTimeStamp(now);
    rewardTimeStamp = now;
    nw::Prefs::SetString(ENABLE_SHOW_DAILY_GIFT, "true");
  }
  // Both counts are needed before the rollover test, since Rollover decides through IsTaskDone,
  // which reads them.
  quantityOfTaskCompleted = nw::Prefs::GetInt(QUANTITY_OF_TASK_COMPLETE, 0);
  quantityOfTask = nw::Prefs::GetInt(QUANTITY_OF_TASK, 0);
  if (now > rewardTimeStamp + TICKS_IN_DAY)
    Rollover(now);
  else
    ReadCurrentGiftData();
  isInitTask = true;
}

// Picks the next day or a restart, then starts a new period at now, not at the old deadline. With
// the last stamp at hour 0 and the task done, a rollover at hour 30 moves on a day and the next
// one is due after hour 54. At hour 50, or with the task not done, the calendar returns to day 0.
void DailyGiftHandler::Rollover(std::int64_t now) {
  if (IsTaskDone() && now < rewardTimeStamp + 2 * TICKS_IN_DAY) {
    // This call changes just the stored day and progress; the new task is loaded by the read that
    // follows.
    SetNextDailyGift();
    ReadCurrentGiftData();
  } else {
    ResetCurrentTask();
  }
  rewardTimeStamp = now;
  SetRewardTimeStamp(now);
  nw::Prefs::SetString(ENABLE_SHOW_DAILY_GIFT, "true");
}

void DailyGiftHandler::SetNextDailyGift() {
  const int d = nw::Prefs::GetInt(CURRENT_DAILY_GIFT_KEY, 0);
  quantityOfTaskCompleted = 0;
  // Dropping the stored type and colour lets ReadTaskOfDaily choose them afresh for the new day.
  nw::Prefs::DeleteKey(TYPE_KEY);
  nw::Prefs::DeleteKey(COLOR_KEY);
  nw::Prefs::SetInt(QUANTITY_OF_TASK_COMPLETE, 0);
  // Days 0 to 3 move on by one; day 4, the last, wraps to 0, as does a stored value outside that
  // range.
  SetCurrentDailyGift(d >= 0 && d <= 3 ? d + 1 : 0);
}

void DailyGiftHandler::ResetCurrentTask() {
  nw::Prefs::DeleteKey(TYPE_KEY);
  nw::Prefs::DeleteKey(COLOR_KEY);
  nw::Prefs::DeleteKey(QUANTITY_OF_TASK_COMPLETE);
  quantityOfTaskCompleted = 0;
  // The day must be stored before the read below, which takes it from the settings.
  nw::Prefs::SetInt(CURRENT_DAILY_GIFT_KEY, 0);
  ReadCurrentGiftData();
}

int DailyGiftHandler::CurrentDay() const {
  return nw::Prefs::GetInt(CURRENT_DAILY_GIFT_KEY, dayToTest);
}

void DailyGiftHandler::ReadCurrentGiftData() {
  const int day = CurrentDay();
  // Writing the day back turns a default taken from dayToTest into a stored value, so that
  // SetNextDailyGift continues from the same day.
  nw::Prefs::SetInt(CURRENT_DAILY_GIFT_KEY, day);
  ReadTaskOfDaily(day);
}

void DailyGiftHandler::ReadTaskOfDaily(int day) {
  // A day without a text leaves the previous task and reward as they were, as does an unreadable
  // text below.
  if (day < 0 || day >= static_cast<int>(dataBase.size())) return;
  json text = json::parse(dataBase[static_cast<size_t>(day)], nullptr, false);
  if (text.is_discarded() || !text.is_object()) {
    nw::Log::Debugf("daily gift: day {} text unreadable", day);
    return;
  }
  // A missing key, a value that is not an integer or a parent that is not an object reads as 0.
  // For the quantity that means no task, neither open nor done.
  auto intOf = [](const json& o, const char* key) {
    return o.is_object() && o.contains(key) && o[key].is_number_integer() ? o[key].get<int>() : 0;
  };
  const json task = text.contains(TASKS_KEY) ? text[TASKS_KEY] : json::object();
  coinReward = intOf(text, COINS_REWARD_KEY);
  // The stored type is the fallback for a day text that names none; a type found in the text
  // replaces it.
  std::string type = nw::Prefs::GetString(TYPE_KEY, "");
  if (task.is_object() && task.contains(TYPE_KEY) && task[TYPE_KEY].is_string() &&
      !task[TYPE_KEY].get<std::string>().empty()) {
    type = task[TYPE_KEY].get<std::string>();
    nw::Prefs::SetString(TYPE_KEY, type);
  }
  SetTypeCollect(type);
  // The colour is drawn once per task and stored, so a restart keeps asking for the same pieces. A
  // stored number outside the colour range is drawn again.
  int c = nw::Prefs::GetInt(COLOR_KEY, -1);
  if (c < 0 || c >= TileData::TILE_COLOR_COUNT) {
    c = nw::Random::Range(0, TileData::TILE_COLOR_COUNT);
    nw::Prefs::SetInt(COLOR_KEY, c);
  }
  colorCollect = static_cast<TileData::TileColor>(c);
  quantityOfTask = intOf(task, QUANTITY_KEY);
  nw::Prefs::SetInt(QUANTITY_OF_TASK, quantityOfTask);
}

void DailyGiftHandler::SetRewardTimeStamp(std::int64_t timeStamp) {
  nw::Prefs::SetString(LAST_REWARD_TIMESTAMP, std::to_string(timeStamp));
}

void DailyGiftHandler::SetCurrentDailyGift(int day) {
  if (day >= 0 && day <= 5) nw::Prefs::SetInt(CURRENT_DAILY_GIFT_KEY, day);
}

void DailyGiftHandler::SetTypeCollect(const std::string& type) {
  // A text other than the two breaker names, or none at all, selects match_object.
  if (type == "row_breaker")
    typeCollect = TileData::TileType::row_breaker;
  else if (type == "column_breaker")
    typeCollect = TileData::TileType::column_breaker;
  else
    typeCollect = TileData::TileType::match_object;
}

void DailyGiftHandler::CountItemInTask() {
  // Stops pieces after the last from paying again. With a quantity of 3, the third call pays and
  // the fourth ends here; with 0, no call gets past this line.
  if (quantityOfTaskCompleted >= quantityOfTask) return;
  ++quantityOfTaskCompleted;
  if (quantityOfTaskCompleted < quantityOfTask) return;
  // The progress that pays is stored with the credit, so a kill can neither pay twice nor lose it.
  RewardLedger::Pay(currency, coinReward, {{QUANTITY_OF_TASK_COMPLETE, quantityOfTaskCompleted}});
  const bool set =
      typeCollect == TileData::TileType::row_breaker || typeCollect == TileData::TileType::column_breaker;
  if (ZelLib* lib = ZelLib::zelLib.Get())
    lib->SendEvent(
        std::to_string(quantityOfTask) + (set ? " item  set " : " item ") + ColorName(colorCollect),
        "DailyTask", "Competed Day " + std::to_string(CurrentDay()));
  PopupManager* stack = PopupManager::poupManager.Get();
  if (stack && stack->popupDailyTaskCompleteController)
    stack->ShowPopup(stack->popupDailyTaskCompleteController.Get(), false, false);
}

// Reads the day's own text instead of coinReward, so the calendar can show the coins of days other
// than the current one; an unusable text gives 0.
int DailyGiftHandler::GetCoinsRewardOfDaily(int daily) const {
  if (daily < 0 || daily >= static_cast<int>(dataBase.size())) return 0;
  json text = json::parse(dataBase[static_cast<size_t>(daily)], nullptr, false);
  if (text.is_discarded() || !text.is_object() || !text.contains(COINS_REWARD_KEY) ||
      !text[COINS_REWARD_KEY].is_number_integer())
    return 0;
  return text[COINS_REWARD_KEY].get<int>();
}

std::string DailyGiftHandler::TaskSprite() const {
  const std::vector<std::string>& list = typeCollect == TileData::TileType::row_breaker ? rowBreakerSprite
                                         : typeCollect == TileData::TileType::column_breaker
                                             ? columnBreakerSprite
                                             : matchObjectSprite;
  const size_t i = static_cast<size_t>(colorCollect);
  // A colour beyond the list gives an empty name instead of reading past its end.
  return i < list.size() ? list[i] : std::string();
}

void DailyGiftHandler::OnApplicationFocus(bool focus) {
  if (focus) return;
  // Before the last piece, CountItemInTask counts in memory alone, so this is where partial
  // progress reaches the settings.
  nw::Prefs::SetInt(QUANTITY_OF_TASK_COMPLETE, quantityOfTaskCompleted);
  if (NotificationController::IsTurnedOff())
    if (NotificationController* n = notificationController.Get())
      n->StopNotification(NotificationController::SHOW_NOTIFICATION_DAILY_TASK_ID);
}

// ---- reminder ----

bool NotificationController::IsTurnedOff() {
  // The mere presence of text means off, whatever it says; a missing setting means the reminder is
  // on.
  return !nw::Prefs::GetString(SHOW_NOTIFICATION_DAILY_TASK_KEY, "").empty();
}

void NotificationController::NotifyDailyTask() {
  tile = nw::Localization::GetTermTranslation("task_notification_tile");
  content = nw::Localization::GetTermTranslation("task_notification_content");
  // If the period began 10 hours ago, 14 hours remain and the delay is 50400 seconds. Less than a
  // second, or a deadline already past, would divide to zero or below, so 5 seconds is used
  // instead.
  const std::int64_t remaining =
      DailyGiftHandler::rewardTimeStamp + DailyGiftHandler::TICKS_IN_DAY - nw::SystemClock::NowTicks();
  const std::int64_t delay =
      remaining < nw::SystemClock::TICKS_PER_SECOND ? 5 : remaining / nw::SystemClock::TICKS_PER_SECOND;
  if (IsTurnedOff()) return;
  nw::LocalNotification n;
  n.id = SHOW_NOTIFICATION_DAILY_TASK_ID;
  n.delaySeconds = delay;
  n.repeatSeconds = DailyGiftHandler::SECONDS_IN_DAY;
  n.title = tile;
  n.text = content;
  n.bgColor = nw::Color{1.f, 68.f / 255.f, 68.f / 255.f, 1.f};
  // A notification service that throws costs the player just the reminder; the error is logged and
  // startup goes on.
  try {
    nw::LocalNotifications::Instance().Schedule(n);
  } catch (const std::exception& e) {
    nw::Log::Debug(std::string("reminder not scheduled: ") + e.what());
  }
}

void NotificationController::StopNotification(int id) {
  try {
    nw::LocalNotifications::Instance().Cancel(id);
  } catch (const std::exception& e) {
    nw::Log::Debug(std::string("reminder not cancelled: ") + e.what());
  }
}
