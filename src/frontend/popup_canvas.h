#pragma once
// The popups of the stack are drawn in reference pixels: 854 units span the screen's height.
// PopupCanvas keeps its object on the main camera and scales it so that this holds for any
// camera, so a popup shows whole and centred in every scene at any window size (the view is never
// narrower than the reference shape).
#include "platform/engine/object.h"

class PopupCanvas : public nw::Component {
 public:
  static constexpr float REFERENCE_HEIGHT = 854.f;

  PopupCanvas() = default;
  PopupCanvas(const PopupCanvas&) = default;
  void Awake() override { Fit(); }
  void OnEnable() override { Fit(); }
  void LateUpdate() override { Fit(); }
  // Puts the object on the main camera at the reference scale; nothing without a camera.
  void Fit();
};
