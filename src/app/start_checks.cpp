/*
 * Turns each start-up precondition into a ParseResult. The first failing step returns at once with
 * run false, an exit code and a message; reaching the end returns the default result, which lets
 * the game run.
 */
#include "app/start_checks.h"

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <vector>

#include "level/level_file.h"
#include "level/level_read_error.h"
#include "platform/audio/asset_dir.h"
#include "platform/prefs/data_dir.h"

namespace app {

ParseResult CheckStart(int level) {
  const std::filesystem::path assets = nw::AssetDir();
  std::error_code ec;
  // With ec given, a path that cannot be queried counts as no folder instead of throwing.
  if (!std::filesystem::is_directory(assets, ec))
    return {false, 1,
            fmt::format("nectarwhirl: no asset folder at {} (set {} to the game's assets folder)",
                        assets.string(), nw::kAssetDirEnv)};
  const std::string path = (assets / "levels" / "levels.json").string();
  std::vector<std::string> levels;
  try {
    levels = LevelFile::SplitLevels(LevelFile::ReadText(path));
  } catch (const LevelReadError& e) {
    return {false, 1, fmt::format("nectarwhirl: {}: {}", path, e.what())};
  }
  // Testing level > 0 first skips 0 and keeps a negative number from turning into a huge size_t.
  // With 3 texts, level 3 passes and level 4 exits with 2.
  if (level > 0 && static_cast<std::size_t>(level) > levels.size())
    return {false, 2,
            fmt::format("nectarwhirl: there is no level {}: {} holds {} level{}", level, path, levels.size(),
                        levels.size() == 1 ? "" : "s")};
  return {};
}

ParseResult HoldDataFolder(const std::string& dataDirOption, nw::DataDirLock& lock) {
  const std::filesystem::path dir = nw::ResolveDataDir(dataDirOption);
  if (dir.empty()) return {};
  std::string error;
  if (lock.Take(dir, error) == nw::DataDirLock::Result::InUse)
    return {false, 1,
            fmt::format("nectarwhirl: another game is running with the data folder {}; close it first, or "
                        "give this one another --data-dir",
                        dir.string())};
  return {};
}

}  // namespace app
