// Fuzz entry for the settings file: any bytes as prefs.sqlite3. The store opens it, uses it or
// sets it aside, and then stores and reads back a value without an error: no file may leave
// the game writing into a file that refuses every write.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/log.h"
#include "platform/prefs/sqlite_prefs.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    // Memory-backed when the machine has it: the store syncs every write.
    std::string pattern =
        (std::filesystem::is_directory("/dev/shm") ? std::string("/dev/shm")
                                                   : std::filesystem::temp_directory_path().string()) +
        "/nw_prefs_fuzz_XXXXXX";
    if (!mkdtemp(pattern.data())) __builtin_trap();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path dir = Folder();
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    std::filesystem::remove_all(entry.path());
  const std::filesystem::path file = dir / nw::SqlitePrefs::kFileName;
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  nw::LogCapture log;
  {
    nw::SqlitePrefs prefs(file);
    if (!prefs.IsPersistent()) __builtin_trap();  // a damaged file is set aside, a new one made
    const int before = prefs.GetInt("COIN", 0);
    prefs.SetInt("COIN", before == 12345 ? 54321 : 12345);
    prefs.SetString("FUZZ_TEXT", "kept");
    if (log.Contains("cannot store")) __builtin_trap();
  }
  nw::SqlitePrefs again(file);
  if (!again.IsPersistent() || again.GetString("FUZZ_TEXT") != "kept") __builtin_trap();
  return 0;
}
