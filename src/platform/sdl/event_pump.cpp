/*
 * Turns SDL's event queue into the game's input: touches, the back key, scroll notches, focus
 * changes and flags for the frame loop. Pump empties the queue through Handle, which converts
 * positions to view pixels and queues touches with Add; Flush then injects them in order. Back key
 * and scroll skip that queue, so they reach Input before touches of the same pump. The mouse acts
 * as finger 0, and real fingers get small ids from 1 up. Quit, render reset and exposure stay set
 * as flags until the loop reads them.
 */
#include "platform/sdl/event_pump.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "platform/lifecycle/application.h"

namespace nw::sdl {

// The half aims at the centre of a window point, and y flips to grow upwards from the view's
// bottom. With a 480x854 window, a 960x1708 drawable and no bars, a click at (0, 853) gives (1,
// 1). Nothing is clamped: a click in the bar below the view has a negative y.
Vec2 EventPump::WindowToScreen(float x, float y, const Viewport& v) {
  float sx = v.windowWidth > 0 ? float(v.drawableWidth) / float(v.windowWidth) : 1.f;
  float sy = v.windowHeight > 0 ? float(v.drawableHeight) / float(v.windowHeight) : 1.f;
  return {(x + 0.5f) * sx - float(v.viewX), float(v.viewY + v.ViewHeight()) - (y + 0.5f) * sy};
}

void EventPump::Pump(const Viewport& viewport) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e, viewport);
  Flush();
}

// Merges moves: only the finger's newest queued touch may be overwritten, and only if it is a
// move. Began, Moved, Moved leaves Began and one Moved at the last position, while a move after
// Began is appended, so the press keeps its own position.
void EventPump::Add(TouchPhase phase, Vec2 position, int fingerId) {
  if (phase == TouchPhase::Moved) {
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
      if (it->fingerId != fingerId) continue;
      if (it->phase == TouchPhase::Moved) {
        it->position = position;
        return;
      }
      break;
    }
  }
  pending_.push_back(Touch{fingerId, position, phase});
}

void EventPump::Flush() {
  for (const Touch& t : pending_) Input::InjectTouch(t.phase, t.position, t.fingerId);
  pending_.clear();
}

// Forgets what is held, so later motion or release of those presses is ignored until a new press.
// The cancels are only queued here and reach Input at the next Flush, after the caller's
// SetFocus(false).
void EventPump::CancelAll() {
  if (mouseDown_) Add(TouchPhase::Canceled, mouseLast_, 0);
  mouseDown_ = false;
  for (auto& [sdlId, f] : fingers_) Add(TouchPhase::Canceled, f.last, f.id);
  fingers_.clear();
}

// Returns -1 for an unknown finger unless create is set. With ids 1 and 2 held, lifting 1 makes
// the next finger 1 again.
int EventPump::FingerId(std::int64_t sdlFinger, bool create) {
  auto it = fingers_.find(sdlFinger);
  if (it != fingers_.end()) return it->second.id;
  if (!create) return -1;
  // The smallest id not in use; the mouse is finger 0.
  int id = 1;
  for (bool used = true; used;) {
    used = std::any_of(fingers_.begin(), fingers_.end(), [&](auto& p) { return p.second.id == id; });
    if (used) ++id;
  }
  fingers_[sdlFinger] = Finger{id, {}};
  return id;
}

bool EventPump::TakeRenderReset() {
  return std::exchange(renderReset_, false);
}

bool EventPump::TakeExposed() {
  return std::exchange(exposed_, false);
}

void EventPump::Handle(const SDL_Event& e, const Viewport& v) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          quit_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          CancelAll();
          Application::SetFocus(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          Application::SetFocus(true);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          exposed_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      CancelAll();
      Application::SetFocus(false);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      renderReset_ = true;
      break;
    case SDL_KEYDOWN:
      // Key repeats are dropped, so holding the key counts as one press.
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
        Input::InjectBackKey();
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Mouse events SDL makes from touches are skipped, as the finger events already report them.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (mouseDown_) break;
      mouseDown_ = true;
      mouseLast_ = WindowToScreen(float(e.button.x), float(e.button.y), v);
      Add(TouchPhase::Began, mouseLast_, 0);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      mouseLast_ = WindowToScreen(float(e.motion.x), float(e.motion.y), v);
      Add(TouchPhase::Moved, mouseLast_, 0);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      mouseLast_ = WindowToScreen(float(e.button.x), float(e.button.y), v);
      Add(TouchPhase::Ended, mouseLast_, 0);
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      float notches = float(e.wheel.y);
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches != 0) Input::InjectScroll(notches);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // The converse: a finger made from the mouse would count the click twice.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      // Normalized window coordinates to drawable pixels, origin at the bottom left of the view.
      Vec2 p{e.tfinger.x * float(v.drawableWidth) - float(v.viewX),
             float(v.viewY + v.ViewHeight()) - e.tfinger.y * float(v.drawableHeight)};
      std::int64_t sdlId = std::int64_t(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (FingerId(sdlId, false) >= 0) break;  // already down
        int id = FingerId(sdlId, true);
        fingers_[sdlId].last = p;
        Add(TouchPhase::Began, p, id);
      } else {
        int id = FingerId(sdlId, false);
        if (id < 0) break;
        if (e.type == SDL_FINGERMOTION) {
          fingers_[sdlId].last = p;
          Add(TouchPhase::Moved, p, id);
        } else {
          // The id was read before this erase, so Ended still carries it.
          fingers_.erase(sdlId);
          Add(TouchPhase::Ended, p, id);
        }
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace nw::sdl
