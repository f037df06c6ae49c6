/*
 * Guards each access to the level text slots: a write that cannot be done throws, while a read
 * that finds nothing returns none.
 */
#include "level/cut_data_map.h"

#include <fmt/format.h>

#include "level/level_read_error.h"
#include "level/level_records.h"

void CutDataMap::AddDataToListLevel(int i, std::optional<std::string_view> jsonLevel) {
  if (!jsonLevel) throw LevelReadError(fmt::format("level store: no text for entry {}", i));
  if (i < 0 || static_cast<std::size_t>(i) >= listLevel.size())
    throw LevelReadError(
        fmt::format("level store: entry {} is outside the store of {} entries", i, listLevel.size()));
  listLevel[static_cast<std::size_t>(i)] = TrimLevelWord(*jsonLevel);
}

std::optional<std::string_view> CutDataMap::LevelText(int i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= listLevel.size()) return std::nullopt;
  const auto& slot = listLevel[static_cast<std::size_t>(i)];
  if (!slot) return std::nullopt;
  // The view points into the slot's own string, so it must not be used after that entry is written
  // again.
  return std::string_view(*slot);
}
