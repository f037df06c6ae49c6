#pragma once
// nectarwhirl-level replay: plays recorded games again and compares what the player sees.
#include <string>
#include <vector>

#include "replay.h"

namespace level_tool {

int RunReplay(const std::vector<std::string>& args);
extern const char* const kReplayUsage;

// Plays a replay's level and touches; the state after the last turn, or none with `failure` set
// (the level cannot be read or played, or a touch names no cell).
std::optional<PlayState> PlayReplay(const Replay& replay, const std::filesystem::path& replayFile,
                                    std::string& failure, int& exitStatus);

}  // namespace level_tool
