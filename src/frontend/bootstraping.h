#pragma once
// The persistent root: the first one made survives every scene change and publishes the wallet
// and the inventory; a later one (the first scene loaded again) destroys its object at once.
#include "board/ref.h"
#include "frontend/currency_manager.h"
#include "frontend/inventory_manager.h"
#include "platform/engine/object.h"

class Bootstraping : public nw::Component {
 public:
  static inline Ref<Bootstraping> Instance;

  Bootstraping() = default;
  Bootstraping(const Bootstraping&) = default;
  void Awake() override;
  void OnDestroy() override;

  Ref<CurrencyManager> currencyManager;
  Ref<InventoryManager> inventoryManager;
};
