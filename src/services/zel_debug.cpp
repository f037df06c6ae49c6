/*
 * Gathers screen visits in an open DataLog, writes them as a numbered JSON record into the stored
 * settings when the session ends, and posts such records from a later CreateSessionLog.
 * DATA_LOG_NUMBER_KEY holds the highest slot in use: EndSession raises it, and HandlePostLog
 * lowers it once the server has answered for that slot. Old records are posted before the new
 * session opens. Separately, static counters tally cleared pieces, and small helpers write log
 * lines and files.
 */
#include "services/zel_debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "board/contance.h"
#include "board/tile.h"
#include "frontend/daily_gift_handler.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/net/server_address.h"
#include "platform/net/web_request.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/player_prefs.h"
#include "services/server_values.h"
#include "services/zel_lib.h"

namespace {

std::string RecordKey(int n) {
  return std::string(ZelDebug::DATA_LOG_KEY) + std::to_string(n);
}

// The next code point of UTF-8 text; a byte that starts no valid sequence gives U+FFFD.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation
  // byte such as 0xA9 matches no pattern and gives 0.
  int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (len == 1) {
    ++i;
    return b;
  }
  if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
    // Only one byte is skipped on an error, so a valid character right behind the bad byte is
    // still read, and the caller's loop keeps advancing.
    ++i;
    return 0xFFFD;
  }
  // Keeps the payload bits of the lead byte. For 0xC3 0xA9 the mask is 0x1F, leaving 3; the loop
  // then makes 3 << 6 | 0x29 = 0xE9.
  char32_t cp = b & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    unsigned char c = byte(i + static_cast<size_t>(k));
    if ((c >> 6) != 2) {
      ++i;
      return 0xFFFD;
    }
    cp = cp << 6 | (c & 0x3F);
  }
  // Smallest code point each length may encode, indexed by len. It turns down overlong forms: 0xC0
  // 0x80 decodes to 0, below the 0x80 that two bytes need. Surrogate halves are turned down with
  // it.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += static_cast<size_t>(len);
  return cp;
}

// Writes the members in the order given, each value as a JSON string, so numbers must arrive
// already turned into text.
std::string JsonObject(const DataLog::TextMap& members) {
  std::string out = "{";
  for (size_t i = 0; i < members.size(); ++i) {
    if (i) out += ',';
    out += PlayLogJsonText(members[i].first);
    out += ':';
    out += PlayLogJsonText(members[i].second);
  }
  return out + "}";
}

}  // namespace

std::string PlayLogJsonText(const std::string& text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    // Advances i itself, which is why the loop header has no increment. Each continue in the
    // switch moves on to the next character, past the general output below.
    char32_t cp = NextCodePoint(text, i);
    switch (cp) {
      case '"':
        out += "\\\"";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\b':
        out += "\\b";
        continue;
      case '\f':
        out += "\\f";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      default:
        break;
    }
    if (cp >= 32 && cp <= 126) {
      out += static_cast<char>(cp);
    } else if (cp < 0x10000) {
      out += fmt::format("\\u{:04x}", static_cast<unsigned>(cp));
    } else {
      // Beyond 16 bits a surrogate pair is needed: U+1F600 leaves v = 0xF600, whose upper part
      // 0x3D gives d83d and lower part 0x200 gives de00.
      char32_t v = cp - 0x10000;
      out += fmt::format("\\u{:04x}\\u{:04x}", static_cast<unsigned>(0xD800 + (v >> 10)),
                         static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
    }
  }
  return out + "\"";
}

// ---- StepGameLog ----

StepGameLog::StepGameLog(std::string n, int num)
    : name(std::move(n)), number(num), startTime(nw::Time::time()) {}

void StepGameLog::BeginStep() {
  startTime = nw::Time::time();
}

void StepGameLog::EndStep() {
  endTime = nw::Time::time();
  // The cast cuts the fraction: a difference of 12.9 is kept as 12.
  playTime = static_cast<int>(endTime - startTime);
}

// ---- DataLog ----

DataLog::DataLog() {
  try {
    ZelLib* lib = ZelLib::zelLib.Get();
    appId = lib ? lib->GetAppID() : std::string();
    userId = nw::Prefs::GetString(ZelDebug::USER_ID_KEY, "");
    // A stored id that fails the check is dropped for this record only; the stored setting is left
    // as it is.
    if (!server_values::IsStorableUserId(userId)) userId.clear();
    startDateTime = ZelDebug::LocalDateTime();
    versionCode = lib ? lib->VERSION_CODE : std::string("1");
    packageName = lib ? lib->packageName : std::string();
    startTime = nw::Time::time();
  } catch (const std::exception& e) {
    nw::Log::Debug(e.what());
  }
}

void DataLog::StartSession() {
  startDateTime = ZelDebug::LocalDateTime();
  startTime = nw::Time::time();
}

// Closes the visit and appends a text copy of it to stepInGameList, the list that the record is
// built from. A visit still open is therefore absent from the JSON.
void DataLog::EndStepGameLog(StepGameLog& step) {
  step.EndStep();
  stepInGameList.push_back({{StepGameLog::name_key, step.name},
                            {StepGameLog::time_to_play_key, std::to_string(step.playTime)},
                            {StepGameLog::number_key, std::to_string(step.number)}});
}

void DataLog::EndCurrentStep() {
  if (!stepGameLogList.empty()) EndStepGameLog(stepGameLogList.back());
}

void DataLog::AddStepGameLog(const std::string& name, int number) {
  // Must come before the new entry is added, because EndCurrentStep works on the last element of
  // the list.
  EndCurrentStep();
  stepGameLogList.emplace_back(name, number);
}

std::string DataLog::ConvertStepGaemLogToJSON() const {
  std::string out = "[";
  for (size_t i = 0; i < stepInGameList.size(); ++i) {
    if (i) out += ',';
    out += JsonObject(stepInGameList[i]);
  }
  return out + "]";
}

// The visits go in as a JSON text inside a JSON string, with their quotes escaped, not as a nested
// array. HandlePostLog can thus pass them on as one plain form field.
std::string DataLog::RecordJson() const {
  return JsonObject({{app_id_key, appId},
                     {user_id_key, userId},
                     {start_time_key, startDateTime},
                     {end_time_key, endDateTime},
                     {time_in_game_key, std::to_string(inGameTime)},
                     {version_code_key, versionCode},
                     {pkg_code_key, packageName},
                     {step_in_game_key, ConvertStepGaemLogToJSON()}});
}

void DataLog::EndSession() {
  // The last visit, the end time and the duration must all be set before RecordJson reads them.
  EndCurrentStep();
  endDateTime = ZelDebug::LocalDateTime();
  endTime = nw::Time::time();
  inGameTime = static_cast<int>(endTime - startTime);
  dataLogText = RecordJson();
  // Slots count from 1: with nothing stored, the first record gets number 1, and HandlePostLog
  // ignores numbers below that.
  int n = nw::Prefs::GetInt(ZelDebug::DATA_LOG_NUMBER_KEY, 0) + 1;
  nw::Prefs::SetInt(ZelDebug::DATA_LOG_NUMBER_KEY, n);
  nw::Prefs::SetString(RecordKey(n), dataLogText);
}

void DataLog::PostDataLog() {
  try {
    ZelLib* lib = ZelLib::zelLib.Get();
    if (lib && lib->IsInternetConnection() && lib->zelDebug) lib->zelDebug->PostLog(this);
  } catch (const std::exception& e) {
    nw::Log::Debug(e.what());
  }
}

// ---- ZelDebug ----

std::string ZelDebug::LocalDateTime() {
  // A clock set here replaces the system time entirely, its text being used unchecked for format.
  if (localClock) return localClock();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

void ZelDebug::LogError(const std::string& errors) {
  nw::Log::Error("Got Errors...");
  nw::Log::Error(errors);
}

void ZelDebug::LogDebug(const std::string& log) {
  nw::Log::Debug("Zel Debug: " + log);
}

void ZelDebug::ItemCounter(const Tile* tile) {
  if (!tile) return;
  const TileData& d = tile->tileData;
  // A colored tile counts by its color alone and returns, so it never reaches the type counters
  // below.
  if (tile->isColored) {
    int c = static_cast<int>(d.tileColor);
    // The color serves as an array index; values outside 0 to 5 are left uncounted.
    if (c >= 0 && c < static_cast<int>(matchObjectNumbers.size()))
      ++matchObjectNumbers[static_cast<size_t>(c)];
    if (d.tileType == DailyGiftHandler::typeCollect && d.tileColor == DailyGiftHandler::colorCollect) {
      ZelLib* lib = ZelLib::zelLib.Get();
      if (lib && lib->dailyGiftHandler) lib->dailyGiftHandler->CountItemInTask();
    }
    return;
  }
  switch (d.tileType) {
    case TileData::TileType::sugar:
      ++sugarNumber;
      break;
    case TileData::TileType::bee:
      ++beeNumber;
      break;
    case TileData::TileType::muffin:
      ++muffinNumber;
      break;
    case TileData::TileType::cow:
      ++cowNumber;
      break;
    case TileData::TileType::coconut_1:
      ++coconut_1Number;
      break;
    case TileData::TileType::coconut_2:
      ++coconut_2Number;
      break;
    case TileData::TileType::yogurt:
      ++yogurtNumber;
      break;
    default:
      break;
  }
}

void ZelDebug::InitItemCounter() {
  // The counters are static, so they outlive any one component and keep adding up until this is
  // called.
  matchObjectNumbers.fill(0);
  sugarNumber = beeNumber = muffinNumber = cowNumber = coconut_1Number = coconut_2Number = yogurtNumber = 0;
  crackerNumber = honeyNumber = popsicleNumber = 0;
}

void ZelDebug::CellCounterBreaked(const Grid*) {}

void ZelDebug::LogData(int) {}

void ZelDebug::AppendTextToFile(const std::string& path, const std::string& text) {
  try {
    // A plain file name only: no folders, nothing that climbs out of the log folder.
    bool plain = !path.empty() && path != "." && path != ".." &&
                 path.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
    if (!plain) throw std::runtime_error("not a plain file name: " + path);
    // Trailing separators have to go first: a path ending in a separator has an empty filename(),
    // and the default "LogData\" should give the folder "LogData".
    std::string folder = logDir;
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    std::filesystem::path dataDir = nw::ResolveDataDir();
    if (dataDir.empty()) throw std::runtime_error("no data folder for the log files");
    std::filesystem::path dir = dataDir / std::filesystem::path(folder).filename();
    std::filesystem::create_directories(dir);
    // Append mode keeps earlier text, and binary mode writes line ends exactly as given.
    std::ofstream out(dir / path, std::ios::app | std::ios::binary);
    if (!out) throw std::runtime_error("cannot open " + (dir / path).string());
    out << text;
  } catch (const std::exception& e) {
    nw::Log::Debug(e.what());
  }
}

std::string ZelDebug::GetSceneNameLoaded() const {
  nw::Scene* scene = nw::SceneManager::GetActiveScene();
  std::string name = scene ? scene->name() : "";
  if (name == "MapLevel") return StepGameLog::MAP_KEY;
  // Level 7 gives "Level 07".
  if (name == "GamePlay") return fmt::format("{} {:02d}", StepGameLog::LEVEL_KEY, Contance::NUMBER_LEVEL);
  return StepGameLog::HOME_KEY;
}

void ZelDebug::AddStepGameLog(const std::string& name, int number) {
  if (dataLog) dataLog->AddStepGameLog(name, number);
}

void ZelDebug::EndStepGameLog() {
  if (dataLog) dataLog->EndCurrentStep();
}

void ZelDebug::EndSessionLog() {
  try {
    // Clearing both dataLog and the flag keeps a later call, such as the one from OnDestroy, from
    // storing the session twice, and lets CreateSessionLog open a new one.
    if (isCreateSession && dataLog) {
      dataLog->EndSession();
      dataLog.reset();
      isCreateSession = false;
      stepInGameNumber = 0;
    }
  } catch (const std::exception& e) {
    nw::Log::Debug(e.what());
  }
}

void ZelDebug::OnDestroy() {
  // The facade's object lives until the application ends: its end is the quit.
  if (dataLog) EndSessionLog();
}

void ZelDebug::PostLog(const DataLog* log) {
  // The argument only gates the call; what gets posted is the stored record with the highest
  // number.
  if (!log) return;
  nw::Engine::Current().scheduler().Start(HandlePostLog(nw::Prefs::GetInt(DATA_LOG_NUMBER_KEY, 0)),
                                          gameObject());
}

nw::Sequence ZelDebug::CreateSessionLog() {
  // The component may be destroyed while this sequence is suspended, so the handle is tested after
  // each post before members are touched again.
  nw::Handle<ZelDebug> self(this);
  if (!isCreateSession) {
    // Set before the first wait, so that a second run entering while posts are pending does not
    // post them again. That run may find dataLog still null below and then only raises the visit
    // number.
    isCreateSession = true;
    int n = nw::Prefs::GetInt(DATA_LOG_NUMBER_KEY, 0);
    ZelLib* lib = ZelLib::zelLib.Get();
    if (n >= 1 && lib && lib->IsInternetConnection()) {
      // The lower bound is included: with n = 15 the slots 15 down to 5 are posted, with n = 3 the
      // slots 3 to 1.
      for (int i = n; i >= std::max(1, n - MAX_SESSION_STORE); --i) {
        auto done = std::make_shared<bool>(false);
        // The flag and the sequence are passed as parameters, not captured: a coroutine keeps its
        // parameters in its own frame, while captures would vanish with this lambda at the end of
        // the loop pass.
        auto post = [](nw::Sequence s, std::shared_ptr<bool> flag) -> nw::Sequence {
          co_await s;
          *flag = true;
        };
        nw::TimerId id = nw::Engine::Current().scheduler().Start(post(HandlePostLog(i), done), gameObject());
        if (id == 0) continue;
        // Also ends when the component is gone, since the flag might then never be set.
        nw::WaitUntil posted{[done, self] { return *done || !self; }};  // named: see ZelLib's requests
        co_await posted;
        if (!self) co_return;
      }
    }
    dataLog = std::make_shared<DataLog>();
  }
  ++stepInGameNumber;
  if (dataLog) dataLog->AddStepGameLog(GetSceneNameLoaded(), stepInGameNumber);
  co_await nw::WaitFrame{};
}

std::optional<std::string> ZelDebug::AcceptedUserId(std::string_view answer) {
  // With exceptions turned off, malformed text gives a discarded value, which fails the object
  // test below.
  const nlohmann::json tree = nlohmann::json::parse(answer, nullptr, false);
  if (!tree.is_object()) return std::nullopt;
  auto id = tree.find(USER_ID_KEY);
  if (id == tree.end() || !id->is_string()) return std::nullopt;
  const std::string& text = id->get_ref<const std::string&>();
  // An id out of bounds counts as none: the record stays for a later run.
  if (!server_values::IsStorableUserId(text)) {
    nw::Log::Warningf("play log: a player id of {} bytes that is no plain id is refused", text.size());
    return std::nullopt;
  }
  return text;
}

nw::Sequence ZelDebug::HandlePostLog(int dataLogNumber) {
  if (dataLogNumber < 1) co_return;
  std::string text = nw::Prefs::GetString(RecordKey(dataLogNumber), "");
  if (text.empty()) co_return;

  nw::WebForm form;
  nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
  // Copies one record member into the form. A missing key adds no field, and a record that did not
  // parse as an object adds none at all.
  auto copy = [&](const char* key) {
    if (!record.is_object()) return;
    auto it = record.find(key);
    if (it == record.end()) return;
    if (it->is_string())
      form.emplace_back(key, it->get<std::string>());
    else if (it->is_number() || it->is_boolean())
      form.emplace_back(key, it->dump());
  };
  copy(DataLog::app_id_key);
  // Read afresh from the settings, not from the record: an id granted by one post already goes
  // along with the next, older record.
  const std::string userId = nw::Prefs::GetString(USER_ID_KEY, "");
  form.emplace_back(DataLog::user_id_key, server_values::IsStorableUserId(userId) ? userId : std::string());
  copy(DataLog::start_time_key);
  copy(DataLog::end_time_key);
  copy(DataLog::version_code_key);
  copy(DataLog::pkg_code_key);
  copy(DataLog::step_in_game_key);

  std::string url = nw::ServerAddress::Url(updateUserPlayURL);
  auto www =
      url.empty() ? nw::WebRequest::Failed("offline: no server address") : nw::WebRequest::Post(url, form);
  nw::WaitUntil answered{[www] { return www->isDone(); }};  // named: see ZelLib's requests
  co_await answered;
  if (www->isError()) {
    nw::Log::Debug("Get errors: " + www->error());
    co_return;
  }
  const std::optional<std::string> id = AcceptedUserId(www->text());
  // Without an accepted id neither the record nor the count changes, so the slot can be posted
  // again.
  if (!id) co_return;
  nw::PrefsBatch batch;
  nw::Prefs::SetString(USER_ID_KEY, *id);
  nw::Prefs::DeleteKey(RecordKey(dataLogNumber));
  // Read again here because the count may have changed during the wait. It drops only when the
  // highest slot was removed: posting 3 of 3 leaves 2, while posting 2 of 3 leaves 3, so that
  // record 3 stays reachable.
  int count = nw::Prefs::GetInt(DATA_LOG_NUMBER_KEY, 0);
  if (dataLogNumber == count) nw::Prefs::SetInt(DATA_LOG_NUMBER_KEY, count - 1);
}
