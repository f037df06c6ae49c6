#pragma once
// The loader of the first scene: opens sceneLoading through the loading handler when its scene
// starts, or at once (FinishLoading).
#include <string>

#include "platform/engine/object.h"

class LoadingScene : public nw::Component {
 public:
  LoadingScene() = default;
  LoadingScene(const LoadingScene&) = default;
  void Start() override;

  std::string sceneLoading = "Home";
  float delayTime = 1.0f;
  bool openAtOnce = false;  // the developer start: FinishLoading instead of the fade

  // Loads sceneLoading now, without fade or wait.
  void FinishLoading();
};

// A timed start of a scene by name, without fade or background load. No scene of the game
// places it; its scene name is one the game does not have.
class LoadingController : public nw::Component {
 public:
  LoadingController() = default;
  LoadingController(const LoadingController&) = default;
  void Start() override;

  std::string sceneName = "HomeScene";
  float delay = 4.0f;
};
