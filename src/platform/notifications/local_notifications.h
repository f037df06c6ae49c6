#pragma once
// Local notifications. No system notifier runs here: the local service keeps one schedule per id
// (a new schedule of an id takes the place of the old), records each in the stored settings
// ("LOCAL_NOTIFICATION_" + id, a JSON text) so a later run sees what is scheduled, and logs every
// call ("Notifications: ...").
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace nw {

struct LocalNotification {
  int id = 0;
  std::int64_t fireTicks = 0;      // local clock ticks of the first notice
  std::int64_t delaySeconds = 0;   // as asked
  std::int64_t repeatSeconds = 0;  // 0: once
  std::string title, text;
  Color bgColor = Color::white();
  bool sound = true, vibrate = true, lights = true;
  std::string bigIcon;
};

class LocalNotifications {
 public:
  static constexpr const char* KEY_PREFIX = "LOCAL_NOTIFICATION_";

  static LocalNotifications& Instance();

  // Replaces any schedule of n.id; fireTicks is set from the clock and the delay.
  void Schedule(LocalNotification n);
  void Cancel(int id);
  // What is scheduled under id (from the stored settings), if anything.
  std::optional<LocalNotification> Find(int id) const;

  // Every call, in order ("schedule 1 after 86399 s every 86400 s", "cancel 1").
  std::vector<std::string> calls;
  void Reset() { calls.clear(); }
};

}  // namespace nw
