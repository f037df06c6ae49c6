#pragma once
// An on/off switch: a click flips it, its check mark shows while it is on, and onValueChanged runs
// after every change made by a click or by SetIsOn with a new value. Clicks come from a UiButton
// on the same object.
#include <functional>

#include "platform/engine/object.h"

class UiToggle : public nw::Component {
 public:
  UiToggle() = default;
  UiToggle(const UiToggle&) = default;

  nw::Handle<nw::GameObject> checkmark;
  std::function<void(bool)> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  // Without onValueChanged.
  void SetIsOnWithoutNotify(bool on);
  void Flip() { SetIsOn(!isOn_); }

 private:
  bool isOn_ = true;
};
