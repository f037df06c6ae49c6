#pragma once
// What the game needs before it opens a window: its asset folder and a level text to play.
#include <string>

#include "app/options.h"
#include "platform/prefs/data_dir.h"

namespace app {

// Checks the asset folder, its level file and, when `level` is above 0 (--level), that the file
// holds a text for that level. On failure the result says why and exits: 1 when the assets are
// missing or unreadable, 2 when the chosen level has no text.
ParseResult CheckStart(int level);

// Holds the data folder of the --data-dir option (or the default one) in `lock` for the run. A
// folder that another running game holds fails with exit 1 and says so; a folder without a lock
// (none can be resolved or made) lets the game run, its settings then as the store finds them.
ParseResult HoldDataFolder(const std::string& dataDirOption, nw::DataDirLock& lock);

}  // namespace app
