// The level tool on files it must refuse: one without end, boards of impossible sizes, bytes that
// are no text in an error message, and more jobs than a machine runs.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "support/tool_run.h"

namespace {

using nw::test::RunLevelTool;

const std::string kShipped = std::string(NW_SOURCE_DIR) + "/assets/levels/levels.json";

// A level file of the given level objects, in a file removed with the fixture.
class LevelFiles : public ::testing::Test {
 protected:
  ~LevelFiles() override {
    for (const std::string& f : files_) std::remove(f.c_str());
  }
  std::string Write(const std::string& levels) {
    std::string path = ::testing::TempDir() + "nw_limits_XXXXXX";
    const int fd = mkstemp(path.data());
    EXPECT_GE(fd, 0);
    close(fd);
    std::ofstream(path, std::ios::binary) << R"({"data":{"level":[)" << levels << "]}}";
    files_.push_back(path);
    return path;
  }
  // A small order level that reads and builds, of the given width text.
  static std::string Level(const std::string& width, const std::string& height = "7") {
    return R"({"title":"Level 1","mode":"order_fulfillment","width":)" + width + R"(,"height":)" + height +
           R"(,"limit":[{"value":20}],"scores":[10,20,30],"colors":{"red":1,"blue":1,"green":1},)"
           R"("goals":[{"object_type":"match_object","color":"red","value":5}]})";
  }

 private:
  std::vector<std::string> files_;
};

TEST(LevelToolLimits, AFileWithoutEndIsReadNoFurtherThanTheCap) {
  for (const std::string args : {"read /dev/zero 1", "check /dev/zero", "build /dev/zero 1"}) {
    SCOPED_TRACE(args);
    const auto run = RunLevelTool(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("level file /dev/zero: more than 32 MB"), std::string::npos) << run.err;
  }
  // The shipped file is far below the cap.
  EXPECT_EQ(RunLevelTool("read " + kShipped + " 200").status, 0);
}

TEST_F(LevelFiles, AnImpossibleBoardSizeIsAnErrorOfItsLevel) {
  const std::string file =
      Write(Level("7") + "," + Level("1099511627776") + "," + Level("-5") + "," + Level(R"("abc")") + "," +
            Level("9", "0") + "," + Level("8.5") + "," + Level(R"(" 9")"));
  const auto check = RunLevelTool("check " + file);
  EXPECT_EQ(check.status, 1);
  const std::string says[] = {
      "level 2: error: width: 1099511627776 is not a board width from 1 to 9",
      "level 3: error: width: -5 is not a board width from 1 to 9",
      "level 4: error: width: abc is not a board width from 1 to 9",
      "level 5: error: height: 0 is not a board height from 1 to 8",
      "level 6: error: width: 8.5 is not a board width from 1 to 9",
  };
  for (const std::string& line : says) EXPECT_NE(check.out.find(line), std::string::npos) << check.out;
  EXPECT_EQ(check.out.find("level 1: error"), std::string::npos) << check.out;
  EXPECT_EQ(check.out.find("level 7: error"), std::string::npos)
      << check.out;  // quoted, as the reader takes it

  for (const std::string command : {"build", "play"}) {
    SCOPED_TRACE(command);
    const auto refused = RunLevelTool(command + " " + file + " 3");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(command + ": " + file + ": level 3: width: -5 is not a board width"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(RunLevelTool(command + " " + file + " 1" + (command == "play" ? " --auto 1" : "")).status, 0);
  }
}

TEST_F(LevelFiles, BytesThatAreNoTextAreEscapedInErrors) {
  // Raw bytes that are no UTF-8 stop the file's JSON; an escaped control character reaches the
  // level reader's message.
  const std::string raw = Write(R"({"title":"Level 1","width":7,"height":7,"objects":{")"
                                "\xFF\xFE"
                                R"(_1":{"type":"bee"}}})");
  const std::string escaped =
      Write(R"({"title":"Level 1","width":7,"height":7,"objects":{"\u001b[2J_1":{"type":"bee"}}})");
  const auto rawRun = RunLevelTool("check " + raw);
  const auto escapedRun = RunLevelTool("check " + escaped);
  EXPECT_EQ(rawRun.status, 1);
  EXPECT_EQ(escapedRun.status, 1);
  EXPECT_NE(rawRun.err.find(R"(\xFF)"), std::string::npos) << rawRun.err;
  EXPECT_NE(escapedRun.out.find(R"(level 1: error: objects: cell key "\x1B[2J_1")"), std::string::npos)
      << escapedRun.out;
  for (const std::string& text : {rawRun.out, rawRun.err, escapedRun.out, escapedRun.err}) {
    EXPECT_EQ(text.find('\xFF'), std::string::npos);
    EXPECT_EQ(text.find('\x1B'), std::string::npos);
  }
  // Text that is UTF-8 stays as it is.
  const std::string plain =
      Write(R"({"title":"Level 1","width":7,"height":7,"objects":{"é_1":{"type":"bee"}}})");
  EXPECT_NE(RunLevelTool("check " + plain).out.find("cell key \"é_1\""), std::string::npos);
}

TEST(LevelToolLimits, TooManyJobsAreCappedWithAWord) {
  const auto run = RunLevelTool("rate " + kShipped + " 1 --seeds 1 --jobs 100000");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("rate: --jobs 100000 is more than 64; running 64"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("rated 1 levels x 1 seeds"), std::string::npos) << run.out;
}

}  // namespace
