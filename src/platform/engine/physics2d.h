#pragma once
// Box colliders and a point ray cast, for touches on the board.
#include <vector>

#include "platform/engine/object.h"

namespace nw {

class BoxCollider2D : public Component {
 public:
  Vec2 size{1, 1};
  Vec2 offset{0, 0};

  BoxCollider2D() = default;
  BoxCollider2D(const BoxCollider2D& o) : Component(o), size(o.size), offset(o.offset) {}
  void Awake() override;
  void OnDestroy() override;
  bool OverlapPoint(Vec2 world) const;
};

struct RaycastHit2D {
  BoxCollider2D* collider = nullptr;
  Vec2 point;
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  // The collider under a world point (the one created last wins when several overlap).
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction = {0, 0}, float distance = 0);
  static std::vector<BoxCollider2D*>& colliders();
};

}  // namespace nw
