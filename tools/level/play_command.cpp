// nectarwhirl-level play FILE [N] --seed S [--swap C_R:C_R]... [--auto K] [--record REPLAY]
#include "play_command.h"

#include <fmt/format.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "command.h"
#include "headless_play.h"
#include "level_choice.h"
#include "mode_progress.h"
#include "platform/json/json_node.h"
#include "replay.h"

namespace level_tool {

// The extern declaration in play_command.h comes first and gives this const pointer external
// linkage; without it the name would be local to this file and the command table could not link to
// it.
const char* const kPlayUsage =
    "usage: nectarwhirl-level play FILE [N] --seed S [--swap C_R:C_R]... [--auto K]\n"
    "                              [--record REPLAY]\n"
    "\n"
    "Plays one level headless in the game scene, with simulated time. FILE holds one level\n"
    "object, or, with N, a whole level file of which level N (counted from 1) is played.\n"
    "S seeds the random colours and spawns (default 1).\n"
    "  --swap C_R:C_R   touches the first cell and drags onto the second (cells as column_row,\n"
    "                   row 0 at the bottom, as in the level format); may be repeated\n"
    "  --auto K         then plays K moves chosen by the game's own move hint\n"
    "  --record REPLAY  writes the game as a replay file: the level, the seed, every touch\n"
    "                   played and what the board shows at the end (see `replay`)\n"
    "After the board settles and after each turn it prints the board as `build` does, the\n"
    "moves left and the score, then the stars and the mode's goal (each customer's order and its\n"
    "count left; the boss's health; the crackers or popsicles left). Play stops early when the\n"
    "level is won or lost or its moves run out;\n"
    "a level that ended plays its end (a win its whole bonus), prints the final board and one of\n"
    "  end: won, bonus B from N moves left, score S    (B: the points of the bonus)\n"
    "  end: lost (out of moves), score S\n"
    "  end: lost (no move), score S                     (no reshuffle found a move)\n"
    "and, when the touches ran out first, `end: playing, moves left M, score S`.\n"
    "\n"
    "exit status: 0 played, 1 the level could not be read or built,\n"
    "             2 bad arguments or a replay that cannot be written\n";

namespace {

// The last line: how the level ended. Lost when no move was left beats a win of the same turn.
std::string EndLine(bool noMove, int movesLeft, int scoreBefore) {
  // The order of the tests decides the text. movesLeft and scoreBefore must be taken before the
  // end is played: with 4000 points before it and 5200 after, the bonus printed is 1200.
  if (noMove && Contance::GAME_LOSE) return fmt::format("end: lost (no move), score {}", Contance::SCORE);
  if (Contance::GAME_WIN)
    return fmt::format("end: won, bonus {} from {} moves left, score {}", Contance::SCORE - scoreBefore,
                       movesLeft, Contance::SCORE);
  if (Contance::GAME_LOSE) return fmt::format("end: lost (out of moves), score {}", Contance::SCORE);
  return fmt::format("end: playing, moves left {}, score {}", GameManager::MOVE, Contance::SCORE);
}

}  // namespace

// Checks every option before a level is loaded, so a bad argument ends the command with nothing
// played. Then the given swaps are played in order, the hint's moves follow, the end is run out,
// and last the recording is written if one was asked for.
int RunPlay(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  std::vector<std::pair<CellTouch, std::string>> swaps;
  std::uint32_t seed = 1;
  int autoMoves = 0;
  std::string recordFile;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--seed" || a == "--auto") {
      // A missing value and an unreadable one both become nullopt, so one message covers them and
      // the negative numbers.
      const auto value = hasValue ? nw::JsonNode::ParseWholeNumber(args[i + 1]) : std::nullopt;
      if (!value || *value < 0) {
        std::fprintf(stderr, "play: %s needs a whole number from 0\n", a.c_str());
        return kExitUsage;
      }
      if (a == "--seed")
        seed = static_cast<std::uint32_t>(*value);
      else
        autoMoves = static_cast<int>(*value);
      ++i;
    } else if (a == "--swap") {
      const auto swap = hasValue ? ParseCellTouch(args[i + 1]) : std::nullopt;
      if (!swap) {
        std::fprintf(stderr, "play: --swap needs two cells as C_R:C_R, such as 3_4:3_5\n");
        return kExitUsage;
      }
      // Tested here and not when the swap is played, so a mistyped later swap does not surface
      // halfway through a game.
      if (!swap->Neighbours()) {
        std::fprintf(stderr, "play: --swap %s: the cells are not neighbours (one column or one row apart)\n",
                     args[i + 1].c_str());
        return kExitUsage;
      }
      // The text as typed is kept beside the parsed cells, to name the swap in the output.
      swaps.emplace_back(*swap, args[i + 1]);
      ++i;
    } else if (a == "--record") {
      if (!hasValue || args[i + 1].empty()) {
        std::fprintf(stderr, "play: --record needs the replay file to write\n");
        return kExitUsage;
      }
      recordFile = args[++i];
    } else if (a.rfind("--", 0) == 0) {
      // Comes after the known options. Only a double dash counts as an option; an argument with a
      // single dash is taken as positional.
      std::fprintf(stderr, "play: unknown option \"%s\"\n", a.c_str());
      return kExitUsage;
    } else {
      positional.push_back(a);
    }
  }
  LevelChoice choice;
  // A status from 0 up is an exit status and ends the command; a negative one means that choice is
  // filled and play goes on.
  if (int status = ChooseLevel("play", positional, kPlayUsage, choice); status >= 0) return status;
  const int level = choice.level;

  // Set before the session is built, so that the game's log does not mix with the boards printed
  // while loading either. Errors that matter are fetched from the session and printed below.
  nw::Log::SetConsoleQuiet(true);
  PlaySession session(choice.source, level, seed);
  if (!session.failure().empty()) {
    std::fprintf(stderr, "play: level %d cannot be played: %s\n", level, session.failure().c_str());
    for (const std::string& line : session.Errors()) std::fprintf(stderr, "play: %s\n", line.c_str());
    return kExitFailed;
  }

  std::printf("level %d \"%s\": %dx%d, seed %u\n", level, Contance::TITLE.c_str(), Contance::width,
              Contance::height, seed);
  // Holds the session by reference, so each call shows the state as it is then; it must follow the
  // swap it reports on.
  auto print = [&session](const std::string& title) {
    std::printf("%s\n%s%s\n\n", title.c_str(), FormatState(session.State()).c_str(), ModeProgress().c_str());
  };
  print("start");

  Replay record;
  record.seed = seed;
  int turn = 0;
  for (const auto& [touch, text] : swaps) {
    if (session.Over()) break;
    Grid* from = session.Cell(touch.from);
    Grid* to = session.Cell(touch.to);
    // Neighbouring cells can still lie outside this level's board. Such a swap is skipped without
    // being recorded or counted as a turn, so the turn number stays equal to the number of
    // recorded touches.
    if (!from || !to) {
      std::printf("swap %s: no such cell\n\n", text.c_str());
      continue;
    }
    // Recorded whatever Swap returns: a touch that makes no move is still part of the game and is
    // repeated on replay.
    record.touches.push_back(touch);
    const bool made = session.Swap(from, to);
    print(fmt::format("turn {}: swap {}{}", ++turn, text, made ? "" : " (no move)"));
  }
  // The hint's moves start where the given swaps left the board, and their turn numbers run on:
  // after two swaps the first hint is turn 3. The loop stops early when the level is over or no
  // hint is found, and then prints the hint's reason.
  for (int k = 0; k < autoMoves && !session.Over(); ++k) {
    std::string why;
    const auto hint = session.Hint(why);
    if (!hint) {
      std::printf("%s\n", why.c_str());
      break;
    }
    record.touches.push_back(*hint);
    const bool made = session.Swap(session.Cell(hint->from), session.Cell(hint->to));
    print(fmt::format("turn {}: hint {}{}", ++turn, hint->Text(), made ? "" : " (no move)"));
  }
  // These three values are taken before RunOutEnd, which plays the bonus and so can change the
  // moves and the score. Read afterwards, the bonus would come out as 0.
  const bool noMove = session.NoMoveLeft();
  const int movesLeft = GameManager::MOVE;
  const int scoreBefore = Contance::SCORE;
  session.RunOutEnd();
  // The board is printed once more only for a level that ended, because its end may have changed
  // it since the last turn.
  if (session.Over()) std::printf("%s\n", FormatState(session.State()).c_str());
  // Asked again because running out the end may be what shows that no move is left; either answer
  // is enough.
  std::printf("%s\n", EndLine(noMove || session.NoMoveLeft(), movesLeft, scoreBefore).c_str());
  std::fflush(stdout);

  if (recordFile.empty()) return kExitOk;
  record.levelPath = RelativeLevelPath(positional[0], recordFile);
  // The number goes into the replay only when N was given. Without it FILE is a single level
  // object, and a number would make the replay look for a whole level file.
  if (positional.size() == 2) record.levelNumber = level;
  record.notes.push_back("Recorded by nectarwhirl-level play; after a change of the rules,");
  record.notes.push_back("nectarwhirl-level replay --update FILE records what the game shows now.");
  // Taken after the end was played, so a replay has to run the end as well before it compares.
  record.expected = session.State();
  std::ofstream out(recordFile, std::ios::binary | std::ios::trunc);
  out << FormatReplay(record);
  out.close();
  // Tested after close, because buffered text may reach the disk only then; a full disk can pass
  // the write above and fail in close.
  if (!out) {
    std::fprintf(stderr, "play: cannot write the replay %s\n", recordFile.c_str());
    return kExitUsage;
  }
  // Goes to stderr, so stdout holds nothing but the game.
  std::fprintf(stderr, "play: recorded %zu touches in %s\n", record.touches.size(), recordFile.c_str());
  return kExitOk;
}

}  // namespace level_tool
