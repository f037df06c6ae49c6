#pragma once
// Tweens: values that change over time with an easing curve, run by the engine's tween stage
// (Engine::Current().tweens()).
//
//   tween::Move(piece, cellPos, 0.25f).Ease(Ease::OutBack).OnComplete([this] { Landed(); });
//   tween::Scale(star, 1.2f, 0.21f).Loops(2, LoopType::Yoyo);
//   tween::RotateBy(wheel, -360, 1.5f).Ease(Ease::Linear).Loops(-1, LoopType::Incremental);
//   tween::Fade(sprite, 0, 0.3f).Delay(0.5f);
//   tween::Value(0, 100, 1, [label](float v) { label->text = fmt::format("{:.0f}", v); });
//   auto s = tween::Sequence();
//   s.Append(tween::MoveY(cap, 2, 0.2f)).Join(tween::Fade(capSprite, 0, 0.2f)).AppendCallback(done);
//
// Timing rules:
// - A tween made at time t (its clock: scaled time, or unscaled time with Unscaled()) starts once
//   its delay has passed: it then reads its start value (the current position, scale, ...) and plays.
// - With duration d and n loops it reaches its end value on the first frame whose time is
//   >= t + delay + n * d (within a microsecond), and calls OnComplete in that same frame's tween
//   stage. With d = 0 it completes in the next tween stage. Endless loops never complete.
// - In between, each loop's value is start + (end - start) * EaseValue(ease, elapsed / d);
//   a Yoyo loop plays backwards on odd loops; an Incremental loop adds (end - start) each loop.
// - "The next tween stage" of a tween made during a frame's Update (before the tween stage) is that
//   frame's own, which then counts no time for it yet; made anywhere else, it is the next frame's.
// - A tween whose target (object or component) is destroyed ends on its next update without any
//   callback. An exception escaping a callback is logged and the tween and the frame go on.
// - At the exact end of a loop that is not the last, the value is the next loop's start.
// - Tweens are updated in the order they were made. OnUpdate runs after each new value.
// - The default ease is TweenManager::defaultEase (OutQuad); sequences are linear.
// - Sequences: a tween inside starts (reads its start value) when the timeline reaches it;
//   callbacks and completions inside run on forward passes, in the order they were added.
//   Incremental loops of a sequence play as Restart.
// Bad input (a null target, a negative duration) logs an error and gives an empty handle or a
// zero duration.
#include <concepts>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_manager.h"

namespace nw::tween {

// Position. Move and Path use world coordinates, the Local ones the parent's.
TweenRef Move(GameObject* obj, Vec3 to, float duration);
TweenRef MoveLocal(GameObject* obj, Vec3 to, float duration);
TweenRef MoveX(GameObject* obj, float x, float duration);
TweenRef MoveY(GameObject* obj, float y, float duration);
TweenRef MoveLocalX(GameObject* obj, float x, float duration);
TweenRef MoveLocalY(GameObject* obj, float y, float duration);

// Local scale.
TweenRef Scale(GameObject* obj, Vec3 to, float duration);
TweenRef Scale(GameObject* obj, float to, float duration);  // (to, to, to)

// Rotation about z in degrees. Rotate and RotateLocal take the shorter way to the angle;
// RotateBy turns the local rotation by exactly degrees (it is Relative).
TweenRef Rotate(GameObject* obj, float degrees, float duration);
TweenRef RotateLocal(GameObject* obj, float degrees, float duration);
TweenRef RotateBy(GameObject* obj, float degrees, float duration);
// Endless linear turning: a full turn every secondsPerTurn (clockwise: negative degrees).
TweenRef Spin(GameObject* obj, float secondsPerTurn, bool clockwise = false);

// A move through points, starting from where the object is when the tween starts.
// CatmullRom passes smoothly through every point; the speed along the path is even.
TweenRef Path(GameObject* obj, std::vector<Vec3> points, float duration,
              PathType type = PathType::CatmullRom);
TweenRef PathLocal(GameObject* obj, std::vector<Vec3> points, float duration,
                   PathType type = PathType::CatmullRom);

// Colour and alpha of a colour field owned by a component (kept alive by the component).
TweenRef Tint(Component* owner, Color* field, Color to, float duration);
TweenRef Fade(Component* owner, Color* field, float alpha, float duration);

template <class C>
concept HasColor = std::derived_from<C, Component> && requires(C* c) {
  { c->color } -> std::same_as<Color&>;
};
// For components with a `color` field (SpriteRenderer, TextRenderer, ...).
template <HasColor C>
TweenRef Tint(C* c, Color to, float duration) {
  return Tint(c, c ? &c->color : nullptr, to, duration);
}
template <HasColor C>
TweenRef Fade(C* c, float alpha, float duration) {
  return Fade(c, c ? &c->color : nullptr, alpha, duration);
}

// A float from `from` to `to`, handed to onValue every frame.
TweenRef Value(float from, float to, float duration, std::function<void(float)> onValue);
// A float read through get when the tween starts and written through set.
TweenRef To(std::function<float()> get, std::function<void(float)> set, float to, float duration);

// A call after delay seconds (OnComplete is fn). Bind it to an object with Target(obj).
TweenRef Call(float delay, std::function<void()> fn);

// An empty sequence to build.
TweenSequence Sequence();

// Keys of the local position and scale to add (see KeyTween), on obj. Its ease is linear: the
// keys' times are times of the tween's own clock.
KeyTween KeysLocal(GameObject* obj);

// The manager's kills, on the current engine.
size_t KillAll(bool complete = false);
size_t KillAll(const GameObject* obj, bool children = false, bool complete = false);
size_t Kill(std::string_view id, bool complete = false);
bool IsTweening(const GameObject* obj);

}  // namespace nw::tween
