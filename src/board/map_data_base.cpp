/*
 * Keeps one game mode per level in level order, so AddGameMode must append an entry even for a
 * missing word, or later levels would read the wrong mode.
 */
#include "board/map_data_base.h"

#include "platform/engine/log.h"

void MapDataBase::AddGameMode(const std::optional<std::string>& mode) {
  if (!mode || mode->empty()) {
    gameModeList.push_back(GameManager::GameMode::order_fulfillment);
    return;
  }
  gameModeList.push_back(GameManager::ModeOfWord(*mode));
}

GameManager::GameMode MapDataBase::GetGameMode(int level) const {
  if (level < 0) level = 0;
  if (static_cast<std::size_t>(level) >= gameModeList.size()) {
    nw::Log::Debugf("MapDataBase: no game mode for level index {} (the list holds {})", level,
                    gameModeList.size());
    return GameManager::GameMode::order_fulfillment;
  }
  return gameModeList[static_cast<std::size_t>(level)];
}
