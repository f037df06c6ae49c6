#pragma once
// What the level's goal shows after a turn, as play prints it:
//   "stars 1; orders done 1 of 4: red 2, green 3, blue 3 (walking in); in line: yellow 3"
//   "stars 0; boss health 40"      "stars 2; crackers left 6"      "stars 0; popsicles left 2"
#include <string>

namespace level_tool {

std::string ModeProgress();

// How much of the level's goal is still to do, as one count (0 once the level is won): the
// pieces still wanted by the orders, the boss's health, the cracker layers left, or for each
// popsicle not yet free ten plus the ice layers still on its cells.
int GoalLeft();

}  // namespace level_tool
