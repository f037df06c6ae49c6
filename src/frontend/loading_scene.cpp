#include "frontend/loading_scene.h"

#include "frontend/audio_setting.h"
#include "frontend/loading_handler.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"

void LoadingScene::Start() {
  if (openAtOnce) {
    AudioSetting::ApplyStoredSettings();  // the home screen, skipped, would have done it
    FinishLoading();
    return;
  }
  LoadingHandler::Change(gameObject(), sceneLoading, delayTime);
}

void LoadingScene::FinishLoading() {
  nw::SceneManager::LoadScene(sceneLoading);
}

void LoadingController::Start() {
  // Copied so that the delayed call does not read the component's field.
  const std::string name = sceneName;
  nw::Engine::Current().scheduler().DelayedCall(
      delay,
      [name] {
        // An unknown name is logged by the scene manager and changes nothing.
        nw::SceneManager::LoadScene(name);
      },
      gameObject());
}
