#pragma once
// Makes the board's cells and the devices placed on them, links the cells with their neighbours
// and draws a cell's layer sprite from its record.
#include <string>
#include <vector>

#include "board/grid_data.h"
#include "board/ref.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

class Grid;
class Conveyor;
class Portal;
struct P_Color_Changer;
struct P_Conveyor;
struct P_Portal;

// The cells while a board is built, indexed [column][row].
using GridArray = std::vector<std::vector<Ref<Grid>>>;

class GridSpawner : public nw::Component {
 public:
  enum StaticSpriteIndex {
    CONVEYOR_CORNER_INDEX = 0,
    CONVEYOR_LINE_INDEX = 1,
    PORTAL_INLET_INDEX = 2,
    PORTAL_OUTLET_INDEX = 3
  };
  enum DynamicSpriteIndex {
    CRACKER_1X = 0,
    CRACKER_2X = 1,
    CRACKER_3X = 2,
    HONEY = 3,
    ICE_1X = 4,
    ICE_2X = 5,
    ICE_3X = 6
  };

  GridSpawner() = default;
  GridSpawner(const GridSpawner&) = default;

  // ---- set on the scene object ----
  Ref<Grid> gridPrefab;
  nw::Handle<nw::GameObject> conveyorPrefab;
  nw::Handle<nw::GameObject> colorChangerPrefab;
  nw::Handle<nw::GameObject> portalPrefab;
  std::vector<std::string> mainSpriteGrid;      // by checkerboard index 0 or 1
  std::vector<std::string> staticSpriteGrid;    // by StaticSpriteIndex
  std::vector<std::string> dynamicSpriteGrid;   // by DynamicSpriteIndex
  std::vector<std::string> colorChangerSprite;  // by colour

  // A new cell under parent at the local position; none when it could not be made.
  Grid* CreateNewGrid(nw::GameObject* parent, nw::Vec3 position, int mainSpriteGridIndex);
  // Enters the cell in the array at (px, py), gives it a fresh neighbour list and links it.
  void CreateGridConnectedList(Grid* grid, GridArray& gridArray, int width, int height, int px, int py);
  void ConnectGrid(Grid* grid, GridArray& gridArray, int colNumber, int rowNumber, int px, int py);
  static Grid* GetGridInArray(const GridArray& gridArray, int colNumber, int rowNumber, int px, int py);
  static void GetDirectionInDir(int x, int y, int dir, int& outx, int& outy);

  void SetGridDynamicRender(Grid* grid);
  void SetGridProperties(Grid* grid, const GridData& gridData);
  void SetGridStaticRender(Grid* grid);

  void CreateNewColorChanger(Grid* grid, const P_Color_Changer& pColorChanger);
  Conveyor* CreateNewConveyor(Grid* grid, const P_Conveyor& pConveyor);
  void SetConveyorsProperties(const std::vector<Ref<Conveyor>>* conveyorList);
  Portal* CreateNewPortal(Grid* grid, const P_Portal& pPortal);

 private:
  const std::string* Sprite(const std::vector<std::string>& list, int index) const;
};
