#pragma once
// The turn controller of the game scene: the board's cells, the processing components that work
// on them, the processing phases the flow controller schedules (drop, diagonal drop, cascade,
// turn end), the one entry through which a piece is fired or damaged (ExecuteTile), the board's
// intro, the screen fit, the swap flash and the pulsing move hint.
//
// Every phase returns at once with the duration of the animations it started; the flow
// controller (GamePlayController) waits that long before the next phase.
#include <memory>
#include <vector>

#include "board/grid.h"
#include "board/ref.h"
#include "platform/engine/object.h"

class HelpGame;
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
  // Hint timing and the swap flash (seconds).
  static constexpr float HELP_PULSE_SCALE = 1.18f;
  static constexpr float HELP_PULSE_TIME = 0.354f;   // each way
  static constexpr float HELP_TUTORIAL_RETRY = 2.f;  // while a tutorial runs
  static constexpr float SWAP_FLASH_IN = 0.01f;
  static constexpr float SWAP_FLASH_OUT = 0.177f;
  static constexpr float INTRO_GROW_TIME = 0.177f;
  static constexpr float INTRO_SLIDE_TIME = 1.f;

  MapController() = default;
  MapController(const MapController&) = default;

  // Screen fit and board position, once when the scene starts; registers "ShowHelp".
  void Awake() override;
  void Start() override;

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

  // ---- screen and intro ----
  // The board's height for the banner, then pulled toward the centre by the screen ratio.
  void SetPosition();
  // The board's intro: plain pieces grow in, the board slides to x = 0; at its end the game
  // state becomes PLAYING, the time scale is applied and the ads are asked for.
  void GoPlay();
  // The banner now, the interstitial 5 s later.
  void RequestAds();

  // ---- phases ----
  // Starts a processing phase; a new turn (from idle) also arms the once-per-turn turn-end steps.
  void StartProcessingPhase(bool newTurn);
  // The turn end (isFinishTurn true, from the flow when a cascade check finds nothing) or the
  // pieces' turn-end actions of a new move (false, from the swap input just before the swap).
  void FinishProcessingPhase(bool isFinishTurn);
  // Straight drop, then spawn; the longer of the two times.
  float Drop();
  // Spawn alone (nothing calls it).
  float Spawn();
  // Diagonal pass, straight pass, spawn; the longest time.
  float DropDiagonal();
  // The match processor over the whole board; true when a match was executed.
  bool Cascade();

  // ---- pieces ----
  // Fires or damages one piece; with delay > 0 the same call runs after delay seconds (the
  // piece and its cell are looked at then). effectGrid is where a special fires.
  void ExecuteTile(Tile* tile, Grid* effectGrid, bool ignoreEffect, bool affectNearby, float delay);
  // Turns the centre piece of a match into the special its shape earns; true when it did.
  // Defined with the match processor.
  bool UpgradeTile(Tile* tile, int lengthCount, int dirCount, Grid::Direction swapDirection,
                   Grid::Direction matchDirection, const std::vector<Grid*>& matchedList, bool matched2x2);
  // A swapped pair of specials (or a rainbow or magnet with a coloured piece) to the combinations.
  void ActiveBoosterSwapped(Tile* tile1, Tile* tile2);

  // ---- move hint ----
  // Pulses the hint pieces; during a tutorial it retries by the invoke "ShowHelp" every 2 s.
  void ShowHelp();
  // Stops the pulse and empties the hint; nothing when the hint is empty.
  void HideHelp();
  void AddHelpGrid(Grid* grid);
  // The swap the hint shows: the last hint piece's cell and the hint cell next to it whose swap
  // with it would do something. False when the hint holds no such pair.
  bool GetHelpSwap(Grid*& from, Grid*& to) const;
  void SetHelpGrid(Grid* grid, Grid* swapGrid) {
    (void)grid;
    (void)swapGrid;
  }

  // ---- swap input hooks ----
  // The two flash sprites at the cells: in 0.01 s, out and shrinking to half in 0.177 s.
  void ShowSwapEffect(Grid* grid1, Grid* grid2);
  // The selected cell is not drawn.
  void ShowGridSelector(Grid* grid) { (void)grid; }
  void HideGridSelector() {}
  // The tutorial's ContinueHelp(time); it acts only while a tutorial runs.
  void CheckHelpGame(float time);

  // ---- no more moves ----
  // Whether the board holds a move under the match-3 rules, else under the 2x2 rules (asked only
  // when the first find none). The rules that find one set the hint.
  bool AnyMove();
  // The reshuffle of a board without a move.
  void NoMoreMove();

  // ---- frame hooks of the flow controller ----
  // This frame's touch, through the touch handler.
  void ReadTouchInput();
  // A piece is still moving into some cell.
  bool HasProcessingGrids() const;

  // ---- processing lists, by cell ----
  bool IsProcessingGrid(const Grid* grid) const;
  void AddProcessingGrid(Grid* grid);
  void RemoveProcessingGrid(const Grid* grid);
  void RemoveEmptyGrid(const Grid* grid);
  void AddEmptyGrid(Grid* grid);

 private:
  void ExecuteTileNow(Tile* tile, Grid* effectGrid, bool ignoreEffect, bool affectNearby);
};
