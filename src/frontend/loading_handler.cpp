/*
 * Runs a scene change as one timed sequence: silence the music, start the fade, wait, load in the
 * background, then let the new scene in. Change is the checked way in, starting the sequence on
 * the caller's object through the handler held in loading.
 */
#include "frontend/loading_handler.h"

#include "frontend/music_controller.h"
#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"

void LoadingHandler::Awake() {
  if (!loading) {
    loading = this;
    return;
  }
  if (loading.Get() != this) nw::GameObject::Destroy(gameObject());
}

void LoadingHandler::OnDestroy() {
  // A rejected duplicate is destroyed too and must leave the live handler registered.
  if (loading.Get() == this) loading.Reset();
}

nw::Sequence LoadingHandler::HandleLoading(std::string sceneName, float waitTime) {
  nw::Log::Debug("HandleLoading....");
  // A name no scene has would fade the screen out for good: nothing changes.
  if (!nw::SceneManager::IsRegistered(sceneName)) {
    nw::Log::Errorf("HandleLoading: no scene named \"{}\"", sceneName);
    co_return;
  }
  // Not raised again here; the music player's PlayOnHome, PlayOnMap and PlayOnGamePlay bring the
  // volume back.
  if (MusicController* music = MusicController::music.Get()) music->SetVolumn(0);
  if (nw::GameObject* cover = fade.Get())
    if (auto* animator = cover->GetComponent<nw::Animator>()) {
      animator->SetBool("isFadeOut", false);
      animator->SetBool("isFadeOut", true);
    }
  co_await nw::WaitSeconds{FADE_SECONDS};
  std::shared_ptr<nw::AsyncOperation> op = nw::SceneManager::LoadSceneAsync(sceneName);
  // Holds the loaded scene back until waitTime has passed. With waitTime 0.2 it appears after 1.2
  // seconds at the earliest, later if loading takes longer.
  op->allowSceneActivation = false;
  co_await nw::WaitSeconds{waitTime};
  op->allowSceneActivation = true;
  co_await nw::WaitFrame{};
}

bool LoadingHandler::Change(nw::GameObject* caller, const std::string& sceneName, float waitTime) {
  LoadingHandler* handler = loading.Get();
  // A null caller fails as well, since the sequence needs an object to run on. The scene name is
  // tested later, inside HandleLoading.
  if (!handler || !caller) {
    nw::Log::Errorf("scene change to {}: no loading handler", sceneName);
    return false;
  }
  return nw::Engine::Current().scheduler().Start(handler->HandleLoading(sceneName, waitTime), caller) != 0;
}
