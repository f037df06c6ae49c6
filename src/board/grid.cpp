/*
 * Runs one board cell: it holds the piece, layer sprites, devices and neighbour links, plays the
 * piece's moves into the cell, and reacts when the piece is hit. A piece move starts in
 * StartPieceMove, which puts the cell on the turn controller's processing list, and ends in
 * FinishMoving, which takes it off and tells the flow controller. Between the two a tween drives
 * the piece, while separate timers end its moving flag and may send the report. The movement
 * counter, raised by new moves and piece changes, keeps outdated timed reports silent. SetTile
 * must therefore run before the move that brings the new piece in.
 */
#include "board/grid.h"

#include <algorithm>

#include "board/board_tween.h"
#include "board/border.h"
#include "board/cell_queries.h"
#include "board/game_constants.h"
#include "board/grid_spawner.h"
#include "board/move_action.h"
#include "board/tile.h"
#include "board/tile_data.h"
#include "frontend/sound_controller.h"
#include "modes/popsicle_controller.h"
#include "pieces/color_changer.h"
#include "pieces/conveyor.h"
#include "pieces/effect_controller.h"
#include "pieces/ice.h"
#include "pieces/portal.h"
#include "platform/engine/log.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_manager.h"
#include "services/zel_debug.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

namespace {

using Dyn = GridData::GridDynamicType;
using Finish = TileMoveFinishType;

// Null when there is no flow controller or its link to the turn controller is empty, so callers
// test the result.
MapController* Map() {
  GamePlayController* gp = GamePlayController::Get();
  return gp ? gp->mapController.Get() : nullptr;
}

EffectController* Effects() {
  GamePlayController* gp = GamePlayController::Get();
  return gp ? gp->effectControll.Get() : nullptr;
}

GridSpawner* Spawner() {
  MapController* mc = Map();
  return mc ? mc->gridSpawner.Get() : nullptr;
}

void ClearLayerSprite(Grid* g) {
  if (auto* r = g->dynamicRender.Get()) r->sprite.clear();
}

// Puts a device's object at the centre of the cell's container. A cell or device copied from a
// template that lacks the object is a fault of the scene's templates: logged, nothing moves.
bool Reparent(const Grid* cell, nw::GameObject* obj, nw::GameObject* parent, const char* what) {
  if (!obj || !parent) {
    nw::Log::Errorf("Grid: {} at column {}, row {}: {}", what, cell->gridPosition.column,
                    cell->gridPosition.row,
                    !obj ? "the device has no scene object" : "the cell has no container for it");
    return false;
  }
  // The parent is set first because the position and scale that follow are local to it.
  obj->SetParent(parent, false);
  obj->SetLocalPosition({0, 0, 0});
  obj->SetLocalScale({1, 1, 1});
  return true;
}

// The bounce offset: from the centre toward where the piece starts, 1/12 of a cell long.
nw::Vec3 BounceOffset(nw::Vec3 start) {
  nw::Vec3 d{start.x, start.y, 0};
  // A piece that starts at the centre has no direction to bounce in, and dividing by its near-zero
  // distance would give invalid numbers, so it gets no offset.
  float len = d.Length();
  if (len <= 1e-6f) return {0, 0, 0};
  return d / len * GameConstants::TILE_BOUNCE;
}

// The squash of a piece that starts to fall, as keys of its movement: from its scale at `at` to
// squashed in one step; left out when its landing, at `landing`, comes first.
void Squash(nw::KeyTween& keys, float at, float landing) {
  const float step = GameConstants::TIME_TILE_BOUNE;
  const float s = GameConstants::TILE_SCALE_DROP;
  // With steps of 0.075 s, a fall of 0.05 s gets no squash, since the squash key would come after
  // the landing keys; a fall of 0.2 s gets one.
  if (at + step > landing) return;
  // Narrower and taller; the landing later starts from whatever scale the piece has, so it works
  // with or without this squash.
  keys.ScaleFromCurrent(at).Scale(at + step, {1 - s, 1 + s, 1});
}

// The landing after a fall, as keys of its movement from `at`: the drop sound, the bounce (past
// the centre by 1.25 offsets and back, then to the offset and back) and the stretch back to full
// size, 0.075 s per step; then the movement handle is cleared.
void Land(nw::KeyTween& keys, const Ref<Tile>& tr, nw::Vec3 offset, float at) {
  const float step = GameConstants::TIME_TILE_BOUNE;
  const float s = GameConstants::TILE_SCALE_DROP;
  keys.Call(at, [] {
    if (auto* snd = SoundController::sound.Get()) snd->Drop(0.11f);
  });
  // For a piece falling from above the offset points up, so it first dips below the centre by
  // 1.25/12, about 0.10 of a cell, then rises 1/12 above it. Four steps of 0.075 s make the 0.3 s
  // that the callers add before reporting.
  keys.Position(at + step, offset * -1.25f)
      .Position(at + 2 * step, nw::Vec3::zero())
      .Position(at + 3 * step, offset)
      .Position(at + 4 * step, nw::Vec3::zero());
  // Wider and flatter on impact, then full size after the second step, while the position keys run
  // on for two more.
  keys.ScaleFromCurrent(at).Scale(at + step, {1 + s, 1 - s, 1}).Scale(at + 2 * step, {1, 1, 1});
  keys.OnComplete([tr] {
    if (Tile* p = tr.Get()) p->moveAction.Reset();
  });
}

// A timer bound to the piece's object that ends its moving state.
void EndMovingAt(Tile* t, float time) {
  // The timer can fire after the piece is gone, so it holds a reference and checks it instead of
  // keeping the raw pointer.
  Ref<Tile> tr(t);
  BoardTween::Delay(t->gameObject(), time, [tr] {
    if (Tile* p = tr.Get()) p->isMoving = false;
  });
}

// The end both arrivals share: at the end of the first leg (firstLeg seconds of the keys) the piece
// t appears at entry (squashed there if asked), moves to the cell's centre and lands, bouncing or
// not; the cell then reports the move finished. One keyed tween plays it all.
void ArriveFrom(Grid* cell, Tile* t, nw::KeyTween& keys, float firstLeg, nw::Vec3 entry, bool squashAtEntry,
                float timeToMoveCenterGrid, bool bounce) {
  Ref<Grid> self(cell);
  Ref<Tile> tr(t);
  const float arrival = firstLeg + timeToMoveCenterGrid;
  // When the first leg already ends with a key at this same time, as with a portal, the second key
  // makes the piece jump to the entry instead of sliding there.
  keys.Position(firstLeg, entry).Position(arrival, nw::Vec3::zero());
  if (squashAtEntry) Squash(keys, firstLeg, arrival);
  if (bounce) {
    // The bounce direction comes from the entry point, not from where the piece set out, because
    // the last leg is the one seen on landing. With legs of 0.2 s and 0.3 s the piece arrives at
    // 0.5 s and the report comes at 0.8 s.
    Land(keys, tr, BounceOffset(entry), arrival);
    cell->ReportAt(arrival + 0.3f);
  } else {
    keys.OnComplete([self, tr] {
      if (Tile* q = tr.Get()) q->moveAction.Reset();
      if (Grid* g = self.Get()) g->FinishMoving(false);
    });
  }
  t->moveAction = BoardTween::Wrap(keys);
  // The moving flag ends on arrival, so a bouncing piece is no longer marked as moving although
  // its cell has yet to report.
  EndMovingAt(t, arrival);
}

}  // namespace

// ---- address ----

void GridPosition::Row(int value) {
  // A negative value leaves the old row in place; zero is valid, and no upper limit is checked
  // here.
  if (value < 0) {
    ZelDebug::LogDebug("Value is not valid");
    return;
  }
  row = value;
}

void GridPosition::Column(int value) {
  if (value < 0) {
    ZelDebug::LogDebug("Value is not valid");
    return;
  }
  column = value;
}

// ---- cell ----

void Grid::OnCloned(const nw::CloneMap& map) {
  // The copied handles still point into the template, so each is mapped to the matching object of
  // the copy; otherwise drawing on the copy would change the template.
  mainRender = map.Remap(mainRender);
  staticRender = map.Remap(staticRender);
  staticComponents = map.Remap(staticComponents);
  dynamicRender = map.Remap(dynamicRender);
  dynamicComponents = map.Remap(dynamicComponents);
  borders = map.Remap(borders);
  boxCollider = map.Remap(boxCollider);
  // Piece, devices and neighbours belong to the source cell and are dropped, not mapped. The copy
  // has no neighbours until it is linked again.
  tile.Reset();
  conveyor.Reset();
  colorChanger.Reset();
  portal.Reset();
  connectedList.clear();
}

void Grid::SetGridData(GridData::GridType gtype, GridData::GridStaticType gStaticType,
                       GridData::GridDynamicType gDynamicType) {
  gridData.gridType = gtype;
  gridData.gridStaticType = gStaticType;
  gridData.gridDynamicType = gDynamicType;
  // Minus one means no layer count: a cracker cell set up this way ignores clears, because
  // OnTileCleared acts on counts above zero only. The other overload carries a count over.
  gridData.gridDynamicData = -1;
  if (gtype == GridData::GridType::NULL_GRID)
    if (auto* r = mainRender.Get()) r->SetEnabled(false);
}

void Grid::SetGridData(const GridData& data) {
  gridData = data;
}

void Grid::SetGridPosition(const GridPosition& position) {
  gridPosition = position;
}

void Grid::SetTile(Tile* newTile, bool setInCenter) {
  // Raised on a real change of piece only, so setting the same piece again does not silence a
  // report that is still due.
  if (newTile != tile.Get()) ++movement_;
  tile = newTile;
  if (!newTile) {
    // An emptied cell has no piece left whose landing could take it off these lists, so it leaves
    // them at once. The flow controller is not told.
    if (MapController* mc = Map()) {
      mc->RemoveProcessingGrid(this);
      mc->RemoveEmptyGrid(this);
    }
    return;
  }
  nw::GameObject* obj = newTile->gameObject();
  nw::GameObject* container = dynamicComponents.Get();
  if (!obj || !container) {
    nw::Log::Errorf("Grid::SetTile: column {}, row {}: {}", gridPosition.column, gridPosition.row,
                    !obj ? "the piece has no scene object" : "the cell has no dynamic container");
    return;
  }
  obj->SetParent(container, true);
  obj->SetLocalScale({1, 1, 1});
  // Without centring, the piece is left for a move to bring in; MoveTileToCenter starts from the
  // local position it finds and takes its bounce direction from it.
  if (setInCenter) obj->SetLocalPosition({0, 0, 0});
  newTile->grid = this;
}

void Grid::SetDynamicComponent(nw::GameObject* component) {
  if (!component) return;
  nw::GameObject* first = component->GetChild(0);
  // The layer sprite is expected on the container's first child; without a child or a renderer
  // there, the cell has no dynamic renderer and later sprite calls do nothing.
  dynamicRender = first ? first->GetComponent<nw::SpriteRenderer>() : nullptr;
  dynamicComponents = component;
  component->SetParent(gameObject(), true);
}

// ---- sprites ----

namespace {
// The shared body of the three sprite setters; a cell without the renderer is skipped silently.
void ShowOn(nw::SpriteRenderer* r, const std::string& sprite, bool enabled) {
  if (!r) return;
  r->SetEnabled(enabled);
  r->sprite = sprite;
}
}  // namespace

void Grid::SetMainRender(const std::string& sprite, bool enabled) {
  ShowOn(mainRender.Get(), sprite, enabled);
}
void Grid::SetStaticRender(const std::string& sprite, bool enabled) {
  ShowOn(staticRender.Get(), sprite, enabled);
}
void Grid::SetDynamicRender(const std::string& sprite, bool enabled) {
  ShowOn(dynamicRender.Get(), sprite, enabled);
}

void Grid::SetMainRender(nw::SpriteRenderer* render, bool enabled) {
  // The flag goes to the renderer being replaced; the new one keeps its own enabled state.
  if (auto* r = mainRender.Get()) r->SetEnabled(enabled);
  mainRender = render;
}
void Grid::SetStaticRender(nw::SpriteRenderer* render, bool enabled) {
  if (auto* r = staticRender.Get()) r->SetEnabled(enabled);
  staticRender = render;
}
void Grid::SetDynamicRender(nw::SpriteRenderer* render, bool enabled) {
  if (auto* r = dynamicRender.Get()) r->SetEnabled(enabled);
  dynamicRender = render;
}

// ---- neighbours ----

bool Grid::HasGridInDir(Direction dir) const {
  return IsReal(GetGridInDir(dir));
}

Grid::Direction Grid::GetDirOfGrid(const Grid* grid) const {
  Direction found = UNKNOWN;
  if (!grid) return found;
  // Slot 0 stands for UNKNOWN and is skipped, so a result of UNKNOWN means no link. The size test
  // covers a cell whose list is still empty or partly filled.
  for (int d = 1; d < DIR_NUM && d < static_cast<int>(connectedList.size()); ++d)
    if (connectedList[static_cast<size_t>(d)].Get() == grid) found = static_cast<Direction>(d);
  return found;
}

bool Grid::CheckIsAdjacent(const Grid* grid) const {
  if (!grid) return false;
  for (int d = 0; d < DIR_NUM && d < static_cast<int>(connectedList.size()); ++d)
    if (connectedList[static_cast<size_t>(d)].Get() == grid) return true;
  return false;
}

// The position in the list is the direction, so cells must be added in order from slot 0, with
// null for a missing neighbour. The ninth call fills index 8, TOP; leaving one out would shift all
// later directions.
void Grid::AddToConnectedList(Grid* grid) {
  connectedList.emplace_back(grid);
}

Grid::Direction Grid::GetOpposedDir(Direction dir) {
  // TOP is 8, so its opposite is 10 - 8 = 2, BOTTOM; CENTER maps to itself. UNKNOWN gives 10,
  // which is no direction, and GetGridInDir answers null for it.
  return static_cast<Direction>(DIR_NUM - static_cast<int>(dir));
}

nw::Vec3 Grid::GetMapStepWithDirection(Direction dir) {
  switch (dir) {
    case BOTTOM_LEFT:
      return {-1, -1, 0};
    case BOTTOM:
      return {0, -1, 0};
    case BOTTOM_RIGHT:
      return {1, -1, 0};
    case LEFT:
      return {-1, 0, 0};
    case RIGHT:
      return {1, 0, 0};
    case TOP_LEFT:
      return {-1, 1, 0};
    case TOP:
      return {0, 1, 0};
    case TOP_RIGHT:
      return {1, 1, 0};
    default:
      return {0, 0, 0};
  }
}

// A diagonal step is the square root of two times as long as a straight one, so scaling its time
// by that factor keeps the speed equal.
float Grid::GetDropTimeModifierWithDirection(Direction dir) {
  switch (dir) {
    case BOTTOM_LEFT:
    case BOTTOM_RIGHT:
    case TOP_LEFT:
    case TOP_RIGHT:
      return GameConstants::SQRT2;
    default:
      return 1.f;
  }
}

// The two directions 45 degrees to either side of the given one: for BOTTOM, the two lower
// diagonals.
std::vector<Grid::Direction> Grid::GetDroppableDiagonalDirections(Direction dir) {
  switch (dir) {
    case BOTTOM_LEFT:
      return {LEFT, BOTTOM};
    case BOTTOM:
      return {BOTTOM_LEFT, BOTTOM_RIGHT};
    case BOTTOM_RIGHT:
      return {RIGHT, BOTTOM};
    case LEFT:
      return {TOP_LEFT, BOTTOM_LEFT};
    case RIGHT:
      return {TOP_RIGHT, BOTTOM_RIGHT};
    case TOP_LEFT:
      return {LEFT, TOP};
    case TOP:
      return {TOP_LEFT, TOP_RIGHT};
    case TOP_RIGHT:
      return {RIGHT, TOP};
    default:
      return {};
  }
}

// The two directions at right angles to the given one, which is why opposite directions share a
// case.
std::vector<Grid::Direction> Grid::GetAdjacentDirections(Direction dir) {
  switch (dir) {
    case BOTTOM_LEFT:
    case TOP_RIGHT:
      return {TOP_LEFT, BOTTOM_RIGHT};
    case BOTTOM:
    case TOP:
      return {LEFT, RIGHT};
    case BOTTOM_RIGHT:
    case TOP_LEFT:
      return {BOTTOM_LEFT, TOP_RIGHT};
    case LEFT:
    case RIGHT:
      return {TOP, BOTTOM};
    default:
      return {};
  }
}

// ---- devices ----

void Grid::SetColorChanger(ColorChanger* changer) {
  // Null is ignored, so a device cannot be removed through this setter. The hasColorChanger flag
  // is not touched here, yet OnTurnEnded needs both flag and link.
  if (!changer) return;
  colorChanger = changer;
  // It sits in the dynamic container and so travels with it when a belt moves the container;
  // conveyor and portal sit in the static one and stay. The back link is set only if the object
  // could be placed.
  if (Reparent(this, changer->gameObject(), dynamicComponents.Get(), "colour changer")) changer->grid = this;
}

void Grid::SetConveyor(Conveyor* newConveyor) {
  if (!newConveyor) return;
  conveyor = newConveyor;
  if (Reparent(this, newConveyor->gameObject(), staticComponents.Get(), "conveyor")) newConveyor->grid = this;
}

void Grid::SetPortal(Portal* newPortal) {
  if (!newPortal) return;
  portal = newPortal;
  Reparent(this, newPortal->gameObject(), staticComponents.Get(), "portal");
}

void Grid::SetPopsicle(Popsicle* popsicle) {
  // The popsicle hangs on the cell's own object, outside both containers, and the cell keeps no
  // reference to it.
  if (popsicle) Reparent(this, popsicle->gameObject(), gameObject(), "popsicle");
}

void Grid::SetBorder(Border* border) {
  if (!border) return;
  nw::GameObject* obj = border->gameObject();
  if (!obj || !borders) {
    ZelDebug::LogError(!obj ? "frame piece without a scene object" : "cell without a frame container");
    return;
  }
  obj->SetParent(borders.Get(), true);
}

// Picks the belt's shape from its own direction and those of its four straight neighbours. A
// corner is named after the side the belt turns around: coming from the right and leaving
// downwards is TOP_LEFT_CORNER.
ConveyorType Grid::GetConveyorType() const {
  if (!hasConveyor || !conveyor) return ConveyorType::NONE;
  using D = ConveyorDirection;
  auto has = [this](Direction d) {
    Grid* g = GetGridInDir(d);
    return g && g->hasConveyor;
  };
  // The direction of a neighbour's conveyor; false when none is linked.
  auto dirOf = [this](Direction d, D& out) {
    Grid* g = GetGridInDir(d);
    if (!g || !g->conveyor) return false;
    out = g->conveyor->conveyorDirection;
    return true;
  };
  auto is = [&](Direction d, D want) {
    D got;
    return dirOf(d, got) && got == want;
  };
  const D self = conveyor->conveyorDirection;
  const bool top = has(TOP), bottom = has(BOTTOM), left = has(LEFT), right = has(RIGHT);
  // Two belts crossing must be caught before the corners. A cell running UP, with a left neighbour
  // running RIGHT and belts on all sides, would otherwise match BOTTOM_RIGHT_CORNER.
  if (top && bottom && left && right) {
    D t, b, l, r;
    if (dirOf(TOP, t) && dirOf(BOTTOM, b) && dirOf(LEFT, l) && dirOf(RIGHT, r) && t == b && l == r)
      return ConveyorType::LINE;
  }
  // Each corner has two forms, one per travel direction: here from the right and then down, or up
  // from below and then right.
  if (bottom && right && ((self == D::DOWN && is(RIGHT, D::LEFT)) || (self == D::RIGHT && is(BOTTOM, D::UP))))
    return ConveyorType::TOP_LEFT_CORNER;
  if (bottom && left && ((self == D::LEFT && is(BOTTOM, D::UP)) || (self == D::DOWN && is(LEFT, D::RIGHT))))
    return ConveyorType::TOP_RIGHT_CORNER;
  if (top && left && ((self == D::UP && is(LEFT, D::RIGHT)) || (self == D::LEFT && is(TOP, D::DOWN))))
    return ConveyorType::BOTTOM_RIGHT_CORNER;
  if (top && right && ((self == D::UP && is(RIGHT, D::LEFT)) || (self == D::RIGHT && is(TOP, D::DOWN))))
    return ConveyorType::BOTTOM_LEFT_CORNER;
  return ConveyorType::LINE;
}

// ---- reactions ----

bool Grid::Damage(bool isAffectNearby) {
  Tile* t = GetTile();
  if (!t) return false;
  // An ice cage takes the hit itself: the piece is upgraded, and neither the cell's layer nor the
  // neighbours react.
  if (t->tileData.tileModifierType == TileData::TileModifierType::ice_cage) {
    t->OnUpgrade();
    return false;
  }
  // A transforming piece ignores the hit. The cell and its neighbours react only when the piece's
  // own Damage reports true.
  if (!t->isTransforming && t->Damage()) {
    OnTileCleared();
    if (isAffectNearby) AffectNearbyGrid(t);
  }
  return false;
}

void Grid::OnTileCleared() {
  switch (gridData.gridDynamicType) {
    case Dyn::HONEY_GRID: {
      ZelDebug::CellCounterBreaked(this);
      if (EffectController* fx = Effects()) fx->CreateEffectDynamic(this);
      Ref<Grid> self(this);
      // The type stays HONEY_GRID for this 0.1 s, and the sprite goes together with it, after the
      // effect has started.
      BoardTween::Delay(gameObject(), 0.1f, [self] {
        Grid* g = self.Get();
        if (!g) return;
        ClearLayerSprite(g);
        g->gridData.gridDynamicType = Dyn::NORMAL_GRID;
      });
      break;
    }
    case Dyn::ICE_GRID: {
      // The ice is updated before the popsicle controller runs, so the controller meets the cell's
      // new state.
      Ice::UpdateGraphic(this);
      GamePlayController* gp = GamePlayController::Get();
      if (PopsicleController* pc = gp ? gp->popsicleControll.Get() : nullptr) pc->HandlePopsicle();
      break;
    }
    case Dyn::CRACKER_GRID:
      // Each clear takes one layer. From 2 the count drops to 1 and the cell is set up again to
      // match; from 1 it drops to 0, the cracker is counted as broken and the cell becomes normal.
      if (gridData.gridDynamicData <= 0) break;
      if (EffectController* fx = Effects()) fx->CreateEffectDynamic(this);
      --gridData.gridDynamicData;
      if (gridData.gridDynamicData > 0) {
        if (GridSpawner* gs = Spawner()) gs->SetGridProperties(this, gridData);
      } else {
        ZelDebug::CellCounterBreaked(this);
        gridData.gridDynamicType = Dyn::NORMAL_GRID;
        ClearLayerSprite(this);
      }
      break;
    default:
      break;
  }
}

void Grid::AffectNearbyGrid(Tile* tileHandle) {
  for (Direction d : GameConstants::DIRECTIONS_TILE_CLEAR_AFFECTING) {
    // At the board's edge the neighbour is null, and holes are skipped as well.
    Grid* g = GetGridInDir(d);
    if (IsReal(g)) g->OnNearByTileCleared(tileHandle);
  }
}

void Grid::OnNearByTileCleared(Tile* tileHandle) {
  if (Tile* t = GetTile()) t->OnNearbyTileCleared(tileHandle);
}

// Runs the colour changer, then the piece, and returns whether either had work to do. Their times
// overlap rather than add up: 0.5 s and 0.3 s give 0.5 s.
bool Grid::OnTurnEnded(float& timeRef, bool isFinishTurn) {
  bool result = false;
  float local = 0;
  if (isFinishTurn && hasColorChanger && colorChanger && GetTile()) {
    float work = 0;
    if (colorChanger->ChangeColorFruit(GetTile(), work)) {
      result = true;
      local = std::max(0.f, work);
    }
  }
  // The piece is read again because the colour change ran in between.
  if (Tile* t = GetTile()) {
    float own = 0;
    if (t->OnTurnEnded(own, isFinishTurn)) {
      result = true;
      local = std::max(local, own);
    }
  }
  // The caller's time is only ever raised, so one variable can be passed through many cells to
  // collect the longest wait.
  if (local > timeRef) timeRef = local;
  return result;
}

// ---- movements ----

Tile* Grid::StartPieceMove() {
  Tile* t = GetTile();
  if (!t || !t->gameObject()) return nullptr;
  t->isMoving = true;
  // The old tween must stop before a new one starts, or both would drive the same piece's
  // position.
  if (t->moveAction) t->moveAction.Kill();
  ++movement_;
  // From here on the cell counts as busy, so each move built on this must end in FinishMoving,
  // directly or through ReportAt. Without a piece nothing has been changed and callers just
  // return.
  if (MapController* mc = Map()) mc->AddProcessingGrid(this);
  return t;
}

void Grid::ReportAt(float time) {
  // Free-standing, so that it outlives the piece's tweens; but only the cell's latest movement
  // reports. An older one would take the cell off the processing list while a newer piece is
  // still on its way, and the turn would end before the board is quiet.
  Ref<Grid> self(this);
  // The number is copied at the start. If it was 5 and a new piece or move makes it 6, the timer
  // finds a mismatch and does nothing.
  const unsigned movement = movement_;
  BoardTween::Delay(nullptr, time, [self, movement] {
    Grid* cell = self.Get();
    if (cell && cell->movement_ == movement) cell->FinishMoving(false);
  });
}

// Returns the seconds the piece needs beyond the given time: 0.3 for GROW and 0 for the rest. The
// 0.3 s of a bounce is not in the result, only in the delay of the report.
float Grid::MoveTileToCenter(float time, TileMoveFinishType finishType) {
  Tile* t = StartPieceMove();
  if (!t) return 0;
  nw::GameObject* obj = t->gameObject();
  Ref<Grid> self(this);
  Ref<Tile> tr(t);
  const float extra = finishType == Finish::GROW ? 0.3f : 0.f;
  switch (finishType) {
    case Finish::GROW:
      t->moveAction = BoardTween::MoveLocal(obj, {0, 0, 0}, time, BoardTween::Ease::Linear, [self, tr] {
        Tile* p = tr.Get();
        if (!p) return;
        p->moveAction.Reset();
        // The piece shrinks to nothing on arrival and grows back over 0.3 s. The cell reports at
        // the start of the growth, while the moving flag lasts until its end.
        p->gameObject()->SetLocalScale({0, 0, 1});
        BoardTween::ScaleTo(p->gameObject(), {1, 1, 1}, 0.3f);
        if (Grid* g = self.Get()) g->FinishMoving(false);
      });
      break;
    case Finish::BOUNCE: {
      // Read before the tween moves the piece; at the centre the direction would be lost.
      const nw::Vec3 offset = BounceOffset(obj->localPosition());
      nw::KeyTween keys = nw::tween::KeysLocal(obj).PositionFromCurrent(0).Position(time, nw::Vec3::zero());
      Squash(keys, 0, time);
      Land(keys, tr, offset, time);
      t->moveAction = BoardTween::Wrap(keys);
      ReportAt(time + 0.3f);
      break;
    }
    case Finish::NO_ACTION_DIAGONAL:
      t->moveAction = BoardTween::MoveLocal(obj, {0, 0, 0}, time, BoardTween::Ease::OutSine, [tr] {
        if (Tile* p = tr.Get()) p->moveAction.Reset();
      });
      ReportAt(time);
      break;
    case Finish::NO_ACTION:
    case Finish::SWAP: {
      // A swap takes the cell off the lists but skips the landing notice to the flow controller.
      const bool swapping = finishType == Finish::SWAP;
      t->moveAction =
          BoardTween::MoveLocal(obj, {0, 0, 0}, time, BoardTween::Ease::Linear, [self, tr, swapping] {
            if (Tile* p = tr.Get()) p->moveAction.Reset();
            if (Grid* g = self.Get()) g->FinishMoving(swapping);
          });
      break;
    }
  }
  EndMovingAt(t, time + extra);
  return extra;
}

float Grid::MoveTileThroughPortal(nw::Vec3 portalInPosition, nw::Vec3 portalOutPosition, float timeToInPortal,
                                  float timeToMoveCenterGrid, TileMoveFinishType finishType) {
  Tile* t = StartPieceMove();
  if (!t) return 0;
  nw::GameObject* obj = t->gameObject();
  const bool bounce = finishType == Finish::BOUNCE;
  nw::KeyTween keys =
      nw::tween::KeysLocal(obj).PositionFromCurrent(0).Position(timeToInPortal, portalInPosition);
  // The squash starts with the fall, before the portal, so ArriveFrom is told not to squash again
  // at the exit. Finish types other than BOUNCE get a plain arrival here.
  if (bounce) Squash(keys, 0, timeToInPortal + timeToMoveCenterGrid);
  ArriveFrom(this, t, keys, timeToInPortal, portalOutPosition, false, timeToMoveCenterGrid, bounce);
  return 0;
}

float Grid::MoveTileFromSpawner(nw::Vec3 spawnerPosition, float timeToMoveToSpawner,
                                float timeToMoveCenterGrid, TileMoveFinishType finishType) {
  Tile* t = StartPieceMove();
  if (!t) return 0;
  const bool bounce = finishType == Finish::BOUNCE;
  nw::KeyTween keys = nw::tween::KeysLocal(t->gameObject());
  ArriveFrom(this, t, keys, timeToMoveToSpawner, spawnerPosition, bounce, timeToMoveCenterGrid, bounce);
  return 0;
}

void Grid::FinishMoving(bool swapping) {
  if (MapController* mc = Map()) {
    // The lists are cleared before the notice goes out, so the flow controller no longer finds
    // this cell busy when it reacts.
    mc->RemoveProcessingGrid(this);
    mc->RemoveEmptyGrid(this);
  }
  if (!swapping)
    if (GamePlayController* gp = GamePlayController::Get()) gp->OnTileFinishedMoving();
}

// Moves the whole container, with all it holds, not the piece alone. It bypasses StartPieceMove,
// so the cell joins no list and sends no landing report.
float Grid::MoveDynamicComponentToCenter(float time) {
  nw::GameObject* container = dynamicComponents.Get();
  if (!container) return 0;
  Ref<Tile> tr(GetTile());
  if (Tile* t = tr.Get()) t->isMoving = true;
  BoardTween::MoveLocal(container, {0, 0, 0}, time, BoardTween::Ease::Linear, [tr] {
    if (Tile* t = tr.Get()) t->isMoving = false;
  });
  return 0;
}

// Two legs in the cell's local space: out to destFrom, a jump to sourceTo, then in to the centre.
// The piece counts as moving for the sum of both times, for example 0.1 + 0.1 = 0.2 s.
float Grid::MoveDynamicComponentByBelt(nw::Vec3 destFrom, nw::Vec3 sourceTo, float timeToDestFrom,
                                       float timeToMoveCenterGrid) {
  nw::GameObject* container = dynamicComponents.Get();
  if (!container) return 0;
  // The piece is fixed at the start, so the flag is cleared on the one that was set even if the
  // cell holds another by then.
  Ref<Tile> tr(GetTile());
  if (Tile* t = tr.Get()) t->isMoving = true;
  nw::Handle<nw::GameObject> hc(container);
  BoardTween::MoveLocal(container, destFrom, timeToDestFrom, BoardTween::Ease::Linear,
                        [hc, tr, sourceTo, timeToMoveCenterGrid] {
                          nw::GameObject* c = hc.Get();
                          if (!c) return;
                          c->SetLocalPosition(sourceTo);
                          BoardTween::MoveLocal(c, {0, 0, 0}, timeToMoveCenterGrid, BoardTween::Ease::Linear,
                                                [tr] {
                                                  if (Tile* t = tr.Get()) t->isMoving = false;
                                                });
                        });
  return 0;
}

// Slides the layer sprite alone; the piece is neither moved nor marked as moving.
float Grid::MoveDynamicRenderToCenter(float time) {
  if (auto* r = dynamicRender.Get())
    if (r->gameObject()) BoardTween::MoveLocal(r->gameObject(), {0, 0, 0}, time);
  return 0;
}
