#pragma once
// The application's focus as the platform reports it: lost when the window goes to the
// background, and once more just before the desktop run quits (a phone reports that itself).
// Handlers run on the main thread.
#include "platform/services/event.h"

namespace nw {

class Application {
 public:
  // true: focus gained; false: focus lost.
  static Event<bool>& focusChanged();
  static bool hasFocus() { return focus_; }
  // Raises focusChanged when the focus changes.
  static void SetFocus(bool focus);
  // Back to focused, without handlers (tests).
  static void Reset();

 private:
  static inline bool focus_ = true;
};

}  // namespace nw
