#pragma once
// nectarwhirl-level rate: plays levels many times by the game's own hint and says how often
// each is won.
#include <string>
#include <vector>

namespace level_tool {

int RunRate(const std::vector<std::string>& args);
extern const char* const kRateUsage;

}  // namespace level_tool
