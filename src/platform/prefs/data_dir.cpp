/*
 * Finds and creates the folder for the stored settings, and holds it for one process by a lock on
 * a file inside. ResolveDataDir gathers the inputs, DataDirFrom picks a path from them without
 * touching the disk, and an empty path means failure in both. DataDirLock owns a descriptor, and
 * the lock lasts as long as that stays open.
 */
#include "platform/prefs/data_dir.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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
  // sysconf gives -1 when it knows no limit; 16384 bytes are used then.
  std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
  passwd entry{};
  passwd* result = nullptr;
  // A user without an entry gives 0 with a null result, so both are tested. pw_dir points into
  // buffer and is copied into the returned string before that goes.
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
  // A relative value is passed over, and the choice falls through to the home folder.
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
  // The return value of create_directories is not used, as it is false also for a folder that
  // already exists.
  if (ec || !std::filesystem::is_directory(dir, ec)) {
    Log::Errorf("data folder: cannot create {}: {}", dir.string(),
                ec ? ec.message() : std::string("not a folder"));
    return {};
  }
  return dir;
}

DataDirLock::~DataDirLock() {
  Release();
}

// Closing the descriptor drops the lock. The lock file stays on disk.
void DataDirLock::Release() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

DataDirLock::Result DataDirLock::Take(const std::filesystem::path& dir, std::string& error) {
  // flock belongs to the open file, so a lock still held by this object would make the new attempt
  // report InUse.
  Release();
  const std::filesystem::path file = dir / kFileName;
  // O_CLOEXEC keeps a program started by the game from inheriting the descriptor, and the lock
  // with it. O_NOFOLLOW makes the open fail if the lock file is a symbolic link.
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error = fmt::format("cannot open {}: {}", file.string(), std::strerror(errno));
    return Result::NoLock;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved because close may change errno.
    const int why = errno;
    close(fd);
    if (why == EWOULDBLOCK) {
      error = fmt::format("{} is held by another running game", file.string());
      return Result::InUse;
    }
    error = fmt::format("cannot lock {}: {}", file.string(), std::strerror(why));
    return Result::NoLock;
  }
  fd_ = fd;
  return Result::Held;
}

}  // namespace nw
