#pragma once
// The level folder (src/level/): the level text store, the level file and the level reader that
// fill the game-wide level state (board/contance.h), and this board builder.
// Calls out of the folder: board/ (the cells and pieces it builds, through the cell and piece
// factories; level data faults are logged through board/level_fault.h); turn/ (it creates the
// turn controller's processing components: match processor, move rules, swap input);
// pieces/ and modes/ (the conveyors, portals and popsicles of the level); frontend/ (the level
// file component ReadJsonMap).
//
// MapBuilding: the board builder of the game scene.
//
// When its object is created (Awake) it picks the chosen level's text from the level text store
// and has the level reader fill the game-wide level state (LoadLevel). When the scene starts
// (Start) it builds the board once, in this order (BuildBoard): the turn controller's processing
// components, the colour list, the cells (clamped to 9x8, centred, checkerboard backgrounds),
// the level's pieces re-rolled until the board has no ready match and a move, the brownie-plate
// links, ice, crackers, colour changers, honey, conveyors and their belt links, portals and their
// pairing, spawners, popsicles and the frame; then the refill data, the pools and the spawn
// decision.
//
// Every record names its cell by row and column; a record whose cell is off the board is skipped
// with a line in the error log. A level wider than 9 or taller than 8 is clamped, and the clamped
// size is written back to Contance::width and Contance::height, so that every user of the board
// agrees on which cell an index names. No step lets an error leave the build: it is logged and the
// next step runs.
#include <optional>
#include <string>
#include <string_view>

#include "board/grid_spawner.h"
#include "board/ref.h"
#include "platform/engine/object.h"

class MapController;
class ReadJson;
class ReadJson1;
class TileSpawner;
class ConveyorBeltController;
class PopsicleController;
class PortalController;
class BorderPainter;
class ReadJsonMap;
class MapDataBase;
class Grid;

class MapBuilding : public nw::Component {
 public:
  MapBuilding() = default;
  MapBuilding(const MapBuilding&) = default;

  void Awake() override { LoadLevel(); }
  void Start() override { BuildBoard(); }

  // ---- set on the scene object ----
  Ref<MapController> mapController;
  Ref<ReadJson> jsonParser;    // the authoring twin, used by SplitMapData only
  Ref<ReadJson1> jsonParser1;  // the level reader; its cutDataMap is the text store
  Ref<GridSpawner> gridSpawner;
  Ref<TileSpawner> tileSpawner;
  Ref<ConveyorBeltController> conveyorBeltController;
  Ref<PopsicleController> popsicleController;
  Ref<PortalController> portalController;
  Ref<BorderPainter> borderPainter;
  int level = 7;          // the store entry that was read
  int numberLevel = 200;  // not read
  nw::Handle<nw::GameObject> gridContainer;
  Ref<ReadJsonMap> readJsonMap;
  Ref<MapDataBase> mapDataBase;

  // What went wrong when the level was picked and read ("" when it read to its end). The board
  // is built all the same from the level state as the read left it.
  std::string levelError;
  // The board had a ready match or no move after every re-roll ("Out of reset").
  bool outOfReset = false;

  // ---- level pick ----
  // Contance::NUMBER_LEVEL n picks entry n - 1 of the store; n < 1 a random one of 0..119. A
  // number past the store, or an entry without text, is reported and read as no text (the level
  // state goes back to its defaults and an empty board is built). Without a store nothing is
  // read. Awake runs it: in a scene build once every field is set, but at once when the
  // component is added outside one, so a hand-made builder sets its fields and calls it again.
  void LoadLevel();
  // Empties the level lists, then has the level reader read the text. A read error is caught,
  // logged and kept in levelError.
  void ReadMapData(std::optional<std::string_view> text);

  // ---- board ----
  void BuildBoard();
  void CreateProcessingComponents();
  void InitTileColorList();
  void CreateGridContainer(int width, int height);
  void FillTilesForGrids();
  void CheckValidFillTiles();
  void SetDependOnTiles();
  void FillIcesForGrids();
  void FillCrackersForGrids();
  void CreateColorChangerForGrids();
  void FillHoneyForGrids();
  void CreateConveyors();
  void CreateConveyorBelts();
  void CreatePortals();
  void SetSpawnersForGrids();
  void CreatePopsicles();

  // ---- authoring (called by nothing in the game) ----
  void SplitMapData();
  void CreateMapDataBase();
  void TestResetBoard();

  // The cell of a record on the built board; none (and a line in the error log naming what) for
  // a cell off the board.
  Grid* GridOfRecord(int row, int column, std::string_view what) const;

 private:
  int boardWidth_ = 0;
  int boardHeight_ = 0;
};
