/*
 * Reads the mode word of 200 levels from the level text; if parsing or a lookup throws, the error
 * is logged and the entries not yet filled stay empty.
 */
#include "frontend/read_json_map.h"

#include "platform/engine/log.h"
#include "platform/json/json_node.h"

std::vector<std::string> ReadJsonMap::GetGameModeList(const std::string& json) const {
  std::vector<std::string> modes(200);
  try {
    nw::JsonNode levels = nw::JsonNode::Parse(json)["data"]["level"];
    for (int i = 0; i < 200; ++i) modes[static_cast<size_t>(i)] = levels[i]["mode"].Text();
  } catch (const std::exception& e) {
    nw::Log::Debug(e.what());
  }
  return modes;
}
