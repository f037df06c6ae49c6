#pragma once
// The player's data folder, where the stored settings live.
#include <filesystem>
#include <string>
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

// The data folder held by this process, so that a second game on the same folder cannot write
// over the first one's settings: an exclusive lock on <folder>/nectarwhirl.lock, released when
// the object goes (or the process ends, however it ends).
class DataDirLock {
 public:
  static constexpr const char* kFileName = "nectarwhirl.lock";

  DataDirLock() = default;
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  enum class Result { Held, InUse, NoLock };
  // Takes the lock without waiting. InUse: another process holds it. NoLock: the lock file
  // cannot be made (a folder that cannot be written); error says why.
  Result Take(const std::filesystem::path& dir, std::string& error);
  bool Held() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace nw
