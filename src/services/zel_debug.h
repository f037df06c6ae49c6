#pragma once
// The play-session log (one record per run: times and the screens visited, kept in the stored
// settings and posted to the maker's server at a later start), the services layer's debug and
// error lines, and the per-level counters of cleared pieces.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/scheduler.h"

class Tile;
class Grid;

// One screen visit.
class StepGameLog {
 public:
  static constexpr const char* HOME_KEY = "Home";
  static constexpr const char* MAP_KEY = "Map";
  static constexpr const char* LEVEL_KEY = "Level";
  static constexpr const char* name_key = "name";
  static constexpr const char* time_to_play_key = "time_to_play";
  static constexpr const char* number_key = "number";

  StepGameLog(std::string name, int number);
  void BeginStep();
  void EndStep();

  std::string name;
  int number = 0;
  float startTime = 0, endTime = 0;
  int playTime = 0;
};

// The open session.
class DataLog {
 public:
  static constexpr const char* app_id_key = "app_id";
  static constexpr const char* user_id_key = "user_id";
  static constexpr const char* start_time_key = "start_time";
  static constexpr const char* end_time_key = "end_time";
  static constexpr const char* time_in_game_key = "time_in_game";
  static constexpr const char* version_code_key = "version_code";
  static constexpr const char* pkg_code_key = "pkg_code";
  static constexpr const char* step_in_game_key = "step_in_game";

  using TextMap = std::vector<std::pair<std::string, std::string>>;  // keys in order

  // Opens a session now.
  DataLog();

  std::string appId, userId, startDateTime, endDateTime, versionCode, packageName;
  float startTime = 0, endTime = 0;
  int inGameTime = 0;
  std::vector<StepGameLog> stepGameLogList;
  std::vector<TextMap> stepInGameList;
  std::string dataLogText;

  void StartSession();
  // Ends the current visit and stores the record under the next "DATA_LOG_KEY" number.
  void EndSession();
  void EndCurrentStep();
  void AddStepGameLog(const std::string& name, int number);
  void EndStepGameLog(StepGameLog& step);
  void SetUserId(const std::string& id) { userId = id; }
  void PostDataLog();
  std::string ConvertStepGaemLogToJSON() const;
  // The record's JSON text (as stored and posted).
  std::string RecordJson() const;
};

class ZelDebug : public nw::Component {
 public:
  static constexpr int MAX_SESSION_STORE = 10;
  static constexpr const char* DATA_LOG_KEY = "DATA_LOG_KEY";
  static constexpr const char* DATA_LOG_NUMBER_KEY = "DATA_LOG_NUMBER_KEY";
  static constexpr const char* USER_ID_KEY = "user_id";
  static constexpr bool isLogToFile = false;
  static inline std::string logDir = "LogData\\";

  static inline std::array<int, 6> matchObjectNumbers{};
  static inline int sugarNumber = 0, beeNumber = 0, muffinNumber = 0, cowNumber = 0, coconut_1Number = 0,
                    coconut_2Number = 0, yogurtNumber = 0, crackerNumber = 0, honeyNumber = 0,
                    popsicleNumber = 0;
  static inline int stepInGameNumber = 0;
  static inline bool isCreateSession = false;

  // The local wall-clock time as "yyyy-MM-dd HH:mm:ss"; tests set their own.
  static inline std::function<std::string()> localClock;
  static std::string LocalDateTime();

  ZelDebug() = default;
  ZelDebug(const ZelDebug&) = default;
  void OnDestroy() override;

  // Upload path on the maker's server (its base address is the nw::ServerAddress setting).
  std::string updateUserPlayURL = "/zelmetrics/index.php/user_play/update_user_play";
  std::shared_ptr<DataLog> dataLog;

  // "Got Errors..." and then the text, as two lines of the error log.
  static void LogError(const std::string& errors);
  // "Zel Debug: " + the text on the debug log.
  static void LogDebug(const std::string& log);
  // Counts a cleared or transformed piece.
  static void ItemCounter(const Tile* tile);
  static void InitItemCounter();
  // A broken cell layer; nothing is counted.
  static void CellCounterBreaked(const Grid* grid);
  // Appends text to the file of that plain name in the log folder of the player's data folder.
  static void AppendTextToFile(const std::string& path, const std::string& text);
  static void LogData(int level);

  // The home screen's sequence: at the first run, posts the stored records (newest first, at
  // most 11) and opens the session; every run adds a visit.
  nw::Sequence CreateSessionLog();
  // The loaded scene's name for the play log: "Home", "Map", "Level " + two-digit level.
  std::string GetSceneNameLoaded() const;
  // Ends the current visit of the open session and starts a new one; nothing without a session.
  void AddStepGameLog(const std::string& name, int number);
  void EndStepGameLog();
  // At quit: the open session is ended and stored.
  void EndSessionLog();
  void StartSessionLog() {}
  void PostLog(const DataLog* log);
  // Posts stored record n; an answer with a text "user_id" stores it and deletes the record.
  nw::Sequence HandlePostLog(int dataLogNumber);
  // The player id an upload answer gives: its "user_id" when the answer is a JSON object with a
  // text there that server_values accepts; none otherwise (the record then stays).
  static std::optional<std::string> AcceptedUserId(std::string_view answer);
};

// A list of sessions kept for the scene editor; it starts empty and nothing fills or reads it.
class LogDataBase : public nw::Component {
 public:
  LogDataBase() = default;
  LogDataBase(const LogDataBase&) = default;
  std::vector<DataLog> logDataBase;
};

// JSON text of a string the way the play log writes it: compact, the short escapes for the quote,
// backslash and \b \f \n \r \t, every other character outside 32..126 as \u and four lower-case
// hex digits of its UTF-16 units.
std::string PlayLogJsonText(const std::string& text);
