// Gravity and refill: the straight drop with its spawn on a 9x8 board with a spawner on every
// column, the board emptied (or half emptied) before each drop and settled after it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "board/contance.h"
#include "board/tile_spawner.h"
#include "platform/engine/log.h"
#include "support/headless.h"
#include "support/spawner_board.h"

namespace {

std::vector<std::string> FullBoard() {
  const char* colours = "RGBOPY";
  std::vector<std::string> rows;
  for (int row = 7; row >= 0; --row) {
    std::string line;
    for (int col = 0; col < 9; ++col) {
      if (col) line += ' ';
      line += colours[(col * 2 + row * 3) % 6];
      if (row == 7) line += ":S";
    }
    rows.push_back(line);
  }
  return rows;
}

// The straight pass and the spawn, as the turn controller's straight drop runs them.
float Drop(test::SpawnerBoard& board) {
  const float fall = board.spawner()->ShrinkTiles(Grid::BOTTOM, false);
  const float spawn = board.spawner()->SpawnTiles(Grid::BOTTOM);
  return fall > spawn ? fall : spawn;
}

// The whole board emptied: 72 pieces taken from the pool and sent in from the spawners.
void BM_StraightDropRefillWholeBoard(benchmark::State& state) {
  nw::Log::SetConsoleQuiet(true);
  nw::test::Headless h(1);
  Contance::ResetAllForTests();
  {
    test::SpawnerBoard board(FullBoard());
    for (auto _ : state) {
      state.PauseTiming();
      board.RemoveAll();
      state.ResumeTiming();
      benchmark::DoNotOptimize(Drop(board));
      state.PauseTiming();
      h.Seconds(1.25);  // every piece lands and reports
      state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 72);
  }
  Contance::ResetAllForTests();
}
BENCHMARK(BM_StraightDropRefillWholeBoard)->Unit(benchmark::kMicrosecond);

// The bottom half emptied: 36 pieces fall four cells and 36 spawn.
void BM_StraightDropRefillBottomHalf(benchmark::State& state) {
  nw::Log::SetConsoleQuiet(true);
  nw::test::Headless h(1);
  Contance::ResetAllForTests();
  {
    test::SpawnerBoard board(FullBoard());
    for (auto _ : state) {
      state.PauseTiming();
      for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 9; ++col) board.Remove(col, row);
      state.ResumeTiming();
      benchmark::DoNotOptimize(Drop(board));
      state.PauseTiming();
      h.Seconds(1.25);
      state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 72);
  }
  Contance::ResetAllForTests();
}
BENCHMARK(BM_StraightDropRefillBottomHalf)->Unit(benchmark::kMicrosecond);

}  // namespace
