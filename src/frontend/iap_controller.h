#pragma once
// Coin packs bought with money through the purchase service: the persistent bridge that credits a
// completed pack once and switches the ads off for good, the pack buttons, and the handler that
// keeps the buttons current.
//
// Each delivered transaction is credited at most once: its id is stored with the credit
// ("IAP_TRANSACTION_" + id), before the service is told to finish it, so a second delivery, a late
// one or one after a restart pays nothing. The service's receipts are not checked (none exist here).
#include <cstdint>
#include <string>
#include <vector>

#include "board/ref.h"
#include "frontend/currency_manager.h"
#include "frontend/ui_button.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/purchase/purchase_service.h"
#include "platform/services/event.h"

class IPurchaseListener {
 public:
  virtual ~IPurchaseListener() = default;
  virtual void onBillerReady(nw::BillerState state) = 0;
  virtual void onTransactionsRestored(bool success) = 0;
  virtual void onCancelled(const nw::PurchasableItem& item) = 0;
  virtual void onFailed(const nw::PurchasableItem& item) = 0;
  virtual void onPurchased(const nw::PurchaseEvent& e) = 0;
  virtual void onDeferred(const nw::PurchasableItem& item) = 0;
};

// A checked link to a listener component: reads as none once the component is destroyed.
class ListenerRef {
 public:
  ListenerRef() = default;
  ListenerRef(IPurchaseListener* l)  // NOLINT: implicit, like a pointer
      : owner_(dynamic_cast<nw::Component*>(l)), listener_(l) {}
  IPurchaseListener* Get() const { return owner_.Get() ? listener_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = ListenerRef(); }

 private:
  nw::Handle<nw::Component> owner_;
  IPurchaseListener* listener_ = nullptr;
};

class IAPController : public nw::Component {
 public:
  static constexpr const char* GETCOIN25 = "com.tarnwick.brightmeadow.nectarwhirl.25coins";
  static constexpr const char* GETCOIN135 = "com.tarnwick.brightmeadow.nectarwhirl.135coins";
  static constexpr const char* GETCOIN275 = "com.tarnwick.brightmeadow.nectarwhirl.275coins";
  static constexpr const char* GETCOIN575 = "com.tarnwick.brightmeadow.nectarwhirl.575coins";
  static constexpr const char* GETCOIN1475 = "com.tarnwick.brightmeadow.nectarwhirl.1475coins";
  static constexpr const char* GETCOIN3125 = "com.tarnwick.brightmeadow.nectarwhirl.3125coins";
  static constexpr int COIN25 = 25, COIN135 = 135, COIN275 = 275, COIN575 = 575, COIN1475 = 1475,
                       COIN3125 = 3125;
  static constexpr const char* TRANSACTION_KEY = "IAP_TRANSACTION_";

  static inline Ref<IAPController> Instance;
  static inline ListenerRef purchaseListener;

  IAPController() = default;
  IAPController(const IAPController& o) : nw::Component(o), currency(o.currency) {}
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  CurrencyManager::Currency currency = CurrencyManager::Currency::COIN;

  // The coins of a pack id; 0 for any other id.
  static int CoinsOf(const std::string& id);

  void PurchaseItem(const std::string& id);
  void ClearTransactions();
  void RestoreTransactions();
  // Ads off for good; the game scene's board and booster bar placed for no banner.
  void Refresh();

  void onBillerReady(nw::BillerState state);
  void onTransactionsRestored(bool success);
  void onCancelled(const nw::PurchasableItem& item);
  void onFailed(const nw::PurchasableItem& item);
  void onPurchased(const nw::PurchaseEvent& e);
  void onDeferred(const nw::PurchasableItem& item);

  // Makes the persistent bridge unless one lives; returns the live one.
  static IAPController* CreateInstance();

 private:
  void Unhook();
  bool hooked_ = false;
  std::uint64_t readyId_ = 0, restoredId_ = 0, cancelledId_ = 0, failedId_ = 0, purchasedId_ = 0,
                deferredId_ = 0;
};

class ItemButtonController : public nw::Component {
 public:
  ItemButtonController() = default;
  ItemButtonController(const ItemButtonController&) = default;
  void Awake() override { button = gameObject()->GetComponent<UiButton>(); }

  nw::Handle<nw::TextRenderer> textItemName, textItemPrice;
  std::string itemID;
  int coins = 0;
  nw::Handle<UiButton> button;

  void Purchase();
  void UpdateDisplay();
};

class GetCoinHandler : public nw::Component, public IPurchaseListener {
 public:
  GetCoinHandler() = default;
  GetCoinHandler(const GetCoinHandler& o) : nw::Component(o), itemButtonList(o.itemButtonList) {}
  void Start() override;
  void OnDestroy() override;

  std::vector<Ref<ItemButtonController>> itemButtonList;

  void UpdateShopItems();
  void UpdateUI() { UpdateShopItems(); }
  void PurchaseItem(const std::string& id);
  void Button_UseGold(int amount);
  void Button_ClearTransactions();
  void Button_RestoreTransactions();
  void Button_ReloadLevel();

  void onBillerReady(nw::BillerState state) override;
  void onTransactionsRestored(bool) override { UpdateShopItems(); }
  void onCancelled(const nw::PurchasableItem&) override {}
  void onFailed(const nw::PurchasableItem&) override {}
  void onPurchased(const nw::PurchaseEvent&) override { UpdateShopItems(); }
  void onDeferred(const nw::PurchasableItem&) override { UpdateShopItems(); }
};
