#pragma once
// nectarwhirl-level build, and the board check that `check` runs on every level.
#include <string>
#include <vector>

#include "frontend/scenes/game_play_scene.h"

namespace level_tool {

// The cells of the active game scene's board, top row first, in the tokens of `build`.
std::string BoardRows(const GamePlayScene::Objects& o);

int RunBuild(const std::vector<std::string>& args);
extern const char* const kBuildUsage;

// Builds the level's starting board headless (as the game scene does, seed 1) and prints its
// problems in check's format: "level N: error: build: ..." for every error the build logged and
// "level N: warning: ..." for a start with a ready match or without an available move, and
// "level N: error: ..." for each dead cell and goal that cannot be met (reach_check.h). Returns 1
// when the build logged an error or found such a fault (0 otherwise) and adds the warnings to
// `warnings`.
int CheckBuild(const std::string& levelText, int number, int& warnings);

}  // namespace level_tool
