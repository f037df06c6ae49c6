/*
 * Starts tweens on scene objects and hands each back as a MoveAction. The movement, scale and fade
 * functions share one path: check the target and the engine, start the tween, then let Finish add
 * the ease and callback and Wrap build the handle. When a check fails the result is an empty
 * MoveAction and the callback is dropped uncalled, so callers must not count on it to continue
 * their work.
 */
#include "board/board_tween.h"

#include <utility>

#include "platform/engine/engine.h"
#include "platform/tween/tween.h"

namespace BoardTween {

namespace {

// An empty t means no tween was started, so it must be tested before the ease and callback are set
// on it.
MoveAction Finish(nw::TweenRef t, Ease ease, std::function<void()> onComplete) {
  if (!t) return {};
  t.Ease(ease);
  if (onComplete) t.OnComplete(std::move(onComplete));
  return Wrap(t);
}

}  // namespace

MoveAction Wrap(nw::TweenRef tween) {
  if (!tween) return {};
  return MoveAction(tween);
}

MoveAction MoveLocal(nw::GameObject* obj, nw::Vec3 to, float time, Ease ease,
                     std::function<void()> onComplete) {
  if (!obj || !nw::Engine::HasCurrent()) return {};
  return Finish(nw::tween::MoveLocal(obj, to, time), ease, std::move(onComplete));
}

MoveAction Move(nw::GameObject* obj, nw::Vec3 to, float time, Ease ease, std::function<void()> onComplete) {
  if (!obj || !nw::Engine::HasCurrent()) return {};
  return Finish(nw::tween::Move(obj, to, time), ease, std::move(onComplete));
}

MoveAction ScaleTo(nw::GameObject* obj, nw::Vec3 to, float time, std::function<void()> onComplete) {
  if (!obj || !nw::Engine::HasCurrent()) return {};
  return Finish(nw::tween::Scale(obj, to, time), Ease::Linear, std::move(onComplete));
}

MoveAction FadeTo(nw::SpriteRenderer* render, float alpha, float time, std::function<void()> onComplete) {
  if (!render || !render->gameObject() || !nw::Engine::HasCurrent()) return {};
  return Finish(nw::tween::Fade(render, alpha, time), Ease::Linear, std::move(onComplete));
}

// Skips Finish because a delayed call has no ease and fn is already its callback. Without an
// owner, KillAll has no object by which to find the call.
MoveAction Delay(nw::GameObject* owner, float time, std::function<void()> fn) {
  if (!nw::Engine::HasCurrent()) return {};
  nw::TweenRef call = nw::tween::Call(time, std::move(fn));
  if (owner) call.Target(owner);
  return Wrap(call);
}

void KillAll(nw::GameObject* obj) {
  if (!obj || !nw::Engine::HasCurrent()) return;
  nw::tween::KillAll(obj);
}

}  // namespace BoardTween
