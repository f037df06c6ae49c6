#pragma once
// Stored key-value settings, read and written like the engine's static player settings.
//
// A key holds one value of one type (int, float or text): setting any type replaces what the
// key held before, and reading it as another type gives the default.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace nw {

using PrefValue = std::variant<int, float, std::string>;

class PlayerPrefs {
 public:
  virtual ~PlayerPrefs() = default;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetInt(std::string_view key, int value) { Write(key, PrefValue(value)); }
  void SetFloat(std::string_view key, float value) { Write(key, PrefValue(value)); }
  void SetString(std::string_view key, std::string_view value) { Write(key, PrefValue(std::string(value))); }

  virtual std::optional<PrefValue> Read(std::string_view key) const = 0;
  virtual void Write(std::string_view key, PrefValue value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Every write is already committed; kept for callers that save explicitly.
  virtual void Save() {}

  // The writes between BeginBatch and its EndBatch are committed together: a kill keeps all of
  // them or none. Batches nest; the outermost EndBatch commits. Reads see every write at once.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
};

// The game's entry to the current store: nw::Prefs::GetInt("COIN", 0).
// Whoever starts the game installs the store; until then a built-in memory store is used.
// Main thread only.
class Prefs {
 public:
  static PlayerPrefs& Store();
  // Not owned; nullptr goes back to the built-in memory store.
  static void SetStore(PlayerPrefs* store);

  static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
  static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
    return Store().GetFloat(key, defaultValue);
  }
  static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
    return Store().GetString(key, defaultValue);
  }
  static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  static void Save() { Store().Save(); }
};

// A batch of writes on a store (the current one by default) for the lifetime of the object:
//
//   nw::PrefsBatch batch;  // the coins and the booster, or neither
//   wallet->Dedit(currency, price);
//   inventory->AddItem(type, 1);
class PrefsBatch {
 public:
  PrefsBatch();
  explicit PrefsBatch(PlayerPrefs& store);
  ~PrefsBatch();
  PrefsBatch(const PrefsBatch&) = delete;
  PrefsBatch& operator=(const PrefsBatch&) = delete;

 private:
  PlayerPrefs& store_;
};

// Installs a store for the lifetime of the object, then puts the previous one back.
class PrefsScope {
 public:
  explicit PrefsScope(PlayerPrefs& store);
  ~PrefsScope();
  PrefsScope(const PrefsScope&) = delete;
  PrefsScope& operator=(const PrefsScope&) = delete;

 private:
  PlayerPrefs* previous_;
};

}  // namespace nw
