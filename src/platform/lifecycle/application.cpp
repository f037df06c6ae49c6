/*
 * Keeps the focus flag and raises an event only when SetFocus changes it.
 */
#include "platform/lifecycle/application.h"

namespace nw {

Event<bool>& Application::focusChanged() {
  static Event<bool> event;
  return event;
}

void Application::SetFocus(bool focus) {
  if (focus == focus_) return;
  focus_ = focus;
  focusChanged().Raise(focus);
}

void Application::Reset() {
  // Written directly, so going back to true raises nothing.
  focus_ = true;
  focusChanged().Clear();
}

}  // namespace nw
