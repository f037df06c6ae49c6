#pragma once
// The player's booster counts, kept in the stored settings under the booster type's name.
#include "board/ref.h"
#include "pieces/booster.h"
#include "platform/engine/object.h"

class InventoryManager : public nw::Component {
 public:
  static inline Ref<InventoryManager> Instance;

  InventoryManager() = default;
  InventoryManager(const InventoryManager&) = default;
  void Awake() override;
  void OnDestroy() override;

  int GetItemCount(Booster::BoosterType itemType) const;
  void AddItem(Booster::BoosterType itemType, int amount);
  void SubItem(Booster::BoosterType itemType, int amount);  // never below 0
  void SetItem(Booster::BoosterType itemType, int amount);  // never below 0
};
