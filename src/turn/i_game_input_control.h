#pragma once
// The receiver of touch reports: the world point of the touch, the scene object it hit and the
// touch's phase.
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "turn/game_enum.h"

class IGameInputControl {
 public:
  virtual ~IGameInputControl() = default;
  // One report.
  virtual void UpdateInput(nw::Vec2 pos, nw::GameObject* obj, GameEnum::InputState inState) = 0;
  // Forgets the selection.
  virtual void DisposeInput() = 0;
};
