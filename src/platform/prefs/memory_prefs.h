#pragma once
// Stored settings held in memory only: for tests, and the fallback when no file can be used.
#include <functional>
#include <map>
#include <string>

#include "platform/prefs/player_prefs.h"

namespace nw {

class MemoryPrefs : public PlayerPrefs {
 public:
  std::optional<PrefValue> Read(std::string_view key) const override;
  void Write(std::string_view key, PrefValue value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  std::size_t Size() const { return values_.size(); }

 private:
  std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace nw
