#pragma once
// Contance: the static game-wide state of the chosen level. Nothing creates an instance.
//
// The level reader fills the per-level part after ResetData; the board builder, the spawn
// decision, the turn engine, the piece kinds, the modes, the tutorials and the front end read it.
// The lists start as none; see level/level_records.h for reading them as empty lists.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "level/level_records.h"

class Contance {
 public:
  Contance() = delete;

  // --- The level's board and records (filled by the level reader) ---
  static inline int width = 0;
  static inline int height = 0;
  static inline LevelList<P_SpawnTableRef> LIST_SPAWNTABLE;
  static inline LevelList<P_ForcedSpawnQueueRef> LIST_FORCEDSPAWNQUEUE;
  static inline LevelList<P_Object> LIST_OBJECT;
  static inline LevelList<P_Goal_Object> LIST_GOAL_OBJECT;
  static inline LevelList<P_Conveyor_Belt> LIST_CONVEYOR_BELT;
  static inline LevelList<P_Conveyor> LIST_OBJECT_CONVEYOR;
  static inline LevelList<P_Popsicle> LIST_POPSICLE;
  static inline LevelList<P_Object> LIST_OBJECT_ICE;
  static inline LevelList<P_Object> LIST_OBJECT_CRACKER;
  static inline LevelList<P_Color_Changer> LIST_OBJECT_COLOR_CHANGER;
  static inline LevelList<P_Object> LIST_OBJECT_HONEY;
  static inline LevelList<Index> LIST_INDEX_BLOCKER;
  static inline LevelList<P_Color> LIST_COLOR;
  static inline LevelList<P_Color> LIST_COLOR_INFO_18;  // filled and read by nothing
  static inline LevelList<P_Object_18Ref> LIST_OBJECT_18;
  static inline LevelList<P_Portal> LIST_PORTAL_INFO_18;

  // The thresholds for one, two and three stars; none until the first ResetData.
  static inline std::optional<std::array<int, 3>> SCORES;
  static inline int SCORE = 0;
  static inline std::string TITLE;
  static inline std::string MODE;
  static inline P_BossScripts bossScripts;
  static inline float bossMaxHealth = 0.f;
  static inline int popsiclesToCollect = 0;
  static inline int LIMIT = 0;
  static inline int EPISODE = 0;
  static inline int CRACK = 0;

  // --- Choices and flags of the running game ---
  static inline int NUMBER_LEVEL = 152;
  static inline bool GAME_PAUSE = false;
  static inline bool GAME_WIN = false;
  static inline bool GAME_LOSE = false;
  static inline bool BOSS_DROP_BLOCK = false;
  static inline bool LOAD_TARGET = true;
  static inline bool CHECK_HELP = false;
  static inline bool ISLOADED = false;
  static inline bool OutOfMove = false;
  static inline std::string TARGET_MODE_ORDER = "complete_order";
  static inline std::string FINISH_MODE_ORDER = "complete_goal_order";

  // --- Named words ---
  static constexpr std::string_view HAPPY = "chuan bi tung vat can";
  static constexpr std::string_view TUNG_VAT_CAN = "tung vat can";
  static constexpr std::string_view TRUNG_NUOC_QUA = "trung nuoc qua";
  static constexpr std::string_view NGOI = "ngoi";
  static constexpr std::string_view DI = "di";
  static constexpr std::string_view THANG = "thang";
  static constexpr std::string_view THUA = "thua";
  static constexpr std::string_view LO_LANG = "lo lang";
  static constexpr std::string_view AN_KEM = "an kem";
  static constexpr std::string_view AN_BANH = "an banh";
  static constexpr std::string_view HONEY = "honey";
  static constexpr std::string_view MUFFIN = "muffin";
  static constexpr std::string_view COW = "cow";
  static constexpr std::string_view COCONUT = "coconut_2";
  static constexpr std::string_view YOGURT = "yogurt";
  static constexpr std::string_view TARGET_MODE_BOSS = "splat_boss";
  static constexpr std::string_view TARGET_MODE_POPSICLE = "find_popsicle";
  static constexpr std::string_view TARGET_MODE_CLEAR_JUICE = "clear_cracker";
  static constexpr std::string_view FINISH_MODE_BOSS = "complete_goal_boss";
  static constexpr std::string_view FINISH_MODE_POPSICLE = "complete_goal_popsicle";
  static constexpr std::string_view FINISH_MODE_CLEAR_JUICE = "complete_goal_cracker";

  // Clears the per-level part before a level is read: sizes, SCORE and the single values,
  // a new SCORES of three zeros, an empty boss record, a new empty LIST_INDEX_BLOCKER,
  // GameManager::SPAW_TIME and BOSS_DROP_BLOCK. Every other list and flag is left alone.
  static void ResetData();

  // Puts every static field of Contance and GameManager back to its start value, as when the
  // program starts. For tests and tools only; the game never calls it.
  static void ResetAllForTests();
};
