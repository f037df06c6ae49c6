#pragma once
// The engine's debug and error logs. Game code writes here, never to std::cout.
#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog::sinks {
class sink;
}

namespace nw {

enum class LogLevel { Debug, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Debug(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);

  template <class... A>
  static void Debugf(fmt::format_string<A...> f, A&&... a) {
    Debug(fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Warningf(fmt::format_string<A...> f, A&&... a) {
    Warning(fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Errorf(fmt::format_string<A...> f, A&&... a) {
    Error(fmt::format(f, std::forward<A>(a)...));
  }

  // Lines written since the capture started (tests read them). Captured lines are the test's:
  // they are not written to the console.
  static void StartCapture();
  static void StopCapture();
  static const std::vector<LogLine>& Captured();
  static bool CapturedContains(std::string_view part);
  // Silence the console output (for tools that print their own results).
  static void SetConsoleQuiet(bool quiet);
  // Write debug lines to the console too (the game's --verbose); otherwise only warnings and
  // errors are written.
  static void SetVerbose(bool verbose);
  // Sends the console lines ("[error] text") to `sink` instead of stderr; nullptr puts stderr
  // back. The test program keeps each test's lines and shows them only when the test fails.
  static void SetConsoleSink(std::shared_ptr<spdlog::sinks::sink> sink);
};

// Captures log lines for the lifetime of the object.
class LogCapture {
 public:
  LogCapture() { Log::StartCapture(); }
  ~LogCapture() { Log::StopCapture(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<LogLine>& Lines() const { return Log::Captured(); }
  bool Contains(std::string_view part) const { return Log::CapturedContains(part); }
};

}  // namespace nw
