#pragma once
// The scene changer: music down, fade out, background load, then the new scene after a fixed
// wait. One live handler at a time: a later one in the same scene destroys its object.
//
//   owner->StartSequence-style: nw::Engine::Current().scheduler().Start(
//       LoadingHandler::loading->HandleLoading("GamePlay", 0.2f), callerObject);
#include <string>

#include "board/ref.h"
#include "platform/engine/object.h"
#include "platform/engine/scheduler.h"

class LoadingHandler : public nw::Component {
 public:
  static inline Ref<LoadingHandler> loading;
  static constexpr float FADE_SECONDS = 1.0f;

  LoadingHandler() = default;
  LoadingHandler(const LoadingHandler&) = default;
  void Awake() override;
  void OnDestroy() override;

  nw::Handle<nw::GameObject> fade;  // may carry an Animator with the flag "isFadeOut"

  // At least FADE_SECONDS + waitTime; the caller runs it on its own object.
  nw::Sequence HandleLoading(std::string sceneName, float waitTime);
  // Runs HandleLoading on the caller's object through the live handler; false when none lives.
  static bool Change(nw::GameObject* caller, const std::string& sceneName, float waitTime);
};
