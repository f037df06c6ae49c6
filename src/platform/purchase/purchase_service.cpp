/*
 * Plays the part of a shop whose purchases are settled locally, with the outcome taken from a
 * script or a default. A completed sale is first stored in Prefs as a pending pair of transaction
 * and product, then announced through onPurchased. It stays pending, and is announced again by
 * Initialise or RestoreTransactions, until FinishTransaction removes it. Initialise has to run
 * before a purchase can succeed, and calls keeps a trace of the requests and deliveries.
 */
#include "platform/purchase/purchase_service.h"

#include <fmt/format.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "platform/audio/asset_dir.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/prefs/player_prefs.h"

namespace nw {

using json = nlohmann::json;

namespace {

// The fallback also sets the expected type: with json::array() as fallback, a stored object is
// logged and ignored. Parsing with exceptions off gives a discarded value for broken text, so bad
// data ends in the fallback too.
json ReadJsonPref(const char* key, json fallback) {
  const std::string text = Prefs::GetString(key, "");
  if (text.empty()) return fallback;
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || j.type() != fallback.type()) {
    Log::Errorf("purchases: stored {} unreadable, ignored", key);
    return fallback;
  }
  return j;
}

// 16 hex digits, from the system's random source and the time.
std::string SaleTag() {
  // Seeded once per process; later calls draw the next number from the same generator. Padding
  // with zeros keeps the tag at 16 digits.
  static std::mt19937_64 draw = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(),
                       static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
    return std::mt19937_64(seed);
  }();
  return fmt::format("{:016x}", draw());
}

}  // namespace

PurchaseService& PurchaseService::Instance() {
  static PurchaseService s;
  return s;
}

bool PurchaseService::LoadCatalogue(const std::filesystem::path& file) {
  // Set before reading, so even a failed load counts as a chosen catalogue: it stays empty and
  // Initialise does not load the default one over it.
  catalogueSet_ = true;
  catalogue_.clear();
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  json j = json::parse(text.str(), nullptr, false);
  if (!in || j.is_discarded() || !j.is_array()) {
    Log::Errorf("purchases: cannot read the catalogue {}", file.string());
    return false;
  }
  for (const json& e : j) {
    // An entry without a text id could not be bought or matched to stored counts, so it is left
    // out while the rest still loads.
    if (!e.is_object() || !e.contains("id") || !e["id"].is_string()) continue;
    PurchasableItem item;
    item.Id = e["id"].get<std::string>();
    item.name = e.value("name", "");
    item.localizedPriceString = e.value("price", "");
    item.purchaseType = e.value("type", "consumable") == "non_consumable" ? PurchaseType::NonConsumable
                                                                          : PurchaseType::Consumable;
    catalogue_.push_back(std::move(item));
  }
  return true;
}

void PurchaseService::SetCatalogue(std::vector<PurchasableItem> items) {
  catalogue_ = std::move(items);
  catalogueSet_ = true;
}

void PurchaseService::Initialise() {
  calls.push_back("init");
  if (!catalogueSet_) LoadCatalogue(AssetPath("store", "catalog", ".json"));
  json owned = ReadJsonPref(OWNED_KEY, json::object());
  // The counts must be in place before RestoreTransactions, which decides by them what is owned. A
  // product not in the stored object gets 0.
  for (PurchasableItem& item : catalogue_) item.purchasedCount = owned.value(item.Id, 0);
  initialised_ = true;
  Log::Debugf("Purchases: ready with {} products", catalogue_.size());
  onBillerReady.Raise(readyState);
  if (readyState == BillerState::CRITICAL_ERROR) return;
  // Restoring also delivers the pending sales, so returning here keeps them from being delivered
  // twice.
  if (restoreOnInitialise) {
    RestoreTransactions();
    return;
  }
  for (const Pending& p : ReadPending()) Deliver(p.tx, p.id, true);
}

const PurchasableItem* PurchaseService::GetItem(const std::string& id) const {
  for (const PurchasableItem& item : catalogue_)
    if (item.Id == id) return &item;
  return nullptr;
}

// Failure listeners get an item even for an id the catalogue lacks; only its Id is filled in then.
PurchasableItem PurchaseService::ItemWithCount(const std::string& id) const {
  if (const PurchasableItem* item = GetItem(id)) return *item;
  PurchasableItem unknown;
  unknown.Id = id;
  return unknown;
}

// Returns a copy of the stored list, so a listener may call FinishTransaction during a delivery
// loop without disturbing that loop.
std::vector<PurchaseService::Pending> PurchaseService::ReadPending() const {
  std::vector<Pending> out;
  for (const json& e : ReadJsonPref(PENDING_KEY, json::array()))
    if (e.is_array() && e.size() == 2 && e[0].is_string() && e[1].is_string())
      out.push_back({e[0].get<std::string>(), e[1].get<std::string>()});
  return out;
}

void PurchaseService::WritePending(const std::vector<Pending>& pending) const {
  json j = json::array();
  for (const Pending& p : pending) j.push_back({p.tx, p.id});
  Prefs::SetString(PENDING_KEY, j.dump());
}

// Updates both the stored count and the one in the catalogue, which RestoreTransactions reads. A
// first purchase goes from 0 to 1.
void PurchaseService::AddOwned(const std::string& id) {
  json owned = ReadJsonPref(OWNED_KEY, json::object());
  owned[id] = owned.value(id, 0) + 1;
  Prefs::SetString(OWNED_KEY, owned.dump());
  for (PurchasableItem& item : catalogue_)
    if (item.Id == id) item.purchasedCount = owned[id].get<int>();
}

// Only announces the sale and leaves the pending list alone. Listeners can get the same tx more
// than once and have to call FinishTransaction when they have handled it.
void PurchaseService::Deliver(const std::string& tx, const std::string& id, bool restored) {
  calls.push_back("deliver " + tx + " " + id);
  Log::Debugf("Purchases: deliver {} ({})", id, tx);
  PurchaseEvent e{ItemWithCount(id), tx, restored};
  onPurchased.Raise(e);
}

void PurchaseService::PurchaseProduct(const std::string& id, const std::string& developerPayload) {
  calls.push_back("buy " + id);
  Log::Debugf("Purchases: buy {}{}", id, developerPayload.empty() ? "" : " (" + developerPayload + ")");
  PurchaseOutcome outcome = defaultOutcome;
  // A scripted outcome is used up even when the purchase then fails for an unknown product or a
  // missing Initialise.
  if (!script.empty()) {
    outcome = script.front();
    script.pop_front();
  }
  const PurchasableItem* item = GetItem(id);
  if (!initialised_ || !item) {
    onFailed.Raise(ItemWithCount(id));
    return;
  }
  switch (outcome) {
    case PurchaseOutcome::Fail:
      onFailed.Raise(*item);
      return;
    case PurchaseOutcome::Cancel:
      onCancelled.Raise(*item);
      return;
    case PurchaseOutcome::Defer:
      onDeferred.Raise(*item);
      return;
    default:
      break;
  }
  // The sale is recorded before any delivery, in one transaction, so a crash now delivers it at
  // the next start. The id's tail tells sales apart that two runs numbered alike (a copied data
  // folder, a second game on the same one).
  const int number = Prefs::GetInt(NEXT_TX_KEY, 1);
  const std::string tx = "local-" + std::to_string(number) + "-" + SaleTag();
  {
    // The batch ends with this block, before Deliver runs, so a listener's own writes are not part
    // of it. The counter, the pending entry and the ownership belong together.
    PrefsBatch batch;
    Prefs::SetInt(NEXT_TX_KEY, number + 1);
    std::vector<Pending> pending = ReadPending();
    pending.push_back({tx, id});
    WritePending(pending);
    if (item->purchaseType == PurchaseType::NonConsumable) AddOwned(id);
  }

  // Without a running engine there is no scheduler to wait on, and a late sale is delivered at
  // once.
  if (outcome == PurchaseOutcome::Late && Engine::HasCurrent()) {
    Engine::Current().scheduler().DelayedCall(
        lateSeconds,
        [this, tx, id] {
          // The list is read again when the delay is over: a sale that was restored and finished
          // in the meantime is no longer in it and is not delivered a second time.
          for (const Pending& p : ReadPending())
            if (p.tx == tx) Deliver(tx, id, false);
        },
        nullptr, true);
    return;
  }
  Deliver(tx, id, false);
  if (outcome == PurchaseOutcome::DeliverTwice) Deliver(tx, id, false);
}

void PurchaseService::FinishTransaction(const std::string& transactionId) {
  std::vector<Pending> pending = ReadPending();
  // An id that is not pending, such as the "restore-" ones, removes nothing.
  std::erase_if(pending, [&](const Pending& p) { return p.tx == transactionId; });
  WritePending(pending);
  calls.push_back("finish " + transactionId);
}

// A non-consumable that is owned but not finished is delivered twice: once as "restore-" plus its
// id and once under its own transaction.
void PurchaseService::RestoreTransactions() {
  calls.push_back("restore");
  // Finished consumables are used up: only what is owned, and what is unfinished, comes back.
  for (const PurchasableItem& item : catalogue_)
    if (item.purchaseType == PurchaseType::NonConsumable && item.purchasedCount > 0)
      Deliver("restore-" + item.Id, item.Id, true);
  for (const Pending& p : ReadPending()) Deliver(p.tx, p.id, true);
  onTransactionsRestored.Raise(true);
}

// The gold and the transaction counter are not touched, so new sales go on with the next number.
void PurchaseService::ClearTransactions() {
  calls.push_back("clear");
  PrefsBatch batch;
  Prefs::DeleteKey(OWNED_KEY);
  Prefs::DeleteKey(PENDING_KEY);
  for (PurchasableItem& item : catalogue_) item.purchasedCount = 0;
}

int PurchaseService::GetCurrencyBalance(const std::string& currency) const {
  return currency == "gold" ? Prefs::GetInt(GOLD_KEY, 0) : 0;
}

bool PurchaseService::DebitCurrency(const std::string& currency, int amount) {
  const int balance = GetCurrencyBalance(currency);
  // A negative amount would raise the balance, so it is refused. Spending the whole balance is
  // allowed: 50 of 50 leaves 0, while 51 of 50 changes nothing.
  if (currency != "gold" || amount < 0 || balance < amount) return false;
  Prefs::SetInt(GOLD_KEY, balance - amount);
  return true;
}

// The match is exact, including case. For an unknown word out keeps its value, so a caller can set
// a default beforehand.
bool PurchaseService::ParseOutcome(const std::string& word, PurchaseOutcome& out) {
  static const std::pair<const char*, PurchaseOutcome> kWords[] = {
      {"complete", PurchaseOutcome::Complete},  {"fail", PurchaseOutcome::Fail},
      {"cancel", PurchaseOutcome::Cancel},      {"defer", PurchaseOutcome::Defer},
      {"twice", PurchaseOutcome::DeliverTwice}, {"late", PurchaseOutcome::Late}};
  for (const auto& [w, o] : kWords)
    if (word == w) {
      out = o;
      return true;
    }
  return false;
}

// Replaces the object's state with that of a new one; what is stored in Prefs is not touched here.
void PurchaseService::Reset() {
  *this = PurchaseService();
}

}  // namespace nw
