#include "frontend/scenes/persistent_objects.h"

#include "frontend/bootstraping.h"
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
  return Bootstraping::Instance.Get();
}

}  // namespace persistent_objects
