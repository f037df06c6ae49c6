#pragma once
// The booster shop: rows that each buy one booster type for coins, and the shop popup, the
// not-enough-coins popup and the coin-pack popup around them.
#include <vector>

#include "board/ref.h"
#include "frontend/currency_manager.h"
#include "frontend/slide_popup.h"
#include "pieces/booster.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"

class ShopController;

class ShopItem : public nw::Component {
 public:
  ShopItem() = default;
  ShopItem(const ShopItem&) = default;

  Ref<ShopController> shopController;
  CurrencyManager::Currency currency = CurrencyManager::Currency::COIN;
  // Overwritten from boosterType on each refresh, so a value set by hand does not last.
  int price = 0;
  int amount = 1;
  nw::Handle<nw::TextRenderer> priceText;
  Booster::BoosterType type = Booster::BoosterType::BREAKER;
  // Set separately from type, which decides what is delivered; the two must name the same booster.
  Booster::BoosterPrice boosterType = Booster::BoosterPrice::BREAKER;
  nw::Handle<nw::TextRenderer> numberTxt;

  void RefreshItemInfo();
  // Buys one row, or opens the not-enough-coins popup in the shop's place.
  void BuyButtonClick();
};

// Refreshes its rows each time it is enabled, so counts changed elsewhere are current when the
// list appears. Empty entries are skipped.
class ShopController : public nw::Component {
 public:
  ShopController() = default;
  ShopController(const ShopController&) = default;
  void OnEnable() override { Refresh(); }

  std::vector<Ref<ShopItem>> ListItem;

  void Refresh();
};

class PopupControllerShop : public SlidePopup {
 public:
  PopupControllerShop() { screenName = "Shop Screen"; }
  PopupControllerShop(const PopupControllerShop& o)
      : SlidePopup(o), shopController(o.shopController), getCoins(o.getCoins) {}
  void OnEnable() override;

  Ref<ShopController> shopController;
  nw::Handle<nw::GameObject> getCoins;

  void GetFreeCoin();
  void BuyCoins();
};

class PopupNotEnoughCoinController : public SlidePopup {
 public:
  PopupNotEnoughCoinController() = default;
  // isMoving is left out, so a copy starts as not moving whatever the source was doing.
  PopupNotEnoughCoinController(const PopupNotEnoughCoinController& o)
      : SlidePopup(o),
        msgGetFree(o.msgGetFree),
        msgNotGetFree(o.msgNotGetFree),
        fullButtons(o.fullButtons),
        backBtn(o.backBtn) {}
  void OnEnable() override;

  bool isMoving = false;
  nw::Handle<nw::GameObject> msgGetFree, msgNotGetFree, fullButtons, backBtn;

  float OnShow() override;
  float OnHide() override;
  void HandleGetFreeBtn();
  void HandleBuyCoinBtn();
};

class PopupBuyCoinsController : public SlidePopup {
 public:
  // The screen view's name has two blanks, as the analytics reports know it.
  PopupBuyCoinsController() { screenName = "Get Coins  Screen"; }
  PopupBuyCoinsController(const PopupBuyCoinsController& o) : SlidePopup(o), currency(o.currency) {}

  CurrencyManager::Currency currency = CurrencyManager::Currency::COIN;
};
