// nectarwhirl-level read FILE [N]
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "board/contance.h"
#include "command.h"
#include "game_wide_state.h"
#include "level/level_file.h"
#include "level/level_read_error.h"
#include "level/read_json1.h"
#include "level_choice.h"
#include "level_state_json.h"
#include "platform/engine/log.h"
#include "platform/json/json_node.h"

namespace level_tool {

const char* const kReadUsage =
    "usage: nectarwhirl-level read FILE [N]\n"
    "\n"
    "Reads one level with the game's level reader and prints the level state as JSON.\n"
    "FILE holds one level object, or, with N, a whole level file {\"data\":{\"level\":[...]}}\n"
    "of which level N (counted from 1) is read.\n"
    "\n"
    "Fields are named as in the code; a word or list the level never gave is null.\n"
    "A read that ends with an error prints the state as it stood, then the error on stderr.\n"
    "\n"
    "exit status: 0 read to its end, 1 the read ended with an error,\n"
    "             2 bad arguments or a file that cannot be opened\n";

// Settles the arguments and the level text first, so the game's state is touched only once there
// is one level to read. Failures up to that point print nothing on stdout.
int RunRead(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) {
    std::fputs(kReadUsage, stderr);
    return kExitUsage;
  }
  const std::string& path = args[0];
  std::optional<int> number;
  if (args.size() == 2) {
    // Text that is no whole number and numbers below 1 end the same way: both "abc" and "0" give
    // exit status 2.
    number = nw::JsonNode::ParseWholeNumber(args[1]);
    if (!number || *number < 1) {
      std::fprintf(stderr, "read: N must be a level number from 1, not \"%s\"\n", args[1].c_str());
      return kExitUsage;
    }
  }

  std::string text;
  try {
    text = LevelFile::ReadText(path);
  } catch (const LevelReadError& e) {
    std::fprintf(stderr, "read: %s\n", e.what());
    // A file that is too large counts as a failed read (1); other errors here count as a file that
    // cannot be opened (2).
    return dynamic_cast<const LevelFileTooLarge*>(&e) ? kExitFailed : kExitUsage;
  }

  std::string levelText;
  if (number) {
    int count = 0;
    try {
      levelText = LevelFile::PickLevel(text, *number, count);
    } catch (const LevelReadError& e) {
      // A status of 0 or more from the whole-file check ends the command; a negative one falls
      // through to the reader's own message.
      if (int status = CheckWholeFile("read", path, text); status >= 0) return status;
      std::fprintf(stderr, "read: %s: %s\n", path.c_str(), e.what());
      return kExitFailed;
    }
    // With N = 5 and a count of 3, this ends with status 2, as a bad argument rather than a failed
    // read.
    if (*number > count) {
      std::fprintf(stderr, "read: %s holds %d levels, there is no level %d\n", path.c_str(), count, *number);
      return kExitUsage;
    }
  } else {
    if (LevelFile::IsWholeFile(text)) {
      std::fprintf(stderr, "read: %s is a whole level file; give the level number N\n", path.c_str());
      return kExitUsage;
    }
    levelText = std::move(text);
  }

  // The game's log would mix with the JSON.
  nw::Log::SetConsoleQuiet(true);
  // Must come before the read, which fills global state that LevelStateJson takes no argument for.
  ResetGameWideState();
  // Held back until the JSON is out, so a failed read still shows how far it got.
  std::optional<std::string> error;
  try {
    ReadJson1::ReadDataJson(levelText);
  } catch (const LevelReadError& e) {
    error = e.what();
  }
  std::cout << LevelStateJson().dump(2) << '\n';
  // Flushed before the error is written, so the two keep their order when both streams go to one
  // place.
  std::cout.flush();
  if (error) {
    std::fprintf(stderr, "read: %s\n", error->c_str());
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace level_tool
