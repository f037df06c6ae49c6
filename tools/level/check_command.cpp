// nectarwhirl-level check FILE
#include <fmt/format.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "board/contance.h"
#include "build_command.h"
#include "command.h"
#include "game_wide_state.h"
#include "level/level_file.h"
#include "level/level_read_error.h"
#include "level/level_reading.h"
#include "level/read_json1.h"
#include "platform/engine/log.h"

namespace level_tool {

// RunCheck prints this text to stderr when it is not given exactly one argument. The exit statuses
// it lists are the ones RunCheck returns, so the two must change together.
const char* const kCheckUsage =
    "usage: nectarwhirl-level check FILE\n"
    "\n"
    "Reads every level of a whole level file {\"data\":{\"level\":[...]}} with the game's level\n"
    "reader, each as the first level of a run, and prints one line per level (number, mode,\n"
    "size, moves, goals), every read error and warnings about content the game cannot use\n"
    "well (board larger than 9x8, unknown mode word, cells off the board, missing scores...).\n"
    "It builds each board and follows the pieces from the spawners and the starting board (falls,\n"
    "diagonal slides, portals, belts): a real cell no piece can ever come to is an error (a dead\n"
    "cell), with each layer, obstacle or popsicle on it; so are an order for a piece no spawner or\n"
    "starting piece gives and a boss none of whose goals any piece can meet.\n"
    "\n"
    "exit status: 0 every level read, 1 a level or the file could not be read or has an error,\n"
    "             2 bad arguments or a file that cannot be opened\n";

namespace {

// Rows and columns count from zero, so on a board 9 wide and 8 high, row 7 column 8 is the last
// cell inside and row 8 is already off. The size comes from the level read last.
bool OnBoard(int row, int column) {
  return row >= 0 && row < Contance::height && column >= 0 && column < Contance::width;
}

// The record types name their row and column fields differently, so the caller passes `cell`,
// which returns a (row, column) pair in that order. Swapping the two would go unnoticed on a
// square board.
template <class T, class Cell>
int CountOffBoard(const LevelList<T>& list, Cell cell) {
  int count = 0;
  for (const auto& record : Entries(list)) {
    const auto [row, column] = cell(record);
    if (!OnBoard(row, column)) ++count;
  }
  return count;
}

// Joins the goals of the level just read into one line. A goal of kind match_object is named by
// its colour word, others by their kind, so a match_object goal with colour "red" and value 12
// gives "red 12". A goal without a name shows as "?", and a level without goals gives "none".
std::string Goals() {
  std::string out;
  for (const auto& goal : Entries(Contance::LIST_GOAL_OBJECT)) {
    const std::string& kind = WordText(goal.object_type_Goal_Object);
    const std::string& name = kind == "match_object" ? WordText(goal.color_Goal_Object) : kind;
    out += fmt::format("{}{} {}", out.empty() ? "" : ", ", name.empty() ? "?" : name, goal.value_Goal_Object);
  }
  return out.empty() ? "none" : out;
}

// Content that reads without error but that the game cannot use well.
std::vector<std::string> Warnings(int number) {
  // Reads the values the level reader left in Contance, so it must run after a successful read and
  // before the next reset. `number` is the level's place in the file, counted from 1.
  std::vector<std::string> out;
  const int w = Contance::width, h = Contance::height;
  if (w < 1 || w > 9 || h < 1 || h > 8) out.push_back(fmt::format("board {}x{} is outside 1x1..9x8", w, h));
  const std::string& mode = Contance::MODE;
  const bool knownMode =
      mode == "order_fulfillment" || mode == "boss_battle" || mode == "popsicle" || mode == "clear_juice";
  if (!knownMode) out.push_back(fmt::format("mode \"{}\" is none of the four mode words", mode));
  if (Contance::LIMIT <= 0) out.push_back("no move limit");
  const auto& scores = *Contance::SCORES;
  // The first score must be above zero and each later one strictly higher: 100, 100, 200 is warned
  // about, and so is 0, 100, 200.
  if (!(scores[0] > 0 && scores[0] < scores[1] && scores[1] < scores[2]))
    out.push_back(
        fmt::format("scores {}, {}, {} are not three rising thresholds", scores[0], scores[1], scores[2]));
  // The title is compared with the level's position, so the third level has to be called exactly
  // "Level 3". Moving a level within the file brings this warning until its title is changed.
  const std::string title = fmt::format("Level {}", number);
  if (Contance::TITLE != title)
    out.push_back(fmt::format("title \"{}\" is not \"{}\"", Contance::TITLE, title));
  if (!HasEntries(Contance::LIST_COLOR)) out.push_back("no colours");
  // This and the next three tests depend on the mode, so a level with an unknown mode word skips
  // them and gets only the mode warning.
  if (mode == "order_fulfillment" && EntryCount(Contance::LIST_GOAL_OBJECT) < 4)
    out.push_back("an order level needs at least four goals");
  if (mode == "boss_battle" && Contance::bossMaxHealth <= 0) out.push_back("the boss has no health");
  if (mode == "popsicle" && Contance::popsiclesToCollect == 0) out.push_back("no popsicles");
  if (mode == "clear_juice" && Contance::CRACK <= 0) out.push_back("no crackers to clear");

  // One total is kept over all the lists. A record counts once for each list that holds it, so the
  // number is of records, not of distinct cells.
  int off = CountOffBoard(Contance::LIST_OBJECT,
                          [](const P_Object& r) { return std::pair(r.row_Object, r.col_Object); });
  // These three lists share the record type P_Object, so one loop serves them; the others each
  // need their own lambda.
  for (const auto* list :
       {&Contance::LIST_OBJECT_ICE, &Contance::LIST_OBJECT_CRACKER, &Contance::LIST_OBJECT_HONEY})
    off += CountOffBoard(*list, [](const P_Object& r) { return std::pair(r.row_Object, r.col_Object); });
  off += CountOffBoard(Contance::LIST_OBJECT_CONVEYOR,
                       [](const P_Conveyor& r) { return std::pair(r.row_Conveyor, r.column_Conveyor); });
  off += CountOffBoard(Contance::LIST_POPSICLE,
                       [](const P_Popsicle& r) { return std::pair(r.row_Popsicle, r.col_Popsicle); });
  off += CountOffBoard(Contance::LIST_OBJECT_COLOR_CHANGER,
                       [](const P_Color_Changer& r) { return std::pair(r.row, r.column); });
  off += CountOffBoard(Contance::LIST_INDEX_BLOCKER, [](const Index& r) { return std::pair(r.row, r.col); });
  off += CountOffBoard(Contance::LIST_OBJECT_18,
                       [](const P_Object_18Ref& r) { return std::pair(r->row, r->column); });
  off += CountOffBoard(Contance::LIST_PORTAL_INFO_18,
                       [](const P_Portal& r) { return std::pair(r.row, r.colum); });
  if (off > 0) out.push_back(fmt::format("{} records name cells off the board", off));
  return out;
}

}  // namespace

int RunCheck(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs(kCheckUsage, stderr);
    return kExitUsage;
  }
  const std::string& path = args[0];
  std::string text;
  try {
    text = LevelFile::ReadText(path);
  } catch (const LevelReadError& e) {
    std::fprintf(stderr, "check: %s\n", e.what());
    // A file that is too large gives status 1; other failures of ReadText give status 2, the one
    // for files that cannot be opened.
    return dynamic_cast<const LevelFileTooLarge*>(&e) ? kExitFailed : kExitUsage;
  }
  std::vector<std::string> levels;
  // From here on the file's text is in hand, so a failure to split it is a fault of the content
  // and gives status 1.
  try {
    levels = LevelFile::SplitLevels(text);
  } catch (const LevelReadError& e) {
    std::fprintf(stderr, "check: %s: %s\n", path.c_str(), e.what());
    return kExitFailed;
  }

  // Quiets the log's console output before the first level is read; the report itself goes through
  // printf.
  nw::Log::SetConsoleQuiet(true);
  // `errors` counts levels, not messages: a level adds one when its reading fails or when
  // CheckBuild returns 1, and the `continue` below keeps it from doing both.
  int errors = 0, warnings = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    // The reader fills game-wide state, so each level starts from a reset; otherwise values of the
    // level before could show up in this one's report.
    ResetGameWideState();
    try {
      // The size check comes first, so a level it refuses never reaches the reader.
      LevelReading::CheckBoardSize(levels[i]);
      ReadJson1::ReadDataJson(levels[i]);
    } catch (const LevelReadError& e) {
      ++errors;
      std::printf("level %d: error: %s\n", number, e.what());
      // After a failed read the values in Contance cannot be relied on, so the summary line, the
      // warnings and the build are all skipped.
      continue;
    }
    std::printf("level %d: %s %dx%d, %d moves, goals %s\n", number,
                Contance::MODE.empty() ? "(no mode)" : Contance::MODE.c_str(), Contance::width,
                Contance::height, Contance::LIMIT, Goals().c_str());
    // Goals and Warnings use the state of the read above. They run before CheckBuild, which gets
    // the level's text and builds a board of its own from it.
    for (const auto& warning : Warnings(number)) {
      ++warnings;
      std::printf("level %d: warning: %s\n", number, warning.c_str());
    }
    // CheckBuild adds its own warnings to the same counter, so the closing line totals both
    // sources.
    errors += CheckBuild(levels[i], number, warnings);
  }
  std::printf("%zu levels, %d with errors, %d warnings\n", levels.size(), errors, warnings);
  // Warnings alone leave the status at 0.
  return errors > 0 ? kExitFailed : kExitOk;
}

}  // namespace level_tool
