/*
 * Gives calendar time as local 100 ns ticks, taken from the fixed value when one is set and
 * otherwise from the system clock plus the offset.
 */
#include "platform/clock/system_clock.h"

#include <chrono>
#include <ctime>

namespace nw {

std::int64_t SystemClock::NowTicks() {
  if (fixed_) return *fixed_;
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const std::int64_t sinceEpoch = duration_cast<microseconds>(now.time_since_epoch()).count() * 10;
  return UNIX_EPOCH_TICKS + sinceEpoch + std::int64_t(local.tm_gmtoff) * TICKS_PER_SECOND + offset_;
}

void SystemClock::Set(std::optional<std::int64_t> ticks) {
  fixed_ = ticks;
}

void SystemClock::Advance(std::int64_t ticks) {
  // Freezes the running time first, offset included, so the step starts from now.
  if (!fixed_) fixed_ = NowTicks();
  *fixed_ += ticks;
}

}  // namespace nw
