#pragma once
// Faults in a level's data, as its author reads them: a piece that has no sprite, a colour word
// the level cannot serve, a record that cannot be placed. Each fault is one line of the error log
// that names the cell, written where the fault is met and nowhere else:
//   "level data: sugar piece at column 3, row 2 has no sprite 8 in sugarSprite; ..."
#include <string_view>

class Grid;

// subject: what the fault concerns ("objects record", "sugar piece"); problem: what is wrong with
// it and what the game does instead ("is off the 9x8 board; skipped").
void LogLevelFault(std::string_view subject, int column, int row, std::string_view problem);
// The same for the cell's position; without a cell the line names no position.
void LogLevelFault(std::string_view subject, const Grid* cell, std::string_view problem);
