#pragma once
// A small scene that shows the game is starting: the title and a ring of the game's sprites.
// (Stands in until the game's own scenes are wired in.)
#include <string>

namespace app {

inline constexpr const char* kDemoScene = "Start";

// Registers the scene under kDemoScene.
void RegisterDemoScene();

}  // namespace app
