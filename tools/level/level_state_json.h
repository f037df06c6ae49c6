#pragma once
// The level state Contance as JSON, with the fields named as in the code and null for none.
#include <nlohmann/json.hpp>

namespace level_tool {

// Every field of Contance that a level read writes.
nlohmann::ordered_json LevelStateJson();

}  // namespace level_tool
