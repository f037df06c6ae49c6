#pragma once
// The move rules: may two cells be swapped, would the swap do anything, is there a ready match
// at a cell, and is any move left (which also picks the move hint, preferring goal moves).
// Two rule sets share the interface: lines of three and 2x2 squares.
#include <vector>

#include "board/grid.h"
#include "board/ref.h"

class MapController;
class Tile;

class IMapConditionChecker {
 public:
  virtual ~IMapConditionChecker() = default;
  // Some move exists; also sets the move hint (MapController::helpTileList).
  virtual bool CheckAvailableMove() = 0;
  // A ready match starts at the cell.
  virtual bool CheckHitInGrid(Grid* grid) = 0;
  // The two cells may be swapped.
  virtual bool CheckSwappable(Grid* grid1, Grid* grid2) = 0;
  // Swapping the two cells would make a match (or a combination).
  virtual bool CheckSwapExecutable(Grid* grid1, Grid* grid2) = 0;
  // testIile moved into targetGrid, coming from comeDir (target back to the piece's cell),
  // would match there.
  virtual bool CheckMatchSwap(Tile* testIile, Grid* targetGrid, Grid::Direction comeDir) = 0;
};

// Lines of three.
class MapConditionCheckerMatch3 : public IMapConditionChecker {
 public:
  explicit MapConditionCheckerMatch3(MapController* mc);

  bool CheckAvailableMove() override;
  bool CheckHitInGrid(Grid* grid) override;
  bool CheckSwappable(Grid* grid1, Grid* grid2) override;
  bool CheckSwapExecutable(Grid* grid1, Grid* grid2) override;
  bool CheckMatchSwap(Tile* testIile, Grid* targetGrid, Grid::Direction comeDir) override;

  // A plain move around the cell; checkOptimize tells whether it works toward the goals.
  bool CheckNormalGemMoveInGrid(Grid* grid, bool& checkOptimize);
  // A special piece at the cell that can be swapped with a neighbour to fire.
  bool CheckToSwapBoosterItem(Grid* grid);
  bool CheckMatchNormalSwap(Tile* testTile, Grid* targetGrid, Grid::Direction comeDir);
  bool TestColorMatchWildCard(Tile* testIile, Grid* targetGrid, Grid::Direction comeDir);

  Ref<MapController> mapController;
  std::vector<Grid*> checkingGroup;    // cells of the move being examined
  std::vector<Grid*> helpGridListTmp;  // not used
};

// 2x2 squares.
class MapConditionCheckerMatch2x2 : public IMapConditionChecker {
 public:
  explicit MapConditionCheckerMatch2x2(MapController* mapCtrl);

  bool CheckAvailableMove() override;
  bool CheckHitInGrid(Grid* grid) override;
  bool CheckSwappable(Grid* grid1, Grid* grid2) override;  // always false
  bool CheckSwapExecutable(Grid* grid1, Grid* grid2) override;
  bool CheckMatchSwap(Tile* testIile, Grid* targetGrid, Grid::Direction comeDir) override;

  // A square move whose block has the cell at its bottom-right.
  bool CheckNormalGemMoveInGrid(Grid* grid, bool& checkOptimize);
  bool CheckMatchNormalSwap(Tile* testTile, Grid* targetGrid, Grid::Direction comeDir);

  Ref<MapController> mapController;
  std::vector<Grid*> checkingGroup;
};
