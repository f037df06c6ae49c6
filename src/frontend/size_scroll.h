#pragma once
// The level map's list of levels; here its music and its back key, which opens "Home" at once.
#include "platform/engine/object.h"

class SizeScroll : public nw::Component {
 public:
  SizeScroll() = default;
  SizeScroll(const SizeScroll&) = default;
  void Start() override;
  void Update() override;

  // Opens a level through the loading handler.
  void PlayLevel(int level);
  void Btn_Exit();
};
