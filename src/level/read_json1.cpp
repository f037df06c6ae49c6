/*
 * Resets the game-wide level state, then reads one parsed level text into it, and turns a cell key
 * into an Index.
 */
#include "level/read_json1.h"

#include "board/contance.h"
#include "level/level_reading.h"
#include "platform/json/json_node.h"

void ReadJson1::ReadDataJson(std::optional<std::string_view> json) {
  Contance::ResetData();
  const nw::JsonNode level = LevelReading::ParseText(json, "level text");
  LevelReading::ReadLevelObject(level);
}

Index ReadJson1::ReadString(std::optional<std::string_view> s) {
  if (!s) return Index(0, 0);
  return LevelReading::ParseCellKey(*s);
}
