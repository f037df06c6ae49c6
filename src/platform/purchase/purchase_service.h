#pragma once
// In-app purchases. No store runs here: the local service sells the products of its catalogue
// (assets/store/catalog.json, or one set by a test) and completes a purchase at once, raising the
// same six events a store raises. It keeps its own records in the stored settings: the
// transactions the game has not finished yet (delivered again at the next Initialise, as a store
// does after a crash) and the non-consumables owned (delivered again by a restore).
//
// Each delivered purchase carries a transaction id ("local-" number "-" 16 hex digits), unique per
// sale across runs and copies of the data folder. The game credits it once, stores that it did,
// then calls FinishTransaction; until then the service may deliver it again.
//
// Tests and the developer option script the outcome of each purchase: complete, fail, cancel,
// defer, deliver the same transaction twice, or deliver it late (after lateSeconds of real time).
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/event.h"

namespace nw {

enum class BillerState { SUCCESS = 0, SUCCESS_WITH_ERRORS = 1, CRITICAL_ERROR = 2 };
enum class PurchaseType { Consumable, NonConsumable };

struct PurchasableItem {
  std::string Id;
  std::string name;
  std::string localizedPriceString;  // "" when the store gives none
  PurchaseType purchaseType = PurchaseType::Consumable;
  int purchasedCount = 0;  // for non-consumables: bought and not cleared
};

struct PurchaseEvent {
  PurchasableItem purchasedItem;
  std::string transactionId;
  bool restored = false;  // delivered by a restore or again after a restart
};

enum class PurchaseOutcome { Complete, Fail, Cancel, Defer, DeliverTwice, Late };

class PurchaseService {
 public:
  // Stored records of the service.
  static constexpr const char* PENDING_KEY = "PURCHASE_PENDING";     // unfinished: [[tx, id], ...]
  static constexpr const char* OWNED_KEY = "PURCHASE_OWNED";         // {id: count} of non-consumables
  static constexpr const char* NEXT_TX_KEY = "PURCHASE_NEXT_TX";     // the next transaction number
  static constexpr const char* GOLD_KEY = "PURCHASE_CURRENCY_gold";  // the service's virtual currency

  static PurchaseService& Instance();

  // The catalogue: [{"id": ..., "name": ..., "price": "$0.99", "type": "consumable"}, ...].
  // False (logged) when the file cannot be read; the catalogue is then empty.
  bool LoadCatalogue(const std::filesystem::path& file);
  void SetCatalogue(std::vector<PurchasableItem> items);

  // Loads the default catalogue when none is set, raises onBillerReady, then delivers the
  // transactions left unfinished by an earlier run.
  void Initialise();
  bool initialised() const { return initialised_; }

  // The product, or nullptr when the catalogue does not list it.
  const PurchasableItem* GetItem(const std::string& id) const;
  const std::vector<PurchasableItem>& catalogue() const { return catalogue_; }

  void PurchaseProduct(const std::string& id, const std::string& developerPayload = "");
  // The transaction was credited: it is never delivered again.
  void FinishTransaction(const std::string& transactionId);
  // Delivers the non-consumables owned and the unfinished transactions, then onTransactionsRestored.
  void RestoreTransactions();
  // Forgets the owned non-consumables and the unfinished transactions.
  void ClearTransactions();
  // The virtual currency of the service; false when the balance is short.
  int GetCurrencyBalance(const std::string& currency) const;
  bool DebitCurrency(const std::string& currency, int amount);

  Event<BillerState> onBillerReady;
  Event<bool> onTransactionsRestored;
  Event<const PurchasableItem&> onCancelled, onFailed, onDeferred;
  Event<const PurchaseEvent&> onPurchased;

  // Scripting: the outcome of the next purchases in order, then defaultOutcome.
  std::deque<PurchaseOutcome> script;
  PurchaseOutcome defaultOutcome = PurchaseOutcome::Complete;
  float lateSeconds = 2.f;
  BillerState readyState = BillerState::SUCCESS;
  // Initialise ends with a restore (the developer option).
  bool restoreOnInitialise = false;
  // Every call and delivery, in order ("init", "buy <id>", "deliver <tx> <id>", ...).
  std::vector<std::string> calls;

  // Parses a developer option word ("fail", "cancel", "defer", "twice", "late", "complete").
  static bool ParseOutcome(const std::string& word, PurchaseOutcome& out);

  // Back to a fresh service without handlers (tests).
  void Reset();

 private:
  struct Pending {
    std::string tx, id;
  };
  std::vector<Pending> ReadPending() const;
  void WritePending(const std::vector<Pending>& pending) const;
  void Deliver(const std::string& tx, const std::string& id, bool restored);
  void AddOwned(const std::string& id);
  PurchasableItem ItemWithCount(const std::string& id) const;

  std::vector<PurchasableItem> catalogue_;
  bool catalogueSet_ = false;
  bool initialised_ = false;
};

}  // namespace nw
