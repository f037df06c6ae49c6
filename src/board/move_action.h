#pragma once
// The tween or timer that drives a piece's current movement; a newer movement kills it.
#include <functional>
#include <utility>

class MoveAction {
 public:
  MoveAction() = default;
  MoveAction(std::function<void()> kill, std::function<bool()> running)
      : kill_(std::move(kill)), running_(std::move(running)) {}

  // Cancels the tween or timer when it still runs; the action is none afterwards.
  void Kill() {
    auto k = std::move(kill_);
    kill_ = nullptr;
    running_ = nullptr;
    if (k) k();
  }
  void Reset() {
    kill_ = nullptr;
    running_ = nullptr;
  }
  bool IsRunning() const { return running_ && running_(); }
  explicit operator bool() const { return static_cast<bool>(kill_); }

 private:
  std::function<void()> kill_;
  std::function<bool()> running_;
};
