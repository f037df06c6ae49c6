/*
 * Reads typed settings and chooses the store in use. The getters share ReadAs, Prefs hands out the
 * set store or a built-in one in memory, and the two scope classes act on a store for their own
 * lifetime.
 */
#include "platform/prefs/player_prefs.h"

#include "platform/prefs/memory_prefs.h"

namespace nw {
namespace {

// Not owned: a store has to outlive its time here.
PlayerPrefs* current = nullptr;

PlayerPrefs& BuiltIn() {
  static MemoryPrefs store;
  return store;
}

template <class T, class D>
T ReadAs(const PlayerPrefs& prefs, std::string_view key, D defaultValue) {
  auto value = prefs.Read(key);
  if (value) {
    // No conversion: an int read through GetFloat gives the default.
    if (auto* typed = std::get_if<T>(&*value)) return std::move(*typed);
  }
  return T(defaultValue);
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) const {
  return ReadAs<int>(*this, key, defaultValue);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) const {
  return ReadAs<float>(*this, key, defaultValue);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
  return ReadAs<std::string>(*this, key, defaultValue);
}

PlayerPrefs& Prefs::Store() {
  return current ? *current : BuiltIn();
}

void Prefs::SetStore(PlayerPrefs* store) {
  current = store;
}

PrefsBatch::PrefsBatch() : PrefsBatch(Prefs::Store()) {}

PrefsBatch::PrefsBatch(PlayerPrefs& store) : store_(store) {
  store_.BeginBatch();
}

PrefsBatch::~PrefsBatch() {
  store_.EndBatch();
}

// Scopes must end in reverse order, since each restores the store it found.
PrefsScope::PrefsScope(PlayerPrefs& store) : previous_(current) {
  current = &store;
}

PrefsScope::~PrefsScope() {
  current = previous_;
}

}  // namespace nw
