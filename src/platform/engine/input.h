#pragma once
// Touch input, the mouse wheel and the back key. Back-ends and tests inject events; the frame's input stage
// makes them the current frame's touches, at most one event per finger per frame.
#include <deque>
#include <vector>

#include "platform/engine/math.h"

namespace nw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;  // screen pixels, origin at the bottom left
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  static bool backKeyDown();
  // Mouse wheel notches this frame; positive turns away from the player (scrolls up).
  static float scrollDelta();

  // Injection (tests, back-ends).
  static void InjectTouch(TouchPhase phase, Vec2 screenPosition, int fingerId = 0);
  static void InjectBackKey();
  static void InjectScroll(float notches);

  // Engine side.
  static void BeginFrame();
  static void Clear();

 private:
  struct State {
    std::deque<Touch> queued;
    std::vector<Touch> current;
    int backQueued = 0;
    bool back = false;
    float scrollQueued = 0;
    float scroll = 0;
  };
  static State& state();
};

}  // namespace nw
