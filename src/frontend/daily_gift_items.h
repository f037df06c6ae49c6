#pragma once
// What the daily gift popup shows: the five calendar days, the task row, the countdown to the
// next rollover, and the badge that daily-gift buttons carry while a task is open.
#include <cstdint>
#include <string>
#include <vector>

#include "board/ref.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"

class DailyGiftHandler;

class GiftItem : public nw::Component {
 public:
  enum class GiftDay { ONE = 0, TWO = 1, THREE = 2, FOUR = 3, FIVE = 4 };

  GiftItem() = default;
  GiftItem(const GiftItem&) = default;
  void Start() override;

  GiftDay day = GiftDay::ONE;
  nw::Handle<nw::GameObject> completeBg, completeTick;
  nw::Handle<nw::TextRenderer> dateText, coinText;
  int coins = 0;

  void SetGiftItemDisplay();
};

class TaskItem : public nw::Component {
 public:
  static inline int currentQuantity = 0;
  static inline int taskQuantity = 0;

  TaskItem() = default;
  TaskItem(const TaskItem&) = default;
  void Start() override { SetDailyTask(); }

  nw::Handle<nw::GameObject> itemBg, completeItem;
  nw::Handle<nw::SpriteRenderer> itemImage;
  // The progress bar: its width is fullWidth times the fraction done, grown from its left end.
  nw::Handle<nw::SpriteRenderer> progressTask;
  float progressFullWidth = 0;
  float fillAmount = 0;
  nw::Handle<nw::TextRenderer> progressText, textOfTask;

  void SetDailyTask();
  void SetItemImage();
};

class CountDownTaskTime : public nw::Component {
 public:
  CountDownTaskTime() = default;
  CountDownTaskTime(const CountDownTaskTime&) = default;
  void Start() override { SetTimeDisplay(); }
  void Update() override { SetTimeDisplay(); }

  Ref<TaskItem> taskItem;
  std::vector<Ref<GiftItem>> giftList;
  nw::Handle<nw::TextRenderer> tileText, timeDisplay;
  std::int64_t currentTime = 0, deltaTime = 0, timeRemaining = 0, lastTimeRemaining = 0, lastTime = 0;

  void SetTimeDisplay();
  // "HH:mm:ss" of the hours part of a span of ticks (whole days are not shown; below 0 reads 0).
  static std::string FormatSpan(std::int64_t ticks);
};

class CheckNewTask : public nw::Component {
 public:
  CheckNewTask() = default;
  CheckNewTask(const CheckNewTask&) = default;
  void Update() override { CheckNotify(); }

  nw::Handle<nw::GameObject> notify;
  std::int64_t currentTime = 0, deltaTime = 0, lastTime = 0;

  void CheckNotify();
};

// The daily gift handler of the run, if the services facade carries one.
DailyGiftHandler* CurrentDailyGiftHandler();
