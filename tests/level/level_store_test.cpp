// The level text store, the whole level file and the authoring twin of the reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "board/contance.h"
#include "level/cut_data_map.h"
#include "level/level_file.h"
#include "level/level_read_error.h"
#include "level/level_test_support.h"
#include "level/read_json.h"
#include "level/read_json1.h"
#include "platform/engine/log.h"

namespace {

// A whole level file of `count` levels; level n has width n and title "Level n".
std::string WholeFile(int count) {
  std::string text = R"({"data":{"level":[)";
  for (int n = 1; n <= count; ++n) {
    // JSON allows no comma after the last entry, so it is written before each level except the
    // first.
    if (n > 1) text += ',';
    text += R"({"width":)" + std::to_string(n) + R"(,"title":"Level )" + std::to_string(n) +
            R"(","colors":{"red":0.5,"blue":""}})";
  }
  return text + "]}}";
}

// The 200 slots exist from the start and hold none until filled. Adding removes spaces, tabs and
// line ends around the text and leaves the inside alone. Reading index 200, one past the last
// slot, gives none just as an unfilled slot does, whereas writing there throws.
TEST(LevelTextStore, AddTrimsTheText) {
  CutDataMap store;
  ASSERT_EQ(store.listLevel.size(), 200u);
  EXPECT_FALSE(store.listLevel[0].has_value());
  store.AddDataToListLevel(0, "  \t{\"width\":9}\n");
  EXPECT_EQ(store.listLevel[0], "{\"width\":9}");
  EXPECT_EQ(store.LevelText(0), "{\"width\":9}");
  EXPECT_EQ(store.LevelText(1), std::nullopt);
  EXPECT_EQ(store.LevelText(200), std::nullopt);
}

TEST(LevelTextStore, BadEntryOrNoTextLeavesTheStoreUnchanged) {
  CutDataMap store;
  // Slot 199 is the last valid one. It is filled first so that a refused call which still
  // overwrote or cleared it would be seen.
  store.AddDataToListLevel(199, "{}");
  EXPECT_THROW(store.AddDataToListLevel(200, "{}"), LevelReadError);
  EXPECT_THROW(store.AddDataToListLevel(-1, "{}"), LevelReadError);
  EXPECT_THROW(store.AddDataToListLevel(199, std::nullopt), LevelReadError);
  EXPECT_EQ(store.listLevel[199], "{}");
  int filled = 0;
  // Counting the filled slots catches a refused text that landed somewhere else. has_value adds 1
  // or 0.
  for (const auto& slot : store.listLevel) filled += slot.has_value();
  EXPECT_EQ(filled, 1);
}

// LoadFromText returns the number of levels and puts level n in slot n - 1, so three levels fill
// slots 0 to 2 and slot 3 stays none.
TEST_F(LevelStateTest, LevelFileFillsTheStoreInOrder) {
  CutDataMap store;
  EXPECT_EQ(LevelFile::LoadFromText(store, WholeFile(3)), 3);
  EXPECT_FALSE(store.listLevel[3].has_value());
  // Each entry is a level object of its own, read as it was in the file.
  ReadJson1::ReadDataJson(store.LevelText(2));
  EXPECT_EQ(Contance::width, 3);
  EXPECT_EQ(Contance::TITLE, "Level 3");
  ASSERT_EQ(EntryCount(Contance::LIST_COLOR), 1);  // the empty text stays dropped
}

TEST(LevelFileErrors, MalformedFilesAreRefused) {
  struct Row {
    const char* name;
    std::string text;
    const char* message;
  };
  // The expected words are parts of the message. Levels are counted from 1 in them, so the 5 at
  // array index 1 is reported as level 2, and 201 levels is one more than the store can hold.
  const std::vector<Row> rows = {
      {"NotJson", R"({"data":{"level":[{}]})", "malformed"},
      {"Empty", "", "not a JSON object"},
      {"Array", "[{}]", "not a JSON object"},
      {"NoData", R"({"level":[{}]})", "no \"data\" object"},
      {"LevelNotArray", R"({"data":{"level":{"0":{}}}})", "no \"level\" array"},
      {"LevelNotObject", R"({"data":{"level":[{},5]}})", "level 2 is not an object"},
      {"TooManyLevels", WholeFile(201), "201 levels"},
  };
  for (const Row& row : rows) {
    CutDataMap store;
    try {
      LevelFile::LoadFromText(store, row.text);
      // ADD_FAILURE records the miss and goes on, where FAIL would leave the test and skip the
      // remaining rows.
      ADD_FAILURE() << row.name << ": no error";
    } catch (const LevelReadError& e) {
      EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << row.name << ": " << e.what();
    }
    // In the LevelNotObject row the first level is good, yet slot 0 must stay none: the whole file
    // is checked before anything is stored.
    EXPECT_FALSE(store.listLevel[0].has_value()) << row.name;
    // Picking one level refuses the same files with the same words.
    int count = 0;
    try {
      // Level 1 is asked for, but the rows whose fault lies further on are refused as well, so
      // PickLevel checks the full array and not just its own entry.
      LevelFile::PickLevel(row.text, 1, count);
      ADD_FAILURE() << row.name << ": no error from PickLevel";
    } catch (const LevelReadError& e) {
      EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << row.name << ": " << e.what();
    }
  }
}

TEST(LevelFile, PickLevelGivesTheTextSplitLevelsGives) {
  const std::string file =
      R"({"data":{"level":[{"width":1,"width":2},"",{"title":"Level 2","colors":{"red":""}}]}})";
  const std::vector<std::string> all = LevelFile::SplitLevels(file);
  // The array has three entries and two levels come out: the empty text between them is dropped
  // and later levels move up, so the third entry is level 2.
  ASSERT_EQ(all.size(), 2u);
  for (int n = 1; n <= 2; ++n) {
    int count = 0;
    EXPECT_EQ(LevelFile::PickLevel(file, n, count), all[static_cast<std::size_t>(n - 1)]);
    EXPECT_EQ(count, 2);
  }
  int count = 0;
  // A number past the end gives the empty text without an error, and count is still filled in, so
  // the caller can tell how many levels there are.
  EXPECT_EQ(LevelFile::PickLevel(file, 3, count), "");
  EXPECT_EQ(count, 2);
}

TEST(LevelFileErrors, MissingFileIsNamed) {
  CutDataMap store;
  const std::string path = std::string(NW_BINARY_DIR) + "/no-such-dir/levels.json";
  try {
    LevelFile::LoadStore(store, path);
    FAIL();
  } catch (const LevelReadError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("cannot open"), std::string::npos);
  }
  nw::LogCapture log;
  // TryLoadStore turns the same error into a log line and a count of 0, so a caller without a
  // catch can carry on with an empty store.
  EXPECT_EQ(LevelFile::TryLoadStore(store, path), 0);
  EXPECT_TRUE(log.Contains(path));
  EXPECT_THROW(LevelFile::ReadText(NW_BINARY_DIR), LevelReadError);  // a folder
}

TEST(LevelFileErrors, AssetFolderFromTheEnvironment) {
  const char* old = std::getenv("NECTARWHIRL_ASSETS");
  // Copied before the first setenv, which may invalidate the pointer from getenv. After this old
  // is used just to tell whether the variable was set.
  const std::string saved = old ? old : "";
  setenv("NECTARWHIRL_ASSETS", "/tmp/other-assets", 1);
  EXPECT_EQ(LevelFile::DefaultPath(), "/tmp/other-assets/levels/levels.json");
  // A variable that is set but empty counts as not set, so the built-in asset folder is used.
  setenv("NECTARWHIRL_ASSETS", "", 1);
  EXPECT_EQ(LevelFile::AssetDir(), NW_ASSET_DIR);
  // The environment belongs to the whole process, so later tests would look for their files in the
  // other folder if it were not put back.
  if (old) {
    setenv("NECTARWHIRL_ASSETS", saved.c_str(), 1);
  } else {
    unsetenv("NECTARWHIRL_ASSETS");
  }
}

TEST_F(LevelStateTest, TwinReadsOneLevelOfTheWholeFile) {
  const std::string file = WholeFile(4);
  // The index counts from 0 here, so 1 reads the level titled "Level 2".
  ReadJson::ReadDataJson(file, 1);
  EXPECT_EQ(Contance::width, 2);
  EXPECT_EQ(Contance::TITLE, "Level 2");
  // An index outside the array reads as an absent level.
  ReadJson::ReadDataJson(file, 9);
  EXPECT_EQ(Contance::width, 0);
  EXPECT_TRUE(Contance::LIST_OBJECT->empty());
  EXPECT_EQ(EntryCount(Contance::LIST_COLOR), 1);  // as found
  EXPECT_THROW(ReadJson::ReadDataJson(R"({"level":[]})", 0), LevelReadError);
  EXPECT_THROW(ReadJson::ReadDataJson(R"({"data":{"level":5}})", 0), LevelReadError);
}

// Entries 120 to 199 go into the slots of the same index, and slots below 120 are not touched.
// Titles count from 1, so slot 120 holds "Level 121".
TEST(LevelTextStore, TwinCopiesLevels120To199) {
  CutDataMap store;
  store.listLevel[0] = "kept";
  store.listLevel[119] = "kept";
  ReadJson::SplitMapData(store, WholeFile(200));
  EXPECT_EQ(store.listLevel[0], "kept");
  EXPECT_EQ(store.listLevel[119], "kept");
  ASSERT_TRUE(store.listLevel[120].has_value());
  EXPECT_NE(store.listLevel[120]->find("\"Level 121\""), std::string::npos);
  EXPECT_NE(store.listLevel[199]->find("\"Level 200\""), std::string::npos);
  // Entries the file does not have are written back as the empty text.
  CutDataMap shortStore;
  // With 130 levels the last one fills slot 129. Slot 130 is the first without an entry and
  // becomes the empty text, which counts as filled, not none.
  ReadJson::SplitMapData(shortStore, WholeFile(130));
  EXPECT_EQ(shortStore.listLevel[130], "");
  EXPECT_FALSE(shortStore.listLevel[119].has_value());
}

}  // namespace
