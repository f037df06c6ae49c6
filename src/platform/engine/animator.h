#pragma once
// Animator parameters: named flags that a scene's animation reads. Components of the same object
// watch a flag and play their transition when it is set from false to true.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/object.h"

namespace nw {

class Animator : public Component {
 public:
  using Watcher = std::function<void(const std::string& name, bool value)>;

  Animator() = default;
  Animator(const Animator& o) : Component(o), flags_(o.flags_) {}

  bool GetBool(const std::string& name) const;
  // Stores the flag; watchers hear every change (false then true in one frame is heard twice).
  void SetBool(const std::string& name, bool value);
  void Watch(Watcher watcher) { watchers_.push_back(std::move(watcher)); }

 private:
  std::map<std::string, bool, std::less<>> flags_;
  std::vector<Watcher> watchers_;
};

inline bool Animator::GetBool(const std::string& name) const {
  auto it = flags_.find(name);
  return it != flags_.end() && it->second;
}

inline void Animator::SetBool(const std::string& name, bool value) {
  bool& flag = flags_[name];
  if (flag == value) return;
  flag = value;
  auto watchers = watchers_;
  for (auto& w : watchers) w(name, value);
}

}  // namespace nw
