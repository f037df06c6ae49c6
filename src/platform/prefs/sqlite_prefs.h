#pragma once
// Stored settings in an SQLite file in the player's data folder.
//
// One table, key -> value, the value keeping its SQLite type (INTEGER for ints, REAL for
// floats, TEXT for texts), so a key holds one typed value as PlayerPrefs describes. The file is
// in WAL mode with synchronous=FULL and every Set/Delete is its own committed statement: once
// the call returns, a crash of the process (or of the machine) does not lose it.
//
// Values are also kept in memory, so reads never touch the file. A file that SQLite reports as
// damaged, or that is not a settings database, is reported in the error log, moved aside as
// <file>.corrupt-<UTC time>, and the store starts empty in a new file. A sound file that cannot
// be written (read-only, in a folder that cannot be written, in use by another process) stays
// where it is: its settings are read and kept in memory for this run, and an error line says why
// nothing will be saved. When there is nothing to read either, the store starts empty in memory.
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

  // ReadOnly opens the file as SQLite opens one it may not write (tests, and a look at a
  // player's settings without changing them).
  enum class Access { ReadWrite, ReadOnly };

  // Opens or creates the store in this file; never throws.
  explicit SqlitePrefs(std::filesystem::path file, Access access = Access::ReadWrite);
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
  enum class OpenResult { Ok, Unusable, Busy, NotWritable };

  // Opens the file for writing, or only reads it into memory (the database is closed after).
  OpenResult Open(std::string& error, bool readOnly);
  void Close();
  bool MoveAside();
  void Step(sqlite3_stmt* statement, std::string_view what, std::string_view key);

  std::filesystem::path file_;
  bool writeProtected_ = false;  // Access::ReadOnly
  bool asItStands_ = false;      // read the file as immutable
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
  MemoryPrefs values_;
};

// The game's store: SqlitePrefs in the data folder resolved from the --data-dir option (see
// ResolveDataDir), or a memory store when there is no usable folder.
std::unique_ptr<PlayerPrefs> OpenPlayerPrefs(std::string_view dataDirOption = "");

}  // namespace nw
