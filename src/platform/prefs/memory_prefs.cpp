/*
 * Holds settings in a map whose comparator accepts string_view, so lookups build no temporary
 * string.
 */
#include "platform/prefs/memory_prefs.h"

namespace nw {

std::optional<PrefValue> MemoryPrefs::Read(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // Hands out a copy, so a later Write or DeleteKey does not affect it.
  return it->second;
}

void MemoryPrefs::Write(std::string_view key, PrefValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    // Replaces the whole variant, so a key may change its type.
    it->second = std::move(value);
  }
}

bool MemoryPrefs::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void MemoryPrefs::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void MemoryPrefs::DeleteAll() {
  values_.clear();
}

}  // namespace nw
