#pragma once
// Puts its object's text (or, without one, its sprite) on a chosen sorting layer and order when
// the scene starts.
#include <string>

#include "platform/engine/object.h"

class SortText : public nw::Component {
 public:
  SortText() = default;
  SortText(const SortText&) = default;
  void Start() override;

  std::string sortingLayerName;
  int sortingOrder = 0;
};
