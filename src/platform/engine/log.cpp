/*
 * Sends log lines either to a capture buffer or to one spdlog logger, never to both. Write makes
 * that choice for the three levels, and the remaining functions change the shared state it reads:
 * the capture flag, the logger's level and its sink.
 */
#include "platform/engine/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>

namespace nw {
namespace {

constexpr const char* kPattern = "[%l] %v";

struct LogState {
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::sinks::sink> stderrSink;
  bool capturing = false;
  std::vector<LogLine> captured;

  LogState() {
    stderrSink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    logger = std::make_shared<spdlog::logger>("nectarwhirl", stderrSink);
    logger->set_pattern(kPattern);
    logger->set_level(spdlog::level::debug);
    // Tests and CI keep stderr readable: debug lines only when asked for.
    const char* level = std::getenv("NECTARWHIRL_LOG");
    if (level && std::string_view(level) == "debug") {
      logger->set_level(spdlog::level::debug);
    } else {
      logger->set_level(spdlog::level::warn);
    }
  }
};

LogState& State() {
  static LogState state;
  return state;
}

void Write(LogLevel level, std::string_view text) {
  auto& s = State();
  // Capture comes before the level filter, so debug lines are captured even when the console drops
  // them.
  if (s.capturing) {
    s.captured.push_back({level, std::string(text)});
    return;
  }
  if (level == LogLevel::Error) {
    // The text is passed as an argument, so braces in it are printed and not read as placeholders.
    s.logger->error("{}", text);
  } else if (level == LogLevel::Warning) {
    s.logger->warn("{}", text);
  } else {
    s.logger->debug("{}", text);
  }
}

}  // namespace

void Log::Debug(std::string_view text) {
  Write(LogLevel::Debug, text);
}
void Log::Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
  Write(LogLevel::Error, text);
}

void Log::StartCapture() {
  State().capturing = true;
  // There is one buffer and one flag, so captures do not nest: a second start empties the first
  // one's lines.
  State().captured.clear();
}
void Log::StopCapture() {
  State().capturing = false;
  State().captured.clear();
}
const std::vector<LogLine>& Log::Captured() {
  return State().captured;
}
bool Log::CapturedContains(std::string_view part) {
  for (const auto& line : State().captured)
    if (line.text.find(part) != std::string::npos) return true;
  return false;
}
void Log::SetConsoleSink(std::shared_ptr<spdlog::sinks::sink> sink) {
  auto& s = State();
  if (!sink) sink = s.stderrSink;
  // The logger's pattern was given to the sinks it had at construction, so a new sink needs it set
  // here.
  sink->set_pattern(kPattern);
  s.logger->sinks().assign(1, std::move(sink));
}

void Log::SetConsoleQuiet(bool quiet) {
  // Quiet and verbose set the same level, so the last call wins; leaving quiet gives warnings and
  // errors, not debug.
  State().logger->set_level(quiet ? spdlog::level::off : spdlog::level::warn);
}
void Log::SetVerbose(bool verbose) {
  State().logger->set_level(verbose ? spdlog::level::debug : spdlog::level::warn);
}

}  // namespace nw
