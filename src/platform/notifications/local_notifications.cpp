/*
 * Keeps notification schedules as JSON texts in the stored settings, one key per id, and shows
 * nothing itself. Schedule writes the text, Cancel deletes the key, and Find rebuilds the
 * notification from what is stored. The calls list is only a record of this run; Find does not
 * consult it, and Reset leaves the schedules in place.
 */
#include "platform/notifications/local_notifications.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/clock/system_clock.h"
#include "platform/engine/log.h"
#include "platform/prefs/player_prefs.h"

namespace nw {

using json = nlohmann::json;

LocalNotifications& LocalNotifications::Instance() {
  static LocalNotifications s;
  return s;
}

void LocalNotifications::Schedule(LocalNotification n) {
  // Overwrites whatever fireTicks the caller passed in; the delay is turned from seconds into
  // clock ticks first.
  n.fireTicks = SystemClock::NowTicks() + n.delaySeconds * SystemClock::TICKS_PER_SECOND;
  json j = {{"fire", n.fireTicks},
            {"delay", n.delaySeconds},
            {"repeat", n.repeatSeconds},
            {"title", n.title},
            {"text", n.text},
            {"color", {n.bgColor.r, n.bgColor.g, n.bgColor.b, n.bgColor.a}},
            {"sound", n.sound},
            {"vibrate", n.vibrate},
            {"lights", n.lights},
            {"big_icon", n.bigIcon}};
  // The id is not part of the JSON, only of the key, so Find fills it in from its argument.
  Prefs::SetString(KEY_PREFIX + std::to_string(n.id), j.dump());
  std::string call = fmt::format("schedule {} after {} s every {} s", n.id, n.delaySeconds, n.repeatSeconds);
  Log::Debug("Notifications: " + call + ": " + n.title);
  calls.push_back(std::move(call));
}

void LocalNotifications::Cancel(int id) {
  Prefs::DeleteKey(KEY_PREFIX + std::to_string(id));
  std::string call = fmt::format("cancel {}", id);
  Log::Debug("Notifications: " + call);
  calls.push_back(std::move(call));
}

std::optional<LocalNotification> LocalNotifications::Find(int id) const {
  const std::string text = Prefs::GetString(KEY_PREFIX + std::to_string(id), "");
  // Covers a key that is absent and one that holds a number, since both give the default.
  if (text.empty()) return std::nullopt;
  // With exceptions off, broken text gives a discarded value, which is reported as nothing
  // scheduled.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  LocalNotification n;
  n.id = id;
  n.fireTicks = j.value("fire", std::int64_t(0));
  n.delaySeconds = j.value("delay", std::int64_t(0));
  n.repeatSeconds = j.value("repeat", std::int64_t(0));
  n.title = j.value("title", "");
  n.text = j.value("text", "");
  // Without exactly four components the colour stays white, the struct's default.
  if (j.contains("color") && j["color"].is_array() && j["color"].size() == 4)
    n.bgColor = Color{j["color"][0].get<float>(), j["color"][1].get<float>(), j["color"][2].get<float>(),
                      j["color"][3].get<float>()};
  n.sound = j.value("sound", true);
  n.vibrate = j.value("vibrate", true);
  n.lights = j.value("lights", true);
  n.bigIcon = j.value("big_icon", "");
  return n;
}

}  // namespace nw
