// The lessons of the shipped tutorial levels, replayed headless through the level tool: at each
// step the text shown, the cells the player may touch and the action that moves on. The tool
// tries a touch outside those cells at every step and fails when it changes anything, so every
// guided swap must be a move on the shipped board and must bring the next step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tool_run.h"

namespace {

struct Lesson {
  int level;
  std::vector<std::string> steps;  // the tool's lines, in order
};

void PrintTo(const Lesson& l, std::ostream* os) {
  *os << "level " << l.level;
}

const Lesson kLessons[] = {
    {1,
     {"step 0: FTUE_1_1, cells none, continue", "step 1: FTUE_1_2, cells none, continue",
      "step 2: FTUE_1_3, cells none, continue", "step 3: FTUE_1_4, cells 3_0 3_1, swap 3_1:3_0",
      "step 4: FTUE_1_5, cells none, continue"}},
    {2,
     {"step 0: FTUE_animated_title_match4, cells none, continue",
      "step 1: FTUE_2_5, cells 4_1 4_2, swap 4_2:4_1", "step 2: FTUE_2_6, cells none, continue"}},
    {3,
     {"step 0: FTUE_animated_title_powerups, cells none, continue",
      "step 1: FTUE_3_1, cells 7_1 8_1, swap 8_1:7_1", "step 2: FTUE_3_2, cells 7_1 7_2, swap 7_1:7_2",
      "step 3: FTUE_3_3, cells 0_4 1_4, swap 0_4:1_4", "step 4: FTUE_3_4, cells 1_2 1_3, swap 1_3:1_2",
      "step 5: FTUE_3_5, cells none, continue"}},
    {4,
     {"step 0: FTUE_4_1, cells none, continue", "step 1: FTUE_4_2, cells none, continue",
      "step 2: FTUE_4_3, cells none, continue", "step 3: FTUE_4_4, cells 4_6 4_7, swap 4_7:4_6",
      "step 4: FTUE_4_5, cells none, continue"}},
    {5,
     {"step 0: FTUE_animated_title_honey, cells none, continue",
      "step 1: FTUE_5_1, cells 2_1 2_2, swap 2_2:2_1", "step 2: FTUE_5_2, cells none, continue",
      "step 3: FTUE_5_3, cells 2_2 3_2, swap 3_2:2_2", "step 4: FTUE_5_4, cells none, continue"}},
    // The hammer's button on the booster bar is pressed as a finger would, then the one cell.
    {6, {"step 0: FTUE_6_1, cells none, booster", "step 1: FTUE_6_2, cells 4_5, tap 4_5"}},
    {7,
     {"step 0: FTUE_animated_title_popsicle, cells none, continue", "step 1: FTUE_7_1, cells none, continue",
      "step 2: FTUE_7_2, cells none, continue", "step 3: FTUE_7_3, cells 4_5 4_6, swap 4_6:4_5",
      "step 4: FTUE_7_4, cells none, continue"}},
    {8,
     {"step 0: FTUE_animated_title_match5, cells none, continue",
      "step 1: FTUE_8_1, cells 4_5 4_6, swap 4_6:4_5", "step 2: FTUE_8_2, cells 4_4 4_5, swap 4_5:4_4",
      "step 3: FTUE_8_3, cells none, continue"}},
    {10, {"step 0: FTUE_4_1, cells none, continue"}},
    {12,
     {"step 0: FTUE_12_1, cells none, continue", "step 1: FTUE_12_2, cells 3_5 3_6, swap 3_6:3_5",
      "step 2: FTUE_12_3, cells 3_5 3_6, swap 3_6:3_5", "step 3: FTUE_12_4, cells none, continue"}},
    {13, {"step 0: FTUE_13_1, cells none, continue"}},
    {14,
     {"step 0: FTUE_animated_title_cracker, cells none, continue", "step 1: FTUE_14_1, cells none, continue",
      "step 2: FTUE_14_2, cells none, continue", "step 3: FTUE_14_3, cells 3_3 4_3, swap 4_3:3_3",
      "step 4: FTUE_14_4, cells none, continue"}},
    {16, {"step 0: FTUE_animated_title_muffin, cells none, continue"}},
    {161, {"step 0: FTUE_animated_title_colorPie, cells none, continue"}},
    {181, {"step 0: FTUE_animated_title_colorChanger, cells none, continue"}},
};

class ShippedLesson : public ::testing::TestWithParam<Lesson> {};

TEST_P(ShippedLesson, EndsAndTheLevelPlaysOn) {
  const Lesson& lesson = GetParam();
  // The refills after a swap differ by seed; each level plays another one.
  const nw::test::ToolRun run =
      nw::test::RunLevelTool(std::string("tutorial ") + NW_SOURCE_DIR + "/assets/levels/levels.json " +
                             std::to_string(lesson.level) + " --seed " + std::to_string(lesson.level));
  std::string expected;
  for (const std::string& line : lesson.steps) expected += line + "\n";
  expected += "lesson ended, the level plays on\n";
  EXPECT_EQ(run.out, expected) << run.err;
  EXPECT_EQ(run.status, 0);
}

INSTANTIATE_TEST_SUITE_P(TutorialLevels, ShippedLesson, ::testing::ValuesIn(kLessons),
                         [](const ::testing::TestParamInfo<Lesson>& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

}  // namespace
