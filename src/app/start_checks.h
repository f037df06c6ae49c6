#pragma once
// What the game needs before it opens a window: its asset folder and a level text to play.
#include "app/options.h"

namespace app {

// Checks the asset folder, its level file and, when `level` is above 0 (--level), that the file
// holds a text for that level. On failure the result says why and exits: 1 when the assets are
// missing or unreadable, 2 when the chosen level has no text.
ParseResult CheckStart(int level);

}  // namespace app
