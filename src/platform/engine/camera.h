#pragma once
// Orthographic 2D camera: screen pixels to world and back.
#include "platform/engine/object.h"

namespace nw {

class Camera : public Component {
 public:
  float orthographicSize = 5.f;  // half the visible height in world units
  Color backgroundColor{0.1f, 0.1f, 0.15f, 1};
  bool isMain = true;

  void OnEnable() override;
  void OnDisable() override;

  static Camera* main();
  Vec3 ScreenToWorldPoint(Vec2 screen) const;
  Vec2 WorldToScreenPoint(Vec3 world) const;
  float aspect() const;
};

}  // namespace nw
