#pragma once
// The match processor's entry: the two swapped cells (SWAP) or the cells to check (CASCADE).
#include <vector>

#include "board/ref.h"
#include "turn/game_enum.h"

class Grid;

class IGameInputProcessor {
 public:
  virtual ~IGameInputProcessor() = default;
  // True when something was executed. SWAP reads grids[0] and grids[1].
  virtual bool ProcessInput(const std::vector<Ref<Grid>>& grids, GameEnum::ProcessType processType) = 0;
};
