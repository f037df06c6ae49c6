#pragma once
// The free-coins popup: the rating reward (rate the game, get coins once) and the install offers,
// both from the maker's server and shown only while the device is online. CartController holds the
// same offers without the online test.
#include "board/ref.h"
#include "frontend/currency_manager.h"
#include "frontend/install_app_controller.h"
#include "frontend/slide_popup.h"
#include "frontend/ui_button.h"
#include "platform/engine/render.h"

// The offers shared by the popup and the cart.
class GetCoinOffers {
 public:
  Ref<InstallAppController> installAppController;
  // The rating button; its parent is the rating row. Its text "Coin" shows the reward, the row's
  // text "Sentence" the sentence.
  nw::Handle<UiButton> rateApp;
  bool hasRewardItem = false;

  // The rating row on or off by the reward, then the install list.
  void FillOffers();
  static bool IsRateRewardOpen();

 protected:
  nw::GameObject* RateRow() const;
};

class PopupControllerGetCoin : public SlidePopup, public GetCoinOffers {
 public:
  PopupControllerGetCoin() { screenName = "Get Free Coins Screen"; }
  PopupControllerGetCoin(const PopupControllerGetCoin& o)
      : SlidePopup(o), GetCoinOffers(o), currency(o.currency) {
    screenName = "Get Free Coins Screen";
  }
  void OnEnable() override { SetEnableButton(); }

  CurrencyManager::Currency currency = CurrencyManager::Currency::COIN;

  void SetEnableButton();
  void RateApp();
  void SetcoinNumber(int) {}
};

class CartController : public nw::Component, public GetCoinOffers {
 public:
  CartController() = default;
  CartController(const CartController& o) : nw::Component(o), GetCoinOffers(o) {}

  void SetEnableButton() { FillOffers(); }
  void SetcoinNumber(int) {}
};
