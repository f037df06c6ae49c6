// Replays: `play --record` writes one, `replay` plays it again and shows what differs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using nw::test::RunLevelTool;
using nw::test::ToolRun;

// Built from NW_SOURCE_DIR, so the file is found whatever folder the test binary runs from.
const fs::path kShapes = fs::path(NW_SOURCE_DIR) / "tests/replays/levels/shapes.json";

// A file that can't be opened gives empty text rather than an error, so a missing replay shows up
// in the caller's comparison. Binary mode keeps line ends as written, which the exact matches on
// "\n" rely on.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& p, const std::string& text) {
  // The temporary stream is flushed and closed at the end of this statement, so a tool started on
  // the next line sees the whole file.
  std::ofstream(p, std::ios::binary) << text;
}

// Changes the first match only. ASSERT needs a void function and leaves just this helper when it
// fails: the test goes on with the text unchanged.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " not in\n" << text;
  text.replace(at, from.size(), to);
}

class ReplayTool : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterised test is named like IsReportedWithItsLine/NoLevel. Left in, the slash would
    // make a nested folder, and TearDown would remove only the inner one.
    for (char& c : name)
      if (c == '/') c = '_';
    // The process id and test name keep tests that run in parallel out of each other's files.
    dir_ = fs::path(::testing::TempDir()) / ("replay_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Records level N of the shapes file with the given touches; returns the replay's path.
  fs::path Record(int level, const std::string& swaps, const std::string& name = "game.replay") {
    // The fixed seed gives the same board on every run, which is why the tests can quote whole
    // rows and move counts. A failed recording is reported by EXPECT, yet the path is still
    // returned.
    const fs::path file = dir_ / name;
    const ToolRun run = RunLevelTool("play " + kShapes.string() + " " + std::to_string(level) + " --seed 5 " +
                                     swaps + " --record " + file.string());
    EXPECT_EQ(run.status, 0) << run.err;
    return file;
  }

  fs::path dir_;
};

TEST_F(ReplayTool, ARecordedGameReplaysAsPlayed) {
  const fs::path file = Record(1, "--swap 2_2:2_1 --swap 9_9:9_8 --auto 1");
  const std::string text = ReadText(file);
  // The level relative to the replay's folder, the seed, the touches played (not the one off the
  // board) and the end of play.
  const std::string level = fs::relative(kShapes, dir_).generic_string();
  // The pattern stops after the second "touch " because that move comes from --auto, and its cells
  // are not pinned here. The leading newline ties "level" to the start of a line.
  EXPECT_NE(text.find("\nlevel " + level + " 1\nseed 5\ntouch 2_2:2_1\ntouch "), std::string::npos) << text;
  EXPECT_EQ(text.find("9_9"), std::string::npos) << text;
  // Two touches were played, so one move fewer is left than the 19 after the single swap in the
  // next test.
  EXPECT_NE(text.find("\nmoves 18\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nresult playing\nboard\n    0  "), std::string::npos) << text;

  const ToolRun run = RunLevelTool("replay " + file.string());
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out, file.string() + ": ok\n");
}

TEST_F(ReplayTool, ADifferenceShowsBothBoardsAndUpdateRecordsTheGameAnew) {
  const fs::path file = Record(4, "--swap 2_2:2_1");
  const std::string recorded = ReadText(file);
  std::string changed = recorded;
  // The edits make the recording wrong in two places, the move count and one board cell, and add a
  // note that the update must keep.
  Replace(changed, "# Recorded", "# Five in a row.\n# Recorded");
  Replace(changed, "\nmoves 19\n", "\nmoves 18\n");
  // Both strings are 16 characters long, so the columns after the changed cell stay aligned.
  Replace(changed, " 1  O   O   rbw ", " 1  O   O   R   ");  // the rainbow the five made
  WriteText(file, changed);

  const ToolRun failed = RunLevelTool("replay " + file.string());
  // Status 1 means the replay was read but did not match. Unreadable files and bad usage give 2.
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.out.find(file.string() + ": differs from the recording\n"), std::string::npos)
      << failed.out;
  EXPECT_NE(failed.out.find("moves left: expected 18, got 19\n"), std::string::npos) << failed.out;
  // The score was left as recorded, and values that agree must not be listed.
  EXPECT_EQ(failed.out.find("score: expected"), std::string::npos) << failed.out;
  // The rows side by side, the differing one marked.
  EXPECT_NE(failed.out.find("!  1  O   O   R   Y   P   Y  |  1  O   O   rbw Y   P   Y\n"), std::string::npos)
      << failed.out;
  EXPECT_NE(failed.out.find("     0  O   B   B   P   O   O  |  0  O   B   B   P   O   O\n"),
            std::string::npos)
      << failed.out;

  const ToolRun updated = RunLevelTool("replay --update " + file.string());
  EXPECT_EQ(updated.status, 0) << updated.err;
  EXPECT_EQ(updated.out, file.string() + ": updated\n");
  // Equality with the first recording shows that the move count and the board row were both
  // restored, and that the "# Recorded" line was neither lost nor doubled.
  EXPECT_EQ(ReadText(file), "# Five in a row.\n" + recorded);  // the notes stay
  EXPECT_EQ(RunLevelTool("replay " + file.string()).status, 0);
  // A second update has nothing left to change and must say so.
  EXPECT_EQ(RunLevelTool("replay --update " + file.string()).out, file.string() + ": unchanged\n");
}

TEST_F(ReplayTool, AGameThatEndsBeforeItsLastTouchDiffers) {
  // Level 4 with a single move: the second touch is never played.
  auto file = nlohmann::json::parse(ReadText(kShapes));
  // The array counts from 0, so index 3 is level 4 on the command line.
  nlohmann::json level = file["data"]["level"][3];
  level["limit"][0]["value"] = 1;
  // Only the level object is written, not the file around it, so the replay's level line names it
  // without a number. The name is relative to the replay's folder.
  WriteText(dir_ / "one_move.json", level.dump());
  // The first touch uses up the only move. The check below looks just for the touch message, so
  // the score and the empty board need not match the real end of play.
  WriteText(
      dir_ / "short.replay",
      "level one_move.json\nseed 5\ntouch 2_2:2_1\ntouch 0_0:1_0\nmoves 0\nscore 0\nresult lost\nboard\n");
  const ToolRun run = RunLevelTool("replay " + (dir_ / "short.replay").string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("the level ended after 1 of 2 touches"), std::string::npos) << run.out;
}

// One faulty replay: the word SHAPES in text stands for the shapes file's path, status is the
// expected exit code, and message is a part of the output that must appear.
struct BadReplay {
  const char* name;
  const char* text;
  int status;
  const char* message;
};
// GoogleTest finds this by argument lookup, so it must stay in BadReplay's namespace. Without it a
// failure would print the struct as raw bytes.
void PrintTo(const BadReplay& c, std::ostream* os) {
  *os << c.name;
}

class ReplayToolBadFile : public ReplayTool, public ::testing::WithParamInterface<BadReplay> {};

TEST_P(ReplayToolBadFile, IsReportedWithItsLine) {
  const BadReplay& c = GetParam();
  std::string text = c.text;
  const std::string shapes = kShapes.string();
  // The cases hold plain C strings, so the path is put in here. A case that doesn't mention SHAPES
  // runs as written.
  if (const size_t at = text.find("SHAPES"); at != std::string::npos) text.replace(at, 6, shapes);
  WriteText(dir_ / "bad.replay", text);
  const ToolRun run = RunLevelTool("replay " + (dir_ / "bad.replay").string());
  EXPECT_EQ(run.status, c.status) << run.out << run.err;
  // Both streams are joined, so a case need not say which one carries its message.
  EXPECT_NE((run.err + run.out).find(c.message), std::string::npos) << run.out << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayToolBadFile,
    ::testing::Values(
        BadReplay{"NoLevel", "seed 1\nmoves 20\nscore 0\nboard\n", 2, "line 0: no level line"},
        BadReplay{"NoBoard", "level SHAPES 1\nmoves 20\nscore 0\n", 2, "the expected moves, score and board"},
        BadReplay{"BadTouch", "level SHAPES 1\ntouch 2_2-2_1\n", 2,
                  "line 2: touch needs two cells as C_R:C_R"},
        BadReplay{"UnknownKey", "# a note\nlevel SHAPES 1\nspeed 3\n", 2, "line 3: unknown key \"speed\""},
        BadReplay{"LevelZero", "level SHAPES 0\n", 2, "line 1: level number \"0\" is not a whole number"},
        BadReplay{"BadResult", "level SHAPES 1\nresult draw\n", 2, "line 2: result is playing, won or lost"},
        BadReplay{"MissingLevelFile", "level no-such-file.json 1\nmoves 20\nscore 0\nboard\n", 2,
                  "cannot open"},
        BadReplay{"NoLevelNumberForAWholeFile", "level SHAPES\nmoves 20\nscore 0\nboard\n", 2,
                  "is a whole level file; give the level number N"},
        BadReplay{"TouchOffTheBoard", "level SHAPES 1\ntouch 6_0:5_0\nmoves 20\nscore 0\nboard\n", 1,
                  "touch 6_0:5_0: no such cell"}),
    [](const ::testing::TestParamInfo<BadReplay>& i) { return std::string(i.param.name); });

TEST(ReplayToolUsage, FilesAndOptionsAreChecked) {
  EXPECT_EQ(RunLevelTool("replay").status, 2);
  EXPECT_EQ(RunLevelTool("replay --frobnicate x.replay").status, 2);
  EXPECT_EQ(RunLevelTool("replay /no/such/file.replay").status, 2);
  // --record is the last word here and lacks its file name; the next case names one in a folder
  // that doesn't exist.
  EXPECT_EQ(RunLevelTool("play " + kShapes.string() + " 1 --record").status, 2);
  EXPECT_EQ(RunLevelTool("play " + kShapes.string() + " 1 --record /no/such/dir/x.replay").status, 2);
  const ToolRun help = RunLevelTool("replay --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: nectarwhirl-level replay FILE... [--update]"), std::string::npos);
}

}  // namespace
