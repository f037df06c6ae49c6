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
// -1 when `text` (read from `path`) is a whole level file; else the exit status, with the
// message on stderr: the parse error and its position for text that is not JSON (1), or that it
// is some other JSON (2).
int CheckWholeFile(const char* name, const std::string& path, const std::string& text);

int ChooseLevel(const char* name, const std::vector<std::string>& positional, const char* usage,
                LevelChoice& out);

}  // namespace level_tool
