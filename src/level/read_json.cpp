/*
 * Reads single levels out of the whole level file: one entry under "data" and "level" goes either
 * into Contance or, as text, into a CutDataMap.
 */
#include "level/read_json.h"

#include <fmt/format.h>

#include "board/contance.h"
#include "level/level_read_error.h"
#include "level/level_reading.h"
#include "platform/engine/log.h"
#include "platform/json/json_node.h"

namespace {

// The file's "data" member, written back to text and parsed again.
nw::JsonNode DataOfFile(std::optional<std::string_view> json) {
  const nw::JsonNode root = LevelReading::ParseText(json, "level file");
  try {
    return nw::JsonNode::Parse(root["data"].ToString());
  } catch (const nw::JsonError& e) {
    // The JSON error is rethrown as a LevelReadError, so callers have one error type to catch.
    throw LevelReadError(fmt::format("level file: {}", e.what()));
  }
}

// data["level"][index]; throws LevelReadError when "data" or "level" cannot be looked into.
nw::JsonNode LevelOfData(const nw::JsonNode& data, int index) {
  try {
    return data["level"][index];
  } catch (const nw::JsonError& e) {
    throw LevelReadError(fmt::format("level file: \"data\" \"level\": {}", e.what()));
  }
}

}  // namespace

void ReadJson::ReadDataJson(std::optional<std::string_view> json, int numberlevel) {
  // The reset runs before the file is parsed, so after an unreadable file Contance has still been
  // reset.
  Contance::ResetData();
  const nw::JsonNode data = DataOfFile(json);
  nw::Log::Debug(LevelOfData(data, 0).Text());
  LevelReading::ReadLevelObject(LevelOfData(data, numberlevel));
}

void ReadJson::SplitMapData(CutDataMap& data, std::optional<std::string_view> json) {
  const nw::JsonNode file = DataOfFile(json);
  // Entries are stored one by one; an error partway leaves the earlier ones in `data`.
  for (int i = 120; i < 200; ++i) data.AddDataToListLevel(i, LevelOfData(file, i).ToString());
}

Index ReadJson::ReadString(std::optional<std::string_view> s) {
  if (!s) return Index(0, 0);
  return LevelReading::ParseCellKey(*s);
}
