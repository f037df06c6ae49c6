/*
 * Answers reads from memory and mirrors changes into an SQLite file when that file can be written.
 * Open checks the file, loads its rows into values_ and leaves db_ set only for a writable store;
 * a null db_ means memory only. A change goes into queue_ and values_, then CommitSoon writes the
 * queue in one transaction or leaves it to the worker thread. dbMutex_ covers the connection and
 * queueMutex_ the queue; where both are held, dbMutex_ is taken first. Closing joins the worker
 * before the last commit, since both use the same connection.
 */
#include "platform/prefs/sqlite_prefs.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <ctime>
#include <fstream>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/prefs/data_dir.h"

namespace nw {
namespace {

struct Finalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

// The fields run from year down to second, so names carrying the stamp sort by time. It is only
// exact to the second, which is why MoveAside still has to look for a taken name.
std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
}

// Appends to the whole file name instead of replacing the extension, because SQLite names its side
// files that way: prefs.sqlite3 gives prefs.sqlite3-wal.
std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  return std::filesystem::path(path.string() + std::string(suffix));
}

// file:PATH?immutable=1, the path percent-encoded.
std::string ImmutableUri(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  if (ec) full = path;
  std::string uri = "file:";
  // The bytes are taken as unsigned so that the shift below gives an index from 0 to 15: byte 0xC3
  // becomes %C3 and a space %20. A bare ? or # in a folder name would otherwise end the path part
  // of the URI.
  for (unsigned char c : full.string()) {
    if (std::isalnum(c) || std::string_view("/-_.~").find(static_cast<char>(c)) != std::string_view::npos) {
      uri += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

// The table as SQLite keeps its text; "IF NOT EXISTS" goes after the first 12 characters.
constexpr const char* kTableSql = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Prepared once by a writable Open and reused by Apply for each change. They belong to the
// connection in db_, so Close drops them with it.
struct SqlitePrefs::Statements {
  Statement upsert, remove, removeAll;
};

// Tries up to four opens: for writing, read-only, read-only as an immutable file, and for writing
// again after an unusable file was moved aside. A file that is merely locked or write-protected is
// not renamed. Each way out leaves a usable store, if need be with db_ null and the settings in
// memory.
SqlitePrefs::SqlitePrefs(std::filesystem::path file, Access access)
    : file_(std::move(file)), writeProtected_(access == Access::ReadOnly) {
  std::string error;
  OpenResult result = Open(error, false);
  if (result == OpenResult::Ok) return;
  if (result == OpenResult::Busy || result == OpenResult::NotWritable) {
    // Not damaged: read what is there and leave the file alone.
    std::string why = error;
    result = Open(error, true);
    if (result == OpenResult::NotWritable) {
      // A WAL file in a folder that cannot be written has no shared-memory file to read through:
      // read the file as it stands (what its journal still holds is left unread).
      asItStands_ = true;
      result = Open(error, true);
      asItStands_ = false;
    }
    if (result == OpenResult::Ok) {
      Log::Errorf("prefs: {} cannot be written ({}); its settings are read, but nothing is saved this run",
                  file_.string(), why);
      return;
    }
    if (result != OpenResult::Unusable) {
      Log::Errorf("prefs: cannot use {} ({}); settings are kept in memory for this run", file_.string(), why);
      return;
    }
  }
  // One error line says what was wrong and what was done about it.
  std::error_code ec;
  std::string aside, why;
  // symlink_status looks at the link itself, so a link whose target is gone still counts as
  // something to move aside. With nothing at the path there is nothing to rename, and the store
  // stays in memory.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file_, ec)) || !MoveAside(aside, why)) {
    Log::Errorf("prefs: cannot use {}: {}{}; settings are kept in memory for this run", file_.string(), error,
                why.empty() ? "" : ", and cannot move it aside: " + why);
    return;
  }
  Log::Errorf("prefs: cannot use {}: {}; moved the unusable file to {}; starting with empty settings",
              file_.string(), error, aside);
  values_.DeleteAll();
  if (Open(error, false) != OpenResult::Ok) {
    Log::Errorf("prefs: cannot create {} either ({}); settings are kept in memory for this run",
                file_.string(), error);
  }
}

SqlitePrefs::~SqlitePrefs() {
  // The worker must be gone before Close frees the connection it commits through. Whatever it left
  // in the queue gets one last try here, with the longest of the three waits.
  StopWorker();
  if (db_) {
    std::lock_guard lock(dbMutex_);
    CommitQueued(kCloseWaitMs);
    if (std::size_t left = Queued(); left > 0)
      Log::Errorf("prefs: {} is still locked by another program; {} changes are not saved", file_.string(),
                  left);
  }
  Close();
}

// Compares the two version bytes at offsets 18 and 19, where 1 means rollback journal and 2 means
// WAL; 3/2 gives true, 2/2 false. A missing file, one shorter than 20 bytes or one with another
// signature gives false, which leaves the verdict to SQLite.
bool SqlitePrefs::HeaderIsNewer(std::string& error) const {
  std::ifstream in(file_, std::ios::binary);
  char header[20] = {};
  if (!in.read(header, sizeof header)) return false;
  if (std::string_view(header, 16) != std::string_view("SQLite format 3\0", 16)) return false;
  const int writeVersion = static_cast<unsigned char>(header[18]);
  const int readVersion = static_cast<unsigned char>(header[19]);
  if (writeVersion <= 2 && readVersion <= 2) return false;
  error = fmt::format("file format {}/{} in its header, which SQLite can read at most but never write",
                      writeVersion, readVersion);
  return true;
}

void SqlitePrefs::Close() {
  statements_.reset();
  // The _v2 form accepts statements that are still open and frees the connection when the last one
  // is finalized. Open depends on this: its failure paths close while local statements such as
  // check or select are alive.
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Goes from cheap checks to costly ones: kind of file, header, connection, page check, schema,
// rows, trial write. values_ and statements_ are filled only at the end, so a failure halfway
// leaves no partly loaded settings. After any result but Ok, and after a read-only Ok, db_ is
// null.
SqlitePrefs::OpenResult SqlitePrefs::Open(std::string& error, bool readOnly) {
  Close();
  std::error_code ec;
  const auto status = std::filesystem::status(file_, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error = "not a file";
    return OpenResult::Unusable;
  }
  if (readOnly && !std::filesystem::exists(status)) {
    error = "no file";
    return OpenResult::NotWritable;
  }
  // SQLite opens a file of a newer write format read-only without a word: it can never be written.
  if (!readOnly && !writeProtected_ && HeaderIsNewer(error)) return OpenResult::Unusable;
  const bool writable = !readOnly && !writeProtected_;
  int rc =
      sqlite3_open_v2(file_.c_str(), &db_,
                      writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY, nullptr);
  // An immutable open takes no locks and ignores the WAL, so it needs no -shm file. The handle
  // from the ordinary open is closed first, as db_ holds just one.
  if (readOnly && asItStands_) {
    Close();
    rc = sqlite3_open_v2(ImmutableUri(file_).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  }
  // Refused writes, missing permissions, a full disk and a failing device leave the file as it
  // is; anything else SQLite says of a file this small is about its bytes (a header that makes it
  // claim memory it cannot have, a page cut short): the file is unusable.
  auto fail = [&](std::string_view what) {
    // The message has to be fetched before Close, which clears db_. The low byte of an extended
    // code is its primary code: 517 (busy snapshot) & 0xFF is 5, SQLITE_BUSY. A short read, 522,
    // is tested in full because its primary code alone would pass for a failing device.
    error = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    const int primary = rc & 0xFF;
    Close();
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return OpenResult::Busy;
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN ||
        primary == SQLITE_AUTH || primary == SQLITE_FULL || primary == SQLITE_NOLFS ||
        (primary == SQLITE_IOERR && rc != SQLITE_IOERR_SHORT_READ))
      return OpenResult::NotWritable;
    return OpenResult::Unusable;
  };
  if (rc != SQLITE_OK) return fail("open");
  // Without extended codes a short read would arrive as plain SQLITE_IOERR, and fail would take a
  // truncated file for one that cannot be written.
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);

  if (!readOnly) {
    // A file the process may not write opens read-only without a word.
    if (sqlite3_db_readonly(db_, "main") == 1) {
      // sqlite3_db_readonly gives no result code, so one is set by hand for fail to sort this case
      // under NotWritable. Access::ReadOnly takes this way too and so reaches the constructor's
      // read-only attempt.
      rc = SQLITE_READONLY;
      return fail("open");
    }
    // journal_mode answers with the mode it took; a file system without WAL keeps the rollback
    // journal, which with synchronous=FULL is just as safe.
    rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail("journal mode");
    rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail("synchronous");
    // Skipping 12 characters drops "CREATE TABLE" and leaves " prefs(key ...", which yields
    // "CREATE TABLE IF NOT EXISTS prefs(key ...". SQLite stores the text without IF NOT EXISTS, so
    // the schema check below can compare it with kTableSql exactly.
    rc = sqlite3_exec(db_, (std::string("CREATE TABLE IF NOT EXISTS") + (kTableSql + 12)).c_str(), nullptr,
                      nullptr, nullptr);
    if (rc != SQLITE_OK) return fail("create table");
  }

  // Leaves its code in the shared rc, where fail looks for it. On failure the statement is null,
  // and finalizing null does nothing.
  auto prepare = [&](const char* sql, Statement& out) {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    out.reset(statement);
    return rc == SQLITE_OK;
  };

  // A damaged page can hide behind a sound header: check the whole file once.
  Statement check;
  if (!prepare("PRAGMA quick_check", check)) return fail("check");
  rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) return fail("check");
  // A sound file answers with the single row "ok"; otherwise the first row already describes a
  // problem, so one step is enough. The text belongs to the statement and is copied into error
  // before the statement goes.
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  if (!verdict || std::string_view(verdict) != "ok") {
    error = "check: " + std::string(verdict ? verdict : "no answer");
    // Line breaks are flattened and the text cut at 200 characters to keep the report a single log
    // line.
    for (char& c : error)
      if (c == '\n') c = ' ';
    if (error.size() > 200) error = error.substr(0, 200) + "...";
    Close();
    return OpenResult::Unusable;
  }
  check.reset();

  // The store's one table and nothing else: a trigger, a view or another table would make
  // writes fail or do something else.
  Statement schema;
  // Exactly one object is expected. That works because a WITHOUT ROWID table has no separate
  // automatic index for its primary key in sqlite_master; an ordinary table with a text key would
  // list two objects. Changing kTableSql makes existing files fail this comparison and be moved
  // aside.
  if (!prepare("SELECT type, name, sql FROM sqlite_master", schema)) return fail("schema");
  int objects = 0;
  bool ours = false;
  while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
    ++objects;
    const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 2));
    ours = ours || (sql && std::string_view(sql) == kTableSql);
  }
  if (rc != SQLITE_DONE) return fail("schema");
  schema.reset();
  if (objects != 1 || !ours) {
    error = "not a settings database (its tables are not the store's)";
    Close();
    return OpenResult::Unusable;
  }

  Statement select;
  if (!prepare("SELECT key, value FROM prefs", select)) return fail("read");
  MemoryPrefs loaded;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
    // The length comes from SQLite, not from a terminator, so a key with a zero byte inside is
    // kept whole.
    std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0)));
    // The value column has no declared type, so SQLite converts nothing on storing: a float of 1.0
    // comes back as SQLITE_FLOAT and not as an integer. The stored type alone decides which kind
    // of setting is loaded.
    switch (sqlite3_column_type(select.get(), 1)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 number = sqlite3_column_int64(select.get(), 1);
        // SQLite integers have 64 bits: 3000000000 is above INT_MAX (2147483647) and is skipped
        // instead of wrapping to a negative number. The row itself stays in the file.
        if (number < INT_MIN || number > INT_MAX) {
          Log::Errorf("prefs: ignoring out-of-range number stored under \"{}\"", key);
        } else {
          loaded.SetInt(key, static_cast<int>(number));
        }
        break;
      }
      case SQLITE_FLOAT:
        loaded.SetFloat(key, static_cast<float>(sqlite3_column_double(select.get(), 1)));
        break;
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
        loaded.SetString(key, std::string_view(text ? text : "", static_cast<std::size_t>(
                                                                     sqlite3_column_bytes(select.get(), 1))));
        break;
      }
      // NULL and blobs end up here, since the store writes neither as a setting of its own.
      // Loading goes on with the next row.
      default:
        Log::Errorf("prefs: ignoring value of unknown type stored under \"{}\"", key);
    }
  }
  if (rc != SQLITE_DONE) return fail("read");
  select.reset();
  // With the rows in memory the connection is no longer needed. The null db_ this leaves makes
  // later writes skip the queue, and IsPersistent answers false.
  if (readOnly) {
    values_ = std::move(loaded);
    Close();
    return OpenResult::Ok;
  }

  // A file that reads well may still refuse a write: try one, and take it back. While another
  // program holds the lock there is nothing to try; the writes queue as they would later.
  rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if ((rc & 0xFF) != SQLITE_BUSY && (rc & 0xFF) != SQLITE_LOCKED) {
    if (rc != SQLITE_OK) return fail("write test");
    // DO NOTHING keeps an existing entry under the empty key from looking like a refused write. rc
    // holds the result of the INSERT, since the code of the ROLLBACK is not stored, and the
    // rollback leaves no trial row behind.
    rc = sqlite3_exec(db_, "INSERT INTO prefs(key, value) VALUES('', 0) ON CONFLICT(key) DO NOTHING", nullptr,
                      nullptr, nullptr);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail("write test");
  }

  auto statements = std::make_unique<Statements>();
  if (!prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) "
               "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
               statements->upsert) ||
      !prepare("DELETE FROM prefs WHERE key = ?1", statements->remove) ||
      !prepare("DELETE FROM prefs", statements->removeAll))
    return fail("prepare");
  statements_ = std::move(statements);
  values_ = std::move(loaded);
  return OpenResult::Ok;
}

bool SqlitePrefs::MoveAside(std::string& moved, std::string& why) {
  std::error_code ec;
  std::filesystem::path aside = WithSuffix(file_, ".corrupt-" + UtcStamp());
  // Two files set aside in the same second would share a name, and rename could replace the
  // earlier one. The second gets the ending -2, the next -3, until a name is free.
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n)
    aside = WithSuffix(file_, ".corrupt-" + UtcStamp() + "-" + std::to_string(n));
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  // The journals belong to the old file: keep them beside it, so the pair can still be read.
  for (const char* journal : {"-wal", "-journal"}) {
    // Errors are passed over from here on: the main file has already been moved, so the path is
    // free for a new store. A WAL left under the old name would be next to the new database.
    if (std::filesystem::exists(WithSuffix(file_, journal), ec))
      std::filesystem::rename(WithSuffix(file_, journal), WithSuffix(aside, journal), ec);
  }
  // The -shm file is only an index into the WAL that SQLite can rebuild, so it is not worth
  // keeping.
  std::filesystem::remove(WithSuffix(file_, "-shm"), ec);
  moved = aside.string();
  return true;
}

std::optional<PrefValue> SqlitePrefs::Read(std::string_view key) const {
  return values_.Read(key);
}

bool SqlitePrefs::HasKey(std::string_view key) const {
  return values_.HasKey(key);
}

void SqlitePrefs::Write(std::string_view key, PrefValue value) {
  // The queue takes its copy before value is moved into values_; swapping the two lines would
  // queue an emptied text.
  if (db_) Queue({Change::Kind::Set, std::string(key), value});
  values_.Write(key, std::move(value));
  CommitSoon();
}

void SqlitePrefs::DeleteKey(std::string_view key) {
  if (db_) Queue({Change::Kind::Delete, std::string(key), 0});
  values_.DeleteKey(key);
  CommitSoon();
}

void SqlitePrefs::DeleteAll() {
  // Queued like any other change instead of emptying the queue, so the order holds: set A, delete
  // all, set B leaves only B in the file.
  if (db_) Queue({Change::Kind::DeleteAll, {}, 0});
  values_.DeleteAll();
  CommitSoon();
}

void SqlitePrefs::BeginBatch() {
  ++batchDepth_;
}

void SqlitePrefs::EndBatch() {
  // Nested batches only count: depth 2 to 1 commits nothing, 1 to 0 lets CommitSoon through. An
  // EndBatch without a BeginBatch leaves the depth at 0.
  if (batchDepth_ > 0) --batchDepth_;
  CommitSoon();
}

void SqlitePrefs::Queue(Change change) {
  std::lock_guard lock(queueMutex_);
  queue_.push_back(std::move(change));
}

std::size_t SqlitePrefs::Queued() const {
  std::lock_guard lock(queueMutex_);
  return queue_.size();
}

void SqlitePrefs::CommitSoon() {
  if (!db_ || batchDepth_ > 0) return;
  // Only tries the mutex, because the worker may hold it for a whole attempt of up to
  // kRetryWaitMs, far longer than a frame should wait.
  std::unique_lock lock(dbMutex_, std::try_to_lock);
  // The worker holds the file: it commits these changes with its own.
  if (!lock.owns_lock()) return WakeWorker();
  if (CommitQueued(kFrameWaitMs) == Commit::Busy) {
    // Released before the wake-up so that the worker does not run straight into a mutex this
    // thread still holds.
    lock.unlock();
    WakeWorker();
  }
}

// Judges by the queue, not by the commit's result: changes that were refused for good have left
// the queue as well, so true means nothing is waiting. A memory-only store queues nothing and
// gives true.
bool SqlitePrefs::Flush(int waitMs) {
  if (!db_) return true;
  {
    std::lock_guard lock(dbMutex_);
    CommitQueued(waitMs);
  }
  return Queued() == 0;
}

// Returns SQLITE_DONE on success, not SQLITE_OK. The texts are bound as SQLITE_STATIC, without a
// copy, which holds because change outlives the step and the bindings are cleared before
// returning. The reset is needed before the statement can take new values.
int SqlitePrefs::Apply(const Change& change) {
  sqlite3_stmt* statement = nullptr;
  switch (change.kind) {
    case Change::Kind::Set: {
      statement = statements_->upsert.get();
      sqlite3_bind_text(statement, 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_STATIC);
      if (auto* number = std::get_if<int>(&change.value)) {
        sqlite3_bind_int64(statement, 2, *number);
      } else if (auto* decimal = std::get_if<float>(&change.value)) {
        // Widening a float to double is exact, so the cast back in Open gives the same float.
        sqlite3_bind_double(statement, 2, *decimal);
      } else {
        const std::string& text = std::get<std::string>(change.value);
        sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      }
      break;
    }
    case Change::Kind::Delete:
      statement = statements_->remove.get();
      sqlite3_bind_text(statement, 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_STATIC);
      break;
    case Change::Kind::DeleteAll:
      statement = statements_->removeAll.get();
      break;
  }
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc;
}

// Writes a copy of the queue in one transaction and removes those entries only when they are
// committed or refused for good. Busy leaves the queue as it was for a later try. queueMutex_ is
// free during the file work, so the main thread can go on queueing.
SqlitePrefs::Commit SqlitePrefs::CommitQueued(int waitMs) {
  std::vector<Change> changes;
  {
    std::lock_guard lock(queueMutex_);
    if (queue_.empty()) return Commit::Done;
    changes = queue_;
  }
  auto busy = [](int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
  };
  sqlite3_busy_timeout(db_, std::max(0, waitMs));
  // IMMEDIATE asks for the write lock at once, so waiting for another program happens here, before
  // any change is applied.
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (busy(rc)) return Commit::Busy;
  const Change* failed = nullptr;
  if (rc == SQLITE_OK) {
    for (const Change& change : changes) {
      rc = Apply(change);
      if (rc != SQLITE_DONE) {
        failed = &change;
        break;
      }
    }
    if (!failed) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK && rc != SQLITE_DONE) {
    // Read before the ROLLBACK, which would replace the connection's last message.
    const std::string why = sqlite3_errmsg(db_);
    // After some errors, such as a full disk, SQLite may already have rolled back by itself.
    // Autocommit is then on again and another ROLLBACK would be an error.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (busy(rc)) return Commit::Busy;
    // Refused for good (a full disk, a file gone bad): these changes stay in memory only.
    const Change& first = failed ? *failed : changes.front();
    const char* what = first.kind == Change::Kind::Set ? "store" : "delete";
    const std::string key = first.kind == Change::Kind::DeleteAll ? "all keys" : first.key;
    Log::Errorf("prefs: cannot {} \"{}\"{} in {}: {}", what, key,
                changes.size() > 1 ? fmt::format(" (one of {} changes)", changes.size()) : std::string(),
                file_.string(), why);
  }
  std::lock_guard lock(queueMutex_);
  // Removes just the entries copied at the start: if 3 were copied and 2 more came in meanwhile,
  // those 2 stay. This counts on dbMutex_ being held, as a second commit at the same time could
  // remove the front entries first.
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(changes.size()));
  return rc == SQLITE_OK || rc == SQLITE_DONE ? Commit::Done : Commit::Failed;
}

// The thread is started on the first call, so a store that never meets a lock never has one.
void SqlitePrefs::WakeWorker() {
  std::lock_guard lock(queueMutex_);
  workerWanted_ = true;
  if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
  wake_.notify_one();
}

void SqlitePrefs::WorkerLoop() {
  std::unique_lock queue(queueMutex_);
  while (!stopping_) {
    wake_.wait(queue, [this] { return stopping_ || workerWanted_; });
    if (stopping_) break;
    // CommitQueued takes queueMutex_ while dbMutex_ is held. Keeping the queue locked here would
    // reverse that order and could deadlock with a commit on the main thread.
    queue.unlock();
    Commit result;
    {
      std::lock_guard lock(dbMutex_);
      result = CommitQueued(kRetryWaitMs);
    }
    queue.lock();
    // After Busy workerWanted_ stays set, so the loop tries again after a 20 ms pause that
    // StopWorker can cut short. Otherwise it is cleared only on an empty queue: a change added
    // during the commit gets another round.
    if (result == Commit::Busy)
      wake_.wait_for(queue, std::chrono::milliseconds(20), [this] { return stopping_; });
    else if (queue_.empty())
      workerWanted_ = false;
  }
}

void SqlitePrefs::StopWorker() {
  {
    std::lock_guard lock(queueMutex_);
    // Set under the mutex so that the worker cannot miss it between testing its condition and
    // going to sleep. Nothing sets it back, so the worker cannot run again afterwards.
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

std::unique_ptr<PlayerPrefs> OpenPlayerPrefs(std::string_view dataDirOption) {
  std::filesystem::path dir = ResolveDataDir(dataDirOption);
  if (dir.empty()) {
    Log::Error("prefs: no data folder; settings are kept in memory for this run");
    return std::make_unique<MemoryPrefs>();
  }
  return std::make_unique<SqlitePrefs>(dir / SqlitePrefs::kFileName);
}

}  // namespace nw
