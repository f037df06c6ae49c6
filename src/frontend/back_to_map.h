#pragma once
// The game scene's back key until its pause dialog takes it: offered to the popup stack first,
// then back to the level map through the loading handler.
#include "platform/engine/object.h"

class BackToMap : public nw::Component {
 public:
  BackToMap() = default;
  BackToMap(const BackToMap&) = default;
  void Update() override;
};
