#pragma once
// The five-day daily gift: each day a collection task (n pieces of one kind and colour, read from
// the day texts) and its coins. About every 24 hours the calendar rolls over: to the next day when
// the task was done and the game is opened within the second 24 hours, else back to day 0. Time
// is the device's local clock in 100-ns ticks (nw::SystemClock). Lives on the services facade's
// persistent object, so its per-frame check runs in every scene.
#include <cstdint>
#include <string>
#include <vector>

#include "board/ref.h"
#include "board/tile_data.h"
#include "frontend/currency_manager.h"
#include "platform/engine/object.h"
#include "platform/services/event.h"

class NotificationController;

class DailyGiftHandler : public nw::Component {
 public:
  static constexpr std::int64_t TICKS_IN_DAY = 864'000'000'000;
  static constexpr int SECONDS_IN_DAY = 86400;
  static constexpr int DAILY_MAX = 5;
  static constexpr const char* COINS_REWARD_KEY = "coins_reward";
  static constexpr const char* TASKS_KEY = "task";
  static constexpr const char* TYPE_KEY = "type";
  static constexpr const char* QUANTITY_KEY = "quantity";
  static constexpr const char* COLOR_KEY = "color";
  // Stored settings.
  static constexpr const char* LAST_REWARD_TIMESTAMP = "LAST_REWARD_TIMESTAMP";
  static constexpr const char* CURRENT_DAILY_GIFT_KEY = "CURRENT_DAILY_GIFT_KEY";
  static constexpr const char* QUANTITY_OF_TASK = "QUANTITY_OF_TASK";
  static constexpr const char* QUANTITY_OF_TASK_COMPLETE = "QUANTITY_OF_TASK_COMPLETE";
  static constexpr const char* ENABLE_SHOW_DAILY_GIFT = "ENABLE_SHOW_DAILY_GIFT";

  static inline std::int64_t rewardTimeStamp = 0;
  static inline int coinReward = 0;
  static inline int quantityOfTaskCompleted = 0;
  static inline int quantityOfTask = 0;  // 0: no task
  static inline TileData::TileType typeCollect = TileData::TileType::match_object;
  static inline TileData::TileColor colorCollect = TileData::TileColor::blue;

  DailyGiftHandler() = default;
  DailyGiftHandler(const DailyGiftHandler& o)
      : nw::Component(o),
        currency(o.currency),
        matchObjectSprite(o.matchObjectSprite),
        rowBreakerSprite(o.rowBreakerSprite),
        columnBreakerSprite(o.columnBreakerSprite),
        dayToTest(o.dayToTest),
        dataBase(o.dataBase),
        notificationController(o.notificationController) {}
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  CurrencyManager::Currency currency = CurrencyManager::Currency::COIN;
  // Sprite names by colour, for the task row's picture.
  std::vector<std::string> matchObjectSprite, rowBreakerSprite, columnBreakerSprite;
  int dayToTest = 0;
  std::vector<std::string> dataBase;  // the day texts, day 0 first
  std::int64_t currentTime = 0;
  bool isInitTask = false;
  Ref<NotificationController> notificationController;

  // The day texts of the game (assets/daily_gift/days.json); empty (logged) when unreadable.
  static std::vector<std::string> LoadDayTexts();
  // Adds the handler and the reminder to the facade's object, set as the game sets them.
  static DailyGiftHandler* AddTo(nw::GameObject* obj);

  void InitCurrentTask();
  void SetNextDailyGift();
  void ResetCurrentTask();
  void ReadCurrentGiftData();
  void ReadTaskOfDaily(int day);
  void SetRewardTimeStamp(std::int64_t timeStamp);
  void SetCurrentDailyGift(int day);
  void SetTypeCollect(const std::string& type);
  // Counts one collected piece toward an open task; the last one pays.
  void CountItemInTask();
  int GetCoinsRewardOfDaily(int daily) const;
  // The stored day (default dayToTest).
  int CurrentDay() const;
  // The sprite of the task's picture.
  std::string TaskSprite() const;
  // The application lost its focus: the progress is stored, a turned-off reminder cancelled.
  void OnApplicationFocus(bool focus);

  static bool IsTaskOpen() { return quantityOfTask > 0 && quantityOfTaskCompleted < quantityOfTask; }
  static bool IsTaskDone() { return quantityOfTask > 0 && quantityOfTaskCompleted >= quantityOfTask; }
  static const char* ColorName(TileData::TileColor color);

 private:
  void Rollover(std::int64_t now);
  nw::Event<bool>::Id focusHandler_ = 0;
};

// The daily reminder: a repeating local notification (id 1) due at the next rollover, unless the
// player turned it off in the daily gift popup.
class NotificationController : public nw::Component {
 public:
  static constexpr const char* SHOW_NOTIFICATION_DAILY_TASK_KEY = "SHOW_NOTIFICATION_DAILY_GIFT_KEY";
  static constexpr int SHOW_NOTIFICATION_DAILY_TASK_ID = 1;

  NotificationController() = default;
  NotificationController(const NotificationController&) = default;

  std::string tile = "Get free coins Now!";
  std::string content = "Collectting items to get coins";

  void NotifyDailyTask();
  void StopNotification(int id);
  static bool IsTurnedOff();
};
