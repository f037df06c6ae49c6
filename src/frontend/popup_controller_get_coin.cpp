/*
 * Decides whether the rating reward is open, shows or hides its row and pays it on a tap.
 * FillOffers is the shared path: the popup reaches it through an online test each time it is
 * enabled, the cart directly. RateApp tests the conditions again, since they may have changed
 * after the row was shown.
 */
#include "frontend/popup_controller_get_coin.h"

#include <string>

#include "platform/prefs/player_prefs.h"
#include "services/zel_lib.h"

bool GetCoinOffers::IsRateRewardOpen() {
  ZelLib* lib = ZelLib::zelLib.Get();
  if (!lib) return false;
  const RateReward& r = lib->rewardInfo.rate_reward;
  return nw::Prefs::GetInt(ZelLib::APP_RATED_KEY, 0) == 0 && r.coin > 0 && !r.url.empty();
}

// Null without a rating button or when the button has no parent; callers test for it.
nw::GameObject* GetCoinOffers::RateRow() const {
  UiButton* b = rateApp.Get();
  return b ? b->gameObject()->parent() : nullptr;
}

void GetCoinOffers::FillOffers() {
  nw::GameObject* row = RateRow();
  if (IsRateRewardOpen()) {
    // An open reward implies a live facade, so zelLib needs no null test here.
    const int coin = ZelLib::zelLib->rewardInfo.rate_reward.coin;
    if (row) row->SetActive(true);
    if (UiButton* b = rateApp.Get())
      if (nw::GameObject* t = b->gameObject()->FindChild("Coin"))
        if (auto* text = t->GetComponent<nw::TextRenderer>()) text->text = std::to_string(coin);
    if (row)
      if (nw::GameObject* t = row->FindChild("Sentence"))
        if (auto* text = t->GetComponent<nw::TextRenderer>())
          text->text = "Rate App to get " + std::to_string(coin) + " coins";
    hasRewardItem = true;
  } else if (row) {
    row->SetActive(false);
  }
  // The install list is built whether or not the rating reward is open.
  if (InstallAppController* list = installAppController.Get()) list->AppItemToList();
}

void PopupControllerGetCoin::SetEnableButton() {
  ZelLib* lib = ZelLib::zelLib.Get();
  if (!lib || !lib->IsInternetConnection()) return;
  FillOffers();
}

void PopupControllerGetCoin::RateApp() {
  ZelLib* lib = ZelLib::zelLib.Get();
  if (!lib || !lib->IsInternetConnection()) return;
  // Once rated the reward is closed; a second tap before the row hides pays nothing.
  if (!IsRateRewardOpen()) return;
  const int coin = lib->rewardInfo.rate_reward.coin;
  {
    nw::PrefsBatch batch;  // "rated" and its coins, or neither
    lib->Rate();
    if (CurrencyManager* wallet = CurrencyManager::Instance.Get()) wallet->Credit(currency, coin);
  }
  if (UiButton* b = rateApp.Get()) b->interactable = false;
  if (nw::GameObject* row = RateRow()) row->SetActive(false);
}
