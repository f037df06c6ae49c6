#pragma once
// Pays a reward and stores the keys that say it was paid, as one step a kill cannot split: the
// intent (the keys, the currency, the balance before and the amount) is stored first as one text,
// then carried out, then deleted. Recover, run when the wallet is published, carries out an intent
// a kill left behind: the keys are set again and the amount is credited unless the balance has
// already moved off its value before.
#include <string>
#include <utility>
#include <vector>

#include "frontend/currency_manager.h"

class RewardLedger {
 public:
  static constexpr const char* JOURNAL_KEY = "REWARD_JOURNAL";
  using Keys = std::vector<std::pair<std::string, int>>;

  // Sets every int key, then credits amount (capped by the wallet). Without a wallet only the
  // keys are set and the intent is kept for the next Recover.
  static void Pay(CurrencyManager::Currency currency, int amount, const Keys& keys);
  static void Recover();
};
