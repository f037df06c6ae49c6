#pragma once
// One booster offer of the level popup: the booster's icon, the count owned and the price in
// coins (breaker 10, column breaker 30, row breaker 40). Buying takes the price and adds one;
// too few coins open the not-enough-coins popup.
#include <array>
#include <string>

#include "frontend/currency_manager.h"
#include "pieces/booster.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"

class BuyItem : public nw::Component {
 public:
  // Prices by selector: 0 breaker, 1 column breaker, 2 row breaker.
  static constexpr std::array<int, 3> PRICES{10, 30, 40};

  BuyItem() = default;
  BuyItem(const BuyItem&) = default;

  std::array<std::string, 3> item;  // icons by booster type
  nw::Handle<nw::SpriteRenderer> iconBooster;
  nw::Handle<nw::TextRenderer> Number_Booster, Price_Booster;
  Booster::BoosterType type = Booster::BoosterType::BREAKER;
  int price = PRICES[0];
  CurrencyManager::Currency currency = CurrencyManager::Currency::COIN;

  // typeBooster a booster number, priceBooster a price selector; other selectors keep the price.
  void SetBooster(int typeBooster, int priceBooster);
  void SetPriceBooster(int priceBooster);
  void ClickBuyItem();
};
