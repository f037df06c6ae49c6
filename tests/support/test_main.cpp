// The test programs' main: after every test one listener puts the game-wide state back
// (ResetGameWideState), and the log lines a test writes are kept and shown only when it fails,
// so that a passing run prints no error lines (NECTARWHIRL_TEST_LOG=all shows every test's log).
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "game_wide_state.h"
#include "platform/engine/log.h"

namespace {

constexpr std::size_t kKeptLines = 2000;  // the last lines of a test are the telling ones

class GameWideStateListener : public ::testing::EmptyTestEventListener {
 public:
  void OnTestProgramStart(const ::testing::UnitTest&) override {
    sink_ = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(kKeptLines);
    nw::Log::SetConsoleSink(sink_);
    ResetGameWideState();
  }
  void OnTestStart(const ::testing::TestInfo&) override { Drop(); }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    ResetGameWideState();
    if ((info.result() && info.result()->Failed()) || ShowAll()) {
      const auto lines = sink_->last_formatted();
      if (!lines.empty()) {
        std::fprintf(stderr, "---- the log of %s.%s ----\n", info.test_suite_name(), info.name());
        for (const std::string& line : lines) std::fputs(line.c_str(), stderr);
        std::fprintf(stderr, "---- end of the log ----\n");
      }
    }
    Drop();
  }
  void OnTestProgramEnd(const ::testing::UnitTest&) override { nw::Log::SetConsoleSink(nullptr); }

 private:
  static bool ShowAll() {
    const char* v = std::getenv("NECTARWHIRL_TEST_LOG");
    return v && std::string_view(v) == "all";
  }
  // The ring buffer has no clear: a fresh one takes its place.
  void Drop() {
    sink_ = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(kKeptLines);
    nw::Log::SetConsoleSink(sink_);
  }
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new GameWideStateListener);
  return RUN_ALL_TESTS();
}
