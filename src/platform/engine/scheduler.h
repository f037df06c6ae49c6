#pragma once
// Delayed calls and timed sequences (coroutines that wait seconds or frames).
//
//   nw::Sequence Blink(GameObject* o) {
//     o->SetActive(false);
//     co_await nw::WaitSeconds(0.5f);
//     o->SetActive(true);
//   }
//   component->StartSequence(Blink(obj));
//
// A sequence runs synchronously up to its first wait when started. It belongs to an object: it is
// dropped when the object is destroyed or deactivated. Awaiting another Sequence runs it inline.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/object.h"

namespace nw {

using TimerId = std::uint64_t;

class Sequence {
 public:
  struct Run;
  struct promise_type {
    Run* run = nullptr;
    std::coroutine_handle<promise_type> parent;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  // What a running sequence waits for.
  enum class WaitKind { None, Seconds, UnscaledSeconds, Frame, Predicate };
  struct Run {
    Handle<GameObject> owner;
    bool hasOwner = false;
    std::coroutine_handle<promise_type> root;
    std::coroutine_handle<promise_type> leaf;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::uint64_t frame = 0;
    std::function<bool()> predicate;
    bool done = false;
    bool failed = false;
    bool stopped = false;
    TimerId id = 0;
  };

  Sequence() = default;
  explicit Sequence(std::coroutine_handle<promise_type> h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  ~Sequence() {
    if (h_) h_.destroy();
  }
  bool valid() const { return bool(h_); }
  std::coroutine_handle<promise_type> Release() { return std::exchange(h_, {}); }

  // co_await of a child sequence: runs it inline, resuming the parent when it ends.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    h_.promise().parent = parent;
    h_.promise().run = parent.promise().run;
    parent.promise().run->leaf = h_;
    return h_;
  }
  void await_resume() const noexcept {}

 private:
  std::coroutine_handle<promise_type> h_;
};

// Awaitables.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitSecondsUnscaled {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
  void await_resume() const noexcept {}
};

class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // A call after delay seconds. With an owner, the call is dropped when the owner is destroyed.
  TimerId DelayedCall(float delay, std::function<void()> fn, GameObject* owner = nullptr,
                      bool unscaled = false, std::string tag = {});
  void Cancel(TimerId id);
  void CancelAll(const GameObject* owner);
  void CancelTagged(const GameObject* owner, std::string_view tag);
  bool HasTagged(const GameObject* owner, std::string_view tag) const;
  size_t PendingCalls() const { return scaled_.size() + unscaled_.size(); }

  // Starts a sequence owned by owner (nullptr: free-standing). Returns 0 if it could not start.
  TimerId Start(Sequence seq, GameObject* owner);
  void Stop(TimerId id);
  void StopAll(const GameObject* owner);
  size_t RunningSequences() const;

  // Seconds of the unscaled clock until the first delayed call or timed wait of a sequence comes
  // due (0 when one is due, or a sequence is about to run); infinity when none waits on the clock.
  // A scaled wait under a time scale of 0 waits for ever.
  double SecondsToNextDue(double time, double unscaledTime, float timeScale) const;

  // The frame stage: due calls in (time, order of scheduling), then sequences.
  void Update(double time, double unscaledTime, std::uint64_t frame);
  void Clear();

 private:
  struct Call {
    TimerId id;
    bool unscaled;
    bool hasOwner;
    Handle<GameObject> owner;
    const GameObject* ownerKey;
    std::string tag;
    std::function<void()> fn;
  };
  using Key = std::pair<double, std::uint64_t>;  // due time, order of scheduling
  using Queue = std::map<Key, Call>;
  void Resume(Sequence::Run& run);
  void DestroyRun(Sequence::Run& run);
  bool OwnerGone(const Sequence::Run& run) const;

  Queue scaled_, unscaled_;
  std::unordered_map<TimerId, std::pair<bool, Key>> index_;  // id -> (unscaled, key)
  std::vector<std::unique_ptr<Sequence::Run>> runs_;
  std::uint64_t nextOrder_ = 1;
  TimerId nextId_ = 1;
  bool updating_ = false;
};

}  // namespace nw
