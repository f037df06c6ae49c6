#include "platform/audio/asset_dir.h"

#include <cstdlib>
#include <string>

namespace nw {
namespace {

std::filesystem::path& Override() {
  static std::filesystem::path dir;
  return dir;
}

bool SafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
  if (name.find('\0') != std::string_view::npos) return false;
  // No ".." path element.
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

std::filesystem::path AssetDir() {
  if (!Override().empty()) return Override();
  if (const char* env = std::getenv(kAssetDirEnv); env && env[0] != '\0') return env;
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
