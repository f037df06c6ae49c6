#pragma once
// Stored settings in an SQLite file in the player's data folder.
//
// One table, key -> value, the value keeping its SQLite type (INTEGER for ints, REAL for
// floats, TEXT for texts), so a key holds one typed value as PlayerPrefs describes. The file is
// in WAL mode with synchronous=FULL and every Set/Delete is its own committed transaction (a batch,
// see PlayerPrefs::BeginBatch, is one transaction): once the call returns, a crash of the process
// (or of the machine) does not lose it.
//
// A write never holds up a frame: when another program holds the file's lock, the main thread
// waits at most kFrameWaitMs, keeps the change queued in order and a worker thread commits the
// queue once the lock is free; closing the store waits up to kCloseWaitMs more. Reads see the
// change at once.
//
// Values are also kept in memory, so reads never touch the file. A file that SQLite reports as
// damaged, that is not a settings database, or that SQLite would only open read-only for its format
// (a write version above 2 in its header), is reported in the error log, moved aside as
// <file>.corrupt-<UTC time>, and the store starts empty in a new file. A sound file that cannot
// be written (read-only, in a folder that cannot be written, in use by another process) stays
// where it is: its settings are read and kept in memory for this run, and an error line says why
// nothing will be saved. When there is nothing to read either, the store starts empty in memory.
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
  void BeginBatch() override;
  void EndBatch() override;

  // How long a write may wait for a lock that another program holds: on the main thread, on the
  // worker thread per try, and when the store closes.
  static constexpr int kFrameWaitMs = 4;
  static constexpr int kRetryWaitMs = 250;
  static constexpr int kCloseWaitMs = 2000;

  // Commits what is queued, waiting up to waitMs for the lock; true when nothing is left queued.
  bool Flush(int waitMs = kCloseWaitMs);
  // Changes kept in memory that are not in the file yet (it was locked).
  std::size_t Queued() const;

 private:
  struct Statements;
  enum class OpenResult { Ok, Unusable, Busy, NotWritable };
  struct Change {
    enum class Kind { Set, Delete, DeleteAll } kind;
    std::string key;
    PrefValue value;
  };
  enum class Commit { Done, Busy, Failed };

  // Opens the file for writing, or only reads it into memory (the database is closed after).
  OpenResult Open(std::string& error, bool readOnly);
  void Close();
  // Renames the file (and its journals) to <file>.corrupt-<UTC time>; false with why it could not.
  bool MoveAside(std::string& moved, std::string& why);
  bool HeaderIsNewer(std::string& error) const;
  void Queue(Change change);
  void CommitSoon();                // main thread, after a write outside a batch
  Commit CommitQueued(int waitMs);  // dbMutex_ held
  int Apply(const Change& change);  // dbMutex_ held; an SQLite result code
  void WakeWorker();
  void WorkerLoop();
  void StopWorker();

  std::filesystem::path file_;
  bool writeProtected_ = false;  // Access::ReadOnly
  bool asItStands_ = false;      // read the file as immutable
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
  MemoryPrefs values_;  // main thread only
  int batchDepth_ = 0;

  mutable std::mutex dbMutex_;     // db_ and statements_ once the store is open
  mutable std::mutex queueMutex_;  // queue_, workerWanted_, stopping_
  std::vector<Change> queue_;      // in order, not yet in the file
  std::condition_variable wake_;
  bool workerWanted_ = false, stopping_ = false;
  std::thread worker_;
};

// The game's store: SqlitePrefs in the data folder resolved from the --data-dir option (see
// ResolveDataDir), or a memory store when there is no usable folder.
std::unique_ptr<PlayerPrefs> OpenPlayerPrefs(std::string_view dataDirOption = "");

}  // namespace nw
