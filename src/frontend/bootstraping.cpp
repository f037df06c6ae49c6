/*
 * Publishes the wallet and inventory before running the ledger's recovery, and clears the shared
 * instance only when the registered root dies, so destroying a duplicate leaves it intact.
 */
#include "frontend/bootstraping.h"

#include "frontend/reward_ledger.h"
#include "platform/engine/log.h"

void Bootstraping::Awake() {
  if (Instance && Instance.Get() != this) {
    nw::Log::Debug("Bootstraping: a root already lives; this one is destroyed");
    nw::GameObject::DestroyImmediate(gameObject());
    return;
  }
  Instance = this;
  gameObject()->DontDestroyOnLoad();
  CurrencyManager::Instance = currencyManager;
  InventoryManager::Instance = inventoryManager;
  RewardLedger::Recover();
}

void Bootstraping::OnDestroy() {
  if (Instance.Get() == this) Instance.Reset();
}
