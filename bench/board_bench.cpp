// The board model: building the largest board, and a whole board of pieces falling in and being
// cleared through simulated time.
#include <benchmark/benchmark.h>

#include "support/board_fixture.h"

namespace {

// The loops below count on this shape: 8 strings make the rows, and the 9 marks in each make the
// columns.
const std::vector<std::string> kFullBoard(8, ". . . . . . . . .");

void BM_BoardBuild9x8(benchmark::State& state) {
  for (auto _ : state) {
    nw::test::BoardFixture b;
    b.Build(kFullBoard);
    // The diagonal colour index makes side-by-side neighbours differ: 4_3 gets 7 % 6 = 1, 5_3 gets
    // 8 % 6 = 2.
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 9; ++col)
        b.Put(col, row, TileData::TileType::match_object, static_cast<TileData::TileColor>((col + row) % 6));
    benchmark::DoNotOptimize(b.mc->gridList.size());
  }
}
BENCHMARK(BM_BoardBuild9x8)->Unit(benchmark::kMillisecond);

void BM_BoardFallAndClear9x8(benchmark::State& state) {
  nw::test::BoardFixture b;
  b.Build(kFullBoard);
  for (auto _ : state) {
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 9; ++col) {
        Tile* t = b.Put(col, row, TileData::TileType::match_object, TileData::TileColor::red);
        // The offset must come before the move, so that the piece has a distance to travel back to
        // its cell.
        t->gameObject()->SetLocalPosition({0, 2, 0});
        b.At(col, row)->MoveTileToCenter(0.22f, Tile::MoveFinishType::BOUNCE);
      }
    // Simulated time, longer than the 0.22 given to the move, so the damage comes after it.
    b.h.Seconds(0.6);
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 9; ++col) b.At(col, row)->Damage(true);
    b.h.Seconds(0.3);
  }
}
BENCHMARK(BM_BoardFallAndClear9x8)->Unit(benchmark::kMillisecond);

}  // namespace
