#pragma once
// The board folder (src/board/): cells (Grid), pieces (Tile), the game-wide level state
// (Contance, GameManager), the cell and piece factories (GridSpawner, TileSpawner), gravity and
// refill, the board queries (MapUtilities, cell_queries.h), pools and the frame.
//
// How gravity works: TileSpawner (tile_spawner.h) fixes the column bottoms and the processing
// order once per level (ConfigureIndexLists, with MapUtilities::GetStartedIndexList). Its straight
// pass (ShrinkTiles / ShrinkTileAtGrid in tile_spawner_gravity.cpp) pulls the nearest free
// droppable piece above into every empty cell, across holes and through portal pairs
// (InletOfOutlet); its diagonal pass slides a piece into an empty cell that nothing above can
// fill; the spawner streams (tile_spawner_streams.cpp) refill the emptied column tops. The moves
// themselves are this class's MoveTileToCenter, MoveTileThroughPortal and MoveTileFromSpawner;
// a landed piece reports to the flow controller (FinishMoving), which schedules the next drop
// phase of the turn controller (turn/map_controller.h: Drop, DropDiagonal), and that runs the
// passes along TileSpawner::gravitationDirection (always BOTTOM).
//
// Calls out of the folder, all through the scene's controllers reached as singletons:
//   turn/      GamePlayController::Get() and its turn controller: cleared and landed pieces are
//              reported there, moving cells join its processing lists, pieces are fired through it;
//   pieces/    what a piece kind does when hit, cleared, transformed or redrawn (Tile dispatches
//              by kind), the cell devices (portal, conveyor, colour changer), the effect controller;
//   level/     the level records the factories read (level_records.h);
//   modes/     the coin counter on clears, the popsicle controller when ice breaks;
//   frontend/  the sound player (the drop sound);
//   services/  ZelDebug's piece counters and error log.
//
// One cell of the board: its record, its piece, its layer sprites, its devices and its links to
// the neighbouring cells, numbered like a phone keypad.
#include <string>
#include <vector>

#include "board/grid_data.h"
#include "board/move_finish_type.h"
#include "board/ref.h"
#include "pieces/conveyor_types.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/physics2d.h"
#include "platform/engine/render.h"

class Tile;
class Conveyor;
class ColorChanger;
class Portal;
class Popsicle;
class Border;

class Grid : public nw::Component {
 public:
  // Index of the neighbour list; the opposite of d is 10 - d.
  enum Direction {
    UNKNOWN = 0,
    BOTTOM_LEFT = 1,
    BOTTOM = 2,
    BOTTOM_RIGHT = 3,
    LEFT = 4,
    CENTER = 5,
    RIGHT = 6,
    TOP_LEFT = 7,
    TOP = 8,
    TOP_RIGHT = 9,
  };
  static constexpr int DIR_NUM = 10;

  Grid() = default;
  Grid(const Grid&) = default;
  void OnCloned(const nw::CloneMap& map) override;

  // ---- fields, in the cell's order ----
  bool isGemContainer = true;
  bool isBlockGemMove = false;
  bool isGemProtect = false;
  bool isHoldGemInside = false;
  bool isGemMatchEnabled = true;
  bool isInsideGemSwappable = true;
  bool isBottom = false;
  bool hasConveyor = false;
  bool hasColorChanger = false;
  GridPosition gridPosition;
  nw::Handle<nw::SpriteRenderer> mainRender;
  nw::Handle<nw::SpriteRenderer> staticRender;
  nw::Handle<nw::GameObject> staticComponents;
  nw::Handle<nw::SpriteRenderer> dynamicRender;
  nw::Handle<nw::GameObject> dynamicComponents;
  GridData gridData;
  Ref<Tile> tile;
  Ref<Conveyor> conveyor;
  Ref<ColorChanger> colorChanger;
  Ref<Portal> portal;
  nw::Handle<nw::GameObject> borders;
  std::vector<Ref<Grid>> connectedList;  // DIR_NUM slots once linked
  nw::Handle<nw::BoxCollider2D> boxCollider;

  // ---- data and pieces ----
  void SetGridData(GridData::GridType gtype, GridData::GridStaticType gStaticType,
                   GridData::GridDynamicType gDynamicType);
  void SetGridData(const GridData& data);
  void SetGridPosition(const GridPosition& position);
  Tile* GetTile() const { return tile.Get(); }
  void SetTile(Tile* newTile, bool setInCenter);
  void SetDynamicComponent(nw::GameObject* component);

  // ---- sprites (an empty name clears the sprite) ----
  void SetMainRender(const std::string& sprite, bool enabled);
  void SetStaticRender(const std::string& sprite, bool enabled);
  void SetDynamicRender(const std::string& sprite, bool enabled);
  void SetMainRender(nw::SpriteRenderer* render, bool enabled);
  void SetStaticRender(nw::SpriteRenderer* render, bool enabled);
  void SetDynamicRender(nw::SpriteRenderer* render, bool enabled);

  // ---- neighbours ----
  // None outside 0..9 or at the board's edge.
  Grid* GetGridInDir(Direction dir) const {
    const auto d = static_cast<size_t>(dir);
    return d < size_t(DIR_NUM) && d < connectedList.size() ? connectedList[d].Get() : nullptr;
  }
  bool HasGridInDir(Direction dir) const;  // a neighbour that is not a hole
  Direction GetDirOfGrid(const Grid* grid) const;
  bool CheckIsAdjacent(const Grid* grid) const;
  void AddToConnectedList(Grid* grid);

  static Direction GetOpposedDir(Direction dir);
  static nw::Vec3 GetMapStepWithDirection(Direction dir);  // (column step, row step, 0)
  static float GetDropTimeModifierWithDirection(Direction dir);
  static std::vector<Direction> GetDroppableDiagonalDirections(Direction dir);
  static std::vector<Direction> GetAdjacentDirections(Direction dir);

  // ---- devices and decorations ----
  void SetColorChanger(ColorChanger* changer);
  void SetConveyor(Conveyor* newConveyor);
  void SetPortal(Portal* newPortal);
  void SetPopsicle(Popsicle* popsicle);
  void SetBorder(Border* border);
  ConveyorType GetConveyorType() const;

  // ---- reactions ----
  bool Damage(bool isAffectNearby);
  void OnTileCleared();
  void AffectNearbyGrid(Tile* tileHandle);
  void OnNearByTileCleared(Tile* tileHandle);
  bool OnTurnEnded(float& timeRef, bool isFinishTurn);

  // ---- movements of the cell's piece into its centre ----
  float MoveTileToCenter(float time, TileMoveFinishType finishType);
  float MoveTileThroughPortal(nw::Vec3 portalInPosition, nw::Vec3 portalOutPosition, float timeToInPortal,
                              float timeToMoveCenterGrid, TileMoveFinishType finishType);
  float MoveTileFromSpawner(nw::Vec3 spawnerPosition, float timeToMoveToSpawner, float timeToMoveCenterGrid,
                            TileMoveFinishType finishType);
  void FinishMoving(bool swapping);
  float MoveDynamicComponentToCenter(float time);
  float MoveDynamicComponentByBelt(nw::Vec3 destFrom, nw::Vec3 sourceTo, float timeToDestFrom,
                                   float timeToMoveCenterGrid);
  float MoveDynamicRenderToCenter(float time);

  // The landing report of the movement started last, `time` seconds from now; silent when a
  // newer movement starts or the cell's piece changes first.
  void ReportAt(float time);

 private:
  Tile* StartPieceMove();

  unsigned movement_ = 0;  // counts movements and piece changes
};
