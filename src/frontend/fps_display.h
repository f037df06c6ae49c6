#pragma once
// The frame-rate read-out: a smoothed frame time, written as "FPS: 60 fps (16.7 ms)" into its
// text twice a second. Real (unscaled) frame time is measured, so a paused game still reads.
#include <string>

#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/scheduler.h"

class FPSDisplay : public nw::Component {
 public:
  FPSDisplay() = default;
  FPSDisplay(const FPSDisplay&) = default;
  void Start() override;
  void Update() override;

  nw::Handle<nw::TextRenderer> textui;
  float deltaTime = 0;  // smoothed frame time, seconds
  float fps = 0;        // last shown
  float msec = 0;       // last shown, milliseconds

  // "FPS: <fps> fps (<msec> ms)": frames per second whole, the frame time with one decimal, both
  // rounded half away from zero.
  static std::string Text(float msec, float fps);
  // The value with `decimals` decimals, rounded half away from zero on the shortest decimal
  // form of the float (so 16.65f gives "16.7").
  static std::string Round(float value, int decimals);

  // A read-out in the top-left corner of every scene's view, kept across scene changes (the
  // window's developer option).
  static nw::GameObject* CreateOverlay();

 private:
  void Smooth();
  nw::Sequence Show();
};
