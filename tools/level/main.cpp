// nectarwhirl-level: the level author's tool. Reads level texts with the game's own reader.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "build_command.h"
#include "command.h"
#include "play_command.h"
#include "rate_command.h"
#include "replay_command.h"
#include "tutorial_command.h"

namespace level_tool {
namespace {

// One entry per command; a new command adds its line here and its own source file.
const Command kCommands[] = {
    {"read", "read one level and print the level state as JSON", kReadUsage, RunRead},
    {"check", "read every level of a level file and list them", kCheckUsage, RunCheck},
    {"build", "build the starting board of one level and print it", kBuildUsage, RunBuild},
    {"play", "play one level headless by given swaps or by the hint", kPlayUsage, RunPlay},
    {"replay", "play recorded games again and compare the boards", kReplayUsage, RunReplay},
    {"rate", "play levels many times by the hint and say how often each is won", kRateUsage, RunRate},
    {"tutorial", "replay the lesson of a tutorial level headless, step by step", kTutorialUsage, RunTutorial},
};

// The caller picks the stream: help that was asked for goes to stdout, while a missing or unknown
// command puts the same text on stderr. The name column is eight wide, the length of "tutorial",
// so the summaries line up.
void PrintUsage(std::FILE* out) {
  std::fprintf(out, "usage: nectarwhirl-level COMMAND [ARGS...]\n\ncommands:\n");
  for (const Command& command : kCommands) std::fprintf(out, "  %-8s %s\n", command.name, command.summary);
  std::fprintf(out, "\nnectarwhirl-level COMMAND --help shows the command's arguments.\n");
}

}  // namespace

// Looks at every argument, so help wins wherever it stands, even in the place of another option's
// value, as in `play FILE --record -h`.
bool WantsHelp(const std::vector<std::string>& args) {
  for (const auto& arg : args)
    if (arg == "--help" || arg == "-h") return true;
  return false;
}

}  // namespace level_tool

int main(int argc, char** argv) {
  using namespace level_tool;
  if (argc < 2) {
    PrintUsage(stderr);
    return kExitUsage;
  }
  const std::string_view name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout);
    return kExitOk;
  }
  // The commands get their arguments without the program name and the command word. With argc 2
  // both pointers are argv + 2 and the list is empty.
  const std::vector<std::string> args(argv + 2, argv + argc);
  for (const Command& command : kCommands) {
    if (name != command.name) continue;
    // Asked before the command runs, so a command's own parser does not have to know --help, and
    // an otherwise incomplete call still prints its usage with status 0.
    if (WantsHelp(args)) {
      std::fputs(command.usage, stdout);
      return kExitOk;
    }
    return command.run(args);
  }
  std::fprintf(stderr, "nectarwhirl-level: unknown command \"%s\"\n\n", argv[1]);
  PrintUsage(stderr);
  return kExitUsage;
}
