// The level tool's rating of levels by the hint, run as a program.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/tool_run.h"

namespace {

using nw::test::RunLevelTool;

const std::string kShipped = std::string(NW_SOURCE_DIR) + "/assets/levels/levels.json";
const std::string kFixtures = std::string(NW_SOURCE_DIR) + "/tests/level/fixtures/";

// getline drops the line ends and gives no extra entry for the one that closes the output, so the
// size is the number of printed lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The two runs differ in the number of jobs alone, so comparing the full text also checks that
// rows come out in level order and not in the order the jobs finish.
TEST(RateTool, RatesEachLevelOverItsSeedsTheSameWayWhateverTheJobs) {
  const auto one = RunLevelTool("rate " + kShipped + " 1-3 --seeds 3 --jobs 1");
  const auto many = RunLevelTool("rate " + kShipped + " 1-3 --seeds 3 --jobs 4");
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.out, many.out);  // every run is its own seeded game
  const auto lines = Lines(one.out);
  // One heading, a row for each of the three levels and a closing summary. The heading takes index
  // 0, so a level's row sits at its own number.
  ASSERT_EQ(lines.size(), 5u) << one.out;
  EXPECT_NE(lines[0].find("level  mode"), std::string::npos);
  // The pattern has to cover the whole row. Group 1 is the level number, compared below; the 3
  // after the slash is the number of seeds asked for.
  const std::regex row(R"(\s+(\d+)  (order|boss|popsicle|clear juice)\s+(\d)/3\s+(-|\d+)\s+\d+\s+[0-3]  .+)");
  for (int level = 1; level <= 3; ++level) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[static_cast<size_t>(level)], m, row))
        << lines[static_cast<size_t>(level)];
    EXPECT_EQ(std::stoi(m[1]), level);
  }
  // rfind with position 0 can match at the start alone, so this tests how the line begins.
  EXPECT_EQ(lines[4].rfind("rated 3 levels x 3 seeds: ", 0), 0u) << lines[4];
  EXPECT_NE(lines[4].find(", 0 broken"), std::string::npos);
}

// Each player is seeded: the same table whatever the jobs, and the table says who played.
TEST(RateTool, GoalAndRandomPlayersRateTheSameWayWhateverTheJobs) {
  for (const std::string player : {"goal", "random"}) {
    const auto one = RunLevelTool("rate " + kShipped + " 2-3 --seeds 2 --jobs 1 --player " + player);
    const auto many = RunLevelTool("rate " + kShipped + " 2-3 --seeds 2 --jobs 4 --player " + player);
    ASSERT_EQ(one.status, 0) << player << ": " << one.err;
    EXPECT_EQ(one.out, many.out) << player;
    const auto lines = Lines(one.out);
    ASSERT_EQ(lines.size(), 4u) << one.out;
    EXPECT_EQ(lines[3].rfind("rated 2 levels x 2 seeds by the " + player + " player: ", 0), 0u) << lines[3];
    EXPECT_NE(lines[3].find(", 0 broken"), std::string::npos) << lines[3];
  }
}

// goal_choice.json: one move to play and an order of three reds; the board holds two moves, the
// reds' line and a line of another colour. The goal player always takes the reds; a random
// player takes either.
TEST(RateTool, TheGoalPlayerTakesTheMoveThatMeetsTheGoal) {
  // The wins out of 10 that the player's line of the level shows.
  const auto wins = [](const char* player) {
    const auto run = RunLevelTool("rate " + kFixtures + "goal_choice.json --seeds 10 --player " + player);
    EXPECT_EQ(run.status, 0) << run.err;
    const auto lines = Lines(run.out);
    std::smatch m;
    static const std::regex row(R"(\s+1  order\s+(\d+)/10 .*)");
    if (lines.size() < 2 || !std::regex_match(lines[1], m, row)) {
      ADD_FAILURE() << run.out;
      return -1;
    }
    return std::stoi(m[1]);
  };
  EXPECT_EQ(wins("goal"), 10);
  const int random = wins("random");
  EXPECT_GT(random, 0);
  EXPECT_LT(random, 10);
}

// A level that fails to build gives status 1, not the 2 of a wrong command line. The error names
// level and seed, and the table is still printed with the failure counted in it.
TEST(RateTool, ALevelThatCannotBeBuiltIsABrokenRun) {
  const auto run = RunLevelTool("rate " + kFixtures + "tool_levels.json 2 --seeds 1");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("level 2 seed 1: error: objects: cell key \"11\""), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("error 1"), std::string::npos) << run.out;
}

TEST(RateTool, RefusesWhatItCannotRate) {
  struct Case {
    std::string args;
    int status;
    std::string message;
  };
  const std::vector<Case> cases{
      {kShipped, 2, "usage: nectarwhirl-level rate"},
      {kShipped + " --seeds 0", 2, "--seeds needs a whole number from 1"},
      {kShipped + " --seeds 2 --jobs x", 2, "--jobs needs a whole number from 1"},
      {kShipped + " 0 --seeds 2", 2, "levels are N or N-M"},
      {kShipped + " 3-2 --seeds 2", 2, "levels are N or N-M"},
      {kShipped + " 1-999 --seeds 2", 2, "there is no level 999"},
      {kShipped + " --seeds 2 --fast", 2, "unknown option \"--fast\""},
      {kShipped + " --seeds 2 --player best", 2, "--player is hint, goal or random"},
      {kShipped + " --seeds 2 --player", 2, "--player is hint, goal or random"},
      {kFixtures + "tool_level.json --seeds 2", 2, "is not a whole level file"},
      {kFixtures + "missing.json --seeds 2", 2, "cannot open"},
  };
  for (const Case& c : cases) {
    const auto run = RunLevelTool("rate " + c.args);
    EXPECT_EQ(run.status, c.status) << c.args;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
  }
}

}  // namespace
