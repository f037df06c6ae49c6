/*
 * Starts purchases at the purchase service, credits coin packs when they complete and passes the
 * service's events to one listener. A pack button calls the shared controller, which calls the
 * service; the outcome comes back later through the events hooked in Start. A completed pack is
 * paid and marked under its transaction id before the listener hears of it. The shop handler is
 * that listener from its Start to its destruction, and redraws its buttons as things change.
 */
#include "frontend/iap_controller.h"

#include "frontend/reward_ledger.h"
#include "frontend/scenes/game_play_scene.h"
#include "pieces/combo_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/prefs/player_prefs.h"
#include "services/zel_lib.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"
#include "tutorial/help_game.h"

namespace {

nw::PurchaseService& Service() {
  return nw::PurchaseService::Instance();
}

// Runs fn on the listener, if one lives; a fault in it is logged and goes no further.
template <class F>
void ToListener(F fn) {
  if (IPurchaseListener* l = IAPController::purchaseListener.Get())
    nw::Guarded("purchase listener", [&] { fn(*l); });
}

}  // namespace

// Returns the live controller if there is one. Otherwise it returns Instance and not the new
// component, so Awake must have run by the last line, as that is where Instance is set.
IAPController* IAPController::CreateInstance() {
  if (IAPController* live = Instance.Get()) return live;
  nw::Engine& engine = nw::Engine::Current();
  engine.BeginBuild(engine.buildTarget());
  nw::GameObject* obj = nw::GameObject::Create("IAPController");
  obj->AddComponent<IAPController>();
  engine.EndBuild();
  return Instance.Get();
}

// Needs an exact match. 0 means the id is no coin pack, and onPurchased then skips the credit.
int IAPController::CoinsOf(const std::string& id) {
  static const std::pair<const char*, int> kPacks[] = {{GETCOIN25, COIN25},     {GETCOIN135, COIN135},
                                                       {GETCOIN275, COIN275},   {GETCOIN575, COIN575},
                                                       {GETCOIN1475, COIN1475}, {GETCOIN3125, COIN3125}};
  for (const auto& [pack, coins] : kPacks)
    if (id == pack) return coins;
  return 0;
}

void IAPController::Awake() {
  // A second controller removes itself without touching Instance. Its OnDestroy changes nothing
  // either, as it has hooked no events and is not the live one.
  if (Instance && Instance.Get() != this) {
    nw::GameObject::DestroyImmediate(gameObject());
    return;
  }
  Instance = this;
  gameObject()->DontDestroyOnLoad();
}

void IAPController::Start() {
  // Hooking twice would overwrite the saved ids, leaving the first subscriptions with no way to
  // remove them, and would handle each event twice.
  if (Instance.Get() != this || hooked_) return;
  hooked_ = true;
  // The service can outlive this object, so the callbacks hold a handle and do nothing once it is
  // gone.
  nw::Handle<IAPController> h(this);
  nw::PurchaseService& s = Service();
  readyId_ = s.onBillerReady.Subscribe([h](nw::BillerState st) {
    if (IAPController* c = h.Get()) c->onBillerReady(st);
  });
  restoredId_ = s.onTransactionsRestored.Subscribe([h](bool ok) {
    if (IAPController* c = h.Get()) c->onTransactionsRestored(ok);
  });
  cancelledId_ = s.onCancelled.Subscribe([h](const nw::PurchasableItem& i) {
    if (IAPController* c = h.Get()) c->onCancelled(i);
  });
  failedId_ = s.onFailed.Subscribe([h](const nw::PurchasableItem& i) {
    if (IAPController* c = h.Get()) c->onFailed(i);
  });
  purchasedId_ = s.onPurchased.Subscribe([h](const nw::PurchaseEvent& e) {
    if (IAPController* c = h.Get()) c->onPurchased(e);
  });
  deferredId_ = s.onDeferred.Subscribe([h](const nw::PurchasableItem& i) {
    if (IAPController* c = h.Get()) c->onDeferred(i);
  });
  // Comes after the subscriptions, so that events raised during start-up are heard. A failure is
  // logged and the game runs on, with the hooks still in place.
  try {
    s.Initialise();
  } catch (const std::exception& e) {
    nw::Log::Debug(std::string("purchases unavailable: ") + e.what());
  }
}

// Does nothing unless Start has hooked the events, so a repeated call is harmless.
void IAPController::Unhook() {
  if (!hooked_) return;
  nw::PurchaseService& s = Service();
  s.onBillerReady.Unsubscribe(readyId_);
  s.onTransactionsRestored.Unsubscribe(restoredId_);
  s.onCancelled.Unsubscribe(cancelledId_);
  s.onFailed.Unsubscribe(failedId_);
  s.onPurchased.Unsubscribe(purchasedId_);
  s.onDeferred.Unsubscribe(deferredId_);
  hooked_ = false;
}

void IAPController::OnDestroy() {
  Unhook();
  // The link is cleared only by its holder; a duplicate being destroyed must leave the live
  // controller reachable.
  if (Instance.Get() == this) Instance.Reset();
}

// Only starts the purchase. Success, failure, cancelling or deferral arrives later as an event; an
// exception here is logged and reaches no listener.
void IAPController::PurchaseItem(const std::string& id) {
  try {
    Service().PurchaseProduct(id, "");
  } catch (const std::exception& e) {
    nw::Log::Debug(std::string("purchase not started: ") + e.what());
  }
}

void IAPController::ClearTransactions() {
  try {
    Service().ClearTransactions();
  } catch (const std::exception& e) {
    nw::Log::Debug(e.what());
  }
}

// The result comes through onTransactionsRestored, not from this call.
void IAPController::RestoreTransactions() {
  try {
    Service().RestoreTransactions();
  } catch (const std::exception& e) {
    nw::Log::Debug(e.what());
  }
}

// Like the four handlers below, it only forwards. With no shop open to listen, the event is
// dropped.
void IAPController::onBillerReady(nw::BillerState state) {
  ToListener([&](IPurchaseListener& l) { l.onBillerReady(state); });
}
void IAPController::onTransactionsRestored(bool success) {
  ToListener([&](IPurchaseListener& l) { l.onTransactionsRestored(success); });
}
void IAPController::onCancelled(const nw::PurchasableItem& item) {
  ToListener([&](IPurchaseListener& l) { l.onCancelled(item); });
}
void IAPController::onFailed(const nw::PurchasableItem& item) {
  ToListener([&](IPurchaseListener& l) { l.onFailed(item); });
}
void IAPController::onDeferred(const nw::PurchasableItem& item) {
  ToListener([&](IPurchaseListener& l) { l.onDeferred(item); });
}

void IAPController::onPurchased(const nw::PurchaseEvent& e) {
  // The credit comes first: it depends on no listener, and a listener's fault cannot stop it.
  const std::string& id = e.purchasedItem.Id;
  const int coins = CoinsOf(id);
  if (!id.empty() && coins > 0) {
    // One mark per transaction, not per pack: the same pack bought twice has two ids and pays
    // twice, while a repeated event for one id finds its mark and pays nothing.
    const std::string key = TRANSACTION_KEY + e.transactionId;
    // The coins, ads off, the credit mark and the finish: one transaction.
    nw::PrefsBatch batch;
    if (e.transactionId.empty()) {
      nw::Log::Debug("a purchase without a transaction id is not credited");
    } else if (nw::Prefs::GetInt(key, 0) != 0) {
      nw::Log::Debug("purchase " + e.transactionId + " was credited already");
      // Whatever the run that credited it got done, the pack's ads off holds.
      Refresh();
    } else {
      RewardLedger::Pay(currency, coins, {{key, 1}, {ZelLib::REMOVE_ADS_KEY, 1}});
      Refresh();
      if (ZelLib* lib = ZelLib::zelLib.Get())
        lib->SendEvent("Buy " + std::to_string(coins) + " coins completed", "BuyCoins", "Complete");
    }
    // Reached for a repeat as well as for a new payment, so a transaction credited earlier is
    // still finished.
    Service().FinishTransaction(e.transactionId);
  }
  // Sent for each purchase, credited or not. The batch's scope has closed by now, so nothing the
  // listener stores becomes part of it.
  ToListener([&](IPurchaseListener& l) { l.onPurchased(e); });
}

// Switches ads off for the running game and in the saved settings. The key is written here too
// because a repeated purchase comes here without going through Pay.
void IAPController::Refresh() {
  if (ZelLib* lib = ZelLib::zelLib.Get()) lib->HideBanner();
  ZelLib::SetEnabledBanner(false);
  ZelLib::SetEnabledFullScreen(false);
  nw::Prefs::SetInt(ZelLib::REMOVE_ADS_KEY, 1);
  GamePlayScene::Objects scene = GamePlayScene::Find();
  // The rest places the map, the combo bar and the help layer again, which matters only while the
  // game scene is up; elsewhere the work ends here.
  if (!scene.gamePlayController || !scene.mapController) return;
  scene.mapController->SetPosition();
  if (ComboController* bar = scene.gamePlayController->comboCotroller.Get()) bar->SetPositionOfBottom();
  if (nw::GameObject* helpObj = nw::GameObject::Find("HelpGame"))
    if (HelpGame* help = helpObj->GetComponent<HelpGame>()) help->SortingLayerGrid();
}

// ---- pack buttons ----

void ItemButtonController::Purchase() {
  nw::Log::Debug("ItemButtonController : Purchase");
  // The coins field goes only into the event's text. The amount paid is looked up from the item id
  // in CoinsOf, so the two must be kept in step.
  if (ZelLib* lib = ZelLib::zelLib.Get())
    lib->SendEvent("Prepare buy " + std::to_string(coins) + " coins", "BuyCoins", "Before");
  if (IAPController* iap = IAPController::Instance.Get()) iap->PurchaseItem(itemID);
}

void ItemButtonController::UpdateDisplay() {
  // An id unknown to the service hides the whole button. An empty price string leaves the text as
  // it was.
  const nw::PurchasableItem* item = nw::PurchaseService::Instance().GetItem(itemID);
  if (!item) {
    gameObject()->SetActive(false);
    return;
  }
  if (nw::TextRenderer* t = textItemPrice.Get())
    if (!item->localizedPriceString.empty()) t->text = item->localizedPriceString;
  // Only a non-consumable already bought is blocked: with a count of 1 it turns off, while a
  // consumable bought three times stays usable.
  if (UiButton* b = button.Get())
    b->interactable = !(item->purchaseType == nw::PurchaseType::NonConsumable && item->purchasedCount > 0);
}

// ---- handler ----

void GetCoinHandler::Start() {
  // The handler started last takes the link. The buttons are drawn at once, without waiting for
  // the biller.
  IAPController::purchaseListener = this;
  UpdateShopItems();
}

void GetCoinHandler::OnDestroy() {
  // A newer handler may have taken the link already, and it must not lose it when the old one
  // goes.
  if (IAPController::purchaseListener.Get() == this) IAPController::purchaseListener.Reset();
}

void GetCoinHandler::UpdateShopItems() {
  for (const Ref<ItemButtonController>& b : itemButtonList)
    if (ItemButtonController* button = b.Get()) button->UpdateDisplay();
}

void GetCoinHandler::PurchaseItem(const std::string& id) {
  if (IAPController* iap = IAPController::Instance.Get()) iap->PurchaseItem(id);
}

void GetCoinHandler::Button_UseGold(int amount) {
  // The debit's outcome is not looked at; the buttons are redrawn either way.
  nw::PurchaseService::Instance().DebitCurrency("gold", amount);
  UpdateShopItems();
}

void GetCoinHandler::Button_ClearTransactions() {
  if (IAPController* iap = IAPController::Instance.Get()) iap->ClearTransactions();
  UpdateShopItems();
}

void GetCoinHandler::Button_RestoreTransactions() {
  if (IAPController* iap = IAPController::Instance.Get()) iap->RestoreTransactions();
}

void GetCoinHandler::Button_ReloadLevel() {
  nw::SceneManager::LoadScene(0);
}

void GetCoinHandler::onBillerReady(nw::BillerState state) {
  // Start may have drawn the buttons before the service was ready, so they are drawn again on
  // success. Other states leave them as they are.
  if (state == nw::BillerState::SUCCESS) UpdateShopItems();
}
