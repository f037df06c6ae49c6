/*
 * Turns a recorded game into text and back, finds the level a recording belongs to, and compares
 * two end states. The text has one key per line, with the board last because its rows run to the
 * end of the file; FormatReplay and ParseReplay must change together to keep that form.
 * RelativeLevelPath and LevelPathOf are such a pair too: one stores the level's path relative to
 * the replay's folder, the other resolves it from there.
 */
#include "replay.h"

#include <fmt/format.h>

#include <algorithm>
#include <sstream>

#include "platform/json/json_node.h"

namespace level_tool {
namespace {

// Dropping a carriage return as well lets files with Windows line ends parse. Blanks at the start
// are kept, since in a board row they hold the columns in place.
std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
  return s;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Negative numbers are refused here, so callers need to check only for a stricter minimum, as the
// level number does.
std::optional<int> WholeNumber(const std::string& text) {
  const auto n = nw::JsonNode::ParseWholeNumber(text);
  if (!n || *n < 0) return std::nullopt;
  return static_cast<int>(*n);
}

}  // namespace

// On failure it returns nullopt and sets error; on success error is left as it was. Keys may come
// in any order before the board, and a repeated one overwrites the earlier value, except touch,
// which adds to the list in the order of play.
std::optional<Replay> ParseReplay(const std::string& text, std::string& error) {
  Replay r;
  bool haveLevel = false, haveMoves = false, haveScore = false, haveBoard = false;
  bool inNotes = true;
  std::istringstream in(text);
  int number = 0;
  // Captures number by reference, so the message names the line being read when it is called.
  auto fail = [&](const std::string& message) {
    error = fmt::format("line {}: {}", number, message);
    return std::nullopt;
  };
  for (std::string raw; std::getline(in, raw);) {
    ++number;
    const std::string line = TrimRight(raw);
    // After the board line each line is a row, even one that is empty or starts with '#'. Empty
    // rows at the end of the file are dropped after the loop.
    if (haveBoard) {
      r.expected.board.push_back(line);
      continue;
    }
    if (line.empty()) continue;
    if (line[0] == '#') {
      // Comments ahead of the first key are kept as notes, so they survive a rewrite of the file;
      // later ones are skipped. One space after the sign is removed: "# abc" and "#abc" both give
      // "abc", and "#" alone gives an empty note.
      if (inNotes) r.notes.push_back(line.size() > 2 && line[1] == ' ' ? line.substr(2) : line.substr(1));
      continue;
    }
    inNotes = false;
    const std::vector<std::string> w = Words(line);
    const std::string& key = w[0];
    if (key == "level") {
      if (w.size() < 2 || w.size() > 3) return fail("level needs FILE [N]");
      r.levelPath = w[1];
      if (w.size() == 3) {
        const auto n = WholeNumber(w[2]);
        if (!n || *n < 1) return fail(fmt::format("level number \"{}\" is not a whole number from 1", w[2]));
        r.levelNumber = *n;
      }
      haveLevel = true;
    } else if (key == "seed" || key == "moves" || key == "score") {
      const auto n = w.size() == 2 ? WholeNumber(w[1]) : std::nullopt;
      if (!n) return fail(fmt::format("{} needs one whole number from 0", key));
      if (key == "seed") {
        r.seed = static_cast<std::uint32_t>(*n);
      } else if (key == "moves") {
        r.expected.movesLeft = *n;
        haveMoves = true;
      } else {
        r.expected.score = *n;
        haveScore = true;
      }
    } else if (key == "touch") {
      const auto t = w.size() == 2 ? ParseCellTouch(w[1]) : std::nullopt;
      if (!t) return fail("touch needs two cells as C_R:C_R, such as 3_4:3_5");
      // Checked here, so a touch that could not be a swap is reported with its line and not during
      // the replay.
      if (!t->Neighbours()) return fail(fmt::format("touch {}: the cells are not neighbours", w[1]));
      r.touches.push_back(*t);
    } else if (key == "result") {
      if (w.size() != 2 || (w[1] != "playing" && w[1] != "won" && w[1] != "lost"))
        return fail("result is playing, won or lost");
      r.expected.result = w[1];
    } else if (key == "board") {
      if (w.size() != 1) return fail("board stands alone on its line; the rows follow it");
      haveBoard = true;
    } else {
      return fail(fmt::format("unknown key \"{}\"", key));
    }
  }
  while (!r.expected.board.empty() && r.expected.board.back().empty()) r.expected.board.pop_back();
  number = 0;
  if (!haveLevel) return fail("no level line");
  if (!haveMoves || !haveScore || !haveBoard) return fail("the expected moves, score and board are needed");
  // The result line is optional, unlike moves, score and board.
  if (r.expected.result.empty()) r.expected.result = "playing";
  return r;
}

// The level number is written only when there is one. An empty note becomes a bare "#", so the
// line has no trailing blank.
std::string FormatReplay(const Replay& r) {
  std::string out;
  for (const std::string& note : r.notes) out += note.empty() ? "#\n" : "# " + note + '\n';
  out += "level " + r.levelPath;
  if (r.levelNumber) out += fmt::format(" {}", *r.levelNumber);
  out += fmt::format("\nseed {}\n", r.seed);
  for (const CellTouch& t : r.touches) out += "touch " + t.Text() + '\n';
  out += fmt::format("moves {}\nscore {}\nresult {}\nboard\n", r.expected.movesLeft, r.expected.score,
                     r.expected.result);
  for (const std::string& line : r.expected.board) out += line + '\n';
  return out;
}

// A relative path counts from the replay's folder and not from the working directory:
// "../levels/a.json" in replays/x.txt means replays/../levels/a.json.
std::filesystem::path LevelPathOf(const Replay& replay, const std::filesystem::path& replayFile) {
  const std::filesystem::path level(replay.levelPath);
  if (level.is_absolute()) return level;
  return replayFile.parent_path() / level;
}

// For /p/levels/a.json and a replay /p/replays/x.txt it gives "../levels/a.json". Both sides are
// made canonical first, so that links and dots do not spoil the comparison; the weak form also
// accepts a path that does not exist yet. If that fails, the path is returned as it was given.
std::string RelativeLevelPath(const std::filesystem::path& levelFile,
                              const std::filesystem::path& replayFile) {
  std::error_code ec;
  const auto level = std::filesystem::weakly_canonical(std::filesystem::absolute(levelFile), ec);
  if (ec) return levelFile.string();
  const auto folder =
      std::filesystem::weakly_canonical(std::filesystem::absolute(replayFile).parent_path(), ec);
  if (ec) return levelFile.string();
  const auto relative = level.lexically_relative(folder);
  // An empty result means that no relative path exists, as between two drives, so the full path is
  // stored. generic_string writes forward slashes on every platform.
  return relative.empty() ? level.string() : relative.generic_string();
}

// An empty list means that the states are equal. Only the values that differ get a line, and the
// boards are shown in full when any row differs.
std::vector<std::string> StateDifferences(const PlayState& expected, const PlayState& actual) {
  std::vector<std::string> out;
  if (expected.movesLeft != actual.movesLeft)
    out.push_back(fmt::format("moves left: expected {}, got {}", expected.movesLeft, actual.movesLeft));
  if (expected.score != actual.score)
    out.push_back(fmt::format("score: expected {}, got {}", expected.score, actual.score));
  if (expected.result != actual.result)
    out.push_back(fmt::format("result: expected {}, got {}", expected.result, actual.result));
  if (expected.board == actual.board) return out;

  // The boards side by side; "!" marks the rows that differ.
  size_t width = std::string_view("expected").size();
  // The left column is as wide as the longest expected row, but at least as wide as its heading.
  for (const std::string& line : expected.board) width = std::max(width, line.size());
  out.push_back("board differs (expected | actual, ! marks a differing row):");
  out.push_back(fmt::format("  {:<{}}   {}", "expected", width, "actual"));
  // Goes to the longer board; the shorter one is filled up with empty rows. With 8 expected and 9
  // actual rows, the ninth is shown against an empty left side.
  const size_t rows = std::max(expected.board.size(), actual.board.size());
  for (size_t i = 0; i < rows; ++i) {
    const std::string e = i < expected.board.size() ? expected.board[i] : "";
    const std::string a = i < actual.board.size() ? actual.board[i] : "";
    out.push_back(fmt::format("{} {:<{}} | {}", e == a ? ' ' : '!', e, width, a));
  }
  return out;
}

}  // namespace level_tool
