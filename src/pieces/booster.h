#pragma once
// The player's boosters.
class Booster {
 public:
  enum class BoosterType { BREAKER = 0, COLUMN_BREAKER = 1, ROW_BREAKER = 2 };
  // The stored-setting key of a booster's count: the name of its type.
  static const char* KeyOf(BoosterType type) {
    switch (type) {
      case BoosterType::BREAKER:
        return "BREAKER";
      case BoosterType::COLUMN_BREAKER:
        return "COLUMN_BREAKER";
      case BoosterType::ROW_BREAKER:
        return "ROW_BREAKER";
    }
    return "BREAKER";
  }
};
