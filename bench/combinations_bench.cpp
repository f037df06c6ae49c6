// Combinations on a full 9x8 game board, run through their frames until the board is quiet; game
// logic only, no drawing. Two rainbows take every piece of the board at one frame; a magnet pulls
// the pieces of a colour, each through its target search.
#include <benchmark/benchmark.h>

#include "full_board.h"
#include "pieces/combine_booster.h"

namespace {

class Board : public bench::FullBoard {
 public:
  // The two pieces at 4_3 and 5_3 made into `a` and `b` and combined as a swap combines them; the
  // frames run until the board is quiet. Returns the longest frame in seconds.
  double CombineTurn(TileData::TileType a, TileData::TileType b) {
    Tile* t1 = At(4, 3);
    Tile* t2 = At(5, 3);
    t1->SetProperties(a, t1->tileData.tileColor, 0);
    if (b != TileData::TileType::match_object) t2->SetProperties(b, t2->tileData.tileColor, 0);
    mc->StartProcessingPhase(true);
    gp->executeFlag = true;
    CombineBooster::Active(mc, t1, t2);
    return Settle();
  }
};

using T = TileData::TileType;

// Rainbow with rainbow: every piece spins and is executed on one frame (manual time: the
// longest frame of each turn).
void BM_CombineMagicXMagicHeaviestFrame(benchmark::State& state) {
  Board board;
  for (auto _ : state) state.SetIterationTime(board.CombineTurn(T::rainbow, T::rainbow));
}
BENCHMARK(BM_CombineMagicXMagicHeaviestFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Magnet with a plain piece: the whole turn, pulls, firing, drops and cascades, to idle.
void BM_CombineMagnetXNormalWholeTurn(benchmark::State& state) {
  Board board;
  for (auto _ : state) board.CombineTurn(T::magnet, T::match_object);
}
BENCHMARK(BM_CombineMagnetXNormalWholeTurn)->Unit(benchmark::kMillisecond);

// Magnet with a bomb, whose converted pieces search past one another: the heaviest frame.
void BM_CombineMagnetXBombHeaviestFrame(benchmark::State& state) {
  Board board;
  for (auto _ : state) state.SetIterationTime(board.CombineTurn(T::magnet, T::bomb_breaker));
}
BENCHMARK(BM_CombineMagnetXBombHeaviestFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
