#pragma once
// An interface event as the scene editor binds one: the action runs each time the object is
// switched on (its own or a parent's switch), so what it shows is set anew at every showing.
#include <functional>

#include "platform/engine/object.h"

class ShowEvent : public nw::Component {
 public:
  ShowEvent() = default;
  ShowEvent(const ShowEvent&) = default;
  void OnEnable() override {
    if (action) action();
  }

  std::function<void()> action;
};
