/*
 * Plays values over time: calls on the handles fill a tween record in a slot, and Update steps the
 * records once a frame. Step resolves the bound object, lets Startup read the start value once the
 * delay has passed, and has Goto turn time into a loop pass and a position, which Evaluate eases
 * and writes. A sequence drives its children through the same Goto with times from its own
 * timeline. Ending a tween only marks it dead; Compact releases the slots after the outermost
 * Update, because callbacks may add or kill tweens while a record is in use.
 */
#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/tween/tween_core.h"

namespace nw {
namespace detail {

namespace {

// Incremented before use, so the first id is 1 and 0 is left to mean a free slot or an empty
// handle.
std::uint64_t g_nextId = 0;  // unique across managers, so handles never mix them up

constexpr int kPathSamples = 16;  // arc-length samples per curved segment

// Brings an angle difference into [-180, 180]: 350 becomes -10 and -340 becomes 20. Both 180 and
// -180 stay as they are.
double Wrap180(double d) {
  d = std::fmod(d, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

bool IsCallItem(SeqOp op) {
  return op == SeqOp::Callback || op == SeqOp::InsertCallback;
}
bool IsTweenItem(SeqOp op) {
  return op == SeqOp::Append || op == SeqOp::Join || op == SeqOp::Insert;
}

// Gives p1 at u = 0 and p2 at u = 1; p0 and p3 only bend the curve between them.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
  float u2 = u * u, u3 = u2 * u;
  return (p1 * 2.f + (p2 - p0) * u + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * u2 +
          (p1 * 3.f - p0 - p2 * 3.f + p3) * u3) *
         0.5f;
}

Vec3 SegmentPoint(const Tween& tw, size_t seg, float u) {
  const auto& p = tw.points;
  // Every type but CatmullRom is straight between two points.
  if (tw.pathType != PathType::CatmullRom) return Vec3::Lerp(p[seg], p[seg + 1], u);
  size_t n = p.size();
  // The curve needs a neighbour beyond each end, so the nearest point is mirrored through the end
  // point: with x values 0 and 10 the outer ones are -10 and 20. A path of two points then comes
  // out as an even straight line.
  Vec3 p0 = seg > 0 ? p[seg - 1] : p[0] * 2.f - p[1];
  Vec3 p3 = seg + 2 < n ? p[seg + 2] : p[n - 1] * 2.f - p[n - 2];
  return CatmullRom(p0, p[seg], p[seg + 1], p3, u);
}

}  // namespace

// ---- making and finding ----

TweenCore::Made TweenCore::Make(TweenKind kind) {
  Engine& engine = Engine::Current();
  TweenManager& manager = engine.tweens();
  TweenCore& core = *manager.core_;
  // stageFrame is set as the tween stage begins. A tween made earlier in the frame sees another
  // number and gets a first step of no time; one made during or after the stage sees the same
  // number and counts its whole first step next frame.
  return core.Add(kind, kind == TweenKind::Sequence ? nw::Ease::Linear : manager.defaultEase,
                  engine.frameCount != core.stageFrame);
}

TweenCore::Made TweenCore::Add(TweenKind kind, nw::Ease ease, bool skipFirst) {
  std::uint32_t slot;
  if (!free_.empty()) {
    // inSequence_ and bound_ are indexed by slot, so they grow together with slots_ and a reused
    // slot needs no new entry in them.
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = std::uint32_t(slots_.size());
    slots_.emplace_back();
    inSequence_.push_back(0);
    bound_.push_back({});
  }
  Tween& tw = slots_[slot];  // a fresh record: released slots are reset, their lists kept empty
  tw.kind = kind;
  tw.ease = ease;
  tw.id = ++g_nextId;
  tw.skipFirst = skipFirst;
  // order_ gives the update order. Slot numbers cannot, as released slots are handed out again in
  // any order.
  order_.push_back(slot);
  // this->slot() is the core's own slot, not the local variable of that name. The handle carries
  // the core's slot and generation so that Find can tell whether the core is still there.
  return {tw, TweenRef(this, this->slot(), Slots::gens[this->slot()], slot, tw.id)};
}

Tween* TweenCore::Find(const TweenRef& r, std::shared_ptr<TweenCore>* core) {
  // The generation is compared before r.core_ is followed, because the pointer may outlive the
  // core.
  if (r.id_ == 0 || Slots::gens[r.coreSlot_] != r.coreGen_) return nullptr;
  TweenCore* c = r.core_;
  if (r.slot_ >= c->slots_.size()) return nullptr;
  Tween& tw = c->slots_[r.slot_];
  // The id tells a reused slot from the tween the handle was made for. A dead tween reads as gone
  // at once, although its slot is held until Compact.
  if (tw.id != r.id_ || tw.dead) return nullptr;
  if (core) *core = c->shared_from_this();
  return &tw;
}

// Fills in the object to write to, and returns false when anything the tween is bound to is gone.
// The link is only tested for life; it never becomes the object written to.
bool TweenCore::Resolve(const Tween& tw, Ctx& c) const {
  if (tw.hasComponent) {
    c.comp = tw.component.Get();
    if (!c.comp) return false;
    c.obj = c.comp->gameObject();
  }
  if (tw.hasTarget) {
    c.obj = tw.target.Get();
    if (!c.obj) return false;
  }
  return !tw.hasLink || tw.link.Get();
}

// ---- the frame stage ----

void TweenCore::Update(double dt, double udt) {
  {
    Busy busy(*this);
    size_t n = order_.size();  // tweens made by callbacks wait for the next stage
    for (size_t i = 0; i < n; ++i) {
      const std::uint32_t slot = order_[i];
      // Tested before the record is touched, which spares reading records that their sequence will
      // play.
      if (inSequence_[slot]) continue;  // played by its sequence
      Tween& tw = slots_[slot];
      if (tw.dead || tw.parent != kNoSlot) continue;
      if (tw.paused) {
        // A stage spent paused uses up the free first step, so after Play the tween counts the
        // full step from the next stage on.
        tw.skipFirst = false;
        continue;
      }
      Step(tw, tw.unscaled ? udt : dt);
    }
  }
  // Busy has to end before this test. An Update called from within a callback or a kill still
  // finds busy_ above zero and leaves the release to the outer one, whose records are still on the
  // stack.
  if (busy_ == 0) Compact();
}

void TweenCore::Step(Tween& tw, double dt) {
  Ctx c;
  if (!Resolve(tw, c)) {
    Drop(tw);
    return;
  }
  if (tw.skipFirst) {
    tw.skipFirst = false;
    dt = 0;
  }
  // elapsed includes the delay, so time beyond the delay is not lost: with a delay of 0.5, going
  // from 0.48 to 0.53 starts the tween and plays it at 0.03.
  tw.elapsed += dt;
  if (tw.elapsed < tw.delay - kTimeEpsilon) return;
  if (!tw.started) {
    Startup(tw, c);
    if (tw.dead) return;
  }
  // elapsed may be up to kTimeEpsilon short of the delay here, hence the lower bound.
  Progress p = Goto(tw, std::max(0.0, tw.elapsed - tw.delay), c);
  if (p == Progress::Broken) {
    Drop(tw);
    return;
  }
  // The setter or a sequence's callback may have killed the tween during Goto; it must not then go
  // on to OnUpdate or complete.
  if (tw.dead) return;
  if (tw.onUpdate) {
    GuardedCall("tween OnUpdate", tw.onUpdate);
    if (tw.dead) return;
  }
  // Finish comes after OnUpdate, so the final value is written and reported before OnComplete
  // runs.
  if (p == Progress::Done) Finish(tw);
}

// Reads the value that Apply will write for the same kind. Unused entries are zero, and Startup
// looks only at the first dims of them.
std::array<float, 4> TweenCore::Current(Tween& tw, const Ctx& c) {
  GameObject* o = c.obj;
  auto v3 = [](Vec3 v) { return std::array<float, 4>{v.x, v.y, v.z, 0}; };
  switch (tw.kind) {
    case TweenKind::Position:
      return v3(o->position());
    case TweenKind::LocalPosition:
      return v3(o->localPosition());
    case TweenKind::PositionX:
      return {o->position().x};
    case TweenKind::PositionY:
      return {o->position().y};
    case TweenKind::LocalX:
      return {o->localPosition().x};
    case TweenKind::LocalY:
      return {o->localPosition().y};
    case TweenKind::Scale:
      return v3(o->localScale());
    case TweenKind::Rotation:
      return {o->rotation()};
    case TweenKind::LocalRotation:
      return {o->localRotation()};
    case TweenKind::ColorField:
      return {tw.color->r, tw.color->g, tw.color->b, tw.color->a};
    case TweenKind::AlphaField:
      return {tw.color->a};
    case TweenKind::Float: {
      // Stays 0 as the start value when there is no getter or the getter throws.
      float v = 0;
      if (tw.getter) GuardedCall("tween getter", [&] { v = tw.getter(); });
      return {v};
    }
    default:
      return {};
  }
}

void TweenCore::Startup(Tween& tw, const Ctx& c) {
  // Set before the getter can run, so that options it tries to change, such as Delay or From, are
  // refused by BeforeStart.
  tw.started = true;
  if (tw.kind == TweenKind::Sequence) {
    LayoutSequence(tw);
  } else if (tw.kind == TweenKind::Keys) {
    // A Keys tween lasts until its latest key or call; with neither it has zero duration and ends
    // on its first step.
    double end = 0;
    for (const TweenKey& k : tw.keys) end = std::max(end, double(k.time));
    for (const SeqItem& it : tw.items) end = std::max(end, it.at);
    tw.duration = end;
    // PlayKeys never clears the settled flag of a call or the read flag of a key, so a second loop
    // would find them used up.
    if (tw.loops != 1) {
      Log::Error("tween keys: they play once");
      tw.loops = 1;
    }
  } else if (tw.kind == TweenKind::Path || tw.kind == TweenKind::LocalPath) {
    BuildPath(tw, tw.kind == TweenKind::Path ? c.obj->position() : c.obj->localPosition());
  } else if (tw.kind != TweenKind::Call) {
    auto cur = Current(tw, c);
    if (tw.dead) return;  // killed by the getter
    if (tw.hasFromValue) cur[0] = tw.fromValue;
    // given is an offset when relative: from 5 with a given 3 the goal is 8. From then swaps the
    // two, so the tween runs from 8 to 5.
    auto goal = tw.given;
    if (tw.relative)
      for (int i = 0; i < tw.dims; ++i) goal[i] = cur[i] + tw.given[i];
    tw.start = tw.from ? goal : cur;
    tw.end = tw.from ? cur : goal;
    // Moves the end by whole turns to take the shorter way: from 350 to 10 the difference of -340
    // wraps to 20, and the end becomes 370. Relative turns skip this so that full turns survive.
    if (tw.isRotation && !tw.relative)
      tw.end[0] = float(tw.start[0] + Wrap180(double(tw.end[0]) - tw.start[0]));
    // Until now duration held a speed. A move from the origin to (3, 4, 0) at speed 10 covers 5
    // units, so it becomes 0.5 s. This follows the wrapping above, so a rotation is measured along
    // the way it really turns.
    if (tw.speedBased) {
      double dist = 0;
      for (int i = 0; i < tw.dims; ++i) dist += double(tw.end[i] - tw.start[i]) * (tw.end[i] - tw.start[i]);
      tw.duration = tw.duration > 0 ? std::sqrt(dist) / tw.duration : 0;
    }
  }
  // KillNow divides by the duration when loops is below 0, so an endless tween of no length is
  // turned into a single loop here.
  if (tw.loops < 0 && tw.duration <= 0) {
    Log::Error("tween: endless loops of a zero duration play once");
    tw.loops = 1;
  }
}

void TweenCore::BuildPath(Tween& tw, Vec3 startPoint) {
  // The offset is added before the start point goes in, or the start itself would be shifted too.
  if (tw.relative)
    for (auto& p : tw.points) p = p + startPoint;
  tw.points.insert(tw.points.begin(), startPoint);
  size_t segments = tw.points.size() - 1;
  size_t samples = tw.pathType == PathType::CatmullRom ? kPathSamples : 1;
  // Entry s * samples + j is the length of the path up to sample j of segment s. Three curved
  // segments give 3 * 16 + 1 = 49 entries, the first of them 0.
  tw.lengths.assign(segments * samples + 1, 0.f);
  if (tw.pathType == PathType::Steps) {
    // One unit per segment: equal time each.
    for (size_t s = 0; s <= segments; ++s) tw.lengths[s] = float(s);
    return;
  }
  float total = 0;
  Vec3 prev = tw.points[0];
  for (size_t s = 0; s < segments; ++s) {
    for (size_t j = 1; j <= samples; ++j) {
      Vec3 p = SegmentPoint(tw, s, float(j) / float(samples));
      total += Vec3::Distance(prev, p);
      tw.lengths[s * samples + j] = total;
      prev = p;
    }
  }
  // duration held a speed up to here; the measured length turns it into seconds.
  if (tw.speedBased) tw.duration = tw.duration > 0 ? total / tw.duration : 0;
}

Vec3 TweenCore::PathPoint(const Tween& tw, float e) const {
  const auto& p = tw.points;
  const auto& len = tw.lengths;
  // Without two points and two lengths there is no segment to look up.
  if (p.size() < 2 || len.size() < 2) return p.empty() ? Vec3{} : p.back();
  // Positions outside 0 to 1 are held at the ends, so an ease that overshoots does not leave the
  // path.
  if (e >= 1) return p.back();
  float total = len.back();
  if (e <= 0 || total <= 0) return p.front();
  // Looks up the piece of path holding distance s, which keeps the speed even whatever the spacing
  // of the points. On a straight path at x = 0, 10 and 40 the lengths are 0, 10 and 40; e = 0.5
  // gives s = 20, one third into the second piece, so x = 20.
  float s = e * total;
  size_t j = size_t(std::upper_bound(len.begin(), len.end(), s) - len.begin());
  // When s rounds up to the whole length upper_bound returns the end, and the clamp picks the last
  // piece.
  j = std::clamp<size_t>(j, 1, len.size() - 1) - 1;
  float span = len[j + 1] - len[j];
  float frac = span > 0 ? std::clamp((s - len[j]) / span, 0.f, 1.f) : 0.f;
  size_t samples = tw.pathType == PathType::CatmullRom ? kPathSamples : 1;
  size_t seg = j / samples, sub = j % samples;
  return SegmentPoint(tw, seg, (float(sub) + frac) / float(samples));
}

// Takes the time since the delay, not a step, so a tween can be put at any time, and Rewind and
// KillNow use it that way.
TweenCore::Progress TweenCore::Goto(Tween& tw, double t, const Ctx& c) {
  double d = tw.duration;
  bool endless = tw.loops < 0;
  long long loops = endless ? 1 : tw.loops;
  long long pass;
  double frac;
  bool done = false;
  // A zero duration is caught here, before the divisions below.
  if (d <= 0 || (!endless && t >= d * double(loops) - kTimeEpsilon)) {
    done = true;
    // The end is the end of the last pass, not always the end value: with 2 Yoyo loops the last
    // pass is 1, which runs backwards, and the tween finishes at its start.
    pass = loops - 1;
    frac = 1;
  } else {
    // With d = 0.5 and t = 1.2 this is pass 2 at 0.4 of the way. The epsilon counts a time just
    // short of a loop's end as the next loop, where the clamp below turns the slightly negative
    // fraction into 0.
    pass = (long long)std::floor((t + kTimeEpsilon) / d);
    frac = std::clamp((t - double(pass) * d) / d, 0.0, 1.0);
  }
  bool backward = tw.loopType == LoopType::Yoyo && pass % 2 == 1;
  // The position is mirrored before easing, so a backward loop retraces the forward curve.
  Progress p = Evaluate(tw, c, pass, backward ? 1 - frac : frac, backward);
  if (p == Progress::Broken) return p;
  return done ? Progress::Done : Progress::Running;
}

TweenCore::Progress TweenCore::Evaluate(Tween& tw, const Ctx& c, long long pass, double pos, bool backward) {
  // A delayed call has nothing to write; Goto reports it done by time, and Finish runs its
  // function.
  if (tw.kind == TweenKind::Call) return Progress::Running;
  float e = EaseValue(tw.ease, float(pos));
  if (tw.kind == TweenKind::Sequence) {
    // An ease set on a sequence bends its whole timeline. The clamp keeps overshoot from asking
    // for a time outside it.
    double lt = tw.duration > 0 ? std::clamp(double(e) * tw.duration, 0.0, tw.duration) : 0;
    return PlaySequence(tw, pass, lt, backward);
  }
  if (tw.kind == TweenKind::Keys) {
    PlayKeys(tw, c, tw.duration > 0 ? std::clamp(double(e) * tw.duration, 0.0, tw.duration) : 0);
    return Progress::Running;
  }
  double offset = tw.loopType == LoopType::Incremental ? double(pass) : 0;
  Apply(tw, c, offset, e);
  return Progress::Running;
}

void TweenCore::Apply(Tween& tw, const Ctx& c, double offset, float e) {
  GameObject* o = c.obj;
  if (tw.kind == TweenKind::Path || tw.kind == TweenKind::LocalPath) {
    Vec3 p = PathPoint(tw, e);
    // Each Incremental loop moves the whole path on by the distance from its first to its last
    // point.
    if (offset != 0 && !tw.points.empty()) p += (tw.points.back() - tw.points.front()) * float(offset);
    if (tw.kind == TweenKind::Path) {
      o->SetPosition(p);
    } else {
      o->SetLocalPosition(p);
    }
    return;
  }
  // Start 10, end 14, halfway through the third loop: offset 2 and e 0.5 give f = 2.5 and a value
  // of 20.
  double f = offset + double(e);
  float v[4];
  for (int i = 0; i < tw.dims; ++i) v[i] = float(tw.start[i] + (double(tw.end[i]) - tw.start[i]) * f);
  switch (tw.kind) {
    case TweenKind::Position:
      o->SetPosition({v[0], v[1], v[2]});
      break;
    case TweenKind::LocalPosition:
      o->SetLocalPosition({v[0], v[1], v[2]});
      break;
    // The other axes are read afresh on each write, so an x tween and a y tween can run on one
    // object together.
    case TweenKind::PositionX: {
      Vec3 p = o->position();
      p.x = v[0];
      o->SetPosition(p);
      break;
    }
    case TweenKind::PositionY: {
      Vec3 p = o->position();
      p.y = v[0];
      o->SetPosition(p);
      break;
    }
    case TweenKind::LocalX: {
      Vec3 p = o->localPosition();
      p.x = v[0];
      o->SetLocalPosition(p);
      break;
    }
    case TweenKind::LocalY: {
      Vec3 p = o->localPosition();
      p.y = v[0];
      o->SetLocalPosition(p);
      break;
    }
    case TweenKind::Scale:
      o->SetLocalScale({v[0], v[1], v[2]});
      break;
    case TweenKind::Rotation:
    case TweenKind::LocalRotation: {
      // Endless turning stays within (-360, 360).
      double a = std::fmod(tw.start[0] + (double(tw.end[0]) - tw.start[0]) * f, 360.0);
      if (tw.kind == TweenKind::Rotation) {
        o->SetRotation(float(a));
      } else {
        o->SetLocalRotation(float(a));
      }
      break;
    }
    case TweenKind::ColorField:
      *tw.color = Color(v[0], v[1], v[2], v[3]);
      break;
    case TweenKind::AlphaField:
      tw.color->a = v[0];
      break;
    case TweenKind::Float:
      if (tw.setter) GuardedCall("tween OnUpdate", [&] { tw.setter(v[0]); });
      break;
    default:
      break;
  }
}

// ---- keys ----

void TweenCore::PlayKeys(Tween& tw, const Ctx& c, double t) {
  GameObject* o = c.obj;
  // The channels are handled apart, each with its own pair of keys around t.
  for (std::uint8_t channel = 0; channel < 2; ++channel) {
    TweenKey* from = nullptr;
    TweenKey* to = nullptr;
    // Finds the last key reached and the first one still ahead. Stopping at the first key ahead
    // relies on the rising order that AddKey enforces within a channel.
    for (TweenKey& k : tw.keys) {
      if (k.channel != channel) continue;
      if (double(k.time) > t + kTimeEpsilon) {
        to = &k;
        break;
      }
      // Read once and then kept, since later frames would read back the value this tween wrote
      // itself.
      if (k.fromCurrent && !k.read) {
        k.value = channel == 0 ? o->localPosition() : o->localScale();
        k.read = true;
      }
      from = &k;
    }
    // A channel without keys is never written, so a tween with scale keys alone leaves the
    // position to others.
    if (!from) continue;  // before the channel's first key
    Vec3 v = from->value;
    if (to && !to->fromCurrent) {  // toward a key read when reached: held until then
      // The key ahead is later than t plus the epsilon and the reached one is not, so the divisor
      // is above zero. With no key ahead the last value is held.
      const double f = std::clamp((t - from->time) / (double(to->time) - from->time), 0.0, 1.0);
      v = {float(from->value.x + (double(to->value.x) - from->value.x) * f),
           float(from->value.y + (double(to->value.y) - from->value.y) * f),
           float(from->value.z + (double(to->value.z) - from->value.z) * f)};
    }
    if (channel == 0) {
      o->SetLocalPosition(v);
    } else {
      o->SetLocalScale(v);
    }
  }
  // The items are fixed once the tween started, so indexes stay valid through the calls.
  for (size_t i = 0; i < tw.items.size(); ++i) {
    // Calls that fall due in one step run in the order they were added, even if their times are in
    // another order.
    SeqItem& it = tw.items[i];
    if (it.settled || it.at > t + kTimeEpsilon) continue;
    // Set before the call, so a call that throws is not tried again next frame.
    it.settled = true;
    if (it.call) GuardedCall("tween keys call", it.call);
    if (tw.dead) return;
  }
}

void TweenCore::AddKey(const TweenRef& r, TweenKey key) {
  Tween* tw = Find(r);
  if (!tw) return;
  if (tw->kind != TweenKind::Keys || tw->started) {
    Log::Error("tween keys: a key for a tween that is no Keys tween or has started");
    return;
  }
  if (!std::isfinite(key.time) || key.time < 0) {
    Log::Errorf("tween keys: bad time {}", key.time);
    return;
  }
  // Equal times are allowed and make a jump: the value heads for the first of the two keys and
  // takes the second one's value on arrival.
  for (const TweenKey& k : tw->keys)
    if (k.channel == key.channel && k.time > key.time) {
      Log::Errorf("tween keys: a key at {} s after one at {} s", key.time, k.time);
      return;
    }
  tw->keys.push_back(key);
}

void TweenCore::AddKeyCall(const TweenRef& r, double at, std::function<void()> fn) {
  Tween* tw = Find(r);
  if (!tw) return;
  if (tw->kind != TweenKind::Keys || tw->started) {
    Log::Error("tween keys: a call for a tween that is no Keys tween or has started");
    return;
  }
  TweenCore& core = *r.core_;
  // An emptied list from a released tween is taken over only while this one has no storage, which
  // saves an allocation.
  if (tw->items.capacity() == 0 && !core.spareItems_.empty()) {
    tw->items = std::move(core.spareItems_.back());
    core.spareItems_.pop_back();
  }
  SeqItem item;
  item.op = SeqOp::InsertCallback;
  item.at = item.arg = std::isfinite(at) ? std::max(0.0, at) : 0;
  item.call = std::move(fn);
  tw->items.push_back(std::move(item));
}

// ---- sequences ----

void TweenCore::LayoutSequence(Tween& seq) {
  // duration is the end of the timeline so far and lastStart the time a Join uses. Append 0.5 s,
  // Join 0.8 s, an interval of 0.2 s and a callback start at 0, 0, 0.8 and 1.0, and the sequence
  // lasts 1.0.
  double duration = 0, lastStart = 0;
  for (SeqItem& it : seq.items) {
    if (IsTweenItem(it.op)) {
      it.span = 0;
      Tween& ch = slots_[it.slot];
      // A child already released has another id in its slot, or none, and takes up no time.
      if (ch.id == it.id) {
        // The length of an inner sequence is unknown until it is laid out, and the span below
        // needs it.
        if (ch.kind == TweenKind::Sequence && !ch.started) LayoutSequence(ch);
        if (ch.loops < 0) {
          Log::Error("tween sequence: an endless tween inside plays once");
          ch.loops = 1;
        }
        // A speed needs a distance, and the child reads its start value only when the timeline
        // reaches it, which is too late for the layout.
        if (ch.speedBased) {
          Log::Error("tween sequence: a speed-based tween inside takes its speed as duration");
          ch.speedBased = false;
        }
        // A delay of 0.2 with 2 loops of 0.5 spans 1.2.
        it.span = ch.delay + ch.duration * ch.loops;
      }
      it.at = it.op == SeqOp::Append ? duration : it.op == SeqOp::Join ? lastStart : it.arg;
      lastStart = it.at;
      duration = std::max(duration, it.at + it.span);
    } else if (it.op == SeqOp::Interval) {
      // The interval itself becomes the last item, so a Join after it starts where the interval
      // starts, not where it ends.
      it.at = lastStart = duration;
      duration += it.arg;
    } else if (it.op == SeqOp::Callback) {
      it.at = lastStart = duration;
    } else {
      it.at = lastStart = it.arg;
      // A callback set beyond the end makes the sequence longer, so that it is reached.
      duration = std::max(duration, it.at);
    }
  }
  seq.duration = duration;
}

// Puts the children at time lt of the given pass. An item once settled is skipped for the rest of
// the pass, which is what makes callbacks and completions run once in each pass played.
TweenCore::Progress TweenCore::PlaySequence(Tween& seq, long long pass, double lt, bool backward) {
  if (pass != seq.seqPass) {
    if (seq.seqPass >= 0) {
      // Play the last pass out first, so that its tweens complete and its last calls run.
      bool lastBackward = seq.loopType == LoopType::Yoyo && seq.seqPass % 2 == 1;
      // Passes the old pass number, so the inner call skips this block and does not recurse
      // further. Only that pass is played out: after a long step from pass 0 to pass 3, the passes
      // between do not run.
      if (PlaySequence(seq, seq.seqPass, lastBackward ? 0 : seq.duration, lastBackward) == Progress::Broken)
        return Progress::Broken;
      if (seq.dead) return Progress::Running;
      // A new forward pass must find the children at their starts. Yoyo goes on from where the
      // last pass left them.
      if (seq.loopType != LoopType::Yoyo && Rewind(seq) == Progress::Broken) return Progress::Broken;
    }
    for (SeqItem& it : seq.items) it.settled = false;
    seq.seqPass = pass;
  }
  // The items are fixed once the sequence started, so indexes stay valid through callbacks.
  for (size_t i = 0; i < seq.items.size(); ++i) {
    SeqItem& it = seq.items[i];
    if (it.settled) continue;
    if (IsCallItem(it.op)) {
      if (!backward && it.at <= lt + kTimeEpsilon) {
        it.settled = true;
        if (it.call) GuardedCall("tween sequence callback", it.call);
        if (seq.dead) return Progress::Running;
      }
      continue;
    }
    if (!IsTweenItem(it.op)) continue;
    Tween& ch = slots_[it.slot];
    // A child killed through its own handle is passed over and the rest of the sequence plays on.
    if (ch.id != it.id || ch.dead) {
      it.settled = true;
      continue;
    }
    // The child's time after its own delay; length is the time of its loops alone.
    double ct = lt - it.at - ch.delay;
    double length = it.span - ch.delay;
    // Leaving an unreached child alone keeps its start unread, so a move appended to another
    // begins where that one ended.
    if (!backward && ct < -kTimeEpsilon) continue;          // not reached yet
    if (backward && ct >= length - kTimeEpsilon) continue;  // still at its end
    Ctx cc;
    // One child whose object is gone breaks the whole sequence, and Step then drops it with all
    // its children.
    if (!Resolve(ch, cc)) return Progress::Broken;
    if (!ch.started) {
      Startup(ch, cc);
      if (seq.dead) return Progress::Running;
    }
    // Time comes from the sequence alone; the child's own paused and unscaled flags are not looked
    // at here. Past its end Goto gives the final value and Done.
    Progress p = Goto(ch, std::max(0.0, ct), cc);
    if (p == Progress::Broken) return p;
    if (seq.dead) return Progress::Running;
    if (ch.dead) continue;
    if (ch.onUpdate) {
      GuardedCall("tween OnUpdate", ch.onUpdate);
      if (seq.dead) return Progress::Running;
    }
    // On a backward pass a child is settled once it is back at its start, and its OnComplete does
    // not run.
    if (backward) {
      if (ct <= kTimeEpsilon) it.settled = true;
    } else if (p == Progress::Done) {
      it.settled = true;
      if (!ch.dead && ch.onComplete) {
        GuardedCall("tween OnComplete", ch.onComplete);
        if (seq.dead) return Progress::Running;
      }
    }
  }
  return Progress::Running;
}

// Writes the start values back without running Startup again: started stays true, so later passes
// repeat the start and end read in the first.
TweenCore::Progress TweenCore::Rewind(Tween& tw) {
  if (!tw.started || tw.dead) return Progress::Running;
  if (tw.kind == TweenKind::Sequence) {
    // Goes from last to first, so that when several children write the same property the earliest
    // one's start value is what remains.
    for (size_t i = tw.items.size(); i-- > 0;) {
      SeqItem& it = tw.items[i];
      it.settled = false;
      if (!IsTweenItem(it.op)) continue;
      Tween& ch = slots_[it.slot];
      if (ch.id == it.id && Rewind(ch) == Progress::Broken) return Progress::Broken;
    }
    // Back to no pass played, so that an inner sequence does not play an old pass out when it is
    // next reached.
    tw.seqPass = -1;
    return Progress::Running;
  }
  Ctx c;
  if (!Resolve(tw, c)) return Progress::Broken;
  return Goto(tw, 0, c) == Progress::Broken ? Progress::Broken : Progress::Running;
}

void TweenCore::AddToSequence(const TweenRef& seqRef, SeqItem item, const TweenRef* child) {
  Tween* seq = Find(seqRef);
  if (!seq) return;
  TweenCore& core = *seqRef.core_;
  if (seq->started) {
    Log::Error("tween sequence: cannot add to a sequence that has started");
    return;
  }
  if (child) {
    Tween* ch = Find(*child);
    if (!ch) return;  // an empty handle: its maker has logged why
    bool cycle = false;
    // Walks from the sequence up through its parents. Meeting the child there means it is the
    // sequence itself or holds it, and adding it would make a loop.
    for (std::uint32_t s = seqRef.slot_; s != kNoSlot; s = core.slots_[s].parent) cycle |= s == child->slot_;
    if (child->core_ != &core || cycle || ch->parent != kNoSlot || ch->started || ch->elapsed > 0) {
      Log::Error("tween sequence: the tween is playing or in a sequence already");
      return;
    }
    // From here on Update leaves the child to its sequence. parent and the inSequence_ flag have
    // to be set together.
    ch->parent = seqRef.slot_;
    core.inSequence_[child->slot_] = 1;
    item.slot = child->slot_;
    item.id = child->id_;
  }
  if (seq->items.capacity() == 0) {
    if (!core.spareItems_.empty()) {
      seq->items = std::move(core.spareItems_.back());
      core.spareItems_.pop_back();
    } else {
      seq->items.reserve(8);
    }
  }
  seq->items.push_back(std::move(item));
}

// ---- ending ----

void TweenCore::EndChildren(Tween& tw) {
  // Ends children at every depth without running any of their callbacks. The id test keeps a
  // reused slot's new tween from being ended.
  for (SeqItem& it : tw.items) {
    if (!IsTweenItem(it.op)) continue;
    Tween& ch = slots_[it.slot];
    if (ch.id != it.id || ch.dead) continue;
    MarkDead(ch);
    EndChildren(ch);
  }
}

// The silent end, for a tween whose object is gone: neither OnComplete nor OnKill runs.
void TweenCore::Drop(Tween& tw) {
  MarkDead(tw);
  EndChildren(tw);
}

void TweenCore::Finish(Tween& tw) {
  // Marked dead before the callbacks, so within them the handle is inactive and a Kill through it
  // does nothing. OnKill follows OnComplete on a normal end as well.
  MarkDead(tw);
  EndChildren(tw);
  if (tw.onComplete) GuardedCall("tween OnComplete", tw.onComplete);
  if (tw.onKill) GuardedCall("tween OnKill", tw.onKill);
}

void TweenCore::Kill(Tween& tw, bool complete) {
  // Keeps an Update called from a callback from releasing the record while it is in use here.
  Busy busy(*this);
  KillNow(tw, complete);
}

// Kills the outermost sequence holding tw (or tw itself); false when that one is already dead.
bool TweenCore::KillRootOf(Tween& tw, bool complete) {
  Tween* root = &tw;
  while (root->parent != kNoSlot) root = &slots_[root->parent];
  if (root->dead) return false;
  KillNow(*root, complete);
  return true;
}

void TweenCore::KillNow(Tween& tw, bool complete) {
  if (tw.dead) return;
  if (!complete) {
    MarkDead(tw);
    EndChildren(tw);
    if (tw.onKill) GuardedCall("tween OnKill", tw.onKill);
    return;
  }
  Ctx c;
  if (!Resolve(tw, c)) {
    Drop(tw);
    return;
  }
  // Completing a tween still in its delay skips the rest of it: the start is read now and the end
  // written at once.
  if (!tw.started) {
    Startup(tw, c);
    if (tw.dead) return;
  }
  Progress p;
  // An endless tween has no last loop, so it goes to the end of its current one: with a duration
  // of 2 and 5 s played that is pass 2, and a backward Yoyo pass ends at the start value.
  if (tw.loops < 0) {
    double t = std::max(0.0, tw.elapsed - tw.delay);
    long long pass = (long long)std::floor((t + kTimeEpsilon) / tw.duration);
    bool backward = tw.loopType == LoopType::Yoyo && pass % 2 == 1;
    p = Evaluate(tw, c, pass, backward ? 0 : 1, backward);
  } else {
    // Infinity always passes Goto's end test, so the last pass is used and the division by the
    // duration is not reached.
    p = Goto(tw, std::numeric_limits<double>::infinity(), c);
  }
  if (p == Progress::Broken) {
    Drop(tw);
    return;
  }
  if (!tw.dead) Finish(tw);
}

size_t TweenCore::KillWhere(const std::function<bool(const Tween&)>& match, bool complete) {
  Busy busy(*this);
  size_t killed = 0;
  // Taken once, so tweens made by the callbacks of these kills are not killed as well.
  size_t n = order_.size();
  for (size_t i = 0; i < n; ++i) {
    Tween& tw = slots_[order_[i]];
    if (tw.dead || !match(tw)) continue;
    // Several matches inside one sequence count once, because the first kill leaves its root dead.
    if (KillRootOf(tw, complete)) ++killed;
  }
  return killed;
}

size_t TweenCore::Count() const {
  size_t n = 0;
  // A sequence counts as one tween, whatever it holds.
  for (std::uint32_t s : order_) n += !slots_[s].dead && slots_[s].parent == kNoSlot;
  return n;
}

namespace {
// What a released tween owns that can run code when it goes.
struct Callbacks {
  std::function<float()> getter;
  std::function<void(float)> setter;
  std::function<void()> onComplete, onUpdate, onKill;
  std::vector<SeqItem> items;
};
constexpr size_t kSpareItemLists = 64;
}  // namespace

void TweenCore::Compact() {
  if (dying_ == 0) return;  // nothing to release
  // Reset before the loop, so a tween ended by a capture's destructor during it is counted for the
  // next compaction.
  dying_ = 0;
  size_t w = 0;
  // The size is read again each turn because those destructors may also add tweens, which are then
  // moved down with the rest before the list is cut. Writing at w keeps creation order.
  for (size_t r = 0; r < order_.size(); ++r) {
    std::uint32_t s = order_[r];
    if (!slots_[s].dead) {
      order_[w++] = s;
      continue;
    }
    // Release the callbacks after the slot is reusable: their captures may make new tweens.
    Tween& tw = slots_[s];
    Callbacks gone{std::move(tw.getter),   std::move(tw.setter), std::move(tw.onComplete),
                   std::move(tw.onUpdate), std::move(tw.onKill), std::move(tw.items)};
    // Resets the plain part only. The id becomes 0, so old handles stop resolving, while the lists
    // cleared below keep their storage.
    static_cast<TweenState&>(tw) = TweenState{};
    inSequence_[s] = 0;
    bound_[s] = {};
    // A moved-from std::function may still hold something, so each is emptied explicitly.
    tw.getter = nullptr;
    tw.setter = nullptr;
    tw.onComplete = tw.onUpdate = tw.onKill = nullptr;
    tw.items.clear();
    tw.points.clear();
    tw.lengths.clear();
    tw.keys.clear();
    tw.tag.clear();
    free_.push_back(s);
    gone.items.clear();
    if (gone.items.capacity() > 0 && spareItems_.size() < kSpareItemLists)
      spareItems_.push_back(std::move(gone.items));
  }
  order_.resize(w);
}

void TweenCore::Clear() {
  if (busy_ > 0) {
    // Records are in use further up the stack, so they are only marked, without callbacks, and the
    // next Compact releases them.
    for (std::uint32_t s : order_) MarkDead(slots_[s]);
    return;
  }
  // The records are destroyed at the end of the function, after the lists are reset. A capture
  // whose destructor makes a tween then meets an empty but consistent core.
  TweenSlots old;
  old.swap(slots_);
  order_.clear();
  free_.clear();
  spareItems_.clear();
  inSequence_.clear();
  dying_ = 0;
  bound_.clear();
}

}  // namespace detail

// ---- TweenRef ----

using detail::Tween;
using detail::TweenCore;

bool TweenRef::IsActive() const {
  return TweenCore::Find(*this) != nullptr;
}

bool TweenRef::IsPlaying() const {
  const Tween* t = TweenCore::Find(*this);
  // A tween still waiting out its delay counts as playing.
  return t && !t->paused;
}

void TweenRef::Kill(bool complete) {
  // Held for the length of the kill, since a callback may destroy the manager that owns the core.
  std::shared_ptr<TweenCore> core;
  if (Tween* t = TweenCore::Find(*this, &core)) core->Kill(*t, complete);
}

void TweenRef::Pause() {
  if (Tween* t = TweenCore::Find(*this)) t->paused = true;
}

void TweenRef::Play() {
  if (Tween* t = TweenCore::Find(*this)) t->paused = false;
}

namespace {
// Options that shape the start: ignored once the tween has started.
Tween* BeforeStart(const TweenRef& r, const char* option) {
  Tween* t = TweenCore::Find(r);
  if (t && t->started) {
    Log::Errorf("tween: {} after the tween started is ignored", option);
    return nullptr;
  }
  return t;
}
}  // namespace

TweenRef& TweenRef::Ease(nw::Ease ease) {
  // Allowed while playing; the next value is computed on the new curve, so it may jump.
  if (Tween* t = TweenCore::Find(*this)) t->ease = ease;
  return *this;
}

TweenRef& TweenRef::Delay(float seconds) {
  if (Tween* t = BeforeStart(*this, "Delay")) t->delay = seconds > 0 ? seconds : 0;
  return *this;
}

TweenRef& TweenRef::Loops(int count, LoopType type) {
  if (Tween* t = TweenCore::Find(*this)) {
    // Any negative count means endless, and 0 is raised to 1.
    t->loops = count < 0 ? -1 : std::max(1, count);
    t->loopType = type;
  }
  return *this;
}

TweenRef& TweenRef::Relative(bool on) {
  if (Tween* t = BeforeStart(*this, "Relative")) t->relative = on;
  return *this;
}

TweenRef& TweenRef::From(bool on) {
  if (Tween* t = BeforeStart(*this, "From")) t->from = on;
  return *this;
}

TweenRef& TweenRef::Unscaled(bool on) {
  if (Tween* t = TweenCore::Find(*this)) t->unscaled = on;
  return *this;
}

TweenRef& TweenRef::SpeedBased(bool on) {
  // Startup will read the duration as units per second and replace it with the time the distance
  // takes.
  if (Tween* t = BeforeStart(*this, "SpeedBased")) t->speedBased = on;
  return *this;
}

TweenRef& TweenRef::Target(GameObject* obj) {
  if (Tween* t = TweenCore::Find(*this)) {
    // The link adds a lifetime and makes kills by object find the tween; it does not change what
    // is written. A null obj removes it.
    t->link = obj;
    t->hasLink = obj != nullptr;
    // KillBoundTo and AnyBoundTo look at this entry first, so it has to follow the link.
    TweenCore::Bind(*this, 1, obj);
  }
  return *this;
}

TweenRef& TweenRef::Id(std::string id) {
  if (Tween* t = TweenCore::Find(*this)) t->tag = std::move(id);
  return *this;
}

TweenRef& TweenRef::OnComplete(std::function<void()> fn) {
  // There is one function for each event, so a second one replaces the first.
  if (Tween* t = TweenCore::Find(*this)) t->onComplete = std::move(fn);
  return *this;
}

TweenRef& TweenRef::OnUpdate(std::function<void()> fn) {
  if (Tween* t = TweenCore::Find(*this)) t->onUpdate = std::move(fn);
  return *this;
}

TweenRef& TweenRef::OnKill(std::function<void()> fn) {
  if (Tween* t = TweenCore::Find(*this)) t->onKill = std::move(fn);
  return *this;
}

// ---- TweenSequence ----

namespace {
void AddItem(const TweenRef& seq, detail::SeqOp op, double arg, const TweenRef* child,
             std::function<void()> fn = {}) {
  detail::SeqItem item;
  item.op = op;
  // Negative and non-finite times become 0, which keeps them out of the sums of the layout.
  item.arg = std::isfinite(arg) ? std::max(0.0, arg) : 0;
  item.call = std::move(fn);
  TweenCore::AddToSequence(seq, std::move(item), child);
}
}  // namespace

TweenSequence& TweenSequence::Append(const TweenRef& t) {
  AddItem(*this, detail::SeqOp::Append, 0, &t);
  return *this;
}

TweenSequence& TweenSequence::Join(const TweenRef& t) {
  AddItem(*this, detail::SeqOp::Join, 0, &t);
  return *this;
}

TweenSequence& TweenSequence::Insert(float at, const TweenRef& t) {
  AddItem(*this, detail::SeqOp::Insert, at, &t);
  return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
  AddItem(*this, detail::SeqOp::Interval, seconds, nullptr);
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn) {
  AddItem(*this, detail::SeqOp::Callback, 0, nullptr, std::move(fn));
  return *this;
}

TweenSequence& TweenSequence::InsertCallback(float at, std::function<void()> fn) {
  AddItem(*this, detail::SeqOp::InsertCallback, at, nullptr, std::move(fn));
  return *this;
}

// ---- KeyTween ----

KeyTween& KeyTween::Position(float at, Vec3 value) {
  TweenCore::AddKey(*this, detail::TweenKey{at, value, 0, false, false});
  return *this;
}

KeyTween& KeyTween::PositionFromCurrent(float at) {
  // The value is left at zero until PlayKeys reads the object on reaching the key.
  TweenCore::AddKey(*this, detail::TweenKey{at, {}, 0, true, false});
  return *this;
}

KeyTween& KeyTween::Scale(float at, Vec3 value) {
  TweenCore::AddKey(*this, detail::TweenKey{at, value, 1, false, false});
  return *this;
}

KeyTween& KeyTween::ScaleFromCurrent(float at) {
  TweenCore::AddKey(*this, detail::TweenKey{at, {}, 1, true, false});
  return *this;
}

KeyTween& KeyTween::Call(float at, std::function<void()> fn) {
  TweenCore::AddKeyCall(*this, at, std::move(fn));
  return *this;
}

// ---- TweenManager ----

TweenManager::TweenManager() : core_(std::make_shared<detail::TweenCore>(this)) {}

TweenManager::~TweenManager() {
  core_->Clear();
}

void TweenManager::Update(double deltaTime, double unscaledDeltaTime) {
  // Recorded before the core runs, so that tweens made by this stage's callbacks are not given a
  // free first step. A manager that is not the current engine's leaves the number alone.
  if (Engine::HasCurrent() && &Engine::Current().tweens() == this)
    core_->stageFrame = Engine::Current().frameCount;
  core_->Update(deltaTime, unscaledDeltaTime);
}

void TweenManager::Clear() {
  core_->Clear();
}

size_t TweenManager::Count() const {
  return core_->Count();
}

size_t TweenManager::KillAll(bool complete) {
  return core_->KillWhere([](const Tween& t) { return t.parent == detail::kNoSlot; }, complete);
}

namespace {
bool Targets(const Tween& t, const GameObject* obj, bool children) {
  // Compares objects read through live handles, so a destroyed one matches nothing.
  auto hit = [&](const GameObject* o) { return o && (o == obj || (children && o->IsChildOf(obj))); };
  if (t.hasTarget && hit(t.target.Get())) return true;
  if (t.hasLink && hit(t.link.Get())) return true;
  if (t.hasComponent) {
    const Component* c = t.component.Get();
    if (c && hit(c->gameObject())) return true;
  }
  return false;
}
}  // namespace

namespace detail {

size_t TweenCore::KillBoundTo(const GameObject* obj, bool complete) {
  Busy busy(*this);
  size_t killed = 0;
  size_t n = order_.size();
  for (size_t i = 0; i < n; ++i) {
    const std::uint32_t s = order_[i];
    const auto& b = bound_[s];
    // bound_ holds plain pointers that are only compared, never followed. A new object may have
    // the address of a destroyed one, so Targets confirms each hit through the handles.
    if (b[0] != obj && b[1] != obj) continue;  // a handle to another object cannot read as obj
    Tween& tw = slots_[s];
    if (tw.dead || !Targets(tw, obj, false)) continue;
    // The callbacks in here may add tweens and make bound_ grow, so b must not be used after this
    // call.
    if (KillRootOf(tw, complete)) ++killed;
  }
  return killed;
}

bool TweenCore::AnyBoundTo(const GameObject* obj) const {
  for (std::uint32_t s : order_) {
    const auto& b = bound_[s];
    if ((b[0] == obj || b[1] == obj) && !slots_[s].dead && Targets(slots_[s], obj, false)) return true;
  }
  return false;
}

}  // namespace detail

size_t TweenManager::KillAll(const GameObject* obj, bool children, bool complete) {
  if (!obj) return 0;
  // The quick path knows only obj itself; with children each live tween's handles are read and
  // tested with IsChildOf.
  if (!children) return core_->KillBoundTo(obj, complete);
  return core_->KillWhere([&](const Tween& t) { return Targets(t, obj, children); }, complete);
}

size_t TweenManager::Kill(std::string_view id, bool complete) {
  // Tweens without an id have an empty tag, and an empty id would match them all.
  if (id.empty()) return 0;
  return core_->KillWhere([&](const Tween& t) { return t.tag == id; }, complete);
}

bool TweenManager::IsTweening(const GameObject* obj) const {
  if (!obj) return false;
  // Paused tweens and those still in their delay count too, as do children of a sequence.
  return core_->AnyBoundTo(obj);
}

}  // namespace nw
