#pragma once
// The analytics client. No analytics service runs here: the local client records sessions,
// screen views and events and writes each to the debug log ("Analytics: ...").
#include <string>
#include <vector>

namespace nw {

struct AnalyticsEvent {
  std::string category, action, label;
  long long value = 0;
};

class Analytics {
 public:
  // The tracking id is a stored setting; its default is the game's own.
  static constexpr const char* TRACKING_ID_KEY = "ANALYTICS_TRACKING_ID";
  static constexpr const char* DEFAULT_TRACKING_ID = "nectarwhirl-analytics-1";

  static Analytics& Instance();

  void StartSession();
  void LogScreen(const std::string& name);
  void LogEvent(const std::string& category, const std::string& action, const std::string& label,
                long long value);

  int sessions = 0;
  std::vector<std::string> screens;
  std::vector<AnalyticsEvent> events;
  bool fail = false;  // scripting: every call throws

  void Reset();
};

}  // namespace nw
