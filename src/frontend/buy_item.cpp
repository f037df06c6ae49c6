/*
 * Fills one booster offer and carries out its purchase. SetBooster chooses type, price and texts;
 * ClickBuyItem later charges whatever the price and currency fields hold, so the offer has to be
 * set first.
 */
#include "frontend/buy_item.h"

#include <string>

#include "frontend/inventory_manager.h"
#include "frontend/popup_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "platform/prefs/player_prefs.h"

void BuyItem::SetPriceBooster(int priceBooster) {
  if (priceBooster >= 0 && priceBooster < int(PRICES.size())) price = PRICES[size_t(priceBooster)];
}

void BuyItem::SetBooster(int typeBooster, int priceBooster) {
  // Refused before any field changes, because the number is cast to the enum and indexes the three
  // icons below.
  if (typeBooster < 0 || typeBooster > 2) return;
  type = static_cast<Booster::BoosterType>(typeBooster);
  // Has to come before the price label is written, which shows the price field.
  SetPriceBooster(priceBooster);
  if (nw::SpriteRenderer* icon = iconBooster.Get()) icon->sprite = item[size_t(typeBooster)];
  InventoryManager* inventory = InventoryManager::Instance.Get();
  if (nw::TextRenderer* count = Number_Booster.Get())
    count->text = std::to_string(inventory ? inventory->GetItemCount(type) : 0);
  if (nw::TextRenderer* label = Price_Booster.Get()) label->text = std::to_string(price);
}

void BuyItem::ClickBuyItem() {
  CurrencyManager* wallet = CurrencyManager::Instance.Get();
  InventoryManager* inventory = InventoryManager::Instance.Get();
  // A balance equal to the price is enough: 30 coins buy an offer at 30 and leave 0. The test
  // belongs here because Dedit subtracts unchecked.
  if (wallet && inventory && wallet->IsSufficient(currency, price)) {
    {
      nw::PrefsBatch batch;  // the coins and the booster, or neither
      wallet->Dedit(currency, price);
      inventory->AddItem(type, 1);
    }
    if (nw::TextRenderer* count = Number_Booster.Get())
      count->text = std::to_string(inventory->GetItemCount(type));
    return;
  }
  PopupManager* stack = PopupManager::poupManager.Get();
  if (!stack || !stack->popupNotEnoughCoinController) {
    nw::Log::Debug("BuyItem: no not-enough-coins popup in this scene");
    return;
  }
  stack->ShowPopup(stack->popupNotEnoughCoinController.Get(), true, true);
}
