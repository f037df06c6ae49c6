/*
 * Runs the booster rows of the shop, the shop popup and the popup for too few coins. A purchase
 * takes coins and adds the booster together, then refreshes the rows and the in-game booster bar;
 * when it cannot be made, the popup stack shows the other popup. The popups show or hide their
 * free-coin parts each time they are enabled, depending on the connection.
 */
#include "frontend/shop_controller.h"

#include "frontend/home_controller.h"
#include "frontend/inventory_manager.h"
#include "frontend/popup_manager.h"
#include "frontend/sound_controller.h"
#include "pieces/combo_controller.h"
#include "platform/engine/engine.h"
#include "platform/prefs/player_prefs.h"
#include "services/zel_lib.h"
#include "turn/game_play_controller.h"

namespace {

// The member pointer picks which popup of the stack to show. The click plays even when there is no
// stack or the popup is not set.
void ShowFromStack(PopupRef PopupManager::*which, bool replacing) {
  if (SoundController* sound = SoundController::sound.Get()) sound->Click();
  PopupManager* stack = PopupManager::poupManager.Get();
  if (stack && (stack->*which)) stack->ShowPopup((stack->*which).Get(), replacing, true);
}

// Runs the facade's free-coin rule on obj (replace shown instead while nothing is on offer).
void FreeCoinRule(nw::GameObject* owner, nw::GameObject* obj, nw::GameObject* replace) {
  ZelLib* lib = ZelLib::zelLib.Get();
  if (!lib) return;
  // The rule runs as a coroutine owned by the popup, so its result may arrive after OnEnable has
  // returned.
  nw::Engine::Current().scheduler().Start(
      lib->HandleSetEnableGetFreeCoinButton(obj, static_cast<int>(HomeController::secondsForLoadGetFreeCoins),
                                            replace),
      owner);
}

bool Online() {
  ZelLib* lib = ZelLib::zelLib.Get();
  return lib && lib->IsInternetConnection();
}

void SetActive(const nw::Handle<nw::GameObject>& h, bool on) {
  if (nw::GameObject* o = h.Get()) o->SetActive(on);
}

}  // namespace

// ---- rows ----

void ShopItem::RefreshItemInfo() {
  // The price is the numeric value of the enumerator, so changing those values changes prices.
  // BuyButtonClick charges this stored price, so a row needs a refresh before it can sell.
  price = static_cast<int>(boosterType);
  if (nw::TextRenderer* t = numberTxt.Get())
    if (InventoryManager* inventory = InventoryManager::Instance.Get())
      t->text = std::to_string(inventory->GetItemCount(type));
  if (nw::TextRenderer* t = priceText.Get()) t->text = std::to_string(price);
}

void ShopItem::BuyButtonClick() {
  CurrencyManager* wallet = CurrencyManager::Instance.Get();
  InventoryManager* inventory = InventoryManager::Instance.Get();
  if (wallet && inventory && wallet->IsSufficient(currency, price)) {
    {
      // The inner braces end the batch before the event is sent and the counters are reloaded.
      nw::PrefsBatch batch;  // the coins and the booster, or neither
      wallet->Dedit(currency, price);
      inventory->AddItem(type, amount);
    }
    if (ZelLib* lib = ZelLib::zelLib.Get())
      lib->SendEvent(std::string("Buy Item ") + Booster::KeyOf(type), "Shop", "Buy Item");
  } else {
    PopupManager* stack = PopupManager::poupManager.Get();
    if (stack && stack->popupNotEnoughCoinController)
      stack->ShowPopup(stack->popupNotEnoughCoinController.Get(), true, true);
  }
  // Refreshes all rows, since each shows its own count. This runs after a refused purchase too.
  if (ShopController* list = shopController.Get()) list->Refresh();
  if (GamePlayController* flow = GamePlayController::gamePlayController.Get())
    if (ComboController* bar = flow->comboCotroller.Get()) bar->LoadItemCounter();
}

void ShopController::Refresh() {
  for (const Ref<ShopItem>& item : ListItem)
    if (ShopItem* i = item.Get()) i->RefreshItemInfo();
}

// ---- shop popup ----

void PopupControllerShop::OnEnable() {
  if (Online())
    FreeCoinRule(gameObject(), getCoins.Get(), nullptr);
  else
    SetActive(getCoins, false);
}

void PopupControllerShop::GetFreeCoin() {
  ShowFromStack(&PopupManager::popupGetCoin, false);
}

void PopupControllerShop::BuyCoins() {
  ShowFromStack(&PopupManager::popupBuyCoin, false);
}

// ---- not enough coins ----

void PopupNotEnoughCoinController::OnEnable() {
  if (Online()) {
    FreeCoinRule(gameObject(), fullButtons.Get(), backBtn.Get());
    FreeCoinRule(gameObject(), msgGetFree.Get(), msgNotGetFree.Get());
  } else {
    SetActive(fullButtons, false);
    SetActive(msgGetFree, false);
    SetActive(backBtn, true);
    SetActive(msgNotGetFree, true);
  }
}

float PopupNotEnoughCoinController::OnShow() {
  // Set before the base class starts the slide, so the popup already counts as moving when the
  // slide begins.
  isMoving = true;
  return SlidePopup::OnShow();
}

float PopupNotEnoughCoinController::OnHide() {
  isMoving = true;
  return SlidePopup::OnHide();
}

void PopupNotEnoughCoinController::HandleGetFreeBtn() {
  ShowFromStack(&PopupManager::popupGetCoin, true);
}

void PopupNotEnoughCoinController::HandleBuyCoinBtn() {
  ShowFromStack(&PopupManager::popupBuyCoin, true);
}
