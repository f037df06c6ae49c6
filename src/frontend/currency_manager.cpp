/*
 * Does the wallet's arithmetic on balances held in the settings store. Credit and Dedit read the
 * balance, compute in 64 bits and write through ToStored, so a result outside the int range is
 * clamped instead of overflowing. The cap applies to Credit alone.
 */
#include "frontend/currency_manager.h"

#include <algorithm>
#include <limits>

#include "platform/engine/log.h"
#include "platform/prefs/player_prefs.h"

namespace {

int ToStored(std::int64_t v) {
  return static_cast<int>(
      std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

const char* CurrencyManager::KeyOf(Currency currency) {
  return currency == Currency::GEM ? "GEM" : "COIN";
}

void CurrencyManager::OnDestroy() {
  // Only the published wallet withdraws itself; a duplicate destroyed later must not clear the
  // surviving one.
  if (Instance.Get() == this) Instance.Reset();
}

int CurrencyManager::Limit(Currency currency) const {
  size_t i = static_cast<size_t>(currency);
  // A scene may set a shorter list: with one entry, COIN has its own cap and GEM takes the logged
  // default.
  if (i < currencyLimit.size()) return currencyLimit[i];
  nw::Log::Errorf("wallet: no cap set for {}; using {}", KeyOf(currency), DEFAULT_LIMIT);
  return DEFAULT_LIMIT;
}

int CurrencyManager::CheckBalance(Currency currency) const {
  return nw::Prefs::GetInt(KeyOf(currency), 0);
}

void CurrencyManager::Credit(Currency currency, int amount) {
  const std::int64_t balance = CheckBalance(currency);
  const std::int64_t cap = Limit(currency);
  // With the default cap, 999999990 plus 20 gives 1000000010, which is stored as 999999999.
  std::int64_t n = balance + amount;
  if (n > cap) {
    // A balance already above the cap (a cap lowered since) is set down to it.
    if (balance > cap)
      nw::Log::Warningf("wallet: {} balance {} is above the cap {}; set down to the cap", KeyOf(currency),
                        balance, cap);
    else
      nw::Log::Warningf("wallet: {} credit of {} capped at {}", KeyOf(currency), amount, cap);
    n = cap;
  }
  nw::Prefs::SetInt(KeyOf(currency), ToStored(n));
}

void CurrencyManager::Dedit(Currency currency, int amount) {
  nw::Prefs::SetInt(KeyOf(currency), ToStored(std::int64_t(CheckBalance(currency)) - amount));
}

bool CurrencyManager::IsSufficient(Currency currency, int amount) const {
  return CheckBalance(currency) >= amount;
}
