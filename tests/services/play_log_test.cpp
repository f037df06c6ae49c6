// The play-session log: the record written at quit, exactly; the stored records posted newest
// first at the next start and deleted once the server accepts them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "board/contance.h"
#include "frontend/scenes/game_play_scene.h"
#include "frontend/scenes/scene_list.h"
#include "platform/engine/scene.h"
#include "support/level_text.h"
#include "tests/services/services_fixture.h"

namespace {

using nw::testserver::Paths;
using nw::testserver::Reply;

// Runs the session log against stored preferences and, where a test makes one, a local server.
// Records sit under numbered keys beside a key with the highest number in use. CreateSessionLog
// posts them from the top down and then opens a session, or adds a visit to one already open;
// EndSessionLog stores the session one number higher. Tests therefore store records first, start
// the home sequence, and wait for the session to appear as the sign that the uploads are over.
class PlayLog : public nw::test::ServicesTest {
 protected:
  PlayLog() {
    // Reads the member at each call, so a test can move the clock in the middle of a session.
    ZelDebug::localClock = [this] { return clockText; };
  }
  // The session still open is saved when the engine goes, after this fixture's clock text.
  ~PlayLog() override {
    // The earlier function reads a member that is destroyed before the base class is torn down, so
    // this one captures nothing.
    ZelDebug::localClock = [] { return std::string("2026-12-28 00:00:00"); };
  }
  // Stores records 1..n, each with its number as "start_time".
  void StoreRecords(int n) {
    // The number doubles as start time so that PostedStarts can tell which records were sent and
    // in what order.
    for (int i = 1; i <= n; ++i)
      prefs.SetString(
          "DATA_LOG_KEY" + std::to_string(i),
          R"({"app_id":"a","user_id":"old","start_time":")" + std::to_string(i) +
              R"(","end_time":"e","time_in_game":"5","version_code":"1","pkg_code":"p","step_in_game":"[]"})");
    prefs.SetInt("DATA_LOG_NUMBER_KEY", n);
  }
  // Runs the home screen's sequence as the home screen does, on its own object.
  void OpenHome(ZelLib* lib) {
    home = nw::GameObject::Create("HomeController");
    // The sequence belongs to the home object, so destroying that object stops it.
    headless.engine().scheduler().Start(lib->zelDebug->CreateSessionLog(), home.Get());
  }
  static std::vector<std::string> PostedStarts(const nw::testserver::TestServer& server) {
    std::vector<std::string> starts;
    for (const auto& r : server.RequestsTo(Paths::UPLOAD)) {
      // The key with its equals sign is 11 characters long, and the value runs to the next
      // ampersand: "start_time=15&end_time=e" gives "15".
      size_t at = r.body.find("start_time=");
      starts.push_back(r.body.substr(at + 11, r.body.find('&', at) - at - 11));
    }
    return starts;
  }

  std::string clockText = "2026-12-27 18:00:00";
  nw::Handle<nw::GameObject> home;
};

// Each visit's time is cut to whole seconds: 2.5, 4.5 and 30.5 become 2, 4 and 30. They add up to
// 36 while the session says 37, so the total is not the sum of the visits.
TEST_F(PlayLog, TheSessionRecordIsStoredAtQuitExactly) {
  prefs.SetString("APPID_ANDROID", "nw \"quote\"\nline \xc3\xa9 \xf0\x9f\x98\x80");
  prefs.SetString("user_id", "u-7");
  ZelLib* lib = ZelLib::CreateInstance();
  headless.Frames(1);
  OpenHome(lib);
  headless.Seconds(2.5);
  ZelDebug* log = lib->zelDebug.Get();
  // The shared counter holds the last number used, so it is raised before the call. The home visit
  // took 1, which makes this one 2.
  log->AddStepGameLog("Map", ++ZelDebug::stepInGameNumber);
  headless.Seconds(4.5);
  Contance::NUMBER_LEVEL = 7;
  log->AddStepGameLog("Level 07", ++ZelDebug::stepInGameNumber);
  headless.Seconds(30.5);
  clockText = "2026-12-27 18:00:37";
  log->EndSessionLog();
  EXPECT_EQ(prefs.GetInt("DATA_LOG_NUMBER_KEY"), 1);
  // The visits are JSON text inside a JSON string, so their quotes are escaped once more. The app
  // id's four-byte character comes out as a surrogate pair.
  EXPECT_EQ(prefs.GetString("DATA_LOG_KEY1"),
            R"({"app_id":"nw \"quote\"\nline \u00e9 \ud83d\ude00","user_id":"u-7",)"
            R"("start_time":"2026-12-27 18:00:00","end_time":"2026-12-27 18:00:37","time_in_game":"37",)"
            R"("version_code":"1","pkg_code":"com.nectarwhirl.game","step_in_game":)"
            R"("[{\"name\":\"Home\",\"time_to_play\":\"2\",\"number\":\"1\"},)"
            R"({\"name\":\"Map\",\"time_to_play\":\"4\",\"number\":\"2\"},)"
            R"({\"name\":\"Level 07\",\"time_to_play\":\"30\",\"number\":\"3\"}]"})");
  // These are static and outlive the session, so ending it must reset them for the next one to
  // number its visits from 1.
  EXPECT_FALSE(ZelDebug::isCreateSession);
  EXPECT_EQ(ZelDebug::stepInGameNumber, 0);
}

// A visit is named by the screen it opens: the map "Map", a level "Level " and its number with at
// least two digits, any other screen "Home".
TEST_F(PlayLog, AVisitIsNamedByItsScreen) {
  ZelLib* lib = ZelLib::CreateInstance();
  headless.Frames(1);
  scene_list::RegisterGameScenes();
  struct Case {
    const char* scene;
    int level;
    const char* name;
  };
  // Level 7 is padded, 150 is not cut, and the other screens ignore the level number.
  for (const Case& c :
       {Case{"GamePlay", 7, "Level 07"}, Case{"GamePlay", 12, "Level 12"}, Case{"GamePlay", 150, "Level 150"},
        Case{"MapLevel", 3, "Map"}, Case{"Home", 3, "Home"}, Case{"Loading", 3, "Home"}}) {
    SCOPED_TRACE(c.name);
    Contance::NUMBER_LEVEL = c.level;
    // The source gets as many copies of a small level as the number asks for, so even level 150
    // exists when its scene loads.
    GamePlayScene::SetLevelSource(GamePlayScene::TextsSource(std::vector<std::string>(
        static_cast<size_t>(c.level), nw::test::PlainLevel({"RGB", "GBR", "BRG"}, 10))));
    ASSERT_TRUE(nw::SceneManager::LoadScene(c.scene));
    headless.Frames(1);
    EXPECT_EQ(lib->zelDebug->GetSceneNameLoaded(), c.name);
  }
  // The source is shared by the whole process and would otherwise reach later tests.
  GamePlayScene::SetLevelSource(nullptr);
}

TEST(PlayLogJson, EscapesAsTheServerReadsThem) {
  struct Case {
    const char* text;
    const char* json;
  };
  // Everything outside printable ASCII is escaped, the delete character too. Broken UTF-8 gives
  // one replacement character for each bad byte, so a sequence cut after two bytes gives two.
  const Case cases[] = {
      {"plain ~", R"("plain ~")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {"\x01\x1f\x7f", R"("\u0001\u001f\u007f")"},
      {"\xc3\xa9\xe2\x82\xac", R"("\u00e9\u20ac")"},
      {"\xf0\x9f\x8d\x8a", R"("\ud83c\udf4a")"},
      {"bad \xff byte", R"("bad \ufffd byte")"},
      {"cut \xe2\x82", R"("cut \ufffd\ufffd")"},
  };
  for (const Case& c : cases) EXPECT_EQ(PlayLogJsonText(c.text), c.json) << c.text;
}

// One start posts at most eleven records: 15 down to 5 go, and 1 to 4 wait for a later start.
TEST_F(PlayLog, FifteenStoredAndAllAcceptedPostsElevenNewestFirst) {
  nw::test::LocalServer local;
  StoreRecords(15);
  ZelLib* lib = ZelLib::CreateInstance();
  ASSERT_TRUE(Settle());
  OpenHome(lib);
  ASSERT_TRUE(nw::test::PumpUntil(headless.engine(), [&] { return lib->zelDebug->dataLog != nullptr; }));
  EXPECT_EQ(PostedStarts(local.server),
            (std::vector<std::string>{"15", "14", "13", "12", "11", "10", "9", "8", "7", "6", "5"}));
  EXPECT_EQ(prefs.GetInt("DATA_LOG_NUMBER_KEY"), 4);
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(prefs.HasKey("DATA_LOG_KEY" + std::to_string(i)), i <= 4) << i;
  EXPECT_EQ(prefs.GetString("user_id"), "player-42");
  // The stored user id is sent, not the record's; "time_in_game" stays at home.
  auto first = local.server.RequestsTo(Paths::UPLOAD)[0].body;
  // No user id is stored before the first post, so it goes out empty. The server's answer supplies
  // one, which the second post already carries.
  EXPECT_EQ(first,
            "app_id=a&user_id=&start_time=15&end_time=e&version_code=1&pkg_code=p&step_in_game=%5B%5D");
  auto second = local.server.RequestsTo(Paths::UPLOAD)[1].body;
  EXPECT_NE(second.find("user_id=player-42&"), std::string::npos);
  ASSERT_EQ(lib->zelDebug->dataLog->stepGameLogList.size(), 1u);
  EXPECT_EQ(lib->zelDebug->dataLog->stepGameLogList[0].name, "Home");
}

TEST_F(PlayLog, AFailedPostKeepsItsRecordAndTheNextSaveGoesAbove) {
  nw::test::LocalServer local;
  StoreRecords(3);
  // The newest record goes first, so record 3 meets the 500 while 2 and 1 are accepted.
  local.server.SetReplies(Paths::UPLOAD, {Reply::Text(500, ""), Reply::Text(200, R"({"user_id":"p"})")});
  ZelLib* lib = ZelLib::CreateInstance();
  ASSERT_TRUE(Settle());
  OpenHome(lib);
  ASSERT_TRUE(nw::test::PumpUntil(headless.engine(), [&] { return lib->zelDebug->dataLog != nullptr; }));
  EXPECT_EQ(PostedStarts(local.server), (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_TRUE(prefs.HasKey("DATA_LOG_KEY3"));
  EXPECT_FALSE(prefs.HasKey("DATA_LOG_KEY2"));
  EXPECT_FALSE(prefs.HasKey("DATA_LOG_KEY1"));
  // The number stays at the highest record kept, not at how many are left. The next save takes 4
  // and leaves the freed numbers alone, so record 3 is not overwritten.
  EXPECT_EQ(prefs.GetInt("DATA_LOG_NUMBER_KEY"), 3);
  lib->zelDebug->EndSessionLog();
  EXPECT_EQ(prefs.GetInt("DATA_LOG_NUMBER_KEY"), 4);
  EXPECT_TRUE(prefs.HasKey("DATA_LOG_KEY4"));
}

struct AnswerCase {
  const char* name;
  Reply reply;
  bool accepted;
};

// A record is deleted only for a 200 whose body is a JSON object with a string "user_id". The
// right body under a 500, or wrapped in an array, keeps the record.
TEST_F(PlayLog, OnlyATextUserIdAcceptsARecord) {
  const AnswerCase cases[] = {
      {"accepted", Reply::Text(200, R"({"user_id":"x"})"), true},
      {"no user id", Reply::Text(200, R"({"ok":true})"), false},
      {"user id a number", Reply::Text(200, R"({"user_id":5})"), false},
      {"not JSON", Reply::Text(200, "user_id=x"), false},
      {"an array", Reply::Text(200, R"([{"user_id":"x"}])"), false},
      {"server error", Reply::Text(500, R"({"user_id":"x"})"), false},
  };
  nw::test::LocalServer local;
  ZelLib* lib = ZelLib::CreateInstance();
  ASSERT_TRUE(Settle());
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    StoreRecords(1);
    // The accepted case stores an id, which would make the later checks for an empty one fail.
    prefs.DeleteKey("user_id");
    local.server.SetReply(Paths::UPLOAD, c.reply);
    // Posts record 1 directly, without the home sequence or a session.
    headless.engine().scheduler().Start(lib->zelDebug->HandlePostLog(1), lib->gameObject());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(prefs.HasKey("DATA_LOG_KEY1"), !c.accepted);
    EXPECT_EQ(prefs.GetInt("DATA_LOG_NUMBER_KEY"), c.accepted ? 0 : 1);
    EXPECT_EQ(prefs.GetString("user_id"), c.accepted ? "x" : "");
  }
}

TEST_F(PlayLog, MissingAndDamagedRecords) {
  nw::test::LocalServer local;
  StoreRecords(3);
  // A gap in the middle must not end the run: record 1, below it, is still tried.
  prefs.DeleteKey("DATA_LOG_KEY2");
  prefs.SetString("DATA_LOG_KEY1", "{not json");
  ZelLib* lib = ZelLib::CreateInstance();
  ASSERT_TRUE(Settle());
  OpenHome(lib);
  ASSERT_TRUE(nw::test::PumpUntil(headless.engine(), [&] { return lib->zelDebug->dataLog != nullptr; }));
  auto posts = local.server.RequestsTo(Paths::UPLOAD);
  ASSERT_EQ(posts.size(), 2u);                    // record 2 skipped without a request
  EXPECT_EQ(posts[1].body, "user_id=player-42");  // a damaged record goes with the user id alone
}

// No local server is made here, so the session opens within a few frames and the stored records
// stay put.
TEST_F(PlayLog, OfflineNothingIsPostedAndTheRecordsAccumulate) {
  StoreRecords(2);
  ZelLib* lib = ZelLib::CreateInstance();
  headless.Frames(1);
  OpenHome(lib);
  headless.Frames(2);
  ASSERT_TRUE(lib->zelDebug->dataLog);
  OpenHome(lib);  // the home screen again: a second visit, no uploads
  headless.Frames(2);
  EXPECT_EQ(lib->zelDebug->dataLog->stepGameLogList.size(), 2u);
  // Saved as record 3, above the two that could not be sent.
  lib->zelDebug->EndSessionLog();
  EXPECT_EQ(prefs.GetInt("DATA_LOG_NUMBER_KEY"), 3);
  EXPECT_TRUE(prefs.HasKey("DATA_LOG_KEY1"));
}

TEST_F(PlayLog, LeavingHomeDuringTheUploadsOpensNoSession) {
  nw::test::LocalServer local;
  StoreRecords(3);
  Reply slow = Reply::Text(200, R"({"user_id":"x"})");
  // The delay keeps the first post under way while the home object is destroyed.
  slow.delayMs = 300;
  local.server.SetReply(Paths::UPLOAD, slow);
  ZelLib* lib = ZelLib::CreateInstance();
  ASSERT_TRUE(Settle());
  OpenHome(lib);
  headless.Frames(1);
  nw::GameObject::Destroy(home.Get());
  ASSERT_TRUE(Settle());
  // The loop over the records ends with the home object, so records 2 and 1 are never requested.
  EXPECT_EQ(local.server.RequestsTo(Paths::UPLOAD).size(), 1u);
  EXPECT_FALSE(lib->zelDebug->dataLog);
  EXPECT_FALSE(prefs.HasKey("DATA_LOG_KEY3"));  // the post under way ran to its end
}

TEST_F(PlayLog, TheFacadesEndIsTheQuit) {
  {
    // This engine lives only inside the inner block. Its destruction is the quit, and the test
    // never calls EndSessionLog itself.
    nw::test::Headless run;
    ZelLib* lib = ZelLib::CreateInstance();
    run.Frames(1);
    run.engine().scheduler().Start(lib->zelDebug->CreateSessionLog(), lib->gameObject());
    run.Seconds(3);
  }
  EXPECT_EQ(prefs.GetInt("DATA_LOG_NUMBER_KEY"), 1);
  EXPECT_NE(prefs.GetString("DATA_LOG_KEY1").find(R"(\"time_to_play\":\"3\")"), std::string::npos);
}

TEST(PlayLogFiles, OnlyPlainNamesInTheLogFolder) {
  nw::MemoryPrefs prefs;
  nw::PrefsScope scope(prefs);
  std::filesystem::path dir = std::filesystem::path(NW_BINARY_DIR) / "play_log_files";
  // Appending would add to text left by an earlier run, so the folder starts out absent.
  std::filesystem::remove_all(dir);
  setenv("NECTARWHIRL_DATA_DIR", dir.c_str(), 1);
  ZelDebug::AppendTextToFile("run.txt", "a");
  ZelDebug::AppendTextToFile("run.txt", "b");
  // Parent steps, subfolders, both kinds of slash, an absolute path and an empty name must all
  // write nothing.
  for (const char* bad : {"../escape.txt", "sub/run.txt", "..", "", "a\\b.txt", "/tmp/abs.txt"})
    ZelDebug::AppendTextToFile(bad, "x");
  unsetenv("NECTARWHIRL_DATA_DIR");
  std::ifstream in(dir / "LogData" / "run.txt");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "ab");
  EXPECT_FALSE(std::filesystem::exists(dir / "escape.txt"));
  // Exactly one entry also rules out a bad name having been altered and written under another one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "LogData"), {}), 1);
}

}  // namespace
