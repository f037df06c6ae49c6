#pragma once
// The players `rate` plays a level with, one move at a time:
//   hint    the game's own move hint (the first move it finds);
//   goal    of every legal move, the one that leaves the least of the level's goal to do once
//           its turn has settled (mode_progress.h: GoalLeft), ties broken by the higher score,
//           then by board order. Each move is tried on a copy of the whole game: a forked copy
//           of this process plays it with the game's own rules and reports, so orders, the
//           boss, crackers, ice and popsicles count just as in play;
//   random  a legal move drawn uniformly from a generator seeded by the run's seed.
// Every player is deterministic for a given seed.
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "headless_play.h"

namespace level_tool {

enum class PlayerKind { hint, goal, random };

std::optional<PlayerKind> ParsePlayer(const std::string& word);
const char* PlayerName(PlayerKind kind);

class Player {
 public:
  Player(PlayerKind kind, std::uint32_t seed);

  // The move to play next; none when the board has none (`why` says so).
  std::optional<CellTouch> Choose(PlaySession& session, std::string& why);

 private:
  std::optional<CellTouch> BestForGoal(PlaySession& session, std::string& why);

  PlayerKind kind_;
  std::mt19937 random_;
};

}  // namespace level_tool
