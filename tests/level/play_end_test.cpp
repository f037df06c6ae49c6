// `play` plays a level through its end and closes with one line saying how it ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using nw::test::RunLevelTool;
using nw::test::ToolRun;

// A level of fixed pieces, rows top first, one letter a cell; spawners on the top row. `extra`
// goes into the level object as written.
std::string LevelText(const char* mode, const std::vector<std::string>& rows, int moves,
                      const std::string& extra) {
  const char* words[128] = {};
  words['R'] = "red", words['G'] = "green", words['B'] = "blue";
  words['Y'] = "yellow", words['P'] = "purple", words['O'] = "orange";
  const int h = static_cast<int>(rows.size());
  const int w = static_cast<int>(rows[0].size());
  std::string objects, spawners;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      const char ch = rows[static_cast<size_t>(h - 1 - r)][static_cast<size_t>(c)];
      objects += (objects.empty() ? "" : ",") + std::string("\"") + std::to_string(c) + "_" +
                 std::to_string(r) + "\": {\"type\": \"match_object\", \"color\": \"" +
                 words[static_cast<int>(ch)] + "\"}";
      if (r == h - 1)
        spawners += (spawners.empty() ? "" : ",") + std::string("\"") + std::to_string(c) + "_" +
                    std::to_string(r) + "\": {\"type\": \"spawner\", \"data\": {\"name\": \"empty\"}}";
    }
  return std::string("{\"title\": \"End\", \"mode\": \"") + mode + "\", \"width\": " + std::to_string(w) +
         ", \"height\": " + std::to_string(h) +
         ", \"limit\": [{\"type\": \"move\", \"value\": " + std::to_string(moves) +
         "}], \"scores\": [100, 200, 300], \"colors\": {\"red\": 0.2, \"green\": 0.2, " +
         "\"blue\": 0.2, \"yellow\": 0.2, \"purple\": 0.2}, \"objects\": {" + objects +
         "}, \"layers\": {\"18\": {" + spawners + "}" + extra + "}}";
}

// One move (2_1 with 2_0): G G G clears on row 1.
const std::vector<std::string> kOneMove = {"RBY", "RYB", "GGB", "RPG"};

struct EndCase {
  const char* name;
  std::string level;
  const char* swaps;
  std::string line;  // a pattern for the last line
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class PlayEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(PlayEnd, PrintsTheFinalBoardAndHowTheLevelEnded) {
  const EndCase& c = GetParam();
  const fs::path file = fs::path(::testing::TempDir()) /
                        ("play_end_" + std::to_string(getpid()) + "_" + std::string(c.name) + ".json");
  std::ofstream(file) << c.level;
  const ToolRun run = RunLevelTool("play " + file.string() + " --seed 4 " + c.swaps);
  fs::remove(file);
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_FALSE(run.out.empty());
  const size_t last = run.out.rfind('\n', run.out.size() - 2);
  const std::string line = run.out.substr(last + 1, run.out.size() - last - 2);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(line, m, std::regex(c.line))) << run.out;
  // The board the level ended with is printed right before the line.
  const std::string before = run.out.substr(0, last);
  const size_t state = before.rfind("moves left ");
  ASSERT_NE(state, std::string::npos) << run.out;
  EXPECT_TRUE(
      std::regex_match(before.substr(state), std::regex(R"(moves left [0-9]+, score [0-9]+, (won|lost)\n)")))
      << run.out;
  if (m.size() == 4) {
    // won: the bonus is counted in the score, at least 200 a move left
    const int bonus = std::stoi(m[1]), movesLeft = std::stoi(m[2]), score = std::stoi(m[3]);
    EXPECT_GE(bonus, 200 * movesLeft);
    EXPECT_GT(score, bonus);
  }
}

// The clear-juice level is won when its one cracker (under the match) breaks.
INSTANTIATE_TEST_SUITE_P(
    Levels, PlayEnd,
    ::testing::Values(
        EndCase{"OutOfMoves", LevelText("order_fulfillment", kOneMove, 1, ""), "--swap 2_1:2_0",
                R"(end: lost \(out of moves\), score [1-9][0-9]*)"},
        EndCase{"NoMove", LevelText("order_fulfillment", {"RG", "BY", "OP"}, 5, ""), "",
                R"(end: lost \(no move\), score 0)"},
        EndCase{"Won",
                LevelText("clear_juice", kOneMove, 4, R"(, "10": {"1_1": {"type": "cracker", "data": 1}})"),
                "--swap 2_1:2_0", R"(end: won, bonus ([0-9]+) from (3) moves left, score ([0-9]+))"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
