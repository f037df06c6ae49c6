#pragma once
// SDL events to the engine's input: the left mouse button and fingers become touches, the wheel
// scrolls, Escape and the Android back key become the back key.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/engine/input.h"

union SDL_Event;

namespace nw::sdl {

// Window size (SDL's event coordinates) and drawable size (the renderer's pixels), and the
// game's view inside the drawable (pixels, origin top left; a width of 0 is the whole drawable).
struct Viewport {
  int windowWidth = 480, windowHeight = 854;
  int drawableWidth = 480, drawableHeight = 854;
  int viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;

  int ViewWidth() const { return viewWidth > 0 ? viewWidth : drawableWidth; }
  int ViewHeight() const { return viewWidth > 0 ? viewHeight : drawableHeight; }
};

class EventPump {
 public:
  // Drains SDL's event queue (SDL_PollEvent), then hands this pump's touches to nw::Input.
  void Pump(const Viewport& viewport);
  // One event; its touches wait for Flush.
  void Handle(const SDL_Event& event, const Viewport& viewport);
  // Injects the touches gathered since the last Flush; moves of one finger that follow each other
  // collapse into the last, so a fast drag does not lag behind.
  void Flush();

  bool quitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }
  // Set when the renderer lost its textures; cleared by the reader.
  bool TakeRenderReset();
  // Set when the window was uncovered, shown or resized: its picture has to be shown again.
  bool TakeExposed();
  int activeTouches() const { return int(fingers_.size()) + (mouseDown_ ? 1 : 0); }

  // Window coordinates to screen pixels (drawable scale, origin at the bottom left of the view),
  // at pixel centres.
  static Vec2 WindowToScreen(float x, float y, const Viewport& viewport);

 private:
  void Add(TouchPhase phase, Vec2 position, int fingerId);
  void CancelAll();
  int FingerId(std::int64_t sdlFinger, bool create);

  std::vector<Touch> pending_;
  bool mouseDown_ = false;
  Vec2 mouseLast_;
  struct Finger {
    int id;
    Vec2 last;
  };
  std::map<std::int64_t, Finger> fingers_;
  bool quit_ = false;
  bool renderReset_ = false;
  bool exposed_ = false;
};

}  // namespace nw::sdl
