#pragma once
// Skeletal clips: a character drawn as a few sprite parts, and named clips that move the parts.
//
// A SkeletonData lists the parts (sprite, size, rest pose, drawing order, parent part) and the
// clips. A clip has a duration and, per part it moves, keyframes of an offset from the rest
// position, a rotation added to the rest rotation and a scale multiplied into the rest scale;
// between two keys the pose is interpolated linearly, before the first key and after the last
// the nearest key holds.
//
// SkeletonAnimation plays the clips on tracks (the game uses track 0):
//   anim->SetAnimation(0, "di", true);          // now, replacing what the track plays and queues
//   anim->AddAnimation(0, "ngoi", true, 0);     // after the current clip's end (or loop's end)
//   anim->CurrentName(0) == "ngoi"
// A clip that is not looped and has nothing queued after it holds its last pose and stays the
// track's current clip. Clip time runs on the scaled frame clock, advanced in Update. A clip name
// the skeleton does not have is refused (logged) and the track is left as it was.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace nw {

class SpriteRenderer;

struct SkeletonPart {
  std::string name;
  std::string sprite;
  Vec2 size{1, 1};
  Vec3 position{};  // rest pose, in the parent part's space (or the skeleton's)
  float rotation = 0;
  Vec3 scale{1, 1, 1};
  Vec2 offset{};    // the sprite's centre from the part's joint, which it turns about
  int order = 0;    // drawing order among the parts
  int parent = -1;  // index of an earlier part, or -1 for the skeleton itself
  Color color = Color::white();
};

struct ClipKey {
  float time = 0;
  Vec3 offset{};
  float rotation = 0;
  Vec3 scale{1, 1, 1};
};

struct ClipTrack {
  std::string part;
  std::vector<ClipKey> keys;  // by time
};

struct Clip {
  std::string name;
  float duration = 0;
  std::vector<ClipTrack> tracks;
  // The pose offset of a track at time t (clamped to its keys).
  static ClipKey Sample(const ClipTrack& track, float t);
};

struct SkeletonData {
  std::string name;
  std::vector<SkeletonPart> parts;
  std::vector<Clip> clips;
  const Clip* FindClip(const std::string& clipName) const;
  int FindPart(const std::string& partName) const;
};

class SkeletonAnimation : public Component {
 public:
  // One clip playing or waiting on a track.
  struct TrackEntry {
    std::string name;
    bool loop = false;
    float delay = 0;     // queued: seconds after the previous clip's end (or loop's end)
    float time = 0;      // seconds played
    float duration = 0;  // of one pass
    bool complete() const { return !loop && time >= duration; }
  };

  SkeletonAnimation() = default;
  SkeletonAnimation(const SkeletonAnimation&) = default;
  void OnCloned(const CloneMap& map) override;
  void Update() override;

  // Makes the part objects under this object from the data, replacing earlier ones.
  void SetSkeleton(std::shared_ptr<const SkeletonData> data);
  const SkeletonData* skeleton() const { return data_.get(); }

  bool SetAnimation(int track, const std::string& name, bool loop);
  bool AddAnimation(int track, const std::string& name, bool loop, float delay = 0);
  void ClearTrack(int track);

  // The clip the track plays now (also one that ended and holds its pose); none: "".
  std::string CurrentName(int track = 0) const;
  const TrackEntry* Current(int track = 0) const;
  size_t QueuedCount(int track = 0) const;
  // The part objects, in the data's order.
  GameObject* Part(const std::string& name) const;

  // Drawing order of the whole skeleton: each part draws at sortingOrder * ORDER_STRIDE + its order.
  static constexpr int ORDER_STRIDE = 20;
  void SetSortingOrder(int order);
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingLayer(const std::string& layer);

  float timeScale = 1;

 private:
  struct Track {
    std::optional<TrackEntry> current;
    std::deque<TrackEntry> queue;
    float nextAt = 0;  // the current clip's time at which the queue's first clip starts
  };
  Track* TrackAt(int track, bool make);
  const Track* TrackAt(int track) const;
  static void PlanNext(Track& t);
  bool MakeEntry(const std::string& name, bool loop, float delay, TrackEntry& out) const;
  void Advance(Track& t, float dt);
  void ApplyPose();

  std::shared_ptr<const SkeletonData> data_;
  // The part index of each track of a clip of data_, found on its first pose.
  std::vector<std::pair<const Clip*, std::vector<int>>> clipParts_;
  const std::vector<int>& ClipParts(const Clip& clip);
  std::vector<Handle<GameObject>> parts_;
  std::vector<Handle<SpriteRenderer>> renderers_;
  std::vector<Track> tracks_;
  int sortingOrder_ = 0;
};

}  // namespace nw
