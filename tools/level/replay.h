#pragma once
// A replay: a level, a seed, the touches of a game and what the player saw after the last turn.
// The file format is described in tests/replays/README.md.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "headless_play.h"

namespace level_tool {

struct Replay {
  std::vector<std::string> notes;  // the comment lines at the top, without "# "
  std::string levelPath;           // as written: relative to the replay's folder, or absolute
  std::optional<int> levelNumber;  // none: the file holds one level object
  std::uint32_t seed = 1;
  std::vector<CellTouch> touches;
  PlayState expected;
};

// Reads a replay's text; on failure returns none and sets `error` ("line N: ...").
std::optional<Replay> ParseReplay(const std::string& text, std::string& error);
std::string FormatReplay(const Replay& replay);

// The level path of a replay file resolved against the file's folder.
std::filesystem::path LevelPathOf(const Replay& replay, const std::filesystem::path& replayFile);
// `levelFile` written relative to the folder of `replayFile` (as given when it cannot be).
std::string RelativeLevelPath(const std::filesystem::path& levelFile,
                              const std::filesystem::path& replayFile);

// The differences between the expected and the actual state, one line each, with the boards side
// by side when they differ; empty when they match.
std::vector<std::string> StateDifferences(const PlayState& expected, const PlayState& actual);

}  // namespace level_tool
