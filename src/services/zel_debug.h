#pragma once
// The services layer's debug and error lines, the per-level counters of cleared pieces and the
// play-session steps the game scene adds.
#include <array>
#include <string>
#include <vector>

#include "platform/engine/object.h"

class Tile;
class Grid;

class ZelDebug : public nw::Component {
 public:
  static constexpr int MAX_SESSION_STORE = 10;
  static constexpr const char* DATA_LOG_KEY = "DATA_LOG_KEY";
  static constexpr const char* DATA_LOG_NUMBER_KEY = "DATA_LOG_NUMBER_KEY";
  static constexpr bool isLogToFile = false;
  static inline std::string logDir = "LogData\\";

  static inline std::array<int, 6> matchObjectNumbers{};
  static inline int sugarNumber = 0, beeNumber = 0, muffinNumber = 0, cowNumber = 0, coconut_1Number = 0,
                    coconut_2Number = 0, yogurtNumber = 0, crackerNumber = 0, honeyNumber = 0,
                    popsicleNumber = 0;
  static inline int stepInGameNumber = 0;
  static inline bool isCreateSession = false;

  ZelDebug() = default;
  ZelDebug(const ZelDebug&) = default;

  // "Got Errors..." and then the text, as two lines of the error log.
  static void LogError(const std::string& errors);
  // "Zel Debug: " + the text on the debug log.
  static void LogDebug(const std::string& log);
  // Counts a cleared or transformed piece.
  static void ItemCounter(const Tile* tile);
  static void InitItemCounter();
  // A broken cell layer; nothing is counted.
  static void CellCounterBreaked(const Grid* grid);
  static void AppendTextToFile(const std::string& path, const std::string& text);
  static void LogData(int level);

  // The loaded scene's name for the play log: "Home", "Map", "Level " + two-digit level.
  std::string GetSceneNameLoaded() const;
  // Ends the newest step of the open play record and opens a new one; nothing without a record.
  void AddStepGameLog(const std::string& name, int number);

  // The steps added while a session is open (name, number), oldest first.
  struct Step {
    std::string name;
    int number = 0;
  };
  bool sessionOpen = false;
  std::vector<Step> steps;
};
