#pragma once
// A rectangle laid out on its parent: its lower-left and upper-right corners (offsetMin,
// offsetMax) in the parent's local units, measured from the parent's centre. Setting the offsets
// moves the object's local position to the rectangle's centre, so what the rectangle holds is
// drawn where the rectangle is.
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace nw {

class RectTransform : public Component {
 public:
  RectTransform() = default;
  RectTransform(const RectTransform&) = default;

  Vec2 offsetMin() const { return min_; }
  Vec2 offsetMax() const { return max_; }
  void SetOffsetMin(Vec2 v) {
    min_ = v;
    Place();
  }
  void SetOffsetMax(Vec2 v) {
    max_ = v;
    Place();
  }
  // A rectangle of this size centred on the parent's centre.
  void SetSize(Vec2 size) {
    min_ = size * -0.5f;
    max_ = size * 0.5f;
    Place();
  }
  float width() const { return max_.x - min_.x; }
  float height() const { return max_.y - min_.y; }
  Vec2 center() const { return (min_ + max_) * 0.5f; }

 private:
  void Place() {
    if (GameObject* o = gameObject()) {
      Vec3 p = o->localPosition();
      o->SetLocalPosition({center().x, center().y, p.z});
    }
  }
  Vec2 min_{}, max_{};
};

}  // namespace nw
