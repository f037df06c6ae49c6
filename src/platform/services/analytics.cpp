/*
 * Keeps analytics calls in memory on one shared object and echoes them to the debug log; with fail
 * set, the recording calls throw instead.
 */
#include "platform/services/analytics.h"

#include <stdexcept>

#include "platform/engine/log.h"
#include "platform/prefs/player_prefs.h"

namespace nw {

Analytics& Analytics::Instance() {
  static Analytics a;
  return a;
}

void Analytics::StartSession() {
  // Checked before anything changes, so a failed call is neither counted nor logged.
  if (fail) throw std::runtime_error("analytics unavailable");
  ++sessions;
  Log::Debug("Analytics: session for " + Prefs::GetString(TRACKING_ID_KEY, DEFAULT_TRACKING_ID));
}

void Analytics::LogScreen(const std::string& name) {
  if (fail) throw std::runtime_error("analytics unavailable");
  screens.push_back(name);
  Log::Debug("Analytics: screen " + name);
}

void Analytics::LogEvent(const std::string& category, const std::string& action, const std::string& label,
                         long long value) {
  if (fail) throw std::runtime_error("analytics unavailable");
  events.push_back({category, action, label, value});
  Log::Debugf("Analytics: event {} / {} / {} = {}", category, action, label, value);
}

// Assigning a fresh object also clears fail, so recording works again.
void Analytics::Reset() {
  *this = Analytics();
}

}  // namespace nw
