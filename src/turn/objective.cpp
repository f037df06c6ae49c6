/*
 * Answers whether a cell, together with the piece on it, is something the current game mode's goal
 * asks for. CheckGridInObjective picks the test by mode: order and boss goals compare level words
 * with the piece through GoalWantsCell, while the two other modes look only at the cell's dynamic
 * type. One matching goal is enough.
 */
#include "turn/objective.h"

#include <array>
#include <string>
#include <string_view>

#include "board/game_manager.h"
#include "board/grid.h"
#include "board/tile.h"
#include "level/level_records.h"
#include "modes/boss_script.h"
#include "modes/character_script.h"
#include "modes/load_mode_game.h"
#include "pieces/effect_controller.h"
#include "turn/game_play_controller.h"

namespace {

using TileType = TileData::TileType;

// Indexed by the integer value of TileType, so the entries must keep the order of that enum; a
// name out of place would make goals match the wrong piece.
constexpr std::array<std::string_view, TileData::TILE_TYPE_COUNT> kKindNames{
    "empty",        "invisible_brick", "match_object",  "sugar",       "bee",
    "ice_cube",     "muffin",          "cow",           "fountain",    "coconut_1",
    "coconut_2",    "yogurt_cup",      "yogurt",        "row_breaker", "column_breaker",
    "bomb_breaker", "rainbow",         "x_breaker",     "magnet",      "x_rainbow",
    "bomb_rainbow", "honeycomb",       "brownie_plate", "color_pie_5", "color_pie"};
constexpr std::array<std::string_view, TileData::TILE_COLOR_COUNT> kColorNames{"blue",   "green", "orange",
                                                                               "purple", "red",   "yellow"};

std::string_view KindName(TileType t) {
  const int i = static_cast<int>(t);
  return i >= 0 && i < TileData::TILE_TYPE_COUNT ? kKindNames[i] : std::string_view{};
}
// An out-of-range colour gives an empty name, which matches no goal because GoalWantsCell requires
// a non-empty colour word.
std::string_view ColorName(TileData::TileColor c) {
  const int i = static_cast<int>(c);
  return i >= 0 && i < TileData::TILE_COLOR_COUNT ? kColorNames[i] : std::string_view{};
}

// One goal (a wanted object word and colour word) against the cell's piece. The trimmed object
// word is handed back through trimmedType.
bool GoalWantsCell(const std::string& objectType, const std::string& color, const Grid* grid,
                   const Tile* tile, std::string* trimmedType) {
  // A goal without an object word means any coloured piece of the given colour, whatever its type:
  // "red" matches tileColor 4. This path leaves trimmedType untouched.
  if (objectType.empty() || objectType == "match_object") {
    return tile->isColored && !color.empty() && color == ColorName(tile->tileData.tileColor);
  }
  // OrderGoal passes the same string as objectType and trimmedType, so the trimmed word is kept in
  // a local and objectType is not read after the write.
  const std::string type = TrimLevelWord(objectType);
  if (trimmedType) *trimmedType = type;
  if (type == KindName(tile->tileData.tileType)) return true;
  // One way only: a coconut_1 piece counts for a coconut_2 goal, but a coconut_1 goal does not
  // take a coconut_2 piece.
  if (type == "coconut_2" && tile->tileData.tileType == TileType::coconut_1) return true;
  // "honey" is no piece kind in the table; it is met by a honey cell under any piece, or by a bee.
  if (type == "honey") {
    return grid->gridData.gridDynamicType == GridData::GridDynamicType::HONEY_GRID ||
           tile->tileData.tileType == TileType::bee;
  }
  return false;
}

EffectController* Effects() {
  GamePlayController* gp = GamePlayController::Get();
  return gp ? gp->effectControll.Get() : nullptr;
}

bool OrderGoal(const Grid* grid, const Tile* tile) {
  EffectController* fx = Effects();
  LoadModeGame* mode = fx ? fx->loadModeGame.Get() : nullptr;
  // With no customers to ask, every cell that holds a piece counts. A list whose references are
  // all dead gives false instead.
  if (!mode || mode->listGoalCurrent.empty()) return true;
  for (const Ref<CharacterScript>& ref : mode->listGoalCurrent) {
    CharacterScript* customer = ref.Get();
    if (!customer) continue;
    // The customer keeps its wanted word trimmed from here on.
    if (GoalWantsCell(customer->_type_object, customer->_color, grid, tile, &customer->_type_object))
      return true;
  }
  return false;
}

bool BossGoal(const Grid* grid, const Tile* tile) {
  EffectController* fx = Effects();
  BossScript* boss = fx ? fx->bossScript.Get() : nullptr;
  // The effect controller's boss comes first, the flow controller's is the fallback.
  if (!boss) {
    GamePlayController* gp = GamePlayController::Get();
    boss = gp ? gp->bossScript.Get() : nullptr;
  }
  if (!boss || boss->listGoal.empty()) return true;
  for (const P_Goal_Object& goal : boss->listGoal) {
    if (GoalWantsCell(WordText(goal.object_type_Goal_Object), WordText(goal.color_Goal_Object), grid, tile,
                      nullptr)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool Objective::CheckGridInObjective(Grid* grid) {
  if (!grid || grid->gridData.gridType == GridData::GridType::NULL_GRID) return false;
  const Tile* tile = grid->GetTile();
  // Applies to every mode, so an ice or cracker cell without a piece does not count either.
  if (!tile) return false;
  switch (GameManager::gameMode) {
    case GameManager::GameMode::order_fulfillment:
      return OrderGoal(grid, tile);
    case GameManager::GameMode::boss_battle:
      return BossGoal(grid, tile);
    case GameManager::GameMode::popsicle:
      return grid->gridData.gridDynamicType == GridData::GridDynamicType::ICE_GRID;
    case GameManager::GameMode::clear_juice:
      return grid->gridData.gridDynamicType == GridData::GridDynamicType::CRACKER_GRID;
  }
  return false;
}
