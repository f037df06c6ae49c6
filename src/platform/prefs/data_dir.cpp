/*
 * Chooses the data folder and makes sure it exists. DataDirFrom only ranks the candidates it is
 * given and touches neither environment nor disk; ResolveDataDir supplies the real values, creates
 * the folder and turns each failure into a logged error and an empty path, which callers must
 * check for.
 */
#include "platform/prefs/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/engine/log.h"

namespace nw {
namespace {

bool Given(const char* value) {
  return value != nullptr && value[0] != '\0';
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); Given(home)) return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system states no size, and 16384 bytes are used instead.
  std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
  passwd entry{};
  passwd* result = nullptr;
  // A return of 0 with a null result means the user has no entry. pw_dir points into buffer, so it
  // is returned as a copied string.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
      Given(result->pw_dir))
    return result->pw_dir;
  return {};
}

}  // namespace

std::filesystem::path DataDirFrom(std::string_view explicitDir, const char* dataDirEnv,
                                  const char* xdgDataHome, const char* home) {
  if (!explicitDir.empty()) return std::filesystem::path(explicitDir);
  if (Given(dataDirEnv)) return std::filesystem::path(dataDirEnv);
  if (Given(xdgDataHome) && std::filesystem::path(xdgDataHome).is_absolute())
    return std::filesystem::path(xdgDataHome) / "nectarwhirl";
  if (Given(home)) return std::filesystem::path(home) / ".local" / "share" / "nectarwhirl";
  return {};
}

std::filesystem::path ResolveDataDir(std::string_view explicitDir) {
  const std::string home = HomeFolder();
  std::filesystem::path dir =
      DataDirFrom(explicitDir, std::getenv(kDataDirEnv), std::getenv("XDG_DATA_HOME"), home.c_str());
  if (dir.empty()) {
    Log::Error("data folder: no home folder and no data folder given");
    return {};
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // is_directory sets ec anew; if it is still clear in the log line, the path exists or was
  // reached but is no folder.
  if (ec || !std::filesystem::is_directory(dir, ec)) {
    Log::Errorf("data folder: cannot create {}: {}", dir.string(),
                ec ? ec.message() : std::string("not a folder"));
    return {};
  }
  return dir;
}

}  // namespace nw
