#pragma once
// The characters' look: the four order customers and the three mode characters, drawn from
// sprite parts, with their clips.
//
//   "di"      walking (looped, 0.6 s)      "ngoi"    sitting (looped, 1.6 s)
//   "thang"   cheering (0.9 s)             "lo lang" fretting (looped, 0.8 s)
//   "thua"    hanging the head (1 s)
#include <memory>
#include <string>
#include <vector>

#include "platform/clip/skeleton.h"

namespace CustomerArt {

// The customers' names: "bear", "bunny", "cat", "frog".
const std::vector<std::string>& Names();
// The skeleton and clips of a customer, or of a mode character: "boss" (also "trung nuoc qua" hit,
// "chuan bi tung vat can" about to throw, "tung vat can" throwing), "juicer" and "mascot" (also
// "an banh" and "an kem", eating); none for another name.
std::shared_ptr<const nw::SkeletonData> Skeleton(const std::string& name);

}  // namespace CustomerArt
