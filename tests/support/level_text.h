#pragma once
// A level file's text for a board written as in support/board_text.h, for the tests that play
// the GamePlay scene: rows top first, tokens separated by blanks,
//   R G B O P Y   plain pieces      ?   a plain piece of a random colour      #   a hole
//   kind or kind/C                  a piece of that kind (a level word), coloured C when given
// with a spawner on every cell of the top row.
//
//   GamePlayScene::Open(GamePlayScene::TextsSource({nw::test::LevelText({"R G R", "G R G"}, 20)}));
#include <fmt/format.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/board_text.h"

namespace nw::test {

inline constexpr const char* kFiveColors =
    R"("red": 0.2, "green": 0.2, "blue": 0.2, "yellow": 0.2, "purple": 0.2)";
inline constexpr const char* kSixColors =
    R"("red": 0.2, "green": 0.2, "blue": 0.2, "yellow": 0.2, "purple": 0.2, "orange": 0.2)";

// The blank-separated tokens of a row.
inline std::vector<std::string> Tokens(const std::string& row) {
  std::istringstream in(row);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

// Rows of one character a cell ("RG#") as board-text rows ("R G #").
inline std::vector<std::string> Spaced(const std::vector<std::string>& compactRows) {
  std::vector<std::string> out;
  for (const std::string& r : compactRows) {
    std::string s;
    for (char c : r) {
      if (!s.empty()) s += ' ';
      s += c;
    }
    out.push_back(s);
  }
  return out;
}

// `colors` is the body of the level's colour table, e.g. R"("red": 0.5, "blue": 0.5)".
inline std::string LevelText(const std::vector<std::string>& rowsTopFirst, int moves,
                             const std::string& colors = kFiveColors, const std::string& title = "Board") {
  const int h = static_cast<int>(rowsTopFirst.size());
  const int w = h > 0 ? static_cast<int>(Tokens(rowsTopFirst[0]).size()) : 0;
  std::string objects, spawners;
  for (int r = 0; r < h; ++r) {
    const std::vector<std::string> row = Tokens(rowsTopFirst[static_cast<size_t>(h - 1 - r)]);
    for (int c = 0; c < w; ++c) {
      const std::string& tok = row[static_cast<size_t>(c)];
      if (!objects.empty()) objects += ",";
      if (tok == "#") {
        objects += fmt::format(R"("{}_{}": {{"type": "empty"}})", c, r);
      } else if (tok.size() == 1) {
        objects += fmt::format(R"("{}_{}": {{"type": "match_object", "color": "{}"}})", c, r,
                               ColorWordOfLetter(tok[0]));
      } else {
        const size_t slash = tok.find('/');
        const std::string kind = tok.substr(0, slash);
        const char* color = slash == std::string::npos ? "" : ColorWordOfLetter(tok[slash + 1]);
        objects += fmt::format(R"("{}_{}": {{"type": "{}", "color": "{}"}})", c, r, kind, color);
      }
    }
  }
  for (int c = 0; c < w; ++c) {
    if (!spawners.empty()) spawners += ",";
    spawners += fmt::format(R"("{}_{}": {{"type": "spawner", "data": {{"name": "empty"}}}})", c, h - 1);
  }
  return fmt::format(
      R"({{"title": "{}", "mode": "order_fulfillment", "width": {}, "height": {},
          "limit": [{{"type": "move", "value": {}}}], "scores": [100, 200, 300],
          "colors": {{{}}}, "objects": {{{}}}, "layers": {{"18": {{{}}}}}}})",
      title, w, h, moves, colors, objects, spawners);
}

// A level of plain pieces: rows top first, one character a cell (R G B O P Y, '?' a random
// colour, '#' a hole), spawners on the top row.
inline std::string PlainLevel(const std::vector<std::string>& compactRowsTopFirst, int moves,
                              const std::string& colors = kSixColors, const std::string& title = "Board") {
  return LevelText(Spaced(compactRowsTopFirst), moves, colors, title);
}

// A level file holding these levels, level 1 first.
inline std::string LevelFileText(const std::vector<std::string>& levels) {
  std::string list;
  for (const std::string& l : levels) list += (list.empty() ? "" : ",") + l;
  return R"({"data": {"level": [)" + list + "]}}";
}

}  // namespace nw::test
