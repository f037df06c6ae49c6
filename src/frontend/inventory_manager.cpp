/*
 * Reads and writes booster counts straight in the stored settings; the component keeps no copy, so
 * there is nothing to synchronise. The first one awake becomes Instance.
 */
#include "frontend/inventory_manager.h"

#include "platform/prefs/player_prefs.h"

void InventoryManager::Awake() {
  if (!Instance) Instance = this;
}

void InventoryManager::OnDestroy() {
  // A later manager that never became Instance must not clear it.
  if (Instance.Get() == this) Instance.Reset();
}

int InventoryManager::GetItemCount(Booster::BoosterType itemType) const {
  return nw::Prefs::GetInt(Booster::KeyOf(itemType), 0);
}

void InventoryManager::AddItem(Booster::BoosterType itemType, int amount) {
  nw::Prefs::SetInt(Booster::KeyOf(itemType), GetItemCount(itemType) + amount);
}

void InventoryManager::SubItem(Booster::BoosterType itemType, int amount) {
  // Taking 5 from 2 stores 0, and the caller is not told of the shortfall.
  int n = GetItemCount(itemType) - amount;
  nw::Prefs::SetInt(Booster::KeyOf(itemType), n < 0 ? 0 : n);
}

void InventoryManager::SetItem(Booster::BoosterType itemType, int amount) {
  nw::Prefs::SetInt(Booster::KeyOf(itemType), amount < 0 ? 0 : amount);
}
