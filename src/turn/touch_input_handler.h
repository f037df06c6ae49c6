#pragma once
// Reads the first touch of each frame, casts it onto the board's colliders and reports the hit,
// with the touch's phase, to the input receiver. A touch that hits nothing is not reported; a
// second finger is ignored. The flow controller calls UpdateUserInput once per frame while input
// is on.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/physics2d.h"

class IGameInputControl;

class TouchInputHandler : public nw::Component {
 public:
  static constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFFu;

  TouchInputHandler() = default;
  TouchInputHandler(const TouchInputHandler&) = default;

  // ---- fields ----
  // The object layers (GameObject::layer, one bit each) the cast may hit: the cells' colliders.
  std::uint32_t touchInputMask = ALL_LAYERS;
  // Where the reports go; the board builder sets the swap input control.
  std::shared_ptr<IGameInputControl> inputReceiver;
  // World point of the latest touch read.
  static inline nw::Vec2 LastestTouchPosition;
  // Objects hit in this frame, and in the last one.
  std::vector<nw::Handle<nw::GameObject>> touchList;
  std::vector<nw::Handle<nw::GameObject>> touchesOld;
  // The latest cast (its collider is only compared, never followed after the frame).
  nw::RaycastHit2D hit;

  // Reads this frame's touch.
  void UpdateUserInput();
  static nw::Vec2 GetLatestTouchPosition() { return LastestTouchPosition; }

  // The collider under a world point on a layer of mask (the one created last wins), or none.
  static nw::RaycastHit2D Cast(nw::Vec2 point, std::uint32_t mask);
};
