// The level tool run as a program over small fixture files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/tool_run.h"

namespace {

using nw::test::ToolRun;

const std::string kFixtures = std::string(NW_SOURCE_DIR) + "/tests/level/fixtures/";

ToolRun RunTool(const std::string& args) {
  return nw::test::RunLevelTool(args);
}

TEST(LevelTool, ReadPrintsTheLevelState) {
  const ToolRun run = RunTool("read " + kFixtures + "tool_level.json");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto state = nlohmann::json::parse(run.out);
  EXPECT_EQ(state["width"], 8);
  EXPECT_EQ(state["height"], 7);
  EXPECT_EQ(state["TITLE"], "Level 5");
  EXPECT_EQ(state["MODE"], "boss_battle");
  EXPECT_EQ(state["LIMIT"], 22);
  EXPECT_EQ(state["EPISODE"], 2);
  EXPECT_EQ(state["CRACK"], 2);
  EXPECT_EQ(state["SCORES"], nlohmann::json::array({100, 200, 300}));
  EXPECT_EQ(state["bossMaxHealth"], 60.0);
  EXPECT_EQ(state["bossScripts"]["object_type_B"], "sugar");
  EXPECT_EQ(state["bossScripts"]["spawn_time_B"], 4);
  EXPECT_EQ(state["LIST_COLOR"][1]["value"], 0.7);  // printed as written, not as a float
  // None prints as null: a colour left out, a list never filled.
  EXPECT_TRUE(state["LIST_OBJECT"][0]["color_Object"].is_null());
  EXPECT_EQ(state["LIST_OBJECT"][1]["type_Object"], "empty");
  EXPECT_TRUE(state["LIST_OBJECT_ICE"].is_null());
  EXPECT_EQ(state["LIST_INDEX_BLOCKER"], nlohmann::json::array());
  const auto& spawner = state["LIST_OBJECT_18"][0];
  EXPECT_EQ(spawner["row"], 6);
  EXPECT_TRUE(spawner["listColor"].is_null());
  EXPECT_EQ(spawner["listSpawnTable"][0]["type_SpawnTable"], "bee");
  EXPECT_EQ(spawner["listSpawnTable"][0]["value_SpawnTable"], 0.1);
  EXPECT_TRUE(spawner["listSpawnTable"][0]["color"].is_null());
  EXPECT_EQ(state["LIST_PORTAL_INFO_18"][0]["colum"], 3);
}

TEST(LevelTool, ReadEndingWithAnErrorPrintsThePartialState) {
  const ToolRun run = RunTool("read " + kFixtures + "tool_levels.json 2");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cell key \"11\""), std::string::npos) << run.err;
  const auto state = nlohmann::json::parse(run.out);
  EXPECT_EQ(state["width"], 8);
  EXPECT_EQ(state["LIST_OBJECT"].size(), 1u);
  EXPECT_EQ(state["LIMIT"], 0);  // after the error: the reset value
  EXPECT_EQ(state["MODE"], "");
}

TEST(LevelTool, CheckListsEveryLevelAndFails) {
  const ToolRun run = RunTool("check " + kFixtures + "tool_levels.json");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("level 1: order_fulfillment 7x7, 20 moves, goals red 5"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("level 1: warning: an order level needs at least four goals"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("level 2: error: objects: cell key \"11\""), std::string::npos) << run.out;
}

// reach_levels.json: 1 a portal over a wall of one hole (nothing dead); 2 the same portal over a
// real cell with two layers of ice; 3 orders for purple and muffin on a level without either; 4 a
// boss whose goals are colours the level has not; 5 a column whose top has no spawner.
TEST(LevelTool, CheckNamesDeadCellsAndGoalsThatCannotBeMet) {
  const ToolRun run = RunTool("check " + kFixtures + "reach_levels.json");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.find("level 1: error"), std::string::npos) << run.out;
  for (const char* line : {
           "level 2: error: dead cell 3_3: no piece falls, slides, passes a portal or rides a belt into it\n",
           "level 2: error: dead cell 3_3 holds ice (2 layers)\n",
           "level 3: error: the order of purple 10 can never be met: no spawner or starting piece gives "
           "purple\n",
           "level 3: error: the order of muffin 3 can never be met: no spawner or starting piece gives "
           "muffin\n",
           "level 4: error: the boss can never be beaten: no spawner or starting piece gives any of its "
           "goals "
           "(purple, orange)\n",
           "level 5: error: dead cell 2_6: no piece falls, slides, passes a portal or rides a belt into it\n",
           "5 levels, 4 with errors, 0 warnings\n",
       })
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  // Only the cells named are dead: the other cells of those boards fill.
  size_t dead = 0;
  for (size_t at = run.out.find(": dead cell "); at != std::string::npos;
       at = run.out.find(": dead cell ", at + 1))
    ++dead;
  EXPECT_EQ(dead, 3u) << run.out;
}

TEST(LevelTool, UsageAndFileErrors) {
  EXPECT_EQ(RunTool("read " + kFixtures + "no-such-file.json").status, 2);
  EXPECT_EQ(RunTool("check " + kFixtures + "no-such-file.json").status, 2);
  EXPECT_EQ(RunTool("read " + kFixtures + "tool_levels.json").status, 2);    // N needed
  EXPECT_EQ(RunTool("read " + kFixtures + "tool_levels.json 3").status, 2);  // no level 3
  EXPECT_EQ(RunTool("read " + kFixtures + "tool_level.json 1").status, 2);   // not a whole file
  EXPECT_EQ(RunTool("frobnicate").status, 2);
  const ToolRun help = RunTool("read --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: nectarwhirl-level read FILE [N]"), std::string::npos);
  EXPECT_EQ(RunTool("--help").status, 0);
}

// A file that is not JSON at all gets the parse error with its place from every command that
// reads level N of a whole file, as `check` gives it; a pair of cells that are no neighbours is
// refused before anything is played.
TEST(LevelTool, NotJsonAndSwapsOfCellsApart) {
  const std::string broken = ::testing::TempDir() + "level_tool_broken_" + std::to_string(getpid()) + ".json";
  {
    std::ofstream out(broken);
    out << "{\"data\":{\"level\":[{\"width\":9,}]}}";
  }
  struct Case {
    std::string args;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"read " + broken + " 1", 1, "parse error at line 1, column 30"},
      {"build " + broken + " 1", 1, "parse error at line 1, column 30"},
      {"play " + broken + " 1", 1, "parse error at line 1, column 30"},
      {"check " + broken, 1, "parse error at line 1, column 30"},
      {"play " + kFixtures + "tool_levels.json 1 --swap 0_0:5_5", 2,
       "--swap 0_0:5_5: the cells are not neighbours"},
      {"play " + kFixtures + "tool_levels.json 1 --swap 0_0:1_1", 2,
       "--swap 0_0:1_1: the cells are not neighbours"},
      {"play " + kFixtures + "tool_levels.json 1 --swap 2_2:2_2", 2,
       "--swap 2_2:2_2: the cells are not neighbours"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  std::remove(broken.c_str());
}

// A board is printed at rest: the square's rocket flies across the whole board to the one other
// red (8_7), and the board after the turn shows that piece already turned into a line breaker.
TEST(LevelTool, PlayPrintsTheBoardOnceTheRocketHasLanded) {
  const ToolRun run = RunTool("play " + kFixtures + "rocket_far.json --seed 5 --swap 2_1:1_1");
  ASSERT_EQ(run.status, 0) << run.err;
  const size_t turn = run.out.find("turn 1: swap 2_1:1_1\n");
  ASSERT_NE(turn, std::string::npos) << run.out;
  const size_t top = run.out.find("\n 7 ", turn);
  ASSERT_NE(top, std::string::npos) << run.out;
  const std::string row = run.out.substr(top + 1, run.out.find('\n', top + 1) - top - 1);
  const bool line = row.find("rowR*") != std::string::npos || row.find("colR*") != std::string::npos;
  EXPECT_TRUE(line) << "top row after the turn: " << row;
  EXPECT_NE(run.out.find("moves left 19, score 210"), std::string::npos) << run.out;
}

}  // namespace
