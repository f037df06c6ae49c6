#pragma once
// The conveyors of a level: every belt segment, the links that close a belt from its last segment
// back to its first, and the once-per-turn step that hands each cell's contents (piece, layer,
// colour changer, all under the cell's layer container) one cell on along the belt.
//
// Only segments on a closed belt move. A segment whose way leads off the board, into a hole, into
// a cell without a conveyor, or into a cell that another segment feeds first, keeps its contents,
// and so does every segment behind it: each piece stays on the board exactly once.
#include <functional>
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

  // Kept for the scene editor; they do nothing.
  void AddConveyorToList(Conveyor*) {}
  void Convey() {}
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

  // Seconds the contents take to slide one cell, and each half of a jump over a belt link.
  static constexpr float BELT_JUMP_HALF = 0.075f;

  // Makes the five snapshot lists anew, each with room for numberCache entries.
  void InitCacheData(int numberCache);

  // The first link (in list order) that starts at conveyor: its toConveyor and true; otherwise
  // toConveyor is none and the answer is false.
  bool CheckConveyorInBelt(const Conveyor* conveyor, Conveyor*& toConveyor) const;

  // The turn's conveyor step: true (time 0.01) when it ran, false (time 0) when the level has no
  // conveyors or the step already ran in this turn. Holds the flow for the 0.15 s slide.
  bool HandleConvey(float& time);

 private:
  // Where segment i hands its contents, or none when it holds still this turn.
  std::vector<Grid*> destinations_;
  std::vector<int> snapshotOf_;  // segment -> snapshot entry, -1 when it took none
  std::function<void()> release_;
  bool movesFound_ = false;
  void FindMoves();
};
