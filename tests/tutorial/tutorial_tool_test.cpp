// nectarwhirl-level tutorial: a lesson replayed headless through the tool, step by step.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/tool_run.h"
#include "tutorial/lesson_levels.h"

namespace {

// A level file whose levels 1 to 9 are the lesson boards: 1 and 2 fit their lessons, the others
// are the small board of level 1.
std::string LevelFile() {
  std::string levels;
  for (int n = 1; n <= 9; ++n) {
    if (!levels.empty()) levels += ",";
    levels += n == 2 ? nw::test::kLevelTwo : nw::test::kLevelOne;
  }
  const std::string path = ::testing::TempDir() + "lesson_levels.json";
  std::ofstream(path) << R"({"data": {"level": [)" << levels << "]}}";
  return path;
}

TEST(TutorialTool, ReplaysALessonStepByStepAndSaysWhereItCannotGoOn) {
  struct Case {
    int level;
    int status;
    std::vector<std::string> lines;  // in this order in the output
  };
  const Case cases[] = {
      {1,
       0,
       {"step 0: FTUE_1_1, cells none, continue", "step 1: FTUE_1_2, cells none, continue",
        "step 2: FTUE_1_3, cells none, continue", "step 3: FTUE_1_4, cells 3_0 3_1, swap 3_1:3_0",
        "step 4: FTUE_1_5, cells none, continue", "lesson ended, the level plays on"}},
      {2,
       0,
       {"step 0: FTUE_animated_title_match4, cells none, continue",
        "step 1: FTUE_2_5, cells 4_1 4_2, swap 4_2:4_1", "step 2: FTUE_2_6, cells none, continue",
        "lesson ended, the level plays on"}},
      // Level 3's cells lie beyond this 6-wide board: none of them is offered.
      {3,
       1,
       {"step 1: FTUE_3_1, cells none, swap 8_1:7_1",
        "step 1: the swap 8_1:7_1 cannot be done on this board"}},
      // The hammer is picked up from the bar; its cell 4_5 lies above this 5-high board.
      {6,
       1,
       {"step 0: FTUE_6_1, cells none, booster", "step 1: FTUE_6_2, cells none, tap 4_5",
        "step 1: the tap 4_5 cannot be done on this board"}},
      {9, 0, {"no lesson for level 9"}},
  };
  const std::string file = LevelFile();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const nw::test::ToolRun run = nw::test::RunLevelTool("tutorial " + file + " " + std::to_string(c.level));
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    size_t at = 0;
    for (const std::string& line : c.lines) {
      const size_t found = run.out.find(line, at);
      EXPECT_NE(found, std::string::npos) << line << "\n" << run.out;
      if (found != std::string::npos) at = found + line.size();
    }
  }
}

}  // namespace
