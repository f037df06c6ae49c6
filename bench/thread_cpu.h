#pragma once
// The calling thread's CPU time: a frame's own work, without the time other programs of a loaded
// machine took the core.
#include <ctime>

namespace bench {

inline double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

}  // namespace bench
