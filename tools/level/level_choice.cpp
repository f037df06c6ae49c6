/*
 * Turns a command's FILE [N] arguments into level texts and the number of the level to play. The
 * arguments are checked first, then the file is read, then split if N was given, and last the
 * board size of the chosen level alone is tested. Each helper returns -1 to go on or an exit
 * status to stop, so a result of 0 or more is passed straight up. `out` is written once the checks
 * have passed, so a refused call leaves it as it was.
 */
#include "level_choice.h"

#include <cstdio>
#include <optional>

#include "command.h"
#include "level/level_file.h"
#include "level/level_read_error.h"
#include "level/level_reading.h"
#include "platform/json/json_node.h"

namespace level_tool {

namespace {

// A level whose board size is impossible is refused: the game would build another size.
int CheckSize(const char* name, const std::string& path, int number, const std::string& levelText) {
  try {
    LevelReading::CheckBoardSize(levelText);
  } catch (const LevelReadError& e) {
    // Number 0 means that FILE holds one level object and no N was given, so the message names no
    // level.
    if (number > 0)
      std::fprintf(stderr, "%s: %s: level %d: %s\n", name, path.c_str(), number, e.what());
    else
      std::fprintf(stderr, "%s: %s: %s\n", name, path.c_str(), e.what());
    return kExitFailed;
  }
  return -1;
}

}  // namespace

int CheckWholeFile(const char* name, const std::string& path, const std::string& text) {
  if (LevelFile::IsWholeFile(text)) return -1;
  try {
    // Parsed for its exception alone: text that gets through is JSON of some other shape and falls
    // to the usage error below.
    nw::JsonNode::Parse(text);
  } catch (const nw::JsonError& e) {
    std::fprintf(stderr, "%s: %s: level file: %s\n", name, path.c_str(),
                 LevelReadError::EscapeForMessage(e.what()).c_str());
    return kExitFailed;
  }
  std::fprintf(stderr, "%s: %s is not a whole level file {\"data\":{\"level\":[...]}}\n", name, path.c_str());
  return kExitUsage;
}

int ChooseLevel(const char* name, const std::vector<std::string>& positional, const char* usage,
                LevelChoice& out) {
  if (positional.empty() || positional.size() > 2) {
    std::fputs(usage, stderr);
    return kExitUsage;
  }
  const std::string& path = positional[0];
  std::optional<int> number;
  if (positional.size() == 2) {
    number = nw::JsonNode::ParseWholeNumber(positional[1]);
    if (!number || *number < 1) {
      std::fprintf(stderr, "%s: N must be a level number from 1, not \"%s\"\n", name, positional[1].c_str());
      return kExitUsage;
    }
  }

  std::string text;
  try {
    text = LevelFile::ReadText(path);
  } catch (const LevelReadError& e) {
    std::fprintf(stderr, "%s: %s\n", name, e.what());
    // Both error types arrive in this catch, and the cast tells them apart: too large a file ends
    // as failed, any other read error as bad usage.
    return dynamic_cast<const LevelFileTooLarge*>(&e) ? kExitFailed : kExitUsage;
  }

  if (!number) {
    if (LevelFile::IsWholeFile(text)) {
      std::fprintf(stderr, "%s: %s is a whole level file; give the level number N\n", name, path.c_str());
      return kExitUsage;
    }
    if (int status = CheckSize(name, path, 0, text); status >= 0) return status;
    out.level = 1;
    out.source = GamePlayScene::TextsSource({text});
    return -1;
  }
  // One parse of the file on the way that works; the error paths look again to say what is wrong.
  std::vector<std::string> levels;
  try {
    levels = LevelFile::SplitLevels(text);
  } catch (const LevelReadError& e) {
    // A status of -1 here means the outer shape is right, so the split's own message is the one to
    // print.
    if (int status = CheckWholeFile(name, path, text); status >= 0) return status;
    std::fprintf(stderr, "%s: %s: %s\n", name, path.c_str(), e.what());
    return kExitFailed;
  }
  // N is at least 1 by now, so the cast cannot wrap. With 5 levels, N 5 passes and 6 is refused.
  if (static_cast<std::size_t>(*number) > levels.size()) {
    std::fprintf(stderr, "%s: %s holds %zu levels, there is no level %d\n", name, path.c_str(), levels.size(),
                 *number);
    return kExitUsage;
  }
  if (int status = CheckSize(name, path, *number, levels[static_cast<std::size_t>(*number - 1)]); status >= 0)
    return status;
  out.level = *number;
  // The whole list is handed over, so out.level stays a position in it counted from 1.
  out.source = GamePlayScene::TextsSource(std::move(levels));
  return -1;
}

}  // namespace level_tool
