#pragma once
// nectarwhirl-level play: plays one level headless, by given swaps or by the game's own hint.
#include <string>
#include <vector>

namespace level_tool {

int RunPlay(const std::vector<std::string>& args);
extern const char* const kPlayUsage;

}  // namespace level_tool
