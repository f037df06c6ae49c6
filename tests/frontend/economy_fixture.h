#pragma once
// The economy headless: a memory store that outlives each run, so a test can kill the game (drop
// its engine without the focus loss) and start it again; the local clock fixed and moved by hand;
// the wallet's root, the purchase bridge and the services facade with the daily gift made as the
// game makes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/currency_manager.h"
#include "frontend/daily_gift_handler.h"
#include "frontend/iap_controller.h"
#include "frontend/scenes/persistent_objects.h"
#include "platform/clock/system_clock.h"
#include "platform/engine/screen.h"
#include "platform/lifecycle/application.h"
#include "platform/notifications/local_notifications.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/player_prefs.h"
#include "platform/purchase/purchase_service.h"
#include "platform/services/analytics.h"
#include "platform/services/device_services.h"
#include "platform/services/localization.h"
#include "services/zel_lib.h"
#include "support/headless.h"

namespace nw::test {

// A local time in ticks (a morning in December 2026).
inline constexpr std::int64_t kT0 = 639'034'200'000'000'000;
inline constexpr std::int64_t kSecond = 10'000'000;  // ticks of 100 ns
inline constexpr std::int64_t kHour = 3600 * kSecond;

inline std::map<std::string, std::string> EconomyTerms() {
  return {{"today", "Today"},
          {"day", "Day"},
          {"collecting", "Collect"},
          {"items", "pieces"},
          {"task_complete", "Task complete!"},
          {"daily_time_left", "Time left"},
          {"daily_time_next", "Next gift in"},
          {"task_notification_tile", "Get free coins now!"},
          {"task_notification_content", "Collect pieces to get coins"}};
}

class EconomyWorld : public ::testing::Test {
 protected:
  EconomyWorld() {
    SystemClock::Set(kT0);
    Device::SetLanguage("en");
    Localization::SetLanguagesForTest({{"English", EconomyTerms()}});
    Analytics::Instance().Reset();
    DeviceServices::Instance().Reset();
    LocalNotifications::Instance().Reset();
    PurchaseService::Instance().Reset();
  }
  ~EconomyWorld() override {
    run.reset();
    Localization::Reset();
  }

  // Starts the game: the root with the wallet, the purchase bridge, the facade with its daily
  // gift (its day texts replaced when days is given), and the first frame.
  void Boot(const std::vector<std::string>& days = {}) {
    run.emplace();
    persistent_objects::MakeRoot();
    IAPController::CreateInstance();
    ZelLib* lib = ZelLib::CreateInstance();
    if (!days.empty()) lib->dailyGiftHandler->dataBase = days;
    run->Frames(1);
  }
  // The game ends without a word: no focus loss, nothing stored but what was stored already.
  void Kill() {
    run.reset();
    Application::Reset();
  }
  void FocusLost() {
    Application::SetFocus(false);
    Application::SetFocus(true);
  }

  DailyGiftHandler& Gift() { return *ZelLib::zelLib->dailyGiftHandler.Get(); }
  int Coins() const { return Prefs::GetInt("COIN", 0); }
  std::vector<std::string> Events(const std::string& category) const {
    std::vector<std::string> out;
    for (const AnalyticsEvent& e : Analytics::Instance().events)
      if (e.category == category) out.push_back(e.label + " | " + e.action);
    return out;
  }

  MemoryPrefs store;
  PrefsScope scope{store};
  std::optional<Headless> run;
};

}  // namespace nw::test
