#include "pieces/conveyor_belt_controller.h"

#include <algorithm>

#include "pieces/conveyor.h"

ConveyorBelt::ConveyorBelt(Conveyor* from, Conveyor* to) : fromConveyor(from), toConveyor(to) {}

void ConveyorBeltController::InitCacheData(int numberCache) {
  const size_t n = static_cast<size_t>(std::max(numberCache, 0));
  newTileList = {};
  newGridDynamicTypeList = {};
  newDynamicDataList = {};
  newDynamicTransformList = {};
  newColorChangerList = {};
  newTileList.reserve(n);
  newGridDynamicTypeList.reserve(n);
  newDynamicDataList.reserve(n);
  newDynamicTransformList.reserve(n);
  newColorChangerList.reserve(n);
}

bool ConveyorBeltController::CheckConveyorInBelt(const Conveyor* conveyor, Conveyor*& toConveyor) const {
  toConveyor = nullptr;
  if (!conveyor || conveyorBeltList.empty()) return false;
  for (const ConveyorBelt& belt : conveyorBeltList) {
    if (belt.fromConveyor.Get() != conveyor) continue;
    toConveyor = belt.toConveyor.Get();
    return true;
  }
  return false;
}
