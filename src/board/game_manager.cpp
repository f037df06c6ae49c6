/*
 * Translates between mode words and the shared static game mode; an absent word leaves the mode as
 * it was, and an unknown one selects order_fulfillment.
 */
#include "board/game_manager.h"

#include "level/level_records.h"

GameManager::GameMode GameManager::ModeOfWord(const std::string& mode) {
  const std::string word = TrimLevelWord(mode);
  if (word == "order_fulfillment") return GameMode::order_fulfillment;
  if (word == "boss_battle") return GameMode::boss_battle;
  if (word == "popsicle") return GameMode::popsicle;
  if (word == "clear_juice") return GameMode::clear_juice;
  return GameMode::order_fulfillment;
}

void GameManager::SetGameMode(const std::optional<std::string>& mode) {
  if (!mode || mode->empty()) return;
  gameMode = ModeOfWord(*mode);
}

const char* GameManager::ModeWord(GameMode mode) {
  switch (mode) {
    case GameMode::order_fulfillment:
      return "order_fulfillment";
    case GameMode::boss_battle:
      return "boss_battle";
    case GameMode::popsicle:
      return "popsicle";
    case GameMode::clear_juice:
      return "clear_juice";
  }
  // Reached only by a value outside the four enumerators, such as 7 cast to GameMode, since each
  // case above returns.
  return "order_fulfillment";
}
