#pragma once
// The turn controller of the game scene: the board's cells, the processing components that work
// on them, and the start and end of processing phases.
#include <memory>
#include <vector>

#include "board/ref.h"
#include "platform/engine/object.h"

class HelpGame;
class Grid;
class Tile;
class GridSpawner;
class TileSpawner;
class ConveyorBeltController;
class IMapConditionChecker;
class TileManagerMatch3;
class IGameInputProcessor;
class IGameInputControl;
class TouchInputHandler;
class NoMoreMoveBottle;

class MapController : public nw::Component {
 public:
  MapController() = default;
  MapController(const MapController&) = default;

  // ---- fields, in order ----
  Ref<HelpGame> helpGame;
  std::vector<Ref<Grid>> gridList;  // index = column + row * Contance::width
  Ref<GridSpawner> gridSpawner;
  Ref<TileSpawner> tileSpawner;
  Ref<ConveyorBeltController> conveyorBeltController;
  std::shared_ptr<IMapConditionChecker> mapConditionChecker;
  std::shared_ptr<IMapConditionChecker> mapConditionCheckerMatch2x2;
  std::shared_ptr<TileManagerMatch3> tileManager;
  std::shared_ptr<IGameInputProcessor> gameInputProcessor;
  std::shared_ptr<IGameInputControl> gameInputControl;
  Ref<TouchInputHandler> touchInputHandler;
  bool isSwapping = false;
  bool isProcessing = false;
  bool canRunFinishTurn = false;
  std::vector<Ref<Grid>> processingGrids;
  std::vector<Ref<Grid>> emptyGrids;
  Ref<Tile> tileSelected;
  nw::Handle<nw::GameObject> swapEffect1;
  nw::Handle<nw::GameObject> swapEffect2;
  int dimCounter = 0;
  nw::Handle<nw::GameObject> blur;
  Ref<NoMoreMoveBottle> noMoreMoveBottle;
  float timeScale = 1.f;
  nw::Handle<nw::GameObject> hasAds;
  nw::Handle<nw::GameObject> noAds;
  std::vector<Ref<Tile>> helpTileList;
  bool isAnimatingShowGrid = false;

  // Starts a processing phase; a new turn also arms the once-per-turn turn-end steps.
  void StartProcessingPhase(bool newTurn);
  // Hides the move hint.
  void HideHelp();

  // The processing lists, by cell.
  bool IsProcessingGrid(const Grid* grid) const;
  void AddProcessingGrid(Grid* grid);
  void RemoveProcessingGrid(const Grid* grid);
  void RemoveEmptyGrid(const Grid* grid);
};
