#pragma once
// The player's wallet, kept in the stored settings under the currency's name ("COIN", "GEM").
// Nothing is cached: every operation reads and writes the store, so every scene sees a change at
// once and it survives restarts.
#include <cstdint>
#include <vector>

#include "board/ref.h"
#include "platform/engine/object.h"

class CurrencyManager : public nw::Component {
 public:
  enum class Currency { COIN = 0, GEM = 1 };
  // The stored-setting key of a currency: the name of its value.
  static const char* KeyOf(Currency currency);

  // Published by the persistent root (Bootstraping) only.
  static inline Ref<CurrencyManager> Instance;

  // The cap of every currency unless the scene sets another: high enough that no purchase or
  // reward reaches it, low enough to stay a stored int.
  static constexpr int DEFAULT_LIMIT = 999999999;

  CurrencyManager() = default;
  CurrencyManager(const CurrencyManager&) = default;
  void OnDestroy() override;

  std::vector<int> currencyLimit{DEFAULT_LIMIT, DEFAULT_LIMIT};  // by currency value

  void Init() {}
  int CheckBalance(Currency currency) const;
  // Adds amount up to the currency's cap. A balance already above the cap is kept (logged).
  void Credit(Currency currency, int amount);
  // Subtracts amount; callers test IsSufficient first.
  void Dedit(Currency currency, int amount);
  bool IsSufficient(Currency currency, int amount) const;

 private:
  int Limit(Currency currency) const;
};
