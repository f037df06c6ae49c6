/*
 * Pays a reward through a journal kept in the preferences. Pay writes the intent, and both Pay and
 * Recover carry it out through Apply, whose answer decides whether the journal is deleted or kept
 * for a later Recover. Apply must therefore bear a second run on the same intent.
 */
#include "frontend/reward_ledger.h"

#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/prefs/player_prefs.h"

namespace {

using json = nlohmann::json;

// Carries out an intent; false when the wallet is missing (the intent stays).
bool Apply(const json& intent) {
  for (const auto& [key, value] : intent["keys"].items())
    if (value.is_number_integer()) nw::Prefs::SetInt(key, value.get<int>());
  CurrencyManager* wallet = CurrencyManager::Instance.Get();
  if (!wallet) return false;
  auto currency = static_cast<CurrencyManager::Currency>(intent.value("currency", 0));
  // With 100 before and an amount of 50, a second run finds 150 and credits nothing; a balance
  // still at 100 takes the 50.
  if (wallet->CheckBalance(currency) == intent.value("before", 0))
    wallet->Credit(currency, intent.value("amount", 0));
  return true;
}

}  // namespace

void RewardLedger::Pay(CurrencyManager::Currency currency, int amount, const Keys& keys) {
  CurrencyManager* wallet = CurrencyManager::Instance.Get();
  // Without a wallet the balance comes from its stored key, so a later Recover has a value to
  // compare with.
  json intent = {{"currency", static_cast<int>(currency)},
                 {"before", wallet ? wallet->CheckBalance(currency)
                                   : nw::Prefs::GetInt(CurrencyManager::KeyOf(currency), 0)},
                 {"amount", amount},
                 {"keys", json::object()}};
  for (const auto& [key, value] : keys) intent["keys"][key] = value;
  // On a store with batches the journal never reaches the file: the payment is one transaction.
  nw::PrefsBatch batch;
  nw::Prefs::SetString(JOURNAL_KEY, intent.dump());
  if (Apply(intent)) nw::Prefs::DeleteKey(JOURNAL_KEY);
}

void RewardLedger::Recover() {
  const std::string text = nw::Prefs::GetString(JOURNAL_KEY, "");
  if (text.empty()) return;
  json intent = json::parse(text, nullptr, false);
  // Apply reads "keys" through a const object, where a missing key is undefined behaviour, so its
  // presence is checked before the call.
  if (intent.is_discarded() || !intent.is_object() || !intent.contains("keys") ||
      !intent["keys"].is_object()) {
    nw::Log::Errorf("reward journal unreadable, dropped: {}", text.substr(0, 200));
    nw::Prefs::DeleteKey(JOURNAL_KEY);
    return;
  }
  nw::Log::Debug("reward journal: finishing a payment left by the last run");
  nw::PrefsBatch batch;
  if (Apply(intent)) nw::Prefs::DeleteKey(JOURNAL_KEY);
}
