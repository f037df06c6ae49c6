#pragma once
// What `check` finds on a built board that the level can never use: cells no piece can ever
// reach, the layers and pieces left on them, and goals that no piece the level gives can meet.
#include <string>
#include <vector>

#include "frontend/scenes/game_play_scene.h"

namespace level_tool {

// One fault per line, each naming its cell or goal; empty when the level can be played out.
// `o` is a board just built, before any turn.
std::vector<std::string> ReachFaults(const GamePlayScene::Objects& o);

}  // namespace level_tool
