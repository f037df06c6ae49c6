#pragma once
// Stored settings in an SQLite file in the player's data folder.
//
// One table, key -> value, the value keeping its SQLite type (INTEGER for ints, REAL for
// floats, TEXT for texts), so a key holds one typed value as PlayerPrefs describes. The file is
// in WAL mode with synchronous=FULL and every Set/Delete is its own committed statement: once
// the call returns, a crash of the process (or of the machine) does not lose it.
//
// Values are also kept in memory, so reads never touch the file. A file that cannot be opened
// or read (not a database, damaged, unreadable) is reported in the error log, moved aside as
// <file>.corrupt-<UTC time>, and the store starts empty in a new file; when even that fails the
// store keeps working in memory only for this run, with an error line.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/prefs/memory_prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace nw {

class SqlitePrefs : public PlayerPrefs {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";

  // Opens or creates the store in this file; never throws.
  explicit SqlitePrefs(std::filesystem::path file);
  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  // False when the store works in memory only.
  bool IsPersistent() const { return db_ != nullptr; }
  const std::filesystem::path& File() const { return file_; }

  std::optional<PrefValue> Read(std::string_view key) const override;
  void Write(std::string_view key, PrefValue value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

 private:
  struct Statements;
  enum class OpenResult { Ok, Unusable, Busy };

  OpenResult Open(std::string& error);
  void Close();
  bool MoveAside();
  void Step(sqlite3_stmt* statement, std::string_view what, std::string_view key);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
  MemoryPrefs values_;
};

// The game's store: SqlitePrefs in the data folder resolved from the --data-dir option (see
// ResolveDataDir), or a memory store when there is no usable folder.
std::unique_ptr<PlayerPrefs> OpenPlayerPrefs(std::string_view dataDirOption = "");

}  // namespace nw
