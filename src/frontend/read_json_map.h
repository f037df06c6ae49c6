#pragma once
// The level map's copy of the whole level file.
#include <string>
#include <vector>

#include "platform/engine/object.h"

class ReadJsonMap : public nw::Component {
 public:
  ReadJsonMap() = default;
  ReadJsonMap(const ReadJsonMap&) = default;

  std::string level;  // the whole level file

  // The "mode" word of levels 0 to 199 of the level file, "" for a level without one; 200 entries.
  std::vector<std::string> GetGameModeList(const std::string& json) const;
};
