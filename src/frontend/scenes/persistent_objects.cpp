/*
 * Creates the root object with wallet and inventory, then the sound and music objects, and last
 * the IAPController. MakeAll runs the whole sequence; MakeRoot can also be called alone.
 */
#include "frontend/scenes/persistent_objects.h"

#include "frontend/bootstraping.h"
#include "frontend/iap_controller.h"
#include "frontend/music_controller.h"
#include "frontend/sound_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"

namespace persistent_objects {

Bootstraping* MakeRoot() {
  nw::Engine& engine = nw::Engine::Current();
  // Awake runs once the fields are set, as in a loaded scene.
  engine.BeginBuild(engine.buildTarget());
  nw::GameObject* obj = nw::GameObject::Create("Bootstraping");
  auto* wallet = obj->AddComponent<CurrencyManager>();
  auto* inventory = obj->AddComponent<InventoryManager>();
  auto* root = obj->AddComponent<Bootstraping>();
  root->currencyManager = wallet;
  root->inventoryManager = inventory;
  engine.EndBuild();
  // Read from the static handle after EndBuild instead of returning root, so the caller gets the
  // object that Instance refers to.
  return Bootstraping::Instance.Get();
}

void MakeAll() {
  MakeRoot();
  nw::Engine& engine = nw::Engine::Current();
  // MakeRoot has already closed its own build, so the two audio objects get a second pair; their
  // sources and clips are set before EndBuild.
  engine.BeginBuild(engine.buildTarget());
  nw::GameObject* soundObj = nw::GameObject::Create("SoundController");
  auto* sound = soundObj->AddComponent<SoundController>();
  sound->audioSource = soundObj->AddComponent<nw::AudioSource>();
  sound->LoadDefaultClips();
  nw::GameObject* musicObj = nw::GameObject::Create("MusicController");
  auto* music = musicObj->AddComponent<MusicController>();
  music->audioSource = musicObj->AddComponent<nw::AudioSource>();
  music->LoadDefaultClips();
  engine.EndBuild();
  IAPController::CreateInstance();
}

}  // namespace persistent_objects
