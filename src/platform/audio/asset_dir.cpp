/*
 * Chooses the folder that assets are read from and joins file paths beneath it. AssetDir repeats
 * its choice on each call, so a SetAssetDir or environment change shows at the next lookup; the
 * installed folder alone is cached. AssetPath checks the name first and asks for the folder
 * afterwards.
 */
#include "platform/audio/asset_dir.h"

#include <cstdlib>
#include <string>

namespace nw {
namespace {

// Built on first use, so a SetAssetDir call during static initialization already finds it.
std::filesystem::path& Override() {
  static std::filesystem::path dir;
  return dir;
}

bool SafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
  if (name.find('\0') != std::string_view::npos) return false;
  // No ".." path element.
  size_t start = 0;
  // Whole elements are compared: "a/.." gives "a", then "..", and is refused, while "a..b" passes.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

std::filesystem::path InstalledAssetDir(const std::filesystem::path& program) {
  if (program.empty()) return {};
  std::filesystem::path dir = program.parent_path().parent_path() / "share" / "nectarwhirl" / "assets";
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return {};
  return dir;
}

std::filesystem::path AssetDir() {
  if (!Override().empty()) return Override();
  if (const char* env = std::getenv(kAssetDirEnv); env && env[0] != '\0') return env;
  // Looked up once: the program does not move while it runs.
  static const std::filesystem::path installed = [] {
    std::error_code ec;
    // A failed read_symlink yields an empty path, which gives an empty result here and moves
    // AssetDir on to the build default.
    return InstalledAssetDir(std::filesystem::read_symlink("/proc/self/exe", ec));
  }();
  if (!installed.empty()) return installed;
#ifdef NW_ASSET_DIR
  return NW_ASSET_DIR;
#else
  return "assets";
#endif
}

void SetAssetDir(std::filesystem::path dir) {
  Override() = std::move(dir);
}

std::filesystem::path AssetPath(std::string_view folder, std::string_view name, std::string_view extension) {
  if (!SafeName(name)) return {};
  std::string file(name);
  file += extension;
  return AssetDir() / folder / file;
}

}  // namespace nw
