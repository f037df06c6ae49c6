#pragma once
// The order customers' look: four characters drawn from sprite parts, with their clips.
//
//   "di"      walking (looped, 0.6 s)      "ngoi"    sitting (looped, 1.6 s)
//   "thang"   cheering (0.9 s)             "lo lang" fretting (looped, 0.8 s)
//   "thua"    hanging the head (1 s)
#include <memory>
#include <string>
#include <vector>

#include "platform/clip/skeleton.h"

namespace CustomerArt {

// The characters' names: "bear", "bunny", "cat", "frog".
const std::vector<std::string>& Names();
// The skeleton and clips of a character; none for another name.
std::shared_ptr<const nw::SkeletonData> Skeleton(const std::string& name);

}  // namespace CustomerArt
