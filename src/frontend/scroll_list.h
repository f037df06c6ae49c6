#pragma once
// A vertical scroll list: its content object holds pages stacked from the top (child 0) down,
// each pageHeight tall, and is moved inside a viewport centred on this object by dragging
// (finger 0) and by the mouse wheel. A released drag glides on and slows down; the content never
// leaves the viewport's edges. Disabled, the list does not move.
//
// The content's pivot is the edge kept in place when pages are added or removed: 1 the top,
// 0 the bottom, 0.5 the middle. The normalized position is 1 with the top of the content in view
// and 0 with its bottom in view.
#include <functional>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

class ScrollList : public nw::Component {
 public:
  ScrollList() = default;
  ScrollList(const ScrollList&) = default;
  void Update() override;
  void LateUpdate() override;

  nw::Handle<nw::GameObject> content;
  nw::Vec2 viewportSize{480, 854};
  float pageHeight = 720;
  float wheelStep = 140;            // content units per wheel notch
  float decelerationRate = 0.135f;  // share of the glide speed left after one second
  float dragThreshold = 12;         // a touch that moved further is a drag, not a tap
  std::function<bool()> held;       // while it answers true, touches and the wheel are ignored

  float contentHeight() const;
  // Whether a world point lies inside the viewport.
  bool InViewport(nw::Vec2 world) const;
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  void SetPivot(float pivotY) { pivot_ = pivotY; }
  float pivot() const { return pivot_; }
  // The content's top edge in this object's local units.
  float contentTop() const { return top_; }
  void SetContentTop(float top);
  // Places the pages and the content now (also done after every frame while enabled).
  void Layout();
  void StopMovement() { velocity_ = 0; }
  // Whether the latest touch has been a drag; a button under the list ignores it then.
  bool Dragged() const { return dragged_; }

 private:
  void Clamp();
  float top_ = 0;
  float laidHeight_ = -1;
  float pivot_ = 1;
  float velocity_ = 0;
  bool dragging_ = false;
  bool dragged_ = false;
  float lastY_ = 0;
  float travelled_ = 0;
};
