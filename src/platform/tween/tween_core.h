#pragma once
// Inside the tween manager: the tween records and the code that plays them. Not for game code.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/tween/tween_manager.h"

namespace nw::detail {

inline constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
// Times within this of a step count as reached (durations are floats, the clock a sum of steps).
inline constexpr double kTimeEpsilon = 1e-6;

enum class TweenKind : std::uint8_t {
  Position,
  LocalPosition,
  PositionX,
  PositionY,
  LocalX,
  LocalY,
  Scale,
  Rotation,
  LocalRotation,
  ColorField,
  AlphaField,
  Float,  // written through a setter
  Path,
  LocalPath,
  Call,  // no value: a delayed call
  Sequence,
  Keys,  // local position and scale through keys, with calls at their times
};

enum class SeqOp : std::uint8_t { Append, Join, Insert, Interval, Callback, InsertCallback };

struct SeqItem {
  SeqOp op = SeqOp::Append;
  double arg = 0;   // the time given to Insert*, or the interval's length
  double at = 0;    // start on the timeline, set by the layout
  double span = 0;  // the tween's delay and loops
  std::uint32_t slot = kNoSlot;
  std::uint64_t id = 0;
  std::function<void()> call;
  bool settled = false;  // this pass: the tween is at its end (backwards: start), or the call ran
};

// A key of a Keys tween: its channel (0 the local position, 1 the local scale) reaches `value` at
// `time`; one from the current value reads it when reached.
struct TweenKey {
  float time = 0;
  Vec3 value;
  std::uint8_t channel = 0;
  bool fromCurrent = false;
  bool read = false;
};

// The plain part of a tween record, put back to these values when the slot is released.
struct TweenState {
  std::uint64_t id = 0;  // 0: a free slot
  TweenKind kind = TweenKind::Call;
  bool dead = false;
  bool started = false;
  bool paused = false;
  bool skipFirst = false;  // made during this frame before the tween stage
  bool unscaled = false;
  bool relative = false;
  bool from = false;
  bool speedBased = false;
  bool hasTarget = false;
  bool hasComponent = false;
  bool hasLink = false;
  bool hasFromValue = false;  // Value(): the start is given
  bool isRotation = false;
  nw::Ease ease = nw::Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  PathType pathType = PathType::CatmullRom;
  std::uint8_t dims = 0;
  int loops = 1;                   // -1: endless
  std::uint32_t parent = kNoSlot;  // the sequence playing it
  double delay = 0;
  double duration = 0;     // one loop; a speed until start when speedBased
  double elapsed = 0;      // own clock since creation, delay included
  long long seqPass = -1;  // sequence: the loop it last played
  Handle<GameObject> target;
  Handle<Component> component;
  Handle<GameObject> link;  // Target(obj)
  std::array<float, 4> start{}, end{};
  std::array<float, 4> given{};  // the value passed at creation
  Color* color = nullptr;
  float fromValue = 0;
};

// A tween record: what a frame reads first, then what only some kinds use. A released record
// keeps the room of its lists for the next tween in its slot.
struct Tween : TweenState {
  std::vector<SeqItem> items;  // sequence; the timed calls of a Keys tween
  std::vector<TweenKey> keys;  // Keys, each channel's in rising time
  std::function<void()> onComplete;
  std::vector<Vec3> points;    // path: the start point first once started
  std::vector<float> lengths;  // path: arc length at each sample
  std::function<float()> getter;
  std::function<void(float)> setter;
  std::function<void()> onUpdate, onKill;
  std::string tag;
};

// Tween records in blocks that never move, so that a record stays where it is while callbacks
// add tweens, and neighbouring slots sit side by side in memory.
class TweenSlots {
 public:
  size_t size() const { return size_; }
  Tween& operator[](size_t i) { return blocks_[i / kBlock][i % kBlock]; }
  const Tween& operator[](size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
  Tween& emplace_back() {
    if (size_ % kBlock == 0) blocks_.push_back(std::make_unique<Tween[]>(kBlock));
    return (*this)[size_++];
  }
  void swap(TweenSlots& o) noexcept {
    blocks_.swap(o.blocks_);
    std::swap(size_, o.size_);
  }

 private:
  static constexpr size_t kBlock = 64;
  std::vector<std::unique_ptr<Tween[]>> blocks_;
  size_t size_ = 0;
};

class TweenCore : public std::enable_shared_from_this<TweenCore>, private SlotOwner {
 public:
  explicit TweenCore(TweenManager* owner) : owner_(owner) {}
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // A new tween of kind on the current engine's manager, made in its slot for the caller to fill
  // in before anything else runs.
  struct Made {
    Tween& tween;
    TweenRef ref;
  };
  static Made Make(TweenKind kind);
  // Records an object the new tween is bound to (0: target or component's object, 1: link).
  static void Bind(const TweenRef& r, int which, const GameObject* obj) {
    r.core_->bound_[r.slot_][which] = obj;
  }
  static TweenSequence AsSequence(TweenRef r) { return TweenSequence(std::move(r)); }
  static KeyTween AsKeys(TweenRef r) { return KeyTween(std::move(r)); }
  // A key or a timed call of a Keys tween that has not started.
  static void AddKey(const TweenRef& keys, TweenKey key);
  static void AddKeyCall(const TweenRef& keys, double at, std::function<void()> fn);

  // Resolves a handle; nullptr when the tween is gone. With core, it also keeps the core alive.
  static Tween* Find(const TweenRef& r, std::shared_ptr<TweenCore>* core = nullptr);

  void Update(double dt, double udt);
  void Clear();
  size_t Count() const;
  void Kill(Tween& tw, bool complete);  // a handle's kill
  size_t KillWhere(const std::function<bool(const Tween&)>& match, bool complete);
  // KillWhere of the tweens bound to obj itself, and whether any is alive.
  size_t KillBoundTo(const GameObject* obj, bool complete);
  bool AnyBoundTo(const GameObject* obj) const;
  static void AddToSequence(const TweenRef& seq, SeqItem item, const TweenRef* child);

  TweenManager* owner() const { return owner_; }
  std::uint64_t stageFrame = 0;  // engine frame of the last tween stage

 private:
  struct Ctx {
    GameObject* obj = nullptr;
    Component* comp = nullptr;
  };
  enum class Progress { Running, Done, Broken };

  bool Resolve(const Tween& tw, Ctx& c) const;
  void Step(Tween& tw, double dt);
  void Startup(Tween& tw, const Ctx& c);
  void LayoutSequence(Tween& seq);
  std::array<float, 4> Current(Tween& tw, const Ctx& c);
  Progress Goto(Tween& tw, double t, const Ctx& c);
  Progress Evaluate(Tween& tw, const Ctx& c, long long pass, double pos, bool backward);
  Progress PlaySequence(Tween& seq, long long pass, double lt, bool backward);
  void PlayKeys(Tween& tw, const Ctx& c, double t);
  Progress Rewind(Tween& tw);
  void Apply(Tween& tw, const Ctx& c, double offset, float e);
  Vec3 PathPoint(const Tween& tw, float e) const;
  void BuildPath(Tween& tw, Vec3 startPoint);
  Made Add(TweenKind kind, nw::Ease ease, bool skipFirst);
  void MarkDead(Tween& tw) {
    if (!tw.dead) ++dying_;
    tw.dead = true;
  }
  void KillNow(Tween& tw, bool complete);
  bool KillRootOf(Tween& tw, bool complete);
  void Finish(Tween& tw);
  void Drop(Tween& tw);
  void EndChildren(Tween& tw);
  void Compact();

  struct Busy {
    explicit Busy(TweenCore& c) : core(c) { ++core.busy_; }
    ~Busy() { --core.busy_; }
    TweenCore& core;
  };

  TweenManager* owner_;
  TweenSlots slots_;                  // stable addresses: callbacks may add tweens while one runs
  std::vector<std::uint32_t> order_;  // live slots in creation order
  std::vector<std::uint32_t> free_;
  std::vector<std::vector<SeqItem>> spareItems_;  // emptied item lists of released sequences
  // By slot: the tween plays inside a sequence, so the frame's pass skips it without reading it.
  std::vector<std::uint8_t> inSequence_;
  // By slot: the objects the tween is bound to (its target or its component's object, and the
  // Target() link), so that a kill by object reads only the tweens bound to it.
  std::vector<std::array<const GameObject*, 2>> bound_;
  size_t dying_ = 0;  // tweens ended since the last compaction
  int busy_ = 0;      // inside Update or a kill: slots are not released
};

}  // namespace nw::detail
