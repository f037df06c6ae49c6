/*
 * Turns a level text into a board in two stages that meet in the game-wide Contance state.
 * LoadLevel picks a text and has ReadJson1 read it into Contance's lists and size; BuildBoard then
 * makes the turn components, cells, pieces and fixtures from whatever is there, so it must run
 * after the read. Cells come before everything placed on them, since records find their cell by
 * column + row * width. Most steps run inside Step, so a broken record or absent scene object
 * costs its own part of the board and not the whole build. The last methods are authoring and test
 * helpers outside that path.
 */
#include "level/map_building.h"

#include <fmt/format.h>

#include <exception>
#include <memory>

#include "board/border.h"
#include "board/cell_queries.h"
#include "board/contance.h"
#include "board/game_constants.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/grid_data.h"
#include "board/level_fault.h"
#include "board/map_data_base.h"
#include "board/pooling_manager.h"
#include "board/tile.h"
#include "board/tile_data.h"
#include "board/tile_manager_match3.h"
#include "board/tile_spawner.h"
#include "frontend/read_json_map.h"
#include "level/cut_data_map.h"
#include "level/level_records.h"
#include "level/read_json.h"
#include "level/read_json1.h"
#include "modes/popsicle_controller.h"
#include "modes/popsicle_controller_create.h"
#include "pieces/conveyor.h"
#include "pieces/conveyor_belt_controller.h"
#include "pieces/portal.h"
#include "platform/engine/log.h"
#include "platform/engine/math.h"
#include "platform/engine/random.h"
#include "turn/input_control_match3.h"
#include "turn/input_processor_match3.h"
#include "turn/map_condition_checker.h"
#include "turn/map_controller.h"
#include "turn/touch_input_handler.h"

namespace {

using GT = GridData::GridType;
using GST = GridData::GridStaticType;
using GDT = GridData::GridDynamicType;

// Runs one build step; an error inside is logged and the build goes on with the next step.
template <class F>
void Step(const char* name, F&& fn) {
  // Nothing is rolled back: what fn changed before it threw stays. Steps nest, and an inner one
  // swallows its error, so the outer step carries on after it.
  try {
    fn();
  } catch (const std::exception& e) {
    nw::Log::Errorf("MapBuilding::{}: {}", name, e.what());
  } catch (...) {
    nw::Log::Errorf("MapBuilding::{}: unknown error", name);
  }
}

// A list of the level state that no read has created yet: logged, and the step does nothing.
template <class T>
bool ListPresent(const LevelList<T>& list, const char* step, const char* what) {
  // An empty list counts as present; callers for which empty matters test for it themselves.
  if (list) return true;
  nw::Log::Debugf("MapBuilding::{}: the level state has no {} list", step, what);
  return false;
}

// Empties a list without creating it: one that is none stays none, so ListPresent can still report
// it as never read.
template <class T>
void ClearList(LevelList<T>& list) {
  if (list && !list->empty()) list->clear();
}

// None and blank words both come out as "", so callers can compare the result without testing for
// none first.
std::string TrimmedWord(const Word& w) {
  return TrimLevelWord(WordText(w));
}

// Colour words a re-roll may change: none, "", "any" and any word beginning with "random",
// compared as written.
bool IsRandomColorWord(const Word& color) {
  if (!color) return true;
  const std::string& c = *color;
  // rfind with position 0 can match only at the very start, which makes it a prefix test. Nothing
  // is trimmed here: "random_2" passes, " random" does not.
  return c.empty() || c == GameConstants::any_tile_color || c.rfind(GameConstants::random_tile_color, 0) == 0;
}

}  // namespace

// ---- level pick ----

void MapBuilding::LoadLevel() {
  levelError.clear();
  const int n = Contance::NUMBER_LEVEL;
  // NUMBER_LEVEL counts from 1 and level from 0, so 5 gives index 4. Any number below 1 asks for a
  // random level.
  level = n < 1 ? nw::Random::Range(0, 120) : n - 1;

  CutDataMap* store = nullptr;
  if (ReadJson1* reader = jsonParser1.Get()) store = reader->cutDataMap.Get();
  if (!store) {
    // Nothing to read from: the level state is left as it is.
    levelError = "the scene has no level text store";
    nw::Log::Error("MapBuilding::LoadLevel: " + levelError);
    return;
  }
  std::optional<std::string_view> text;
  std::string problem;
  // The index must be checked against the size before the text is fetched: with 120 texts the last
  // valid index is 119, so NUMBER_LEVEL 121 stops here. A slot can also exist without a text,
  // which is the second problem.
  if (level >= static_cast<int>(store->listLevel.size())) {
    problem = fmt::format("level {} is past the level store of {} levels", n, store->listLevel.size());
  } else {
    text = store->LevelText(level);
    if (!text) problem = fmt::format("level {} has no text in the level store", level + 1);
  }
  if (!problem.empty()) {
    // The level state goes back to its defaults: an empty board is built.
    nw::Log::Error("MapBuilding::LoadLevel: " + problem);
    ReadMapData(std::nullopt);
    // Set after ReadMapData, whose catch block would otherwise replace this reason with the
    // reader's own message.
    levelError = problem;
    return;
  }
  ReadMapData(text);
}

// Empties the lists before reading, so that a read which stops halfway cannot mix the previous
// level's entries into the new board. Clearing LIST_OBJECT_18 drops only this list's hold on its
// shared records; another holder keeps them alive.
void MapBuilding::ReadMapData(std::optional<std::string_view> text) {
  ClearList(Contance::LIST_OBJECT);
  ClearList(Contance::LIST_OBJECT_ICE);
  ClearList(Contance::LIST_OBJECT_CRACKER);
  ClearList(Contance::LIST_OBJECT_COLOR_CHANGER);
  ClearList(Contance::LIST_OBJECT_HONEY);
  ClearList(Contance::LIST_OBJECT_CONVEYOR);
  ClearList(Contance::LIST_CONVEYOR_BELT);
  ClearList(Contance::LIST_PORTAL_INFO_18);
  ClearList(Contance::LIST_OBJECT_18);
  ClearList(Contance::LIST_POPSICLE);
  ClearList(Contance::LIST_SPAWNTABLE);
  ClearList(Contance::LIST_FORCEDSPAWNQUEUE);
  ClearList(Contance::LIST_COLOR);
  try {
    ReadJson1::ReadDataJson(text);
  } catch (const std::exception& e) {
    // The level state stays as far as the read got; the board is built from it.
    levelError = e.what();
    // Logged only when there was a text: for none, LoadLevel has already logged the reason.
    if (text) nw::Log::Errorf("MapBuilding::ReadMapData: level {}: {}", level + 1, e.what());
  }
}

// ---- board ----

void MapBuilding::BuildBoard() {
  // The steps depend on their order. The turn components come first because InitData at the end
  // needs the tile manager made there, and the colour list is filled before CreateGridContainer
  // asks the tile spawner for pieces. outOfReset goes back to false here because
  // CheckValidFillTiles only ever sets it to true.
  outOfReset = false;
  Step("CreateProcessingComponents", [&] { CreateProcessingComponents(); });
  Step("InitTileColorList", [&] { InitTileColorList(); });
  Step("CreateGridContainer", [&] { CreateGridContainer(Contance::width, Contance::height); });
  Step("InitProcessData", [&] {
    if (TileSpawner* ts = tileSpawner.Get())
      ts->InitProcessData();
    else
      nw::Log::Error("MapBuilding::BuildBoard: no tile spawner");
  });
  Step("InitPool", [&] {
    // The pools are made for the level's mode (the clear-juice crackers), which the mode set-up
    // would only set after the board is built.
    GameManager::SetGameMode(Contance::MODE);
    if (PoolingManager* pool = PoolingManager::poolingManager.Get())
      pool->InitPool();
    else
      nw::Log::Error("MapBuilding::BuildBoard: no pooling manager in the scene");
  });
  Step("InitData", [&] {
    MapController* mc = mapController.Get();
    if (mc && mc->tileManager) mc->tileManager->InitData();
  });
}

void MapBuilding::CreateProcessingComponents() {
  MapController* mc = mapController.Get();
  if (!mc) {
    nw::Log::Error("MapBuilding::CreateProcessingComponents: no turn controller");
    return;
  }
  // Each build puts new components in place of the turn controller's earlier ones. They are handed
  // the controller itself, so it has to exist before any of them is made.
  mc->tileManager = std::make_shared<TileManagerMatch3>();
  mc->mapConditionChecker = std::make_shared<MapConditionCheckerMatch3>(mc);
  mc->mapConditionCheckerMatch2x2 = std::make_shared<MapConditionCheckerMatch2x2>(mc);
  mc->gameInputProcessor = std::make_shared<InputProcessorMatch3>(mc);
  // The control takes the processor from the turn controller: made after it.
  auto control = std::make_shared<InputControlMatch3>(mc);
  // The turn controller and the touch handler are given the same control object, so touches reach
  // the control that belongs to this build.
  mc->gameInputControl = control;
  if (TouchInputHandler* touch = mc->touchInputHandler.Get())
    touch->inputReceiver = control;
  else
    nw::Log::Error("MapBuilding::CreateProcessingComponents: no touch input handler; touches go nowhere");
}

// Rebuilds the spawner's colour list from LIST_COLOR in level order, and empties the dictionary
// without refilling it. Weights are not copied, a colour of none goes in as "", and a missing list
// leaves no colours. CheckValidFillTiles calls this again before each re-roll.
void MapBuilding::InitTileColorList() {
  TileSpawner* ts = tileSpawner.Get();
  if (!ts) return;
  ts->randomTileColorList.clear();
  ts->randomTileColorDict.clear();
  for (const P_Color& c : Entries(Contance::LIST_COLOR)) ts->randomTileColorList.push_back(WordText(c.color));
}

void MapBuilding::CreateGridContainer(int width, int height) {
  // A size out of range becomes the maximum, not the nearest bound: a height of 0 gives MAP_HEIGHT
  // rows, not one.
  const int h = height >= 1 && height <= GameConstants::MAP_HEIGHT ? height : GameConstants::MAP_HEIGHT;
  const int w = width >= 1 && width <= GameConstants::MAP_WIDTH ? width : GameConstants::MAP_WIDTH;
  if (w != width || h != height)
    nw::Log::Debugf("MapBuilding: the level's board {}x{} is built as {}x{}", width, height, w, h);
  // Every index into the cell list is column + row * width: the board's own size.
  Contance::width = w;
  Contance::height = h;
  // GridOfRecord and the later steps check and index against these copies, so they must hold the
  // corrected size before any record is placed.
  boardWidth_ = w;
  boardHeight_ = h;

  MapController* mc = mapController.Get();
  GridSpawner* gs = gridSpawner.Get();
  if (!mc || !gs) {
    nw::Log::Error("MapBuilding::CreateGridContainer: no turn controller or cell factory");
    return;
  }
  nw::GameObject* parent = gridContainer ? gridContainer.Get() : mc->gameObject();
  mc->gridList = {};
  mc->gridList.reserve(static_cast<size_t>(w * h));
  // Indexed column first, array[column][row], unlike the flat gridList, which runs row by row.
  GridArray array(static_cast<size_t>(w), std::vector<Ref<Grid>>(static_cast<size_t>(h)));
  // Rows must be the outer loop, because appending in this order is what makes column + row *
  // width true: on a board 3 wide, column 2 of row 1 is the sixth cell, index 5.
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      // Centres the board on the parent's origin: 9 columns run from -4 to 4, and 8 from -3.5 to
      // 3.5. Y grows with the row, so row 0 is the bottom one.
      const nw::Vec3 position(static_cast<float>(c) - static_cast<float>(w - 1) * 0.5f,
                              static_cast<float>(r) - static_cast<float>(h - 1) * 0.5f, 0.f);
      // The last argument alternates between 0 and 1 like a chessboard.
      Grid* grid = gs->CreateNewGrid(parent, position, (r + c) % 2);
      if (grid) grid->SetGridPosition(GridPosition(r, c));
      // A cell that could not be made keeps its slot, so that indices still name the right cells.
      mc->gridList.emplace_back(grid);
      gs->CreateGridConnectedList(grid, array, w, h, c, r);
    }
  }

  // Pieces go first because FillTilesForGrids sets the whole grid data of a cell and would wipe an
  // ice layer, portal or spawner placed earlier. Conveyors precede the belts that link them, and
  // portals precede spawners, whose default choice leaves portal cells alone.
  Step("FillTilesForGrids", [&] { FillTilesForGrids(); });
  Step("CheckValidFillTiles", [&] { CheckValidFillTiles(); });
  Step("SetDependOnTiles", [&] { SetDependOnTiles(); });
  Step("FillIcesForGrids", [&] { FillIcesForGrids(); });
  Step("FillCrackersForGrids", [&] { FillCrackersForGrids(); });
  Step("CreateColorChangerForGrids", [&] { CreateColorChangerForGrids(); });
  Step("FillHoneyForGrids", [&] { FillHoneyForGrids(); });
  Step("CreateConveyors", [&] { CreateConveyors(); });
  Step("CreateConveyorBelts", [&] { CreateConveyorBelts(); });
  Step("CreatePortals", [&] { CreatePortals(); });
  Step("SetSpawnersForGrids", [&] { SetSpawnersForGrids(); });
  Step("CreatePopsicles", [&] { CreatePopsicles(); });
  Step("CreateBorders", [&] {
    if (BorderPainter* painter = borderPainter.Get())
      painter->CreateBorders(mc->gridList);
    else
      nw::Log::Error("MapBuilding: no frame painter; the board has no frame");
  });
}

// Finds the cell a level record names, or null when the address is off the board, there is no turn
// controller or the slot is empty. Only the first case is logged.
Grid* MapBuilding::GridOfRecord(int row, int column, std::string_view what) const {
  // Column and row are checked separately because a bad column can still give a valid index: on a
  // board 9 wide, column 9 of row 0 would land on column 0 of row 1.
  if (column < 0 || row < 0 || column >= boardWidth_ || row >= boardHeight_) {
    LogLevelFault(fmt::format("{} record", what), column, row,
                  fmt::format("is off the {}x{} board; skipped", boardWidth_, boardHeight_));
    return nullptr;
  }
  MapController* mc = mapController.Get();
  if (!mc) return nullptr;
  const size_t i = static_cast<size_t>(column + row * boardWidth_);
  return i < mc->gridList.size() ? mc->gridList[i].Get() : nullptr;
}

void MapBuilding::FillTilesForGrids() {
  if (!ListPresent(Contance::LIST_OBJECT, "FillTilesForGrids", "piece")) return;
  TileSpawner* ts = tileSpawner.Get();
  for (const P_Object& record : *Contance::LIST_OBJECT) {
    Grid* g = GridOfRecord(record.row_Object, record.col_Object, "objects");
    if (!g) continue;
    const std::string& type = WordText(record.type_Object);
    const std::string word = TrimLevelWord(type);
    if (type.empty() || word == GameConstants::empty_tile_type ||
        word == GameConstants::invisible_brick_tile_type) {
      // Records with no type or one of these two words switch the cell off instead of placing a
      // piece; later steps pass over cells that fail IsReal.
      g->SetGridData(GT::NULL_GRID, GST::NORMAL_GRID, GDT::NORMAL_GRID);
      continue;
    }
    g->SetGridData(GT::NORMAL_GRID, GST::NORMAL_GRID, GDT::NORMAL_GRID);
    // Without a tile spawner the cells still get their kind, so the board keeps its shape but has
    // no pieces.
    if (!ts) continue;
    Tile* old = g->GetTile();
    Tile* tile = ts->CreateNewTile(g, record, nw::Vec3::zero());
    // The old piece is removed only once its successor exists, so a failed creation leaves the
    // cell as it was.
    if (!tile) continue;
    // Two keys naming one cell ("3_5" and "3_5_9"): the later piece takes the cell.
    if (old && old->gameObject()) nw::GameObject::Destroy(old->gameObject());
    g->SetTile(tile, true);
  }
}

// Re-rolls randomly coloured pieces until CheckInitialMatch no longer returns true, so that play
// does not open on a ready-made match. Needs the pieces placed by FillTilesForGrids.
void MapBuilding::CheckValidFillTiles() {
  TileSpawner* ts = tileSpawner.Get();
  MapController* mc = mapController.Get();
  if (!ts || !mc) return;
  // The bound is inclusive: a MAX_RESET of 3 allows four rounds, each a check followed by a
  // re-roll. The last re-roll is not checked again, so outOfReset says that the rounds ran out,
  // not that a match is certainly left.
  for (int attempt = 0; attempt <= GameConstants::MAX_RESET; ++attempt) {
    if (!ts->CheckInitialMatch()) return;
    InitTileColorList();
    for (const P_Object& record : Entries(Contance::LIST_OBJECT)) {
      if (record.row_Object < 0 || record.col_Object < 0 || record.row_Object >= boardHeight_ ||
          record.col_Object >= boardWidth_)
        continue;  // logged when the pieces were placed
      const size_t index = static_cast<size_t>(record.col_Object + record.row_Object * boardWidth_);
      Grid* g = index < mc->gridList.size() ? mc->gridList[index].Get() : nullptr;
      if (!IsReal(g)) continue;
      const Tile* tile = g->GetTile();
      // The piece now on the cell decides, not the record's type word: other kinds of piece are
      // never re-rolled.
      if (!tile || tile->tileData.tileType != TileData::TileType::match_object) continue;
      // Colours fixed by the level stay as written, so a match made of fixed colours alone cannot
      // be broken up here.
      if (!IsRandomColorWord(record.color_Object)) continue;
      ts->ReSetTileData(g, record);
    }
  }
  outOfReset = true;
  nw::Log::Debug("Out of reset");
}

// Ties the parts of a brownie plate together: a plate tile with data above 0 is the main one, and
// plate tiles next to it in the listed directions get dependOnTile pointing at it. If two main
// tiles reach the same neighbour, the one later in gridList wins.
void MapBuilding::SetDependOnTiles() {
  MapController* mc = mapController.Get();
  if (!mc) return;
  auto isPlate = [](const Grid* g) {
    const Tile* t = IsReal(g) ? g->GetTile() : nullptr;
    return t && t->tileData.tileType == TileData::TileType::brownie_plate;
  };
  for (const Ref<Grid>& ref : mc->gridList) {
    Grid* g = ref.Get();
    // isPlate has already established that the cell and its tile exist, so the tile can be used
    // directly after it.
    if (!isPlate(g) || g->GetTile()->tileData.data <= 0) continue;
    for (Grid::Direction dir : GameConstants::DIRECTION_BROWNIE_PLATE_DEPEND) {
      Grid* n = g->GetGridInDir(dir);
      if (isPlate(n)) n->GetTile()->dependOnTile = g->GetTile();
    }
  }
}

namespace {

// The cells of a layer list whose word is the step's: ice and cracker take the record's strength
// (1 for 0 or less), honey keeps the cell's.
template <class Lookup>
void FillLayer(const LevelList<P_Object>& list, const char* step, const char* word, GDT type, bool strength,
               GridSpawner* gs, Lookup lookup) {
  if (!ListPresent(list, step, word)) return;
  for (const P_Object& record : *list) {
    Grid* g = lookup(record.row_Object, record.col_Object);
    // Records carrying some other word are passed over silently; an address off the board has been
    // logged by the lookup.
    if (!IsReal(g) || WordText(record.type_Object).empty() || TrimmedWord(record.type_Object) != word)
      continue;
    // Ice, cracker and honey share this one field, so a cell named in several lists keeps the last
    // step's layer: honey over cracker over ice. As honey writes no strength, honey laid over ice
    // of strength 3 leaves the 3 in place.
    g->gridData.gridDynamicType = type;
    if (strength) g->gridData.gridDynamicData = record.data_Object > 0 ? record.data_Object : 1;
    // Drawn last, after both type and strength are set.
    if (gs) gs->SetGridDynamicRender(g);
  }
}

}  // namespace

void MapBuilding::FillIcesForGrids() {
  // FillLayer is a free function, so the lambda lends it GridOfRecord with this board's bounds;
  // the name passed there only labels the log line.
  FillLayer(Contance::LIST_OBJECT_ICE, "FillIcesForGrids", GameConstants::ice_grid, GDT::ICE_GRID, true,
            gridSpawner.Get(), [&](int r, int c) { return GridOfRecord(r, c, "ice"); });
}

void MapBuilding::FillCrackersForGrids() {
  FillLayer(Contance::LIST_OBJECT_CRACKER, "FillCrackersForGrids", GameConstants::cracker_grid,
            GDT::CRACKER_GRID, true, gridSpawner.Get(),
            [&](int r, int c) { return GridOfRecord(r, c, "cracker"); });
}

void MapBuilding::FillHoneyForGrids() {
  FillLayer(Contance::LIST_OBJECT_HONEY, "FillHoneyForGrids", GameConstants::honey_grid, GDT::HONEY_GRID,
            false, gridSpawner.Get(), [&](int r, int c) { return GridOfRecord(r, c, "honey"); });
}

void MapBuilding::CreateColorChangerForGrids() {
  if (!ListPresent(Contance::LIST_OBJECT_COLOR_CHANGER, "CreateColorChangerForGrids", "colour changer"))
    return;
  GridSpawner* gs = gridSpawner.Get();
  for (const P_Color_Changer& record : *Contance::LIST_OBJECT_COLOR_CHANGER) {
    Grid* g = GridOfRecord(record.row, record.column, "colour changer");
    if (!IsReal(g) || WordText(record.type).empty() ||
        TrimmedWord(record.type) != GameConstants::color_changer_grid)
      continue;
    // The flag is set even when there is no cell factory to make the visible changer.
    g->hasColorChanger = true;
    if (gs) gs->CreateNewColorChanger(g, record);
  }
}

void MapBuilding::CreateConveyors() {
  if (!ListPresent(Contance::LIST_OBJECT_CONVEYOR, "CreateConveyors", "conveyor")) return;
  if (Contance::LIST_OBJECT_CONVEYOR->empty()) return;
  ConveyorBeltController* belts = conveyorBeltController.Get();
  if (!belts) {
    nw::Log::Error(
        "MapBuilding::CreateConveyors: no conveyor controller; the level's conveyors are left out");
    return;
  }
  GridSpawner* gs = gridSpawner.Get();
  belts->conveyorList = {};
  for (const P_Conveyor& record : *Contance::LIST_OBJECT_CONVEYOR) {
    // Each record gets a Step of its own, so one that throws does not take the remaining conveyors
    // with it.
    Step("CreateConveyors", [&] {
      Grid* g = GridOfRecord(record.row_Conveyor, record.column_Conveyor, "conveyor");
      if (!IsReal(g) || WordText(record.type_Conveyor).empty() || WordText(record.data_Conveyor).empty() ||
          TrimmedWord(record.type_Conveyor) != GameConstants::conveyor_belt)
        return;
      // Set before the conveyor is made, so a cell can carry the flag without a conveyor;
      // CreateConveyorBelts therefore tests both.
      g->hasConveyor = true;
      // The factory gets a copy with the direction word trimmed, while the record in the level
      // state keeps its text as written.
      P_Conveyor trimmed = record;
      trimmed.data_Conveyor = TrimmedWord(record.data_Conveyor);
      if (Conveyor* c = gs ? gs->CreateNewConveyor(g, trimmed) : nullptr) belts->conveyorList.emplace_back(c);
    });
  }
  belts->hasConveyor = true;
  // Counts the level's records, not the conveyors made: with 5 records of which one is off the
  // board, this passes 5 while the list holds at most 4.
  belts->InitCacheData(EntryCount(Contance::LIST_OBJECT_CONVEYOR));
  // Runs once the list is complete, as it is given all the conveyors together.
  if (gs) gs->SetConveyorsProperties(&belts->conveyorList);
}

void MapBuilding::CreateConveyorBelts() {
  if (!ListPresent(Contance::LIST_CONVEYOR_BELT, "CreateConveyorBelts", "conveyor link")) return;
  if (Contance::LIST_CONVEYOR_BELT->empty()) return;
  ConveyorBeltController* belts = conveyorBeltController.Get();
  // No log here: CreateConveyors has already reported the missing controller if the level has
  // conveyors.
  if (!belts) return;
  belts->conveyorBeltList = {};
  for (const P_Conveyor_Belt& record : *Contance::LIST_CONVEYOR_BELT) {
    Step("CreateConveyorBelts", [&] {
      Grid* from = GridOfRecord(record.from_row, record.from_column, "conveyor link");
      Grid* to = GridOfRecord(record.to_row, record.to_column, "conveyor link");
      // A link needs a finished conveyor at both ends; if either is absent the link is dropped and
      // the others are still made.
      if (!from || !to || !from->hasConveyor || !to->hasConveyor || !from->conveyor || !to->conveyor) return;
      belts->conveyorBeltList.emplace_back(from->conveyor.Get(), to->conveyor.Get());
    });
  }
}

void MapBuilding::CreatePortals() {
  if (!ListPresent(Contance::LIST_PORTAL_INFO_18, "CreatePortals", "portal")) return;
  if (Contance::LIST_PORTAL_INFO_18->empty()) return;
  PortalController* portals = portalController.Get();
  if (!portals) {
    nw::Log::Error("MapBuilding::CreatePortals: no portal controller; the level's portals are left out");
    return;
  }
  GridSpawner* gs = gridSpawner.Get();
  portals->portalList = {};
  for (const P_Portal& record : *Contance::LIST_PORTAL_INFO_18) {
    Step("CreatePortals", [&] {
      Grid* g = GridOfRecord(record.row, record.colum, "portal");
      const std::string word = TrimmedWord(record.type);
      if (!IsReal(g) || (word != GameConstants::portal_inlet && word != GameConstants::portal_outlet)) return;
      // Marks the cell so that the default choice in SetSpawnersForGrids leaves it a portal. The
      // mark is set even if no portal object can be made.
      g->gridData.gridStaticType = GST::PORTAL_GRID;
      if (Portal* p = gs ? gs->CreateNewPortal(g, record) : nullptr) portals->portalList.emplace_back(p);
    });
  }

  // Pairing: each unlinked portal takes the last portal of the other type with its pair number;
  // the first portal of the list is never a candidate.
  std::vector<Ref<Portal>>& list = portals->portalList;
  // With fewer than two portals there is nothing to pair, and the early return also keeps size() -
  // 1 below from wrapping round on an empty list.
  if (list.size() < 2) return;
  for (size_t i = 0; i < list.size(); ++i) {
    Portal* pi = list[i].Get();
    if (!pi || pi->portalMatched) continue;
    // Searches from the back and stops at index 1. For inlet, outlet, outlet, all with pair number
    // 1, the inlet links to the outlet at index 2; the one at index 1 then finds no partner, as
    // index 0 is not tried. A portal cannot pair with itself, since the types must differ.
    for (size_t j = list.size() - 1; j >= 1; --j) {
      Portal* pj = list[j].Get();
      if (pj && pj->portalType != pi->portalType && pj->data == pi->data) {
        pi->SetPortalMatched(pj);
        pj->SetPortalMatched(pi);
        break;
      }
    }
  }
}

void MapBuilding::SetSpawnersForGrids() {
  if (HasEntries(Contance::LIST_OBJECT_18)) {
    for (const P_Object_18Ref& record : *Contance::LIST_OBJECT_18) {
      Step("SetSpawnersForGrids", [&] {
        if (!record) return;
        Grid* g = GridOfRecord(record->row, record->column, "spawner");
        if (IsReal(g) && TrimmedWord(record->type) == GameConstants::spawner)
          g->gridData.gridStaticType = GST::SPAWNER_GRID;
      });
    }
    // Spawner records replace the default entirely: even if every one of them was skipped, no
    // column gets an automatic spawner.
    return;
  }
  // No spawner records: the top real cell of every column.
  MapController* mc = mapController.Get();
  if (!mc) return;
  for (int c = 0; c < boardWidth_; ++c) {
    // Walks down from the highest row to the first real cell: if rows 8 and 7 are not real and row
    // 6 is, row 6 becomes the spawner.
    for (int r = boardHeight_ - 1; r >= 0; --r) {
      bool done = false;
      Step("SetSpawnersForGrids", [&] {
        Grid* g = mc->gridList[static_cast<size_t>(c + r * boardWidth_)].Get();
        if (!IsReal(g)) return;
        // A return inside the lambda leaves only the lambda, so this flag is what ends the column.
        // It is set before the portal test: a portal on top uses up the column's turn and stays a
        // portal.
        done = true;
        GST& s = g->gridData.gridStaticType;
        if (s != GST::SPAWNER_GRID && s != GST::PORTAL_GRID) s = GST::SPAWNER_GRID;
      });
      if (done) break;
    }
  }
}

void MapBuilding::CreatePopsicles() {
  if (!ListPresent(Contance::LIST_POPSICLE, "CreatePopsicles", "popsicle")) return;
  if (Contance::LIST_POPSICLE->empty()) return;
  PopsicleController* controller = popsicleController.Get();
  if (!controller) {
    nw::Log::Error(
        "MapBuilding::CreatePopsicles: no popsicle controller; the level's popsicles are left out");
    return;
  }
  controller->popsicleList = {};
  for (const P_Popsicle& record : *Contance::LIST_POPSICLE) {
    Step("CreatePopsicles", [&] {
      // There is no GridOfRecord lookup here, unlike in the other steps: the record goes to
      // CreateNewPopsicle as it stands, with its cell unchecked and its shape word untrimmed.
      if (WordText(record.type_Popsicle).empty() || WordText(record.data_Popsicle).empty() ||
          TrimmedWord(record.type_Popsicle) != GameConstants::popsicle)
        return;
      if (Popsicle* p = popsicle_build::CreateNewPopsicle(*controller, record))
        controller->popsicleList.emplace_back(p);
    });
  }
}

// ---- authoring ----

void MapBuilding::SplitMapData() {
  // Cuts the level file into the same text store that LoadLevel reads from, then logs the store's
  // last text, or an empty one if that slot has none.
  Step("SplitMapData", [&] {
    ReadJson1* reader = jsonParser1.Get();
    CutDataMap* store = reader ? reader->cutDataMap.Get() : nullptr;
    ReadJsonMap* map = readJsonMap.Get();
    if (!store || !map) {
      nw::Log::Error("MapBuilding::SplitMapData: no level text store or level file");
      return;
    }
    ReadJson::SplitMapData(*store, map->level);
    const auto last = store->LevelText(CutDataMap::kLevelCount - 1);
    nw::Log::Debug("jsonParser1.cutDataMap" + std::string(last ? *last : std::string_view()));
  });
}

void MapBuilding::CreateMapDataBase() {
  Step("CreateMapDataBase", [&] {
    ReadJsonMap* map = readJsonMap.Get();
    MapDataBase* base = mapDataBase.Get();
    if (!map || !base) {
      nw::Log::Error("MapBuilding::CreateMapDataBase: no level file or mode table");
      return;
    }
    const std::vector<std::string> modes = map->GetGameModeList(map->level);
    // Passes on only the modes at indices 120 to 199, and fewer if the list is shorter: 150 modes
    // give 120 to 149. Running it again makes the same AddGameMode calls again.
    for (size_t i = 120; i < 200 && i < modes.size(); ++i) base->AddGameMode(modes[i]);
  });
}

// Hands the spawner the cells whose piece may be swapped and hit and is not a special one, leaving
// out empty and unreal cells. It runs outside Step, so an error in ResetBoard reaches the caller.
void MapBuilding::TestResetBoard() {
  MapController* mc = mapController.Get();
  TileSpawner* ts = tileSpawner.Get();
  if (!mc || !ts) {
    nw::Log::Debug("no turn controller or tile spawner");
    return;
  }
  std::vector<Ref<Grid>> cells;
  for (const Ref<Grid>& ref : mc->gridList) {
    Grid* g = ref.Get();
    const Tile* t = IsReal(g) ? g->GetTile() : nullptr;
    if (t && t->isSwappable && t->isHit && !t->isSpecialActivable) cells.push_back(ref);
  }
  ts->ResetBoard(cells);
}
