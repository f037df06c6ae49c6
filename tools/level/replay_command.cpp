// nectarwhirl-level replay FILE... [--update]
#include "replay_command.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "command.h"
#include "level_choice.h"

namespace level_tool {

// Runs recorded games again and reports where the outcome departs from the recording. RunReplay
// reads and parses a file and hands the replay to PlayReplay, which picks the level, plays the
// touches in a PlaySession and returns the final state. RunReplay then compares that state with
// the expected one or, under --update, writes it back. A failure text travels beside the state,
// and trouble with one file does not keep the next from running.
const char* const kReplayUsage =
    "usage: nectarwhirl-level replay FILE... [--update]\n"
    "\n"
    "Plays each replay FILE again headless: its level, seed and touches, as `play` does, and\n"
    "compares the board, the moves left, the score and the result after the last turn with\n"
    "those the file expects. On a difference it prints both boards side by side.\n"
    "  --update   writes what the game shows now into each FILE instead of comparing\n"
    "             (after a change of the rules; review the change with git diff)\n"
    "`play ... --record FILE` writes a new replay. tests/replays/README.md has the format.\n"
    "\n"
    "exit status: 0 every replay matched (or was updated), 1 a replay differs or its level\n"
    "             cannot be played, 2 bad arguments or a file that cannot be read\n";

namespace {

// None means the file did not open; an empty file gives an empty string and is left to the parser.
// Binary mode hands over the line endings as they are on disk.
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::optional<PlayState> PlayReplay(const Replay& replay, const std::filesystem::path& replayFile,
                                    std::string& failure, int& exitStatus) {
  // The level is named as on a command line, path first and then the number. A status below zero
  // from ChooseLevel means go on; from zero up it is an exit status.
  std::vector<std::string> positional{LevelPathOf(replay, replayFile).string()};
  if (replay.levelNumber) positional.push_back(std::to_string(*replay.levelNumber));
  LevelChoice choice;
  if (int status = ChooseLevel("replay", positional, kReplayUsage, choice); status >= 0) {
    failure = "the level cannot be read";
    exitStatus = status;
    return std::nullopt;
  }
  PlaySession session(choice.source, choice.level, replay.seed);
  if (!session.failure().empty()) {
    failure = fmt::format("level {} cannot be played: {}", choice.level, session.failure());
    exitStatus = kExitFailed;
    return std::nullopt;
  }
  size_t played = 0;
  for (const CellTouch& t : replay.touches) {
    // Touches after the end of the game stay unplayed, and the count gives them away below: with 5
    // touches and an end after 3, the failure reads "after 3 of 5 touches".
    if (session.Over()) break;
    Grid* from = session.Cell(t.from);
    Grid* to = session.Cell(t.to);
    if (!from || !to) {
      failure = fmt::format("touch {}: no such cell", t.Text());
      exitStatus = kExitFailed;
      return std::nullopt;
    }
    session.Swap(from, to);
    ++played;
  }
  session.RunOutEnd();
  // Here the state is returned although failure is set, so a caller has to look at both: a result
  // alone does not mean the whole recording was played.
  if (played < replay.touches.size()) {
    failure = fmt::format("the level ended after {} of {} touches", played, replay.touches.size());
    exitStatus = kExitFailed;
  }
  return session.State();
}

int RunReplay(const std::vector<std::string>& args) {
  bool update = false;
  std::vector<std::string> files;
  for (const std::string& a : args) {
    if (a == "--update") {
      update = true;
    } else if (a.rfind("--", 0) == 0) {
      std::fprintf(stderr, "replay: unknown option \"%s\"\n", a.c_str());
      return kExitUsage;
    } else {
      files.push_back(a);
    }
  }
  if (files.empty()) {
    std::fputs(kReplayUsage, stderr);
    return kExitUsage;
  }
  nw::Log::SetConsoleQuiet(true);
  int worst = kExitOk;
  for (const std::string& file : files) {
    const auto text = ReadFile(file);
    if (!text) {
      std::fprintf(stderr, "replay: cannot open %s\n", file.c_str());
      worst = kExitUsage;
      continue;
    }
    std::string error;
    auto replay = ParseReplay(*text, error);
    if (!replay) {
      std::fprintf(stderr, "replay: %s: %s\n", file.c_str(), error.c_str());
      worst = kExitUsage;
      continue;
    }
    std::string failure;
    int status = kExitOk;
    const auto actual = PlayReplay(*replay, file, failure, status);
    if (!actual) {
      std::fprintf(stderr, "replay: %s: %s\n", file.c_str(), failure.c_str());
      // The maximum keeps an earlier 2 when this file adds a 1. The usage text makes 2 the highest
      // status, which is why it can be assigned outright elsewhere.
      worst = std::max(worst, status);
      continue;
    }
    const std::vector<std::string> differences = StateDifferences(replay->expected, *actual);
    if (update) {
      if (!failure.empty()) std::fprintf(stderr, "replay: %s: note: %s\n", file.c_str(), failure.c_str());
      if (differences.empty()) {
        std::printf("%s: unchanged\n", file.c_str());
        continue;
      }
      replay->expected = *actual;
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << FormatReplay(*replay);
      if (!out) {
        std::fprintf(stderr, "replay: cannot write %s\n", file.c_str());
        worst = kExitUsage;
        continue;
      }
      std::printf("%s: updated\n", file.c_str());
      continue;
    }
    // The boards can match although touches were left over, so a pending failure also counts as a
    // difference.
    if (differences.empty() && failure.empty()) {
      std::printf("%s: ok\n", file.c_str());
      continue;
    }
    std::printf("%s: differs from the recording\n", file.c_str());
    if (!failure.empty()) std::printf("  %s\n", failure.c_str());
    for (const std::string& line : differences) std::printf("  %s\n", line.c_str());
    worst = std::max(worst, kExitFailed);
  }
  std::fflush(stdout);
  return worst;
}

}  // namespace level_tool
