#pragma once
// MapDataBase: the level map's list of game modes, entry n - 1 for level n.
#include <optional>
#include <string>
#include <vector>

#include "board/game_manager.h"
#include "platform/engine/object.h"

class MapDataBase : public nw::Component {
 public:
  std::vector<GameManager::GameMode> gameModeList;

  // Appends the mode of one word: none or "" appends order_fulfillment.
  void AddGameMode(const std::optional<std::string>& mode);

  // The mode of a 0-based level index; a negative index counts as 0. An index past the end
  // writes the error to the debug log and gives order_fulfillment.
  GameManager::GameMode GetGameMode(int level) const;
};
