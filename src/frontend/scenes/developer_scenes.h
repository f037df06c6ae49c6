#pragma once
// Two scenes for the game's developers, opened by the developer option and never by the game:
//
//   "ObjectEditor"    the game scene of the chosen level with an editor panel (the "Editor"
//                     button, top left) whose buttons run the operations that only the scene
//                     editor binds: the in-game popups' star burst, reshuffle and coin drip, the
//                     order area's and the boss's editor operations, the older popsicle counter,
//                     the conveyors' own steps, the level's play-log file and a replay of this
//                     scene. The flow controller's RePlay loads it.
//   "DevLevelSelect"  the self-contained level-select panel (ReadJsonMap): a button per level of
//                     the level file with its mode's pictures, Play and close; beside it the cart
//                     of free-coin offers (CartController).
#include <string>
#include <vector>

namespace DeveloperScenes {

inline constexpr const char* OBJECT_EDITOR = "ObjectEditor";
inline constexpr const char* LEVEL_SELECT = "DevLevelSelect";
// Buttons of the level-select panel.
inline constexpr int LEVEL_BUTTONS = 20;

// The editor panel's operations, in the panel's order (each button is named after its operation).
const std::vector<std::string>& EditorOperations();

// Registers both scenes with the scene manager (not in the game's build list).
void Register();

}  // namespace DeveloperScenes
