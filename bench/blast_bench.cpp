// A bomb that sets off a row breaker on a full 9x8 game board, then the drops and cascades until
// the board is quiet; game logic only, no drawing. Compare with turn_bench's plain cascade.
#include <benchmark/benchmark.h>

#include "full_board.h"

namespace {

class Board : public bench::FullBoard {
 public:
  // A bomb at 4_3 with a row breaker two cells above it, fired as a match fires it; the frames
  // run until the board is quiet. Returns the longest frame in seconds.
  double FireTurn() {
    At(4, 5)->SetProperties(TileData::TileType::row_breaker, TileData::TileColor::red, 0);
    Tile* bomb = At(4, 3);
    bomb->SetProperties(TileData::TileType::bomb_breaker, TileData::TileColor::blue, 0);
    mc->ExecuteTile(bomb, bomb->grid.Get(), false, true, 0.f);
    return Settle();
  }
};

// The whole turn: the bomb, the row breaker it takes, the drops and the cascades, to idle.
void BM_SpecialsWholeTurn(benchmark::State& state) {
  Board board;
  for (auto _ : state) board.FireTurn();
}
BENCHMARK(BM_SpecialsWholeTurn)->Unit(benchmark::kMillisecond);

// The heaviest single frame of that turn (manual time: the longest frame of each turn).
void BM_SpecialsHeaviestFrame(benchmark::State& state) {
  Board board;
  for (auto _ : state) state.SetIterationTime(board.FireTurn());
}
BENCHMARK(BM_SpecialsHeaviestFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
