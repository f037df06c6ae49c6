#pragma once
// ReadJson: the authoring twin of the level reader, reading out of the whole level file
// {"data":{"level":[...]}}. Nothing in play calls it.
#include <optional>
#include <string>
#include <string_view>

#include "level/cut_data_map.h"
#include "level/level_records.h"
#include "platform/engine/object.h"

class ReadJson : public nw::Component {
 public:
  std::string jsonString;  // not used by the operations
  std::string level;       // the level file as a text asset; not used by the operations

  // As ReadJson1::ReadDataJson, for level `numberlevel` (counted from 0) of the whole file.
  // An index outside the array reads as an absent level: every field gets its default.
  static void ReadDataJson(std::optional<std::string_view> json, int numberlevel);

  // Copies levels 120 to 199 of the whole file into entries 120 to 199 of `data`; the other
  // entries stay as they are. Throws LevelReadError for a file it cannot read.
  static void SplitMapData(CutDataMap& data, std::optional<std::string_view> json);

  static Index ReadString(std::optional<std::string_view> s);
};
