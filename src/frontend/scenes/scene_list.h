#pragma once
// The game's scenes by build index: 0 "Loading" (opened at launch), "Home", "MapLevel",
// "GamePlay".
namespace scene_list {

// Registers every scene's builder and the build order.
void RegisterGameScenes();

}  // namespace scene_list
