#pragma once
// The tween or timer that drives a piece's current movement; a newer movement kills it.
#include "platform/tween/tween_manager.h"

class MoveAction {
 public:
  MoveAction() = default;
  explicit MoveAction(nw::TweenRef tween) : tween_(tween), set_(true) {}

  // Cancels the tween or timer when it still runs; the action is none afterwards.
  void Kill() {
    if (!set_) return;
    nw::TweenRef t = tween_;
    Reset();
    t.Kill();
  }
  void Reset() {
    tween_ = {};
    set_ = false;
  }
  bool IsRunning() const { return set_ && tween_.IsActive(); }
  explicit operator bool() const { return set_; }

 private:
  nw::TweenRef tween_;
  bool set_ = false;
};
