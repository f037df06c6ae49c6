#pragma once
// The conveyors of a level: every belt segment, the links that close a belt from its last segment
// back to its first, and the snapshot lists of the conveyor step, sized once when the board is
// built.
#include <vector>

#include "board/grid_data.h"
#include "board/ref.h"
#include "platform/engine/object.h"

class Conveyor;
class ColorChanger;
class Grid;
class Tile;

// A link from a belt's last segment to its first: the contents of fromConveyor's cell go to
// toConveyor's cell instead of to fromConveyor's neighbour.
class ConveyorBelt {
 public:
  ConveyorBelt() = default;
  ConveyorBelt(Conveyor* from, Conveyor* to);

  Ref<Conveyor> fromConveyor;
  Ref<Conveyor> toConveyor;
};

class ConveyorBeltController : public nw::Component {
 public:
  ConveyorBeltController() = default;
  ConveyorBeltController(const ConveyorBeltController&) = default;

  // ---- fields, in order ----
  std::vector<Ref<Conveyor>> conveyorList;     // in the order of the level's conveyor records
  std::vector<ConveyorBelt> conveyorBeltList;  // in level order
  bool hasConveyor = false;                    // the level has conveyor records
  Ref<Grid> templateGrid;                      // not used
  static inline bool conveyTurned = false;     // the step ran in this turn
  std::vector<Ref<Tile>> newTileList;
  std::vector<GridData::GridDynamicType> newGridDynamicTypeList;
  std::vector<int> newDynamicDataList;
  std::vector<nw::Handle<nw::GameObject>> newDynamicTransformList;
  std::vector<Ref<ColorChanger>> newColorChangerList;

  // Makes the five snapshot lists anew, each with room for numberCache entries.
  void InitCacheData(int numberCache);

  // The first link (in list order) that starts at conveyor: its toConveyor and true; otherwise
  // toConveyor is none and the answer is false.
  bool CheckConveyorInBelt(const Conveyor* conveyor, Conveyor*& toConveyor) const;
};
