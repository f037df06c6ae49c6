#pragma once
// Where the game reads its assets (sprites, sounds, levels, texts).
#include <filesystem>
#include <string_view>

namespace nw {

inline constexpr const char* kAssetDirEnv = "NECTARWHIRL_ASSETS";

// The folder by precedence: SetAssetDir, then $NECTARWHIRL_ASSETS, then an installed copy next
// to the running program (<prefix>/share/nectarwhirl/assets beside <prefix>/bin), then the folder
// the build was configured with (NW_ASSET_DIR).
std::filesystem::path AssetDir();
// <exe folder>/../share/nectarwhirl/assets for the given program path; empty when that folder
// does not exist.
std::filesystem::path InstalledAssetDir(const std::filesystem::path& program);
// Empty goes back to the environment and the build default.
void SetAssetDir(std::filesystem::path dir);
// A file under the asset folder, e.g. AssetPath("sounds", "click", ".wav").
// Empty when the name could leave the folder ("..", an absolute path, a backslash).
std::filesystem::path AssetPath(std::string_view folder, std::string_view name, std::string_view extension);

}  // namespace nw
