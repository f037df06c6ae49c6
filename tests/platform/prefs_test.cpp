/*
 * Tests the player settings stores: the behaviour the memory and SQLite versions share, then what
 * only the file version promises. Most of the file tests follow one path: open a store on a file
 * in a fresh temporary folder, write, close it by leaving a scope, then damage, lock or protect
 * the file and open it again to see what is read and logged. Closing before touching the file
 * matters, as does starting the log capture before the open it watches. Some tests use a second
 * SQLite connection, a thread or a forked child as the other party. The last ones cover the folder
 * lock, the choice of folder and the static facade.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/sqlite_prefs.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class PrefsFolder : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string,
    // and it holds the real folder name only after the call.
    std::string pattern = testing::TempDir() + "nw_prefs_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // With an error code, remove_all reports a failure instead of throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path File() const { return dir_ / nw::SqlitePrefs::kFileName; }

  // Names of the files set aside in the folder. rfind with position 0 matches only at the start of
  // a name, so the live file and its -wal and -shm companions are not counted.
  std::vector<std::string> CorruptCopies() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      std::string name = entry.path().filename().string();
      if (name.rfind("prefs.sqlite3.corrupt-", 0) == 0) names.push_back(name);
    }
    return names;
  }

  fs::path dir_;
};

// --- Behaviour shared by both stores ---

struct StoreKind {
  std::string name;
  // Builds a store for the given path; the memory kind ignores the path, so only shared behaviour
  // can be tested through it.
  std::function<std::unique_ptr<nw::PlayerPrefs>(const fs::path& file)> make;
};

// gtest finds this overload through the parameter's namespace and prints the name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const StoreKind& kind, std::ostream* os) {
  *os << kind.name;
}

// PrefsFolder is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class PrefsStore : public PrefsFolder, public testing::WithParamInterface<StoreKind> {
 protected:
  std::unique_ptr<nw::PlayerPrefs> Make() { return GetParam().make(File()); }
};

TEST_P(PrefsStore, DefaultsForMissingKeys) {
  auto prefs = Make();
  EXPECT_FALSE(prefs->HasKey("COIN"));
  EXPECT_EQ(prefs->GetInt("COIN"), 0);
  EXPECT_EQ(prefs->GetInt("COIN", 50), 50);
  EXPECT_EQ(prefs->GetString("NAME"), "");
  EXPECT_EQ(prefs->GetString("NAME", "player"), "player");
  EXPECT_FLOAT_EQ(prefs->GetFloat("VOLUME"), 0.0f);
  EXPECT_FLOAT_EQ(prefs->GetFloat("VOLUME", 0.75f), 0.75f);
}

// A key holds one value together with its type, and reads do not convert: with the int 120 stored,
// GetString gives the caller's default and not "120".
TEST_P(PrefsStore, OneTypedValuePerKey) {
  auto prefs = Make();
  prefs->SetInt("COIN", 120);
  EXPECT_TRUE(prefs->HasKey("COIN"));
  EXPECT_EQ(prefs->GetInt("COIN", 5), 120);
  // Another type reads as the default.
  EXPECT_EQ(prefs->GetString("COIN", "none"), "none");
  EXPECT_FLOAT_EQ(prefs->GetFloat("COIN", 2.5f), 2.5f);
  // Setting another type replaces the value.
  prefs->SetString("COIN", "lots");
  EXPECT_EQ(prefs->GetInt("COIN", 5), 5);
  EXPECT_EQ(prefs->GetString("COIN"), "lots");
  prefs->SetFloat("COIN", 1.25f);
  EXPECT_FLOAT_EQ(prefs->GetFloat("COIN"), 1.25f);
  EXPECT_EQ(prefs->GetString("COIN", "none"), "none");
}

TEST_P(PrefsStore, DeleteKeyAndDeleteAll) {
  auto prefs = Make();
  prefs->SetInt("COIN", 1);
  prefs->SetString("NAME", "bee");
  prefs->DeleteKey("COIN");
  // Deleting a key that was never set must pass quietly and leave the other keys alone.
  prefs->DeleteKey("NEVER_SET");
  EXPECT_FALSE(prefs->HasKey("COIN"));
  EXPECT_EQ(prefs->GetInt("COIN", 9), 9);
  EXPECT_TRUE(prefs->HasKey("NAME"));
  prefs->DeleteAll();
  EXPECT_FALSE(prefs->HasKey("NAME"));
  // DeleteAll empties the store but must leave it usable for new writes.
  prefs->SetInt("COIN", 3);
  EXPECT_EQ(prefs->GetInt("COIN"), 3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsStore,
                         testing::Values(StoreKind{"Memory",
                                                   [](const fs::path&) -> std::unique_ptr<nw::PlayerPrefs> {
                                                     return std::make_unique<nw::MemoryPrefs>();
                                                   }},
                                         StoreKind{
                                             "Sqlite",
                                             [](const fs::path& file) -> std::unique_ptr<nw::PlayerPrefs> {
                                               return std::make_unique<nw::SqlitePrefs>(file);
                                             }}),
                         [](const testing::TestParamInfo<StoreKind>& info) { return info.param.name; });

// --- The file ---

using PrefsFile = PrefsFolder;

TEST_F(PrefsFile, ValuesSurviveReopen) {
  // The quote would end a string literal if the key were pasted into SQL text, so this key reads
  // back only when it is handled purely as data.
  const std::string oddKey = "x'); DROP TABLE prefs; --";
  // The explicit length of 6 counts a, NUL, b, the quote and the two bytes of one UTF-8 letter.
  // Without it the string would stop at the NUL and hold just "a".
  const std::string textWithNul("a\0b\"\xC3\xA9", 6);
  {
    nw::SqlitePrefs prefs(File());
    ASSERT_TRUE(prefs.IsPersistent());
    prefs.SetInt("COIN", 250);
    prefs.SetInt("LOW", INT_MIN);
    prefs.SetInt("HIGH", INT_MAX);
    prefs.SetFloat("VOLUME", 0.3f);
    prefs.SetString("NAME", textWithNul);
    prefs.SetString(oddKey, "kept");
    prefs.SetString("GONE", "soon");
    prefs.DeleteKey("GONE");
    // Stored first as text, then as an int: after the reopen only the int may be left, which shows
    // that the replacement reached the file and not just memory.
    prefs.SetString("LEVEL", "7");
    prefs.SetInt("LEVEL", 8);
  }
  {
    nw::LogCapture log;
    nw::SqlitePrefs prefs(File());
    // Opening a sound file must be silent; the damage tests rely on this to read any log line as a
    // sign of trouble.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(prefs.GetInt("COIN"), 250);
    EXPECT_EQ(prefs.GetInt("LOW"), INT_MIN);
    EXPECT_EQ(prefs.GetInt("HIGH"), INT_MAX);
    EXPECT_FLOAT_EQ(prefs.GetFloat("VOLUME"), 0.3f);
    EXPECT_EQ(prefs.GetString("NAME"), textWithNul);
    EXPECT_EQ(prefs.GetString(oddKey), "kept");
    EXPECT_FALSE(prefs.HasKey("GONE"));
    EXPECT_EQ(prefs.GetInt("LEVEL"), 8);
    EXPECT_EQ(prefs.GetString("LEVEL", "-"), "-");
    // The scope ends right after this, so the store opened below shows whether the deletion itself
    // was saved.
    prefs.DeleteAll();
  }
  nw::SqlitePrefs prefs(File());
  EXPECT_FALSE(prefs.HasKey("COIN"));
  EXPECT_FALSE(prefs.HasKey(oddKey));
}

struct Damage {
  std::string name;
  // Runs while no store has the file open. An ASSERT inside it leaves only this function; the
  // calling test goes on.
  std::function<void(const fs::path& file)> apply;
};

void PrintTo(const Damage& damage, std::ostream* os) {
  *os << damage.name;
}

// Overwrites bytes from offset "at" and keeps the rest of the file. Opening for both reading and
// writing does not truncate but fails when the file is missing; the second open then creates it.
// Opening for output alone at first would wipe the file, and a one-byte patch would leave nothing
// else of it.
void WriteBytes(const fs::path& file, const std::string& bytes, std::streamoff at = 0) {
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) out.open(file, std::ios::binary | std::ios::out);
  out.seekp(at);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class PrefsDamagedFile : public PrefsFolder, public testing::WithParamInterface<Damage> {};

// Whatever the damage, opening must give a working, empty store, one log line and one file set
// aside. The third open then shows that the replacement file is sound and kept what was written to
// it.
TEST_P(PrefsDamagedFile, IsMovedAsideAndStoreStartsEmpty) {
  {
    nw::SqlitePrefs prefs(File());
    prefs.SetInt("COIN", 99);
    // 300 values of 100 bytes make about 30,000 bytes, more than seven pages of 4096, so that the
    // page damage below has table pages to hit.
    for (int i = 0; i < 300; ++i) prefs.SetString("K" + std::to_string(i), std::string(100, 'v'));
  }
  GetParam().apply(File());
  {
    nw::LogCapture log;
    nw::SqlitePrefs prefs(File());
    EXPECT_TRUE(prefs.IsPersistent());
    EXPECT_FALSE(prefs.HasKey("COIN"));
    EXPECT_EQ(prefs.GetInt("COIN", 7), 7);
    EXPECT_TRUE(log.Contains("prefs: cannot use"));
    EXPECT_TRUE(log.Contains("moved the unusable file"));
    // Both texts checked above must therefore stand in the same line.
    ASSERT_EQ(log.Lines().size(), 1u) << "one error line";
    EXPECT_EQ(log.Lines()[0].level, nw::LogLevel::Error);
    prefs.SetInt("GEM", 1);
    EXPECT_EQ(log.Lines().size(), 1u) << "and no more for the writes";
    EXPECT_EQ(CorruptCopies().size(), 1u);
    prefs.SetInt("COIN", 5);
  }
  nw::LogCapture log;
  nw::SqlitePrefs prefs(File());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(prefs.GetInt("COIN"), 5);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsDamagedFile,
                         testing::Values(Damage{"GarbageBytes",
                                                [](const fs::path& file) {
                                                  // The write-ahead log goes too, so no frames of the
                                                  // old database lie beside the new bytes.
                                                  fs::remove(file.string() + "-wal");
                                                  std::string garbage;
                                                  // A fixed pattern, the same on each run: it begins
                                                  // 0, 138, 25 and so cannot pass for an SQLite
                                                  // header.
                                                  for (int i = 0; i < 8192; ++i)
                                                    garbage += static_cast<char>((i * 7919) % 251);
                                                  fs::remove(file);
                                                  WriteBytes(file, garbage);
                                                }},
                                         Damage{"DamagedPages",
                                                [](const fs::path& file) {
                                                  // The header and schema page stay sound; the table's pages
                                                  // do not.
                                                  auto size = static_cast<std::size_t>(fs::file_size(file));
                                                  // Requires more than 12,288 bytes, so that at least
                                                  // two whole pages follow the first.
                                                  ASSERT_GT(size, 3 * 4096u);
                                                  // Writes size - 4096 bytes from offset 4096, ending
                                                  // exactly at the old end: the file length and the
                                                  // first 4096 bytes stay as they were.
                                                  WriteBytes(file, std::string(size - 4096, '\xA5'), 4096);
                                                }},
                                         // SQLite opens a file whose header names a newer write
                                         // format read-only: every write would fail.
                                         Damage{"NewerWriteFormat",
                                                [](const fs::path& file) { WriteBytes(file, "\x03", 18); }},
                                         // Reads well, but every write would fail.
                                         Damage{"WriteRefusingTrigger",
                                                [](const fs::path& file) {
                                                  // The trigger is added through a connection of the
                                                  // test's own. It aborts inserts but not reads, so a
                                                  // store that only tried reading at open would take
                                                  // this file for a good one.
                                                  sqlite3* db = nullptr;
                                                  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
                                                  EXPECT_EQ(
                                                      sqlite3_exec(db,
                                                                   "CREATE TRIGGER no BEFORE INSERT ON prefs "
                                                                   "BEGIN SELECT RAISE(ABORT, 'no'); END",
                                                                   nullptr, nullptr, nullptr),
                                                      SQLITE_OK);
                                                  sqlite3_close(db);
                                                }},
                                         Damage{"FolderInItsPlace",
                                                [](const fs::path& file) {
                                                  // The file has to go first, because create_directory
                                                  // does not replace a regular file.
                                                  fs::remove(file);
                                                  fs::create_directory(file);
                                                }}),
                         [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

// The file set aside keeps its bytes, so the settings in it can still be got back by hand.
TEST_F(PrefsFile, AFileOfANewerWriteFormatIsSetAsideWithItsBytes) {
  {
    nw::SqlitePrefs prefs(File());
    prefs.SetInt("COIN", 99);
  }
  // Changes only the byte at offset 18, the write format in the SQLite header, where 1 means
  // rollback journal and 2 means WAL.
  WriteBytes(File(), "\x03", 18);
  std::ifstream in(File(), std::ios::binary);
  // Read after the patch, so the comparison below expects the changed byte as well. The extra
  // parentheses keep the line from being parsed as a function declaration.
  const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  {
    nw::LogCapture log;
    nw::SqlitePrefs prefs(File());
    prefs.SetInt("COIN", 5);
    prefs.SetInt("GEM", 1);
    EXPECT_FALSE(log.Contains("cannot store"));
    EXPECT_FALSE(log.Contains("nothing is saved"));
  }
  const auto copies = CorruptCopies();
  // Must stop the test on failure, since copies[0] is used next.
  ASSERT_EQ(copies.size(), 1u);
  std::ifstream aside(dir_ / copies[0], std::ios::binary);
  const std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, before);
  nw::SqlitePrefs prefs(File());
  EXPECT_EQ(prefs.GetInt("COIN"), 5);
  EXPECT_EQ(prefs.GetInt("GEM"), 1);
}

// What another connection to the file sees of a key: its int, or -1 when the key is not there.
int InFile(const fs::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  int value = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &select, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(select) == SQLITE_ROW) value = sqlite3_column_int(select, 0);
    }
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  return value;
}

// COIN is 100 in the file before the batch. Until the outer batch ends, the file must go on
// showing 100 and no BREAKER, although the inner batch has ended by then; afterwards both changes
// appear together.
TEST_F(PrefsFile, ABatchReachesTheFileWholeAtItsEnd) {
  nw::SqlitePrefs prefs(File());
  prefs.SetInt("COIN", 100);
  {
    nw::PrefsBatch batch(prefs);
    prefs.SetInt("COIN", 90);
    {
      nw::PrefsBatch inner(prefs);  // a batch inside a batch commits with the outer one
      prefs.SetInt("BREAKER", 1);
    }
    prefs.DeleteKey("ROW_BREAKER");
    EXPECT_EQ(prefs.GetInt("COIN"), 90);  // the store's own reads see the batch at once
    EXPECT_EQ(InFile(File(), "COIN"), 100);
    EXPECT_EQ(InFile(File(), "BREAKER"), -1);
  }
  EXPECT_EQ(InFile(File(), "COIN"), 90);
  EXPECT_EQ(InFile(File(), "BREAKER"), 1);
}

// Another program holds the file's write lock: writes return without waiting it out, keep their
// order in memory, and reach the file once the lock is free, whether the store is still open or
// closing.
TEST_F(PrefsFile, AWriteToALockedFileIsQueuedAndLandsOnceTheLockIsFree) {
  for (bool closeFirst : {false, true}) {
    SCOPED_TRACE(closeFirst ? "closed while locked" : "open");
    // The second round reuses the folder, so the file of the first must go; in the first round
    // there is nothing to remove, which is no error.
    fs::remove(File());
    auto prefs = std::make_unique<nw::SqlitePrefs>(File());
    prefs->SetInt("COIN", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock now; a plain BEGIN would take it only at the first write, and
    // the store would not be blocked.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    nw::LogCapture log;
    // 39 writes to one key. If the queue were replayed out of order, the file could end on a value
    // other than 40.
    for (int i = 2; i <= 40; ++i) prefs->SetInt("COIN", i);
    prefs->SetInt("GEM", 7);
    EXPECT_EQ(prefs->GetInt("COIN"), 40);
    // Only asks that something is waiting; the test does not fix how many entries these writes
    // make.
    EXPECT_GT(prefs->Queued(), 0u);
    EXPECT_FALSE(log.Contains("cannot store"));
    // Frees the lock after 300 ms from another thread. It uses the raw connection, so it must be
    // joined before that connection is closed.
    std::thread release([other] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    // The thread has to be running by now, since nothing else frees the lock this call waits for.
    if (closeFirst) prefs.reset();  // closing waits for the lock
    release.join();
    if (prefs) {
      // Waits up to 500 times 10 ms, about five seconds, without writing anything, so the queue
      // has to drain without a new write to prompt it.
      for (int i = 0; i < 500 && prefs->Queued() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_EQ(prefs->Queued(), 0u);
      EXPECT_EQ(InFile(File(), "COIN"), 40);
      prefs.reset();
    }
    sqlite3_close(other);
    EXPECT_FALSE(log.Contains("cannot store"));
    nw::SqlitePrefs again(File());
    EXPECT_EQ(again.GetInt("COIN"), 40);
    EXPECT_EQ(again.GetInt("GEM"), 7);
  }
}

// A sound file that cannot be written is no damage: its settings are read and kept in memory,
// the file stays as it is, and the log says why nothing is saved.
struct Unwritable {
  std::string name;
  bool rollbackJournal;  // a copy restored from a backup, not yet in WAL mode
  // The folder's mode counts as well as the file's, because SQLite creates its journal, -wal and
  // -shm files beside the database.
  bool fileReadOnly, folderReadOnly;
  nw::SqlitePrefs::Access access;
};

void PrintTo(const Unwritable& c, std::ostream* os) {
  *os << c.name;
}

class PrefsUnwritableFile : public PrefsFolder, public testing::WithParamInterface<Unwritable> {
 protected:
  // Gives the write permissions back before the base class deletes the folder: entries of a folder
  // without write permission cannot be removed. This also runs when the test was skipped or
  // stopped early.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    PrefsFolder::TearDown();
  }
};

TEST_P(PrefsUnwritableFile, KeepsTheSettingsForTheRunAndLeavesTheFile) {
  const Unwritable& c = GetParam();
  {
    nw::SqlitePrefs prefs(File());
    prefs.SetInt("COIN", 99);
    prefs.SetString("LEVEL_UNLOCKED", "12");
  }
  // Done with the store closed, as SQLite can leave WAL mode only when no other connection uses
  // the file. The mode is kept in the file and so holds at the next open.
  if (c.rollbackJournal) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  // Taken after the journal change and before the modes change, so it is the size the store under
  // test finds.
  const auto bytes = fs::file_size(File());
  if (c.fileReadOnly) fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read);
  // Read and execute let the folder be listed and entered, but no file can be created in it.
  if (c.folderReadOnly) fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  // Checks the path whose mode was changed. Cases that rely only on Access::ReadOnly change no
  // mode and are not skipped.
  const fs::path probe = c.folderReadOnly ? dir_ : File();
  if ((c.fileReadOnly || c.folderReadOnly) && access(probe.c_str(), W_OK) == 0)
    GTEST_SKIP() << "this user (root?) may still write " << probe << " after chmod; the read-only open "
                 << "cases cover the same path";

  nw::LogCapture log;
  {
    nw::SqlitePrefs prefs(File(), c.access);
    EXPECT_FALSE(prefs.IsPersistent());
    EXPECT_EQ(prefs.GetInt("COIN"), 99);
    EXPECT_EQ(prefs.GetString("LEVEL_UNLOCKED"), "12");
    EXPECT_TRUE(log.Contains("cannot be written")) << log.Lines().size();
    EXPECT_TRUE(log.Contains("nothing is saved this run"));
    EXPECT_FALSE(log.Contains("moved"));
    prefs.SetInt("COIN", 5);  // kept for the run
    EXPECT_EQ(prefs.GetInt("COIN"), 5);
  }
  EXPECT_TRUE(CorruptCopies().empty());
  ASSERT_TRUE(fs::is_regular_file(File()));
  EXPECT_EQ(fs::file_size(File()), bytes);

  std::error_code ec;
  // The reopen below needs write access, and TearDown would restore it too late.
  fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  nw::SqlitePrefs again(File());
  EXPECT_TRUE(again.IsPersistent());
  // 99 and not 5: the value set during the unwritable run must have stayed in memory.
  EXPECT_EQ(again.GetInt("COIN"), 99);
}

using Access = nw::SqlitePrefs::Access;
// Three causes, a read-only open, a read-only file and a read-only folder, each with a WAL and a
// rollback file, give six cases.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PrefsUnwritableFile,
    testing::Values(Unwritable{"OpenedReadOnlyWal", false, false, false, Access::ReadOnly},
                    Unwritable{"OpenedReadOnlyRollback", true, false, false, Access::ReadOnly},
                    Unwritable{"FileModeReadOnlyRollback", true, true, false, Access::ReadWrite},
                    Unwritable{"FileModeReadOnlyWal", false, true, false, Access::ReadWrite},
                    Unwritable{"FolderModeReadOnlyRollback", true, false, true, Access::ReadWrite},
                    Unwritable{"FolderModeReadOnlyWal", false, false, true, Access::ReadWrite}),
    [](const testing::TestParamInfo<Unwritable>& info) { return info.param.name; });

// Nothing to read and nowhere to write: empty settings in memory, nothing created.
TEST_F(PrefsFile, ReadOnlyOpenOfNoFileKeepsSettingsInMemory) {
  nw::LogCapture log;
  nw::SqlitePrefs prefs(File(), nw::SqlitePrefs::Access::ReadOnly);
  EXPECT_FALSE(prefs.IsPersistent());
  EXPECT_TRUE(log.Contains("kept in memory"));
  EXPECT_FALSE(fs::exists(File()));
  prefs.SetInt("COIN", 4);
  EXPECT_EQ(prefs.GetInt("COIN"), 4);
}

TEST_F(PrefsFile, NoUsableFolderKeepsSettingsInMemory) {
  // A regular file in the middle of the path stops the folder from being created for every user,
  // root included, unlike permission bits.
  WriteBytes(dir_ / "plain-file", "x");
  nw::LogCapture log;
  nw::SqlitePrefs prefs(dir_ / "plain-file" / "sub" / nw::SqlitePrefs::kFileName);
  EXPECT_FALSE(prefs.IsPersistent());
  EXPECT_TRUE(log.Contains("kept in memory"));
  prefs.SetInt("COIN", 4);
  EXPECT_EQ(prefs.GetInt("COIN"), 4);

  // Here the fallback is another class: OpenPlayerPrefs hands back a MemoryPrefs, while the
  // SqlitePrefs above stayed itself and kept its values in memory.
  auto opened = nw::OpenPlayerPrefs((dir_ / "plain-file" / "sub").string());
  EXPECT_NE(dynamic_cast<nw::MemoryPrefs*>(opened.get()), nullptr);
  EXPECT_TRUE(log.Contains("cannot create"));
}

TEST_F(PrefsFile, OpenPlayerPrefsUsesTheGivenFolder) {
  // Neither level exists yet, so both have to be created.
  const fs::path folder = dir_ / "a" / "b";
  auto opened = nw::OpenPlayerPrefs(folder.string());
  auto* sqlite = dynamic_cast<nw::SqlitePrefs*>(opened.get());
  ASSERT_NE(sqlite, nullptr);
  EXPECT_TRUE(sqlite->IsPersistent());
  EXPECT_EQ(sqlite->File(), folder / "prefs.sqlite3");
  EXPECT_TRUE(fs::is_regular_file(folder / "prefs.sqlite3"));
}

// A writer killed at any moment loses none of the writes it had finished, and leaves a file
// that opens cleanly. Each round overwrites the keys of the round before.
TEST_F(PrefsFile, KilledWriterLosesNothingCommitted) {
  // An upper bound only, so that a writer that is never killed still ends. The parent must kill it
  // long before, or the round fails.
  constexpr int kMaxWrites = 1'000'000;
  auto key = [](int i) { return "K" + std::to_string(i); };
  // The round is part of the value: key 5 holds 5, then 1,000,005, then 2,000,005, so a stale
  // value shows. The largest possible, 2,999,999, fits an int.
  auto value = [](int round, int i) { return round * 1'000'000 + i; };
  std::map<int, int> expected;  // key index -> committed value

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The parent has no store open here, since the one below ends with each round; an SQLite
    // connection must not be carried across a fork.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      nw::SqlitePrefs prefs(File());
      // The child leaves through _exit only, which skips the fixture's teardown; a normal end
      // could delete the folder the parent still needs.
      if (!prefs.IsPersistent()) _exit(3);
      for (int i = 0; i < kMaxWrites; ++i) {
        prefs.SetInt(key(i), value(round, i));
        // Reported only after SetInt has returned, so each index the parent reads stands for a
        // finished write.
        if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(2);
      }
      _exit(0);
    }
    // While the parent kept its own copy of the write end, the draining loop after the kill would
    // never see the end of the pipe and would hang.
    close(fds[1]);
    // 100, 250 and 400 writes, so the kill lands at different fill levels of the file.
    const int killAfter = 100 + 150 * round;
    int last = -1;
    int got = 0;
    while (last < killAfter && read(fds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got)) last = got;
    // Reports already in the pipe still count as finished writes, so the next loop drains them
    // before the file is judged.
    kill(pid, SIGKILL);
    while (read(fds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got)) last = got;
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself, status " << status;
    ASSERT_GE(last, killAfter);

    nw::LogCapture log;
    nw::SqlitePrefs prefs(File());
    ASSERT_TRUE(prefs.IsPersistent());
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    for (int i = 0; i <= last; ++i) {
      ASSERT_EQ(prefs.GetInt(key(i), -1), value(round, i)) << key(i);
      expected[i] = value(round, i);
    }
    // The write in flight when the kill came may or may not have landed, whole.
    const int inFlight = last + 1;
    // With last at 260 in round 1, K261 may hold 1,000,261, the 261 of round 0, or nothing if
    // round 0 never got that far. Any other value would be a torn write.
    const int now = prefs.GetInt(key(inFlight), -1);
    const int before = expected.count(inFlight) ? expected[inFlight] : -1;
    EXPECT_TRUE(now == before || now == value(round, inFlight)) << now;
    // What was found becomes the expectation for the next round, whether old or new.
    if (now != -1) expected[inFlight] = now;
    // Also covers keys beyond this round's reach that an earlier round wrote.
    for (const auto& [i, v] : expected) ASSERT_EQ(prefs.GetInt(key(i), -1), v) << key(i);
    // The indexes in expected run from 0 without gaps, so this key lies two past the highest one.
    // With one write in flight at a time it cannot have been written.
    EXPECT_FALSE(prefs.HasKey(key(static_cast<int>(expected.size()) + 1)));
  }
}

// --- The data folder ---

// One game at a time on a folder: the second one is told, and a holder that dies frees it.
TEST_F(PrefsFile, TheDataFolderIsHeldByOneProcessAtATime) {
  using Result = nw::DataDirLock::Result;
  std::string error;
  {
    // Two lock objects in the same process must exclude each other too. Both go out of scope
    // before the fork, so the child starts with the folder free.
    nw::DataDirLock first, second;
    ASSERT_EQ(first.Take(dir_, error), Result::Held) << error;
    EXPECT_EQ(second.Take(dir_, error), Result::InUse);
    EXPECT_NE(error.find("another running game"), std::string::npos) << error;
    first.Release();
    EXPECT_EQ(second.Take(dir_, error), Result::Held) << error;
  }
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    nw::DataDirLock held;
    std::string why;
    char ok = held.Take(dir_, why) == Result::Held ? 'y' : 'n';
    if (write(fds[1], &ok, 1) != 1) _exit(2);
    // Keeps the lock held until the signal comes.
    pause();
    _exit(0);
  }
  close(fds[1]);
  char ok = 0;
  // Blocks until the child has made its attempt, so the parent's own try cannot come first.
  ASSERT_EQ(read(fds[0], &ok, 1), 1);
  close(fds[0]);
  EXPECT_EQ(ok, 'y');
  nw::DataDirLock mine;
  EXPECT_EQ(mine.Take(dir_, error), Result::InUse);
  kill(pid, SIGKILL);
  int status = 0;
  // kill only sends the signal; the lock is certain to be free once the child is gone, so the
  // parent waits before asking again.
  waitpid(pid, &status, 0);
  EXPECT_EQ(mine.Take(dir_, error), Result::Held) << error;
}

struct DirCase {
  std::string name;
  std::string explicitDir;
  // A null pointer stands for an unset variable and an empty string for one set to nothing; both
  // are passed over.
  const char* env;
  const char* xdg;
  const char* home;
  std::string expected;
};

void PrintTo(const DirCase& c, std::ostream* os) {
  *os << c.name;
}

class PrefsDataDir : public testing::TestWithParam<DirCase> {};

TEST_P(PrefsDataDir, Precedence) {
  const DirCase& c = GetParam();
  // The values come in as arguments, so the cases need not change the environment of the test
  // process.
  EXPECT_EQ(nw::DataDirFrom(c.explicitDir, c.env, c.xdg, c.home), fs::path(c.expected));
}

// Each case leaves out the sources before the one it expects. The explicit folder and the
// environment value are used as given, while the XDG and home paths get the game's subfolder. With
// no source left the result is an empty path.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsDataDir,
    testing::Values(DirCase{"ExplicitFirst", "/opt/save", "/env", "/xdg", "/home/p", "/opt/save"},
                    DirCase{"ThenEnvironment", "", "/env", "/xdg", "/home/p", "/env"},
                    DirCase{"ThenXdg", "", "", "/xdg", "/home/p", "/xdg/nectarwhirl"},
                    DirCase{"RelativeXdgIgnored", "", nullptr, "xdg", "/home/p",
                            "/home/p/.local/share/nectarwhirl"},
                    DirCase{"ThenHome", "", nullptr, "", "/home/p", "/home/p/.local/share/nectarwhirl"},
                    DirCase{"Nothing", "", nullptr, nullptr, "", ""}),
    [](const testing::TestParamInfo<DirCase>& info) { return info.param.name; });

// --- The static facade ---

TEST(PrefsFacade, ForwardsToTheInstalledStore) {
  nw::MemoryPrefs store;
  {
    // Installs the store for this block only; calls through the facade after it must no longer
    // reach it.
    nw::PrefsScope scope(store);
    nw::Prefs::SetInt("COIN", 30);
    nw::Prefs::SetString("NAME", "bee");
    EXPECT_EQ(nw::Prefs::GetInt("COIN", 0), 30);
    EXPECT_TRUE(nw::Prefs::HasKey("NAME"));
    nw::Prefs::DeleteKey("NAME");
  }
  EXPECT_EQ(store.GetInt("COIN"), 30);
  EXPECT_FALSE(store.HasKey("NAME"));
  // Back on the built-in memory store.
  EXPECT_FALSE(nw::Prefs::HasKey("COIN"));
  nw::Prefs::SetFloat("VOLUME", 0.5f);
  EXPECT_FLOAT_EQ(nw::Prefs::GetFloat("VOLUME"), 0.5f);
  EXPECT_FALSE(store.HasKey("VOLUME"));
  // The built-in store outlives this test, so VOLUME is cleared for whatever runs later in the
  // same process.
  nw::Prefs::DeleteAll();
}

}  // namespace
