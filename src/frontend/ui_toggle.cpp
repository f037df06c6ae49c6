/*
 * Keeps state and check mark in step, comparing with the old value before overwriting it.
 */
#include "frontend/ui_toggle.h"

void UiToggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  if (nw::GameObject* mark = checkmark.Get()) mark->SetActive(on);
}

void UiToggle::SetIsOn(bool on) {
  const bool changed = on != isOn_;
  SetIsOnWithoutNotify(on);
  if (changed && onValueChanged) onValueChanged(on);
}
