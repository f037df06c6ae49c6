#pragma once
// CutDataMap: the game scene's level text store, one level object per entry, entry n - 1
// holding level n. A slot no level was put into is none.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/object.h"

class CutDataMap : public nw::Component {
 public:
  static constexpr int kLevelCount = 200;

  std::vector<std::optional<std::string>> listLevel = std::vector<std::optional<std::string>>(kLevelCount);

  // Stores the text, trimmed of white space at both ends, in entry i. Throws LevelReadError,
  // leaving the store unchanged, for no text or an entry outside the store.
  void AddDataToListLevel(int i, std::optional<std::string_view> jsonLevel);

  // The text of entry i; none for an empty slot or an entry outside the store.
  std::optional<std::string_view> LevelText(int i) const;
};
