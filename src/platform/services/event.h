#pragma once
// A list of handlers that can be added and removed while the event is being raised: raising calls
// the handlers present when it starts.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace nw {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Id Subscribe(Handler h) {
    handlers_.push_back({++next_, std::move(h)});
    return next_;
  }
  void Unsubscribe(Id id) {
    handlers_.erase(
        std::remove_if(handlers_.begin(), handlers_.end(), [id](auto& e) { return e.first == id; }),
        handlers_.end());
  }
  void Raise(Args... args) {
    auto snapshot = handlers_;
    for (auto& [id, h] : snapshot)
      if (h) h(args...);
  }
  size_t Count() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

 private:
  std::vector<std::pair<Id, Handler>> handlers_;
  Id next_ = 0;
};

}  // namespace nw
