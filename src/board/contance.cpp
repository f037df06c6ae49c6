/*
 * Resets the static level state at two depths. ResetData clears what belongs to one level, and
 * ResetAllForTests calls it first and then returns the remaining lists, flags and defaults to
 * their start values.
 */
#include "board/contance.h"

#include "board/game_manager.h"

void Contance::ResetData() {
  width = 0;
  height = 0;
  GameManager::SPAW_TIME = 0;
  BOSS_DROP_BLOCK = false;
  SCORES = std::array<int, 3>{0, 0, 0};
  SCORE = 0;
  TITLE.clear();
  MODE.clear();
  bossScripts = P_BossScripts();
  bossMaxHealth = 0.f;
  popsiclesToCollect = 0;
  LIMIT = 0;
  EPISODE = 0;
  CRACK = 0;
  // Replaces the old list with an empty one, which is not the same as none, so entries of the
  // previous level cannot carry over.
  LIST_INDEX_BLOCKER.emplace();
}

void Contance::ResetAllForTests() {
  // The per-level part first, then what a level read keeps: the lists, the flags, the defaults.
  ResetData();
  LIST_SPAWNTABLE.reset();
  LIST_FORCEDSPAWNQUEUE.reset();
  LIST_OBJECT.reset();
  LIST_GOAL_OBJECT.reset();
  LIST_CONVEYOR_BELT.reset();
  LIST_OBJECT_CONVEYOR.reset();
  LIST_POPSICLE.reset();
  LIST_OBJECT_ICE.reset();
  LIST_OBJECT_CRACKER.reset();
  LIST_OBJECT_COLOR_CHANGER.reset();
  LIST_OBJECT_HONEY.reset();
  // ResetData has just put an empty list here, and the start state is none, so this must come
  // after that call. The same holds for SCORES.
  LIST_INDEX_BLOCKER.reset();
  LIST_COLOR.reset();
  LIST_COLOR_INFO_18.reset();
  LIST_OBJECT_18.reset();
  LIST_PORTAL_INFO_18.reset();
  SCORES.reset();
  // These values repeat the initialisers in the class, so a changed default has to be changed in
  // both places.
  NUMBER_LEVEL = 152;
  GAME_PAUSE = false;
  GAME_WIN = false;
  GAME_LOSE = false;
  LOAD_TARGET = true;
  CHECK_HELP = false;
  ISLOADED = false;
  OutOfMove = false;
  TARGET_MODE_ORDER = "complete_order";
  FINISH_MODE_ORDER = "complete_goal_order";

  GameManager::gameMode = GameManager::GameMode::order_fulfillment;
  GameManager::gameState = GameManager::GameState::NOT_RUNNING;
  GameManager::limitType = GameManager::LimitType::MOVE_LIMIT;
  GameManager::MOVE = 0;
  GameManager::TIME = 0.f;
}
