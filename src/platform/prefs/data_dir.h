#pragma once
// The player's data folder, where the stored settings live.
#include <filesystem>
#include <string_view>

namespace nw {

inline constexpr const char* kDataDirEnv = "NECTARWHIRL_DATA_DIR";

// The folder by precedence: the explicit folder (the --data-dir option), then
// $NECTARWHIRL_DATA_DIR, then $XDG_DATA_HOME/nectarwhirl (absolute paths only, as XDG asks),
// then <home>/.local/share/nectarwhirl. Empty or null inputs count as not given; the result is
// empty when none is given.
std::filesystem::path DataDirFrom(std::string_view explicitDir, const char* dataDirEnv,
                                  const char* xdgDataHome, const char* home);

// DataDirFrom with the process environment (home from $HOME, else the password database),
// and the folder created. Empty, with an error logged, when there is none or it cannot be made.
std::filesystem::path ResolveDataDir(std::string_view explicitDir = "");

}  // namespace nw
