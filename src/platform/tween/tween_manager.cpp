#include "platform/tween/tween_manager.h"

namespace nw {
void TweenManager::Update(double, double) {}
void TweenManager::Clear() {}
}  // namespace nw
