#pragma once
// The device's local wall clock in ticks of 100 ns as a signed 64-bit number, counted from
// 0001-01-01 00:00 local time. Game rules that follow the calendar read it here; tests and the
// developer option set a clock of their own and move it by hand.
#include <cstdint>
#include <optional>

namespace nw {

class SystemClock {
 public:
  static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
  static constexpr std::int64_t TICKS_PER_HOUR = 3600 * TICKS_PER_SECOND;
  static constexpr std::int64_t TICKS_PER_DAY = 24 * TICKS_PER_HOUR;
  // Ticks of 1970-01-01 00:00.
  static constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

  // The local time now: the set clock, else the system's.
  static std::int64_t NowTicks();
  // A fixed clock that moves only when told; nullopt goes back to the system clock.
  static void Set(std::optional<std::int64_t> ticks);
  static void Advance(std::int64_t ticks);
  static bool IsSet() { return fixed_.has_value(); }
  // The system clock run this far ahead (or behind); kept under a fixed clock.
  static void SetOffset(std::int64_t ticks) { offset_ = ticks; }

 private:
  static inline std::optional<std::int64_t> fixed_;
  static inline std::int64_t offset_ = 0;
};

}  // namespace nw
