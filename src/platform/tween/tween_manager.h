#pragma once
// The engine's tweens: handles to running tweens, and the manager that runs them once per frame.
// Game code makes tweens with the functions of platform/tween/tween.h, which also documents
// their timing rules.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/math.h"
#include "platform/tween/ease.h"

namespace nw {

class GameObject;
class TweenManager;

namespace detail {
class TweenCore;
}

// How a tween with several loops plays its later loops.
enum class LoopType : std::uint8_t {
  Restart,      // from the start value again
  Yoyo,         // forwards, then backwards, ...
  Incremental,  // each loop goes on from where the last one ended
};

// How a path move joins its points.
// Linear and CatmullRom move at an even speed along the path; Steps moves in straight lines and
// gives every segment the same share of the time, whatever its length (a bounce, a shake).
enum class PathType : std::uint8_t { Linear, CatmullRom, Steps };

// A checked handle to a tween. Every call is safe on an empty handle and after the tween ended
// (the calls then do nothing and the queries answer false). The option setters return the handle,
// so they chain: tween::Move(obj, to, 0.3f).Ease(Ease::OutBack).Delay(0.1f).OnComplete(done).
class TweenRef {
 public:
  TweenRef() = default;

  // Running (or waiting for its delay), not ended or killed.
  bool IsActive() const;
  // Active and not paused.
  bool IsPlaying() const;
  explicit operator bool() const { return IsActive(); }

  // Ends the tween now. With complete, it first jumps to its end value and calls OnComplete
  // (an endless tween: the end of its current loop). OnKill is called in both cases.
  void Kill(bool complete = false);
  void Pause();
  void Play();

  // Options. Delay, Relative, From and SpeedBased only count before the tween starts.
  TweenRef& Ease(nw::Ease ease);
  TweenRef& Delay(float seconds);
  // count loops (-1: endless, never completes); each loop lasts the tween's duration.
  TweenRef& Loops(int count, LoopType type = LoopType::Restart);
  // The value given at creation is an offset from the start value ("by" rather than "to").
  TweenRef& Relative(bool on = true);
  // Plays from the given value to the current one (not for paths and sequences).
  TweenRef& From(bool on = true);
  // Runs on unscaled time: keeps going while the time scale is 0.
  TweenRef& Unscaled(bool on = true);
  // The duration given at creation is a speed in units (degrees, ...) per second.
  TweenRef& SpeedBased(bool on = true);
  // Binds the tween to an object as well: it ends without callbacks when the object is destroyed,
  // and TweenManager::KillAll(obj) kills it. Tweens made on an object are bound to it already.
  TweenRef& Target(GameObject* obj);
  // A name for TweenManager::Kill(id).
  TweenRef& Id(std::string id);
  TweenRef& OnComplete(std::function<void()> fn);  // after the last loop
  TweenRef& OnUpdate(std::function<void()> fn);    // after each frame's new value
  TweenRef& OnKill(std::function<void()> fn);      // when it ends or is killed

  bool operator==(const TweenRef& o) const { return slot_ == o.slot_ && id_ == o.id_; }

 protected:
  friend class detail::TweenCore;
  TweenRef(detail::TweenCore* core, std::uint32_t coreSlot, std::uint32_t coreGen, std::uint32_t slot,
           std::uint64_t id)
      : core_(core), coreSlot_(coreSlot), coreGen_(coreGen), slot_(slot), id_(id) {}
  // The manager's core, checked by its generation before use (it may be gone).
  detail::TweenCore* core_ = nullptr;
  std::uint32_t coreSlot_ = 0, coreGen_ = 0;
  std::uint32_t slot_ = 0;
  std::uint64_t id_ = 0;
};

// A timeline of tweens and callbacks, itself a tween (delay, loops, callbacks, kill, ...).
// Build it before its first frame: the tweens put in it are taken out of the manager's own list
// and played by the sequence at their place on its timeline. Their own delay shifts them there;
// endless loops and speed-based timing are not allowed inside a sequence.
// A tween inside whose target is destroyed ends the whole sequence without callbacks.
class TweenSequence : public TweenRef {
 public:
  TweenSequence() = default;
  // At the end of the timeline so far.
  TweenSequence& Append(const TweenRef& t);
  // At the start time of the last thing appended or inserted.
  TweenSequence& Join(const TweenRef& t);
  TweenSequence& Insert(float at, const TweenRef& t);
  TweenSequence& AppendInterval(float seconds);
  TweenSequence& AppendCallback(std::function<void()> fn);
  TweenSequence& InsertCallback(float at, std::function<void()> fn);

 private:
  friend class detail::TweenCore;
  explicit TweenSequence(TweenRef r) : TweenRef(std::move(r)) {}
};

// A move of the local position and scale through keys, with calls at their times: one tween for
// what a sequence of straight moves, scales and callbacks would play (a piece's fall and landing).
// Each channel reaches its keys at their times (seconds from the tween's start, rising), in straight
// lines between them, and keeps its last key's value; before its first key it is left alone. A key
// from the current value takes the object's value when the tween reaches it (the channel holds
// still on the way to one). Two keys at one time
// jump from the first value to the second. Calls run on the frame that reaches their time, in the
// order they were added; OnComplete after the last key and call. Build it before its first frame;
// it plays once (loops are not allowed).
class KeyTween : public TweenRef {
 public:
  KeyTween() = default;
  KeyTween& Position(float at, Vec3 value);
  KeyTween& PositionFromCurrent(float at);
  KeyTween& Scale(float at, Vec3 value);
  KeyTween& ScaleFromCurrent(float at);
  KeyTween& Call(float at, std::function<void()> fn);

 private:
  friend class detail::TweenCore;
  explicit KeyTween(TweenRef r) : TweenRef(std::move(r)) {}
};

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The frame stage: advances every tween by the scaled or unscaled delta.
  void Update(double deltaTime, double unscaledDeltaTime);
  // Drops every tween without callbacks.
  void Clear();
  // Tweens and sequences alive (tweens inside a sequence count with it).
  size_t Count() const;

  // Kills every tween; returns how many. See TweenRef::Kill for complete.
  size_t KillAll(bool complete = false);
  // Kills the tweens whose target is obj (with children: or one of its descendants), and the
  // sequences holding one. Tweens on a component's colour count as tweens of its object.
  size_t KillAll(const GameObject* obj, bool children = false, bool complete = false);
  // Kills the tweens named id.
  size_t Kill(std::string_view id, bool complete = false);
  bool IsTweening(const GameObject* obj) const;

  // The ease of new tweens (sequences are linear).
  nw::Ease defaultEase = nw::Ease::OutQuad;

 private:
  friend class detail::TweenCore;
  std::shared_ptr<detail::TweenCore> core_;
};

}  // namespace nw
