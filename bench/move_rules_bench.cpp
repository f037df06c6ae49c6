// The move search on a full 9 x 8 board, as run at every turn end and up to 200 times in a row
// by the reshuffle.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "board/contance.h"
#include "platform/engine/random.h"
#include "support/board_text.h"
#include "support/headless.h"
#include "turn/map_condition_checker.h"

namespace {

constexpr int kWidth = 9, kHeight = 8;

// Colour letters by index: blue, green, orange, purple, red, yellow.
std::vector<std::string> Rows(int (*colourAt)(int col, int row)) {
  std::vector<std::string> rows;
  for (int row = kHeight - 1; row >= 0; --row) {
    std::string line;
    for (int col = 0; col < kWidth; ++col) {
      if (col) line += ' ';
      line += nw::test::kColorLetters[colourAt(col, row)];
    }
    rows.push_back(line);
  }
  return rows;
}

// No line, square or move anywhere: both searches scan every cell.
int NoMoveColour(int col, int row) {
  return (col + 2 * row) % 6;
}
int RandomColour(int, int) {
  return nw::Random::Range(0, 6);
}

template <class Rules>
void Search(benchmark::State& state, int (*colourAt)(int, int)) {
  nw::test::Headless headless(42);
  Contance::ResetAllForTests();
  test::BoardText board(Rows(colourAt));
  Rules rules(board.map());
  for (auto _ : state) {
    benchmark::DoNotOptimize(rules.CheckAvailableMove());
  }
  Contance::ResetAllForTests();
}

void BM_Match3NoMove(benchmark::State& state) {
  Search<MapConditionCheckerMatch3>(state, NoMoveColour);
}
void BM_Match2x2NoMove(benchmark::State& state) {
  Search<MapConditionCheckerMatch2x2>(state, NoMoveColour);
}
void BM_Match3RandomBoard(benchmark::State& state) {
  Search<MapConditionCheckerMatch3>(state, RandomColour);
}

}  // namespace

BENCHMARK(BM_Match3NoMove);
BENCHMARK(BM_Match2x2NoMove);
BENCHMARK(BM_Match3RandomBoard);

namespace {

// The hint's search as a turn runs it: both rule sets on a board with no move.
void BM_BothRulesNoMove(benchmark::State& state) {
  nw::test::Headless headless(42);
  Contance::ResetAllForTests();
  test::BoardText board(Rows(NoMoveColour));
  MapConditionCheckerMatch3 match3(board.map());
  MapConditionCheckerMatch2x2 match2x2(board.map());
  for (auto _ : state) {
    benchmark::DoNotOptimize(match3.CheckAvailableMove() || match2x2.CheckAvailableMove());
  }
  Contance::ResetAllForTests();
}

}  // namespace

BENCHMARK(BM_BothRulesNoMove);
