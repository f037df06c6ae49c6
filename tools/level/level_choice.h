#pragma once
// The level a command works on: FILE holds one level object, or with N a whole level file.
#include <string>
#include <vector>

#include "frontend/scenes/game_play_scene.h"

namespace level_tool {

struct LevelChoice {
  GamePlayScene::LevelSource source;  // stores the chosen texts in the scene's level store
  int level = 1;                      // the level number the scene picks
};

// Reads FILE [N] (positional arguments) for the command `name`. Returns an exit status on
// failure, with the message on stderr, and -1 when `out` is filled.
int ChooseLevel(const char* name, const std::vector<std::string>& positional, const char* usage,
                LevelChoice& out);

}  // namespace level_tool
