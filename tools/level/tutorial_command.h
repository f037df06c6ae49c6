#pragma once
// nectarwhirl-level tutorial: replays the lesson of a tutorial level headless.
#include <string>
#include <vector>

namespace level_tool {

int RunTutorial(const std::vector<std::string>& args);
extern const char* const kTutorialUsage;

}  // namespace level_tool
