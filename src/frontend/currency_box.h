#pragma once
// A balance on screen: shows the stored balance and, checked every fifth frame, lets a rise
// climb by a third of the gap (the last 10 or fewer at once); a fall is shown at once.
#include "frontend/currency_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"

class CurrencyBox : public nw::Component {
 public:
  CurrencyBox() = default;
  CurrencyBox(const CurrencyBox&) = default;
  void Start() override;
  void Update() override;

  CurrencyManager::Currency currency = CurrencyManager::Currency::COIN;
  nw::Handle<nw::TextRenderer> counter;
  int displayAmount = -1;
  int realAmount = 0;
  int count = 0;

 private:
  void Show();
};
