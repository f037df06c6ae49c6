/*
 * Slides a popup's object along local x and times its switch-off. Both OnShow and OnHide start
 * with CancelPending and return the slide's length in seconds. Back and Close ask the popup stack
 * to hide its top popup instead of calling OnHide here.
 */
#include "frontend/slide_popup.h"

#include "frontend/sound_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/tween/tween.h"
#include "services/zel_lib.h"

void SlidePopup::CancelPending() {
  // offCall_ keeps its id after the call has run, so this may cancel a call that is already
  // finished.
  if (offCall_) nw::Engine::Current().scheduler().Cancel(offCall_);
  offCall_ = 0;
  nw::tween::KillAll(gameObject());
}

float SlidePopup::OnShow() {
  if (!screenName.empty())
    if (ZelLib* lib = ZelLib::zelLib.Get()) lib->SendLogScreen(screenName);
  CancelPending();
  nw::GameObject* obj = gameObject();
  nw::Vec3 p = obj->localPosition();
  // Even a popup caught halfway out restarts from x = -600; y and z are kept.
  obj->SetLocalPosition({-OFF_X, p.y, p.z});
  obj->SetActive(true);
  nw::tween::MoveLocalX(obj, 0, SLIDE_SECONDS).Ease(nw::Ease::OutBack);
  return SLIDE_SECONDS;
}

float SlidePopup::OnHide() {
  CancelPending();
  nw::GameObject* obj = gameObject();
  nw::tween::MoveLocalX(obj, OFF_X, SLIDE_SECONDS).Ease(nw::Ease::InBack);
  // The callback holds a handle, since the object may be gone when the 0.7 s are over.
  nw::Handle<nw::GameObject> self(obj);
  offCall_ = nw::Engine::Current().scheduler().DelayedCall(
      SLIDE_SECONDS,
      [self] {
        if (nw::GameObject* o = self.Get()) o->SetActive(false);
      },
      obj, false, "SetActive");
  return SLIDE_SECONDS;
}

bool SlidePopup::OnBack() {
  if (PopupManager* stack = PopupManager::poupManager.Get()) stack->HideTopPopup();
  return true;
}

void SlidePopup::Close() {
  if (SoundController* sound = SoundController::sound.Get()) sound->Click();
  if (PopupManager* stack = PopupManager::poupManager.Get()) stack->HideTopPopup();
}
