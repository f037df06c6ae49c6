/*
 * Moves the displayed number towards the wallet's balance in steps, redrawing only when the two
 * differ.
 */
#include "frontend/currency_box.h"

#include <algorithm>
#include <cstdlib>
#include <string>

void CurrencyBox::Start() {
  if (CurrencyManager* wallet = CurrencyManager::Instance.Get())
    displayAmount = wallet->CheckBalance(currency);
  Show();
}

void CurrencyBox::Update() {
  if (count++ < 4) return;
  count = 0;
  CurrencyManager* wallet = CurrencyManager::Instance.Get();
  if (!wallet) return;
  realAmount = wallet->CheckBalance(currency);
  if (realAmount == displayAmount) return;
  // Widened so that the subtraction cannot overflow an int.
  const long long gap = static_cast<long long>(realAmount) - displayAmount;
  // Showing 100 with a balance of 200 gives 100 + 33 = 133. For a fall from 200 to 100, min picks
  // 100 over 167.
  if (std::llabs(gap) > 10)
    displayAmount = static_cast<int>(std::min<long long>(realAmount, displayAmount + gap / 3));
  else
    displayAmount = realAmount;
  Show();
}

void CurrencyBox::Show() {
  // A negative amount, such as the initial -1 when no wallet exists, shows as blank.
  if (nw::TextRenderer* text = counter.Get())
    text->text = displayAmount < 0 ? "" : std::to_string(displayAmount);
}
