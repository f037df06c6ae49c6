#pragma once
// Whether a cell's piece or layer counts toward the level's goals (used to prefer goal moves
// in the move hint).
class Grid;

class Objective {
 public:
  Objective() = delete;
  enum class ObjectiveType { order_fulfillment = 0, boss_battle = 1, popsicle = 2, clear_juice = 3 };

  static bool CheckGridInObjective(Grid* grid);
};
