#pragma once
// A touch button: a touch that begins and ends inside its rectangle (size in the object's local
// units, centred on it) clicks it. While the scene's popup stack shows a popup, only the buttons
// of the top popup react, and a button that is not interactable ignores touches and clicks.
#include <functional>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

class UiButton : public nw::Component {
 public:
  UiButton() = default;
  UiButton(const UiButton&) = default;
  void Update() override;

  nw::Vec2 size{1, 1};
  bool interactable = true;
  std::function<void()> onClick;
  // When set, only a touch at a world point it answers true for reaches the button.
  std::function<bool(nw::Vec2)> reach;

  // Whether a world point lies inside the button.
  bool Contains(nw::Vec2 world) const;
  // A click, as a touch would make it.
  void Click();

 private:
  bool ReactsNow() const;
  bool pressed_ = false;
};
