/*
 * Builds a tree of part objects from skeleton data and poses it from the clips playing on numbered
 * tracks. SetSkeleton comes first: clips are looked up in its data, and it empties the tracks.
 * Each Update advances the track clocks, hands over to queued clips that are due, and then has
 * ApplyPose put parts at rest and lay the tracks over them. parts_, renderers_ and the data's
 * parts share one index, so they must be filled in the same order.
 */
#include "platform/clip/skeleton.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "platform/engine/time.h"

namespace nw {

ClipKey Clip::Sample(const ClipTrack& track, float t) {
  const std::vector<ClipKey>& k = track.keys;
  // The default key has no offset or rotation and scale 1, so an empty track leaves its part at
  // rest.
  if (k.empty()) return {};
  if (t <= k.front().time) return k.front();
  if (t >= k.back().time) return k.back();
  // Past the two clamps t lies between the first and last key times, so there are at least two
  // keys and the search stops in range.
  size_t i = 1;
  while (i < k.size() && k[i].time < t) ++i;
  const ClipKey& a = k[i - 1];
  const ClipKey& b = k[i];
  const float span = b.time - a.time;
  // Keys at 1 and 3 with t at 1.5 give 0.25.
  const float u = span > 0 ? (t - a.time) / span : 1.f;
  ClipKey out;
  out.time = t;
  out.offset = Vec3::Lerp(a.offset, b.offset, u);
  // Plain interpolation, not the shortest turn: halfway from 350 to 10 is 180.
  out.rotation = a.rotation + (b.rotation - a.rotation) * u;
  out.scale = Vec3::Lerp(a.scale, b.scale, u);
  return out;
}

const Clip* SkeletonData::FindClip(const std::string& clipName) const {
  for (const Clip& c : clips)
    if (c.name == clipName) return &c;
  return nullptr;
}

int SkeletonData::FindPart(const std::string& partName) const {
  for (size_t i = 0; i < parts.size(); ++i)
    if (parts[i].name == partName) return static_cast<int>(i);
  return -1;
}

// Copied handles still point at the original's objects; without the remap a clone would pose the
// original's parts.
void SkeletonAnimation::OnCloned(const CloneMap& map) {
  for (auto& p : parts_) p = map.Remap(p);
  for (auto& r : renderers_) r = map.Remap(r);
}

void SkeletonAnimation::SetSkeleton(std::shared_ptr<const SkeletonData> data) {
  for (auto& p : parts_)
    if (GameObject* o = p.Get()) GameObject::Destroy(o);
  parts_.clear();
  renderers_.clear();
  tracks_.clear();
  data_ = std::move(data);
  // The cache is keyed by clip addresses inside the old data, and a new clip could reuse one of
  // them.
  clipParts_.clear();
  if (!data_ || !gameObject()) return;
  for (size_t i = 0; i < data_->parts.size(); ++i) {
    const SkeletonPart& part = data_->parts[i];
    GameObject* parent = gameObject();
    // A parent must come earlier in the list so that its object already exists; any other index
    // attaches the part to the skeleton itself.
    if (part.parent >= 0 && static_cast<size_t>(part.parent) < i) parent = parts_[size_t(part.parent)].Get();
    GameObject* obj = GameObject::Create(part.name, parent);
    GameObject* drawn = obj;
    // The sprite goes on a shifted child, so rotating the part turns it about the joint and not
    // about the sprite's centre.
    if (part.offset.x != 0 || part.offset.y != 0) {
      drawn = GameObject::Create(part.name + " sprite", obj);
      drawn->SetLocalPosition(part.offset);
    }
    auto* r = drawn->AddComponent<SpriteRenderer>();
    r->sprite = part.sprite;
    r->size = part.size;
    r->color = part.color;
    parts_.emplace_back(obj);
    renderers_.emplace_back(r);
  }
  // New renderers take the order remembered from earlier calls, which may have come before there
  // was any data.
  SetSortingOrder(sortingOrder_);
  ApplyPose();
}

GameObject* SkeletonAnimation::Part(const std::string& name) const {
  if (!data_) return nullptr;
  const int i = data_->FindPart(name);
  return i >= 0 && static_cast<size_t>(i) < parts_.size() ? parts_[size_t(i)].Get() : nullptr;
}

void SkeletonAnimation::SetSortingOrder(int order) {
  // Order 2 puts a part of order 3 at 43. Part orders from 0 to 19 keep skeletons on neighbouring
  // orders from interleaving.
  sortingOrder_ = order;
  if (!data_) return;
  for (size_t i = 0; i < renderers_.size() && i < data_->parts.size(); ++i)
    if (SpriteRenderer* r = renderers_[i].Get())
      r->sortingOrder = order * ORDER_STRIDE + data_->parts[i].order;
}

// Reaches the renderers that exist now and stores nothing, so call it after SetSkeleton.
void SkeletonAnimation::SetSortingLayer(const std::string& layer) {
  for (auto& h : renderers_)
    if (SpriteRenderer* r = h.Get()) r->sortingLayerName = layer;
}

SkeletonAnimation::Track* SkeletonAnimation::TrackAt(int track, bool make) {
  if (track < 0) return nullptr;
  if (static_cast<size_t>(track) >= tracks_.size()) {
    if (!make) return nullptr;
    // Growing can move the tracks, so a Track pointer obtained earlier must not be kept across
    // this call.
    tracks_.resize(static_cast<size_t>(track) + 1);
  }
  return &tracks_[static_cast<size_t>(track)];
}

const SkeletonAnimation::Track* SkeletonAnimation::TrackAt(int track) const {
  return track >= 0 && static_cast<size_t>(track) < tracks_.size() ? &tracks_[static_cast<size_t>(track)]
                                                                   : nullptr;
}

bool SkeletonAnimation::MakeEntry(const std::string& name, bool loop, float delay, TrackEntry& out) const {
  const Clip* clip = data_ ? data_->FindClip(name) : nullptr;
  if (!clip) {
    Log::Errorf("clip: \"{}\" has no clip \"{}\"",
                data_ ? data_->name : std::string("a skeleton without data"), name);
    return false;
  }
  out = TrackEntry{name, loop, std::max(0.f, delay), 0.f, std::max(0.f, clip->duration)};
  return true;
}

// The queue's first clip starts at the end of the current clip or, for a looped one, at the end
// of the pass it is in, plus its own delay.
void SkeletonAnimation::PlanNext(Track& t) {
  if (!t.current || t.queue.empty()) return;
  const TrackEntry& c = *t.current;
  float end = c.duration;
  // For a 2-second loop at time 3 the end is 4, and at time 0 it is 2. The small subtraction keeps
  // a time of 4, give or take rounding, from waiting for a whole further pass.
  if (c.loop && c.duration > 0) end = c.duration * std::max(1.f, std::ceil(c.time / c.duration - 1e-5f));
  t.nextAt = end + t.queue.front().delay;
}

bool SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
  TrackEntry e;
  Track* t = TrackAt(track, true);
  // The name is checked before current or queue changes, so a refused clip leaves what is playing
  // untouched.
  if (!t || !MakeEntry(name, loop, 0, e)) return false;
  t->current = e;
  t->queue.clear();
  // Posing now avoids showing the old clip's pose until the next Update.
  ApplyPose();
  return true;
}

bool SkeletonAnimation::AddAnimation(int track, const std::string& name, bool loop, float delay) {
  TrackEntry e;
  Track* t = TrackAt(track, true);
  if (!t || !MakeEntry(name, loop, delay, e)) return false;
  if (!t->current) {
    t->current = e;  // an empty track starts it at once
    ApplyPose();
    return true;
  }
  t->queue.push_back(e);
  // Just the front entry needs a start time; Advance plans the others as they reach the front.
  if (t->queue.size() == 1) PlanNext(*t);
  return true;
}

void SkeletonAnimation::ClearTrack(int track) {
  if (Track* t = TrackAt(track, false)) {
    // The parts keep their last pose until ApplyPose next runs.
    t->current.reset();
    t->queue.clear();
  }
}

std::string SkeletonAnimation::CurrentName(int track) const {
  const Track* t = TrackAt(track);
  return t && t->current ? t->current->name : std::string();
}

const SkeletonAnimation::TrackEntry* SkeletonAnimation::Current(int track) const {
  const Track* t = TrackAt(track);
  return t && t->current ? &*t->current : nullptr;
}

size_t SkeletonAnimation::QueuedCount(int track) const {
  const Track* t = TrackAt(track);
  return t ? t->queue.size() : 0;
}

void SkeletonAnimation::Advance(Track& t, float dt) {
  if (!t.current) return;
  t.current->time += dt;
  // A loop, because one long frame can outlast several short clips. The tolerance stops rounding
  // from delaying a change by a frame.
  while (!t.queue.empty() && t.current->time + 1e-6f >= t.nextAt) {
    // The overshoot carries over: due at 2.0 and reached at 2.1, the next clip starts at 0.1.
    const float over = std::max(0.f, t.current->time - t.nextAt);
    t.current = t.queue.front();
    t.queue.pop_front();
    t.current->time = over;
    // Runs after the time is set, since the end of a looped clip's pass depends on it.
    PlanNext(t);
  }
}

void SkeletonAnimation::Update() {
  const float dt = Time::deltaTime() * timeScale;
  for (Track& t : tracks_) Advance(t, dt);
  ApplyPose();
}

// The reference holds until a later call adds an entry, which may move the list. A part name the
// skeleton lacks is stored as -1 and skipped when posing.
const std::vector<int>& SkeletonAnimation::ClipParts(const Clip& clip) {
  for (const auto& [c, parts] : clipParts_)
    if (c == &clip) return parts;
  std::vector<int> parts;
  parts.reserve(clip.tracks.size());
  for (const ClipTrack& ct : clip.tracks) parts.push_back(data_->FindPart(ct.part));
  return clipParts_.emplace_back(&clip, std::move(parts)).second;
}

void SkeletonAnimation::ApplyPose() {
  if (!data_) return;
  const size_t n = std::min(parts_.size(), data_->parts.size());
  // Back to rest first, so parts that the current clips don't move lose the pose an earlier clip
  // gave them.
  for (size_t i = 0; i < n; ++i) {
    GameObject* obj = parts_[i].Get();
    if (!obj) continue;
    const SkeletonPart& rest = data_->parts[i];
    obj->SetLocalPosition(rest.position);
    obj->SetLocalRotation(rest.rotation);
    obj->SetLocalScale(rest.scale);
  }
  // Each track poses from rest and not from the previous track's result, so for a shared part the
  // highest track wins.
  for (const Track& t : tracks_) {
    if (!t.current) continue;
    const Clip* clip = data_->FindClip(t.current->name);
    if (!clip) continue;
    const float d = clip->duration;
    float at = t.current->time;
    // Zero length is handled apart because fmod by 0 gives NaN. A looped 2-second clip at time 5
    // samples 1; the stored time stays unwrapped, and PlanNext counts passes from it.
    if (d <= 0)
      at = 0;
    else if (t.current->loop)
      at = std::fmod(at, d);
    else
      at = std::min(at, d);
    const std::vector<int>& partOf = ClipParts(*clip);
    for (size_t j = 0; j < clip->tracks.size(); ++j) {
      const ClipTrack& ct = clip->tracks[j];
      const int i = partOf[j];
      if (i < 0 || static_cast<size_t>(i) >= n) continue;
      GameObject* obj = parts_[size_t(i)].Get();
      if (!obj) continue;
      const SkeletonPart& rest = data_->parts[size_t(i)];
      const ClipKey k = Clip::Sample(ct, at);
      obj->SetLocalPosition(rest.position + k.offset);
      obj->SetLocalRotation(rest.rotation + k.rotation);
      obj->SetLocalScale(rest.scale.Scaled(k.scale));
    }
  }
}

}  // namespace nw
