/*
 * Turns each tween call into a filled-in record taken from TweenCore::Make and hands back a ref to
 * it. Object, path and colour calls each go through a shared builder that checks the target, then
 * the duration, and only then takes a tween, so a refused call logs an error, returns an empty ref
 * and uses up no tween. The kind says what is animated, while `given` and `dims` carry the end
 * value and how many of its numbers count. Nothing is animated here; the kill and query calls go
 * to the current engine's tweens.
 */
#include "platform/tween/tween.h"

#include <cmath>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/tween/tween_core.h"

namespace nw::tween {

namespace {

using detail::Tween;
using detail::TweenCore;
using detail::TweenKind;

// Negative, infinite and NaN durations all become 0 with a logged error, so the tween is still
// made and no bad number reaches the timing. `what` names the public call in the log.
double CheckedDuration(float d, const char* what) {
  if (std::isfinite(d) && d >= 0) return d;
  Log::Errorf("{}: bad duration {}, using 0", what, d);
  return 0;
}

// Only the end value is stored; no start value is read from the object here. `to` is filled from
// index 0 whatever the axis: MoveY puts y in to[0] with dims 1, and the kind alone tells that it
// means y.
TweenRef OnObject(GameObject* obj, TweenKind kind, std::array<float, 4> to, std::uint8_t dims, float duration,
                  const char* what) {
  if (!obj) {
    Log::Errorf("{}: no target object", what);
    return {};
  }
  const double d = CheckedDuration(duration, what);
  TweenCore::Made m = TweenCore::Make(kind);
  Tween& t = m.tween;
  t.target = obj;
  t.hasTarget = true;
  TweenCore::Bind(m.ref, 0, obj);
  t.given = to;
  t.dims = dims;
  t.duration = d;
  t.isRotation = kind == TweenKind::Rotation || kind == TweenKind::LocalRotation;
  return m.ref;
}

std::array<float, 4> V3(Vec3 v) {
  return {v.x, v.y, v.z, 0};
}

TweenRef OnPath(GameObject* obj, std::vector<Vec3>&& points, float duration, PathType type, TweenKind kind,
                const char* what) {
  if (!obj) {
    Log::Errorf("{}: no target object", what);
    return {};
  }
  // Unlike a missing object, an empty path is only logged: the tween is still made and the caller
  // gets a usable ref.
  if (points.empty()) Log::Errorf("{}: no points", what);
  const double d = CheckedDuration(duration, what);
  TweenCore::Made m = TweenCore::Make(kind);
  Tween& t = m.tween;
  t.target = obj;
  t.hasTarget = true;
  TweenCore::Bind(m.ref, 0, obj);
  t.pathType = type;
  t.duration = d;
  // Into the slot's own list, which a released path tween leaves with room; room for the start
  // point and the length table too, so that starting allocates nothing.
  t.points.reserve(points.size() + 1);
  t.points.assign(points.begin(), points.end());
  // Sized from the points just copied: 3 points give room for 3 * 16 + 1 = 49 lengths on a
  // Catmull-Rom path, or 3 + 1 = 4 on the other kind of path.
  t.lengths.reserve(t.points.size() * (type == PathType::CatmullRom ? 16 : 1) + 1);
  return m.ref;
}

// The tween is bound to the owner's game object but writes through the plain `field` pointer, so
// the colour must stay at that address for as long as the tween may run. A member of `owner` fits;
// a local or an element of a growing vector does not.
TweenRef OnColor(Component* owner, Color* field, TweenKind kind, std::array<float, 4> to, std::uint8_t dims,
                 float duration, const char* what) {
  if (!owner || !field) {
    Log::Errorf("{}: no colour to tween", what);
    return {};
  }
  const double d = CheckedDuration(duration, what);
  TweenCore::Made m = TweenCore::Make(kind);
  Tween& t = m.tween;
  t.component = owner;
  t.hasComponent = true;
  TweenCore::Bind(m.ref, 0, owner->gameObject());
  t.color = field;
  t.given = to;
  t.dims = dims;
  t.duration = d;
  return m.ref;
}

}  // namespace

TweenRef Move(GameObject* obj, Vec3 to, float duration) {
  return OnObject(obj, TweenKind::Position, V3(to), 3, duration, "tween::Move");
}
TweenRef MoveLocal(GameObject* obj, Vec3 to, float duration) {
  return OnObject(obj, TweenKind::LocalPosition, V3(to), 3, duration, "tween::MoveLocal");
}
TweenRef MoveX(GameObject* obj, float x, float duration) {
  return OnObject(obj, TweenKind::PositionX, {x}, 1, duration, "tween::MoveX");
}
TweenRef MoveY(GameObject* obj, float y, float duration) {
  return OnObject(obj, TweenKind::PositionY, {y}, 1, duration, "tween::MoveY");
}
TweenRef MoveLocalX(GameObject* obj, float x, float duration) {
  return OnObject(obj, TweenKind::LocalX, {x}, 1, duration, "tween::MoveLocalX");
}
TweenRef MoveLocalY(GameObject* obj, float y, float duration) {
  return OnObject(obj, TweenKind::LocalY, {y}, 1, duration, "tween::MoveLocalY");
}

TweenRef Scale(GameObject* obj, Vec3 to, float duration) {
  return OnObject(obj, TweenKind::Scale, V3(to), 3, duration, "tween::Scale");
}
// Scales z by the same number as x and y; use the Vec3 form to keep z apart.
TweenRef Scale(GameObject* obj, float to, float duration) {
  return OnObject(obj, TweenKind::Scale, {to, to, to}, 3, duration, "tween::Scale");
}

TweenRef Rotate(GameObject* obj, float degrees, float duration) {
  return OnObject(obj, TweenKind::Rotation, {degrees}, 1, duration, "tween::Rotate");
}
TweenRef RotateLocal(GameObject* obj, float degrees, float duration) {
  return OnObject(obj, TweenKind::LocalRotation, {degrees}, 1, duration, "tween::RotateLocal");
}
// Relative turns the stored degrees from an end angle into an amount to add. It is called even
// when obj is null and the ref is empty, so the TweenRef methods chained here and in Spin have to
// accept an empty ref.
TweenRef RotateBy(GameObject* obj, float degrees, float duration) {
  TweenRef r = OnObject(obj, TweenKind::LocalRotation, {degrees}, 1, duration, "tween::RotateBy");
  r.Relative();
  return r;
}
// One loop is one full turn: 2 seconds clockwise is -360 degrees per loop, a steady -180 per
// second. The linear curve matters, since an eased one would change speed within every turn and
// show a hitch where the loops meet.
TweenRef Spin(GameObject* obj, float secondsPerTurn, bool clockwise) {
  TweenRef r = RotateBy(obj, clockwise ? -360.f : 360.f, secondsPerTurn);
  r.Ease(nw::Ease::Linear).Loops(-1, LoopType::Incremental);
  return r;
}

TweenRef Path(GameObject* obj, std::vector<Vec3> points, float duration, PathType type) {
  return OnPath(obj, std::move(points), duration, type, TweenKind::Path, "tween::Path");
}
TweenRef PathLocal(GameObject* obj, std::vector<Vec3> points, float duration, PathType type) {
  return OnPath(obj, std::move(points), duration, type, TweenKind::LocalPath, "tween::PathLocal");
}

TweenRef Tint(Component* owner, Color* field, Color to, float duration) {
  return OnColor(owner, field, TweenKind::ColorField, {to.r, to.g, to.b, to.a}, 4, duration, "tween::Tint");
}
// The alpha travels in the first slot, not the fourth as in Tint; the AlphaField kind tells the
// two layouts apart.
TweenRef Fade(Component* owner, Color* field, float alpha, float duration) {
  return OnColor(owner, field, TweenKind::AlphaField, {alpha}, 1, duration, "tween::Fade");
}

// The start is known, so it is stored with hasFromValue and no getter is needed. No object is
// bound, so whatever onValue captures must live until the tween ends or is killed.
TweenRef Value(float from, float to, float duration, std::function<void(float)> onValue) {
  const double d = CheckedDuration(duration, "tween::Value");
  TweenCore::Made m = TweenCore::Make(TweenKind::Float);
  Tween& t = m.tween;
  t.hasFromValue = true;
  t.fromValue = from;
  t.given = {to};
  t.dims = 1;
  t.duration = d;
  t.setter = std::move(onValue);
  return m.ref;
}

// Both functions are required, and the getter is stored rather than called here, so the start
// value is not fixed by this call. As with Value, no object is bound and the captures must outlive
// the tween.
TweenRef To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
  if (!get || !set) {
    Log::Error("tween::To: no getter or setter");
    return {};
  }
  const double d = CheckedDuration(duration, "tween::To");
  TweenCore::Made m = TweenCore::Make(TweenKind::Float);
  Tween& t = m.tween;
  t.getter = std::move(get);
  t.setter = std::move(set);
  t.given = {to};
  t.dims = 1;
  t.duration = d;
  return m.ref;
}

// The wait is the tween's delay, not its duration, and fn is stored as the completion callback. A
// bad delay counts as 0.
TweenRef Call(float delay, std::function<void()> fn) {
  const double d = CheckedDuration(delay, "tween::Call");
  TweenCore::Made m = TweenCore::Make(TweenKind::Call);
  m.tween.delay = d;
  m.tween.onComplete = std::move(fn);
  return m.ref;
}

TweenSequence Sequence() {
  return TweenCore::AsSequence(TweenCore::Make(TweenKind::Sequence).ref);
}

// Takes no end value or duration; the caller gets a KeyTween to go on with, empty when obj is
// null.
KeyTween KeysLocal(GameObject* obj) {
  if (!obj) {
    Log::Error("tween::KeysLocal: no target object");
    return {};
  }
  TweenCore::Made m = TweenCore::Make(TweenKind::Keys);
  Tween& t = m.tween;
  t.target = obj;
  t.hasTarget = true;
  // Sets the curve of the tween as a whole to linear, so that it does not bend time on top of the
  // keys.
  t.ease = nw::Ease::Linear;
  TweenCore::Bind(m.ref, 0, obj);
  return TweenCore::AsKeys(m.ref);
}

// This and the calls below reach only the tweens of the engine that is current at the time, so one
// must exist.
size_t KillAll(bool complete) {
  return Engine::Current().tweens().KillAll(complete);
}
size_t KillAll(const GameObject* obj, bool children, bool complete) {
  return Engine::Current().tweens().KillAll(obj, children, complete);
}
size_t Kill(std::string_view id, bool complete) {
  return Engine::Current().tweens().Kill(id, complete);
}
bool IsTweening(const GameObject* obj) {
  return Engine::Current().tweens().IsTweening(obj);
}

}  // namespace nw::tween
