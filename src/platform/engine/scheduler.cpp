/*
 * Runs delayed calls and coroutine sequences against the engine's scaled and unscaled clocks.
 * DelayedCall files a call in one of two maps sorted by due time, and index_ leads from its id
 * back to the entry. The awaitables write into a sequence's Run what it waits for and which nested
 * coroutine to resume. Update, meant to run once a frame, takes out the due calls first and then
 * resumes the sequences whose wait is over. Stopping a sequence only marks its Run; the coroutine
 * is destroyed later.
 */
#include "platform/engine/scheduler.h"

#include <algorithm>
#include <limits>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace nw {

namespace {
// Absorbs rounding in summed frame times: a call due at 2.0 runs when the clock reads 1.9999995,
// not a frame later.
constexpr double kTimeEpsilon = 1e-6;
}

// ---- coroutine plumbing ----

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  // A finished child hands control straight to its parent, which becomes the leaf. After a failure
  // the parent is not resumed, so control returns to Resume and the whole run ends.
  if (p.parent && p.run && !p.run->failed) {
    p.run->leaf = p.parent;
    return p.parent;
  }
  return std::noop_coroutine();
}

// The exception ends here and only sets failed; a try block around co_await in the parent sequence
// does not see it.
void Sequence::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Errorf("Exception in sequence: {}", e.what());
  } catch (...) {
    Log::Error("Exception in sequence: unknown exception");
  }
  if (run) run->failed = true;
}

static void SetWait(std::coroutine_handle<Sequence::promise_type> h, Sequence::WaitKind kind, double until) {
  auto* run = h.promise().run;
  if (!run) return;
  auto& engine = Engine::Current();
  // The innermost coroutine is the one to resume, not the root, so a wait inside a child continues
  // in that child.
  run->leaf = h;
  run->wait = kind;
  run->until = until;
  run->frame = engine.frameCount;
}

void WaitSeconds::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const noexcept {
  SetWait(h, Sequence::WaitKind::Seconds, Engine::Current().time + seconds);
}

void WaitSecondsUnscaled::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const noexcept {
  SetWait(h, Sequence::WaitKind::UnscaledSeconds, Engine::Current().unscaledTime + seconds);
}

void WaitFrame::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const noexcept {
  SetWait(h, Sequence::WaitKind::Frame, 0);
}

void WaitUntil::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
  SetWait(h, Sequence::WaitKind::Predicate, 0);
  if (auto* run = h.promise().run) run->predicate = predicate;
}

// ---- delayed calls ----

Scheduler::~Scheduler() {
  Clear();
}

TimerId Scheduler::DelayedCall(float delay, std::function<void()> fn, GameObject* owner, bool unscaled,
                               std::string tag) {
  auto& engine = Engine::Current();
  double now = unscaled ? engine.unscaledTime : engine.time;
  // A negative delay counts as 0. The order number keeps keys unique and runs calls with equal due
  // times first come, first served.
  Key key{now + std::max(0.f, delay), nextOrder_++};
  TimerId id = nextId_++;
  // hasOwner tells a call without owner from one whose owner has died, as both handles read null.
  // ownerKey is only compared, never dereferenced, so it still matches after the owner is
  // destroyed.
  Call call{id, unscaled, owner != nullptr, Handle<GameObject>(owner), owner, std::move(tag), std::move(fn)};
  (unscaled ? unscaled_ : scaled_).emplace(key, std::move(call));
  index_[id] = {unscaled, key};
  return id;
}

void Scheduler::Cancel(TimerId id) {
  auto it = index_.find(id);
  if (it == index_.end()) return;
  (it->second.first ? unscaled_ : scaled_).erase(it->second.second);
  index_.erase(it);
}

void Scheduler::CancelAll(const GameObject* owner) {
  for (Queue* q : {&scaled_, &unscaled_})
    for (auto it = q->begin(); it != q->end();) {
      if (it->second.hasOwner && it->second.ownerKey == owner) {
        index_.erase(it->second.id);
        it = q->erase(it);
      } else {
        ++it;
      }
    }
}

void Scheduler::CancelTagged(const GameObject* owner, std::string_view tag) {
  for (Queue* q : {&scaled_, &unscaled_})
    for (auto it = q->begin(); it != q->end();) {
      // Unlike CancelAll, this has no hasOwner test, so a null owner selects the tagged calls that
      // have none.
      if (it->second.ownerKey == owner && it->second.tag == tag) {
        index_.erase(it->second.id);
        it = q->erase(it);
      } else {
        ++it;
      }
    }
}

bool Scheduler::HasTagged(const GameObject* owner, std::string_view tag) const {
  for (const Queue* q : {&scaled_, &unscaled_})
    for (auto& [k, c] : *q)
      if (c.ownerKey == owner && c.tag == tag && (!c.hasOwner || c.owner.Get())) return true;
  return false;
}

// ---- sequences ----

TimerId Scheduler::Start(Sequence seq, GameObject* owner) {
  if (!seq.valid()) return 0;
  // On this return seq still holds the coroutine, and its destructor frees it.
  if (owner && (owner->IsDestroyed() || !owner->activeInHierarchy())) {
    Log::Errorf("A sequence cannot start on the inactive object {}", owner->name());
    return 0;
  }
  auto run = std::make_unique<Sequence::Run>();
  run->owner = Handle<GameObject>(owner);
  run->hasOwner = owner != nullptr;
  run->root = seq.Release();
  // Must be set before Resume, because the awaitables find the Run through the promise. The Run
  // sits on the heap, so its address holds while runs_ grows.
  run->root.promise().run = run.get();
  run->leaf = run->root;
  run->id = nextId_++;
  Sequence::Run* raw = run.get();
  runs_.push_back(std::move(run));
  Resume(*raw);
  TimerId id = raw->id;
  // Update walks runs_ by index, so nothing is erased during it; its closing sweep removes this
  // run instead.
  if (!updating_ && (raw->done || raw->failed)) {
    auto it = std::find_if(runs_.begin(), runs_.end(), [&](auto& r) { return r.get() == raw; });
    DestroyRun(**it);
    runs_.erase(it);
  }
  return id;
}

void Scheduler::Resume(Sequence::Run& run) {
  // Cleared before resuming, because the coroutine records its next wait during resume().
  run.wait = Sequence::WaitKind::None;
  run.predicate = nullptr;
  auto leaf = run.leaf;
  leaf.resume();
  if (run.root.done()) run.done = true;
}

void Scheduler::DestroyRun(Sequence::Run& run) {
  if (run.root) {
    // A child awaited as a temporary lives in its parent's frame, so destroying the root destroys
    // it too.
    run.root.destroy();
    run.root = {};
  }
}

void Scheduler::Stop(TimerId id) {
  // Only a mark, so a sequence can stop itself without freeing the frame it is running in.
  for (auto& r : runs_)
    if (r->id == id) r->stopped = true;
}

void Scheduler::StopAll(const GameObject* owner) {
  for (auto& r : runs_)
    if (r->hasOwner) {
      GameObject* o = r->owner.Get();
      if (!o || o == owner) r->stopped = true;
    }
}

size_t Scheduler::RunningSequences() const {
  size_t n = 0;
  for (auto& r : runs_)
    if (!r->done && !r->stopped && !r->failed && !OwnerGone(*r)) ++n;
  return n;
}

bool Scheduler::OwnerGone(const Sequence::Run& run) const {
  if (!run.hasOwner) return false;
  GameObject* o = run.owner.Get();
  return !o || !o->activeInHierarchy();
}

double Scheduler::SecondsToNextDue(double time, double unscaledTime, float timeScale) const {
  const double never = std::numeric_limits<double>::infinity();
  // Converts to unscaled seconds: due at 12, now 10, scale 0.5 gives 4.
  auto scaled = [&](double due) { return timeScale > 0 ? (due - time) / double(timeScale) : never; };
  double next = never;
  if (!scaled_.empty()) next = std::min(next, scaled(scaled_.begin()->first.first));
  if (!unscaled_.empty()) next = std::min(next, unscaled_.begin()->first.first - unscaledTime);
  for (const auto& run : runs_) {
    const Sequence::Run& r = *run;
    if (r.done || r.stopped || r.failed) continue;
    if (r.wait == Sequence::WaitKind::None) next = 0;
    if (r.wait == Sequence::WaitKind::Seconds) next = std::min(next, scaled(r.until));
    if (r.wait == Sequence::WaitKind::UnscaledSeconds) next = std::min(next, r.until - unscaledTime);
  }
  return std::max(0.0, next);
}

void Scheduler::Update(double time, double unscaledTime, std::uint64_t frame) {
  updating_ = true;
  // Due calls, in time order and then in the order they were scheduled. Calls scheduled while
  // this runs wait for the next frame.
  std::uint64_t limit = nextOrder_;
  for (Queue* q : {&scaled_, &unscaled_}) {
    double now = (q == &scaled_ ? time : unscaledTime) + kTimeEpsilon;
    // The search goes on after the last call run: what lies before it was run or is waiting.
    Key from{-std::numeric_limits<double>::infinity(), 0};
    // Each round searches the map afresh, since the call just run may have cancelled others.
    // Skipping orders from limit on keeps a call that reschedules itself with delay 0 from looping
    // for ever.
    for (;;) {
      auto it = q->lower_bound(from);
      while (it != q->end() && it->first.first <= now && it->first.second >= limit) ++it;
      if (it == q->end() || it->first.first > now) break;
      from = it->first;
      Call call = std::move(it->second);
      index_.erase(call.id);
      q->erase(it);
      // Only a destroyed owner drops the call; for an inactive one it still runs.
      if (call.hasOwner && !call.owner.Get()) continue;
      GuardedCall("delayed call", [&] { call.fn(); });
    }
  }

  // Sequences.
  size_t n = runs_.size();
  // Sequences started from within this loop lie beyond n; Start has already run them to their
  // first wait.
  for (size_t i = 0; i < n; ++i) {
    Sequence::Run& r = *runs_[i];
    if (r.done || r.stopped || r.failed) continue;
    if (OwnerGone(r)) {
      r.stopped = true;
      continue;
    }
    bool ready = false;
    switch (r.wait) {
      case Sequence::WaitKind::None:
        ready = true;
        break;
      case Sequence::WaitKind::Seconds:
        // The frame test makes even WaitSeconds(0) last until a later frame.
        ready = frame > r.frame && time + kTimeEpsilon >= r.until;
        break;
      case Sequence::WaitKind::UnscaledSeconds:
        ready = frame > r.frame && unscaledTime + kTimeEpsilon >= r.until;
        break;
      case Sequence::WaitKind::Frame:
        ready = frame > r.frame;
        break;
      case Sequence::WaitKind::Predicate:
        GuardedCall("sequence predicate", [&] { ready = !r.predicate || r.predicate(); });
        break;
    }
    if (ready) Resume(r);
  }
  updating_ = false;
  for (auto it = runs_.begin(); it != runs_.end();) {
    Sequence::Run& r = **it;
    if (r.done || r.stopped || r.failed) {
      DestroyRun(r);
      it = runs_.erase(it);
    } else {
      ++it;
    }
  }
}

void Scheduler::Clear() {
  scaled_.clear();
  unscaled_.clear();
  index_.clear();
  // The list is emptied first, so destructors in the coroutine frames that call back into the
  // scheduler find no half-destroyed runs.
  auto runs = std::move(runs_);
  runs_.clear();
  for (auto& r : runs) DestroyRun(*r);
}

}  // namespace nw
