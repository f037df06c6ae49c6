/*
 * Builds a board's cells and devices by copying scene templates, and turns level records into
 * links and sprites. Each cell goes through CreateNewGrid, then CreateGridConnectedList, which
 * stores it in the shared array and ties it to the neighbours already there, so the order in which
 * cells are entered doesn't matter. Devices are copied without a parent and handed to their cell.
 * Conveyors need a second pass, SetConveyorsProperties, because their sprite depends on the shape
 * the cell reports.
 */
#include "board/grid_spawner.h"

#include "board/grid.h"
#include "level/level_records.h"
#include "pieces/color_changer.h"
#include "pieces/conveyor.h"
#include "pieces/conveyor_types.h"
#include "pieces/portal.h"
#include "platform/engine/log.h"
#include "services/zel_debug.h"

using Dyn = GridData::GridDynamicType;

// The result points into the list itself, so it holds until that list changes. A sprite list left
// short on the scene object gives none here instead of a read past its end.
const std::string* GridSpawner::Sprite(const std::vector<std::string>& list, int index) const {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<size_t>(index)];
}

// Template and sprite are both looked up before anything is copied, so these failures leave no
// object behind. A copy that turns out to have no Grid is destroyed before returning.
Grid* GridSpawner::CreateNewGrid(nw::GameObject* parent, nw::Vec3 position, int mainSpriteGridIndex) {
  Grid* templ = gridPrefab.Get();
  if (!templ || !templ->gameObject()) {
    ZelDebug::LogError("no cell template");
    return nullptr;
  }
  const std::string* sprite = Sprite(mainSpriteGrid, mainSpriteGridIndex);
  if (!sprite) {
    ZelDebug::LogError("no cell background " + std::to_string(mainSpriteGridIndex));
    return nullptr;
  }
  nw::GameObject* obj = nw::GameObject::Instantiate(templ->gameObject(), parent);
  Grid* grid = obj ? obj->GetComponent<Grid>() : nullptr;
  if (!grid) {
    ZelDebug::LogError(obj ? "the cell template has no cell" : "the cell template could not be copied");
    if (obj) nw::GameObject::Destroy(obj);
    return nullptr;
  }
  // The copy is switched on explicitly, so the template itself may be kept inactive in the scene.
  obj->SetActive(true);
  obj->SetLocalRotation(0);
  obj->SetLocalScale({1, 1, 1});
  obj->SetLocalPosition(position);
  grid->SetMainRender(*sprite, true);
  return grid;
}

// Call once per cell while the board grows. A null grid just empties the slot.
void GridSpawner::CreateGridConnectedList(Grid* grid, GridArray& gridArray, int width, int height, int px,
                                          int py) {
  // The stated size and the real size of the array are both checked, since the write below indexes
  // the array directly.
  if (px < 0 || py < 0 || px >= width || py >= height || px >= static_cast<int>(gridArray.size()) ||
      py >= static_cast<int>(gridArray[static_cast<size_t>(px)].size())) {
    ZelDebug::LogError("cell " + std::to_string(px) + "_" + std::to_string(py) + " is outside the board");
    return;
  }
  gridArray[static_cast<size_t>(px)][static_cast<size_t>(py)] = grid;
  if (!grid) return;
  // The list is replaced, not resized, so links from an earlier entry don't survive; ConnectGrid
  // needs the DIR_NUM slots to exist already.
  grid->connectedList.assign(Grid::DIR_NUM, Ref<Grid>());
  ConnectGrid(grid, gridArray, width, height, px, py);
}

// Writes both ends of each link. For a neighbour found in slot 8 (TOP), this cell goes into the
// neighbour's slot 10 - 8 = 2 (BOTTOM). A neighbour not yet in the array is passed over here and
// makes the link when it is entered itself.
void GridSpawner::ConnectGrid(Grid* grid, GridArray& gridArray, int colNumber, int rowNumber, int px,
                              int py) {
  if (!grid) return;
  for (int d = 0; d < Grid::DIR_NUM; ++d) {
    nw::Vec3 step = Grid::GetMapStepWithDirection(static_cast<Grid::Direction>(d));
    Grid* other = GetGridInArray(gridArray, colNumber, rowNumber, px + static_cast<int>(step.x),
                                 py + static_cast<int>(step.y));
    // UNKNOWN has no opposite slot: 10 - 0 = 10 would lie past the end of the list.
    if (d == 0 || !other) continue;
    grid->connectedList[static_cast<size_t>(d)] = other;
    // Resizing keeps the links the neighbour already has; assigning a fresh list would drop them.
    if (other->connectedList.size() < static_cast<size_t>(Grid::DIR_NUM))
      other->connectedList.resize(Grid::DIR_NUM);
    other->connectedList[static_cast<size_t>(Grid::DIR_NUM - d)] = grid;
  }
}

Grid* GridSpawner::GetGridInArray(const GridArray& gridArray, int colNumber, int rowNumber, int px, int py) {
  if (px < 0 || py < 0 || px >= colNumber || py >= rowNumber) return nullptr;
  // The array may be smaller than the stated size, or have columns of unequal length; such places
  // read as empty.
  if (px >= static_cast<int>(gridArray.size())) return nullptr;
  const auto& column = gridArray[static_cast<size_t>(px)];
  if (py >= static_cast<int>(column.size())) return nullptr;
  return column[static_cast<size_t>(py)].Get();
}

// Gives the address one step away without checking it against the board, so the result can be
// negative or past the edge.
void GridSpawner::GetDirectionInDir(int x, int y, int dir, int& outx, int& outy) {
  nw::Vec3 step = Grid::GetMapStepWithDirection(static_cast<Grid::Direction>(dir));
  outx = x + static_cast<int>(step.x);
  outy = y + static_cast<int>(step.y);
}

// Picks the layer sprite from type and strength: cracker of strength 2 gives 0 + 2 - 1 = 1
// (CRACKER_2X), ice of strength 3 gives 4 + 3 - 1 = 6 (ICE_3X). Honey has one sprite whatever its
// strength. With no layer, or a strength outside 1 to 3, the method returns without touching the
// sprite, so it doesn't clear an old one.
void GridSpawner::SetGridDynamicRender(Grid* grid) {
  if (!grid) return;
  const int strength = grid->gridData.gridDynamicData;
  int index = -1;
  switch (grid->gridData.gridDynamicType) {
    case Dyn::HONEY_GRID:
      index = HONEY;
      break;
    case Dyn::CRACKER_GRID:
      if (strength >= 1 && strength <= 3) index = CRACKER_1X + strength - 1;
      break;
    case Dyn::ICE_GRID:
      if (strength >= 1 && strength <= 3) index = ICE_1X + strength - 1;
      break;
    default:
      break;
  }
  if (index < 0) return;
  if (const std::string* sprite = Sprite(dynamicSpriteGrid, index))
    grid->SetDynamicRender(*sprite, true);
  else
    nw::Log::Debug("no layer sprite " + std::to_string(index));
}

// The record must be stored first, because the sprite is chosen from the cell's own copy.
void GridSpawner::SetGridProperties(Grid* grid, const GridData& gridData) {
  if (!grid) return;
  grid->SetGridData(gridData);
  SetGridDynamicRender(grid);
}

void GridSpawner::SetGridStaticRender(Grid*) {}

// A record with an empty type or colour means no colour changer here, and nothing is created.
void GridSpawner::CreateNewColorChanger(Grid* grid, const P_Color_Changer& pColorChanger) {
  if (!grid || WordText(pColorChanger.type).empty() || WordText(pColorChanger.color).empty()) return;
  if (!colorChangerPrefab) return;
  nw::GameObject* obj = nw::GameObject::Instantiate(colorChangerPrefab.Get(), nullptr);
  if (!obj) return;
  obj->SetActive(true);
  ColorChanger* changer = obj->GetComponent<ColorChanger>();
  if (!changer) {
    nw::GameObject::Destroy(obj);
    return;
  }
  changer->SetColorChangerProperties(pColorChanger, colorChangerSprite);
  grid->SetColorChanger(changer);
}

Conveyor* GridSpawner::CreateNewConveyor(Grid* grid, const P_Conveyor& pConveyor) {
  if (!grid || WordText(pConveyor.type_Conveyor).empty() || WordText(pConveyor.data_Conveyor).empty())
    return nullptr;
  if (!conveyorPrefab) return nullptr;
  nw::GameObject* obj = nw::GameObject::Instantiate(conveyorPrefab.Get(), nullptr);
  if (!obj) return nullptr;
  obj->SetActive(true);
  Conveyor* conveyor = obj->GetComponent<Conveyor>();
  if (!conveyor) {
    nw::GameObject::Destroy(obj);
    return nullptr;
  }
  // A word that matches none of the four leaves the direction the template came with.
  const std::string word = TrimLevelWord(WordText(pConveyor.data_Conveyor));
  if (word == "up")
    conveyor->SetConveyorDirection(ConveyorDirection::UP);
  else if (word == "down")
    conveyor->SetConveyorDirection(ConveyorDirection::DOWN);
  else if (word == "left")
    conveyor->SetConveyorDirection(ConveyorDirection::LEFT);
  else if (word == "right")
    conveyor->SetConveyorDirection(ConveyorDirection::RIGHT);
  grid->SetConveyor(conveyor);
  return conveyor;
}

// Run this after the conveyors are placed on their cells. The direction set at creation is passed
// back unchanged; shape and sprite are what this pass adds.
void GridSpawner::SetConveyorsProperties(const std::vector<Ref<Conveyor>>* conveyorList) {
  if (!conveyorList || conveyorList->empty()) return;
  for (const auto& ref : *conveyorList) {
    Conveyor* c = ref.Get();
    if (!c || !c->gameObject()) continue;
    // The cell is found by climbing two parents, conveyor to container to cell, so a change to
    // that hierarchy makes conveyors drop out here silently.
    nw::GameObject* container = c->gameObject()->parent();
    nw::GameObject* cellObj = container ? container->parent() : nullptr;
    Grid* cell = cellObj ? cellObj->GetComponent<Grid>() : nullptr;
    if (!cell) continue;
    ConveyorType shape = cell->GetConveyorType();
    if (shape == ConveyorType::NONE) continue;
    const int index = shape == ConveyorType::LINE ? CONVEYOR_LINE_INDEX : CONVEYOR_CORNER_INDEX;
    const std::string* sprite = Sprite(staticSpriteGrid, index);
    if (!sprite) {
      nw::Log::Errorf("GridSpawner: the cell sprites have no conveyor sprite {}", index);
      continue;
    }
    c->SetProperties(shape, c->conveyorDirection, *sprite);
  }
}

Portal* GridSpawner::CreateNewPortal(Grid* grid, const P_Portal& pPortal) {
  if (!grid || WordText(pPortal.type).empty()) return nullptr;
  if (!portalPrefab) return nullptr;
  nw::GameObject* obj = nw::GameObject::Instantiate(portalPrefab.Get(), nullptr);
  if (!obj) return nullptr;
  obj->SetActive(true);
  Portal* portal = obj->GetComponent<Portal>();
  if (!portal) {
    nw::GameObject::Destroy(obj);
    return nullptr;
  }
  const std::string word = TrimLevelWord(WordText(pPortal.type));
  if (word == "portal_inlet") {
    if (const std::string* s = Sprite(staticSpriteGrid, PORTAL_INLET_INDEX))
      portal->SetProperties(Portal::PortalType::INTLET, pPortal.data, *s);
  } else if (word == "portal_outlet") {
    if (const std::string* s = Sprite(staticSpriteGrid, PORTAL_OUTLET_INDEX))
      portal->SetProperties(Portal::PortalType::OUTLET, pPortal.data, *s);
  }
  // Cell and portal are each told about the other, so either can be reached from its partner.
  grid->SetPortal(portal);
  portal->SetGrid(grid);
  return portal;
}
