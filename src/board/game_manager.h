#pragma once
// GameManager: the static game mode, game state and move counters. A component class whose
// state is all static; nothing uses an instance.
#include <optional>
#include <string>

#include "platform/engine/object.h"

class GameManager : public nw::Component {
 public:
  enum class GameMode { order_fulfillment = 0, boss_battle = 1, popsicle = 2, clear_juice = 3 };
  enum class GameState {
    NOT_RUNNING = 0,
    LOADING = 1,
    STARTUP = 2,
    PLAYING = 3,
    PAUSED = 4,
    WIN = 5,
    LOSE = 6
  };
  enum class LimitType { MOVE_LIMIT = 0, TIME_LIMIT = 1 };

  static inline GameMode gameMode = GameMode::order_fulfillment;
  static inline GameState gameState = GameState::NOT_RUNNING;
  static inline LimitType limitType = LimitType::MOVE_LIMIT;
  static inline int MOVE = 0;       // moves left
  static inline int SPAW_TIME = 0;  // moves since the boss last dropped obstacles
  static inline float TIME = 0.f;   // read and written by nothing

  // Sets gameMode from a mode word: none or "" keeps the mode; the word is trimmed and
  // compared exactly with the four mode words; any other word gives order_fulfillment.
  static void SetGameMode(const std::optional<std::string>& mode);

  // The mode of a mode word that is not none or empty (trimmed, exact, else order_fulfillment).
  static GameMode ModeOfWord(const std::string& mode);

  // The words of the modes, as the level file writes them.
  static const char* ModeWord(GameMode mode);
};
