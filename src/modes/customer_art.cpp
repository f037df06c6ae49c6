/*
 * Builds the characters' skeletons from one common set of sprite parts and clips, with the head
 * and tints taken from a table row. Skeleton looks a name up in its cache first; on a first
 * request it finds the row and has Make join the parts with the clips of Clips. Mode characters
 * get the clips of ModeClips on top. A finished skeleton stays in the cache and is handed out as
 * const, so users of one name share one object.
 */
#include "modes/customer_art.h"

#include <map>

namespace CustomerArt {
namespace {

using nw::ClipKey;
using nw::Color;

// One row per character. Parts, joints and clips are common to all, so a new customer needs only a
// row in kLooks and a head sprite.
struct Look {
  const char* name;
  const char* head;
  // Tints the body and both arms; Make gives the head no colour.
  Color shirt;
  Color trousers;
};

// The characters of the other modes: the boss, the cracker eater and the popsicle mascot.
const Look kModeLooks[] = {
    {"boss", "boss_head", {0.55f, 0.35f, 0.75f}, {0.3f, 0.22f, 0.4f}},
    {"juicer", "juicer_head", {1.f, 0.6f, 0.25f}, {0.35f, 0.5f, 0.8f}},
    {"mascot", "mascot_head", {0.3f, 0.35f, 0.55f}, {0.25f, 0.28f, 0.45f}},
};

// Names returns these rows in this order and leaves kModeLooks out.
const Look kLooks[] = {
    {"bear", "customer_head_bear", {0.35f, 0.62f, 0.95f}, {0.32f, 0.3f, 0.45f}},
    {"bunny", "customer_head_bunny", {1.f, 0.55f, 0.7f}, {0.55f, 0.42f, 0.75f}},
    {"cat", "customer_head_cat", {0.45f, 0.8f, 0.45f}, {0.35f, 0.45f, 0.7f}},
    {"frog", "customer_head_frog", {1.f, 0.8f, 0.3f}, {0.7f, 0.35f, 0.3f}},
};

ClipKey Turn(float t, float degrees) {
  return ClipKey{t, {}, degrees};
}
ClipKey Shift(float t, float x, float y) {
  return ClipKey{t, {x, y, 0}, 0};
}
ClipKey Squash(float t, float sy) {
  return ClipKey{t, {}, 0, {1, sy, 1}};
}

// Tracks find their part by name, so a part renamed in Make must be renamed here and in ModeClips
// too. Shifts count from a part's place at rest: both seated legs use the same 0.08 although they
// rest at x -0.15 and 0.15. Looped clips end on the values they begin with, as leg_l does in the
// walk (25, -25, 25 degrees), so the repeat shows no jump.
std::vector<nw::Clip> Clips() {
  return {
      {"di",
       0.6f,
       {{"leg_l", {Turn(0, 25), Turn(0.3f, -25), Turn(0.6f, 25)}},
        {"leg_r", {Turn(0, -25), Turn(0.3f, 25), Turn(0.6f, -25)}},
        {"arm_l", {Turn(0, -20), Turn(0.3f, 20), Turn(0.6f, -20)}},
        {"arm_r", {Turn(0, 20), Turn(0.3f, -20), Turn(0.6f, 20)}},
        {"body",
         {Shift(0, 0, 0), Shift(0.15f, 0, 0.05f), Shift(0.3f, 0, 0), Shift(0.45f, 0, 0.05f),
          Shift(0.6f, 0, 0)}}}},
      {"ngoi",
       1.6f,
       {{"leg_l", {ClipKey{0, {0, 0.08f, 0}, -8, {1, 0.55f, 1}}}},
        {"leg_r", {ClipKey{0, {0, 0.08f, 0}, 8, {1, 0.55f, 1}}}},
        {"body", {Squash(0, 1), Squash(0.8f, 1.04f), Squash(1.6f, 1)}},
        {"head", {Turn(0, -4), Turn(0.8f, 4), Turn(1.6f, -4)}},
        {"arm_l", {Turn(0, -8)}},
        {"arm_r", {Turn(0, 8)}}}},
      {"thang",
       0.9f,
       {{"arm_l", {Turn(0, 0), Turn(0.15f, -150), Turn(0.75f, -150), Turn(0.9f, 0)}},
        {"arm_r", {Turn(0, 0), Turn(0.15f, 150), Turn(0.75f, 150), Turn(0.9f, 0)}},
        {"body",
         {Shift(0, 0, 0), Shift(0.2f, 0, 0.3f), Shift(0.4f, 0, 0), Shift(0.6f, 0, 0.3f), Shift(0.8f, 0, 0)}},
        {"head", {Turn(0, 0), Turn(0.3f, 10), Turn(0.6f, -10), Turn(0.9f, 0)}}}},
      {"lo lang",
       0.8f,
       {{"head", {Turn(0, -8), Turn(0.2f, 8), Turn(0.4f, -8), Turn(0.6f, 8), Turn(0.8f, -8)}},
        {"arm_l", {Turn(0, -140), Turn(0.4f, -130), Turn(0.8f, -140)}},
        {"arm_r", {Turn(0, 140), Turn(0.4f, 130), Turn(0.8f, 140)}},
        {"leg_l", {ClipKey{0, {0, 0.08f, 0}, -8, {1, 0.55f, 1}}}},
        {"leg_r", {ClipKey{0, {0, 0.08f, 0}, 8, {1, 0.55f, 1}}}}}},
      {"thua",
       1.f,
       {{"head", {ClipKey{0, {}, 0}, ClipKey{0.5f, {0, -0.1f, 0}, 14}, ClipKey{1.f, {0, -0.12f, 0}, 12}}},
        {"body", {Squash(0, 1), Squash(1.f, 0.94f)}},
        {"arm_l", {Turn(0, 0), Turn(1.f, 10)}},
        {"arm_r", {Turn(0, 0), Turn(1.f, -10)}},
        {"leg_l", {ClipKey{0, {0, 0.08f, 0}, -8, {1, 0.55f, 1}}}},
        {"leg_r", {ClipKey{0, {0, 0.08f, 0}, 8, {1, 0.55f, 1}}}}}},
  };
}

// Eating, being hit and throwing: the clips of the mode characters.
std::vector<nw::Clip> ModeClips() {
  // The seated legs, with the same values as in "ngoi". The single key at 0 holds the pose for the
  // whole clip, so a character stays seated while it eats or throws.
  const nw::ClipTrack sitL{"leg_l", {ClipKey{0, {0, 0.08f, 0}, -8, {1, 0.55f, 1}}}};
  const nw::ClipTrack sitR{"leg_r", {ClipKey{0, {0, 0.08f, 0}, 8, {1, 0.55f, 1}}}};
  nw::Clip eat{
      "an banh",
      0.6f,
      {{"arm_l", {Turn(0, 0), Turn(0.2f, -150), Turn(0.4f, -120), Turn(0.6f, 0)}},
       {"arm_r", {Turn(0, 0), Turn(0.2f, 150), Turn(0.4f, 120), Turn(0.6f, 0)}},
       {"head",
        {Squash(0, 1), Squash(0.2f, 0.85f), Squash(0.3f, 1.05f), Squash(0.4f, 0.85f), Squash(0.6f, 1)}},
       sitL,
       sitR}};
  // The same motion under a second name; a change to eat must come before this copy to reach both.
  nw::Clip eatIce = eat;
  eatIce.name = "an kem";
  return {
      eat,
      eatIce,
      {"trung nuoc qua",
       0.5f,
       {{"body",
         {Shift(0, 0, 0), Shift(0.1f, -0.08f, 0), Shift(0.2f, 0.08f, 0), Shift(0.3f, -0.05f, 0),
          Shift(0.5f, 0, 0)}},
        {"head", {ClipKey{0, {}, 0}, ClipKey{0.15f, {}, 12, {1.1f, 0.85f, 1}}, ClipKey{0.5f, {}, 0}}},
        sitL,
        sitR}},
      {"chuan bi tung vat can",
       0.4f,
       {{"arm_r", {Turn(0, 150), Turn(0.2f, 165), Turn(0.4f, 150)}},
        {"head", {Turn(0, 6), Turn(0.2f, -6), Turn(0.4f, 6)}},
        sitL,
        sitR}},
      {"tung vat can",
       0.5f,
       {{"arm_r", {Turn(0, 160), Turn(0.2f, 40), Turn(0.5f, 0)}},
        {"body", {Turn(0, 8), Turn(0.2f, -8), Turn(0.5f, 0)}},
        sitL,
        sitR}},
  };
}

// Puts a character together from its row. The 2 given as parent is the body's index in this list
// (leg_l 0, leg_r 1, body 2), so a part added before the body means changing it. Arms and head
// follow the body's bounce; the legs have no parent set and do not.
std::shared_ptr<const nw::SkeletonData> Make(const Look& look) {
  auto d = std::make_shared<nw::SkeletonData>();
  d->name = std::string("customer ") + look.name;
  // Parts turn about their joints: the sprites hang from the hips and the shoulders.
  d->parts = {
      {.name = "leg_l",
       .sprite = "customer_leg",
       .size = {0.2f, 0.5f},
       .position = {-0.15f, -0.32f, 0},
       .offset = {0, -0.22f},
       .order = 1,
       .color = look.trousers},
      {.name = "leg_r",
       .sprite = "customer_leg",
       .size = {0.2f, 0.5f},
       .position = {0.15f, -0.32f, 0},
       .offset = {0, -0.22f},
       .order = 1,
       .color = look.trousers},
      {.name = "body",
       .sprite = "customer_body",
       .size = {0.72f, 0.72f},
       .position = {0, 0, 0},
       .order = 3,
       .color = look.shirt},
      {.name = "arm_l",
       .sprite = "customer_arm",
       .size = {0.18f, 0.45f},
       .position = {-0.33f, 0.22f, 0},
       .offset = {0, -0.18f},
       .order = 2,
       .parent = 2,
       .color = look.shirt},
      {.name = "arm_r",
       .sprite = "customer_arm",
       .size = {0.18f, 0.45f},
       .position = {0.33f, 0.22f, 0},
       .offset = {0, -0.18f},
       .order = 2,
       .parent = 2,
       .color = look.shirt},
      {.name = "head",
       .sprite = look.head,
       .size = {0.8f, 0.8f},
       .position = {0, 0.62f, 0},
       .order = 4,
       .parent = 2},
  };
  d->clips = Clips();
  return d;
}

}  // namespace

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Look& l : kLooks) n.emplace_back(l.name);
    return n;
  }();
  return names;
}

// Makes a skeleton on the first request for its name and returns the stored one after that. An
// unknown name leaves no entry behind, since made[name] is written only on a match.
std::shared_ptr<const nw::SkeletonData> Skeleton(const std::string& name) {
  static std::map<std::string, std::shared_ptr<const nw::SkeletonData>> made;
  auto it = made.find(name);
  if (it != made.end()) return it->second;
  for (const Look& l : kLooks)
    if (name == l.name) return made[name] = Make(l);
  for (const Look& l : kModeLooks) {
    if (name != l.name) continue;
    // Make returns a const object, so the clips are added to a mutable copy. A mode character ends
    // up with ten: the five common ones and five more.
    auto d = std::make_shared<nw::SkeletonData>(*Make(l));
    for (nw::Clip& c : ModeClips()) d->clips.push_back(std::move(c));
    return made[name] = d;
  }
  return nullptr;
}

}  // namespace CustomerArt
