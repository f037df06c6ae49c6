#pragma once
// A level file's text for a board written in the tokens of support/board_text.h (rows top first:
// plain pieces, "?" for a random colour, kinds with colours and counters, cages, ice, honey and
// cracker layers, holes), for the game scene of support/play_scene.h; with a spawner on every
// cell of the top row.
//
//   GamePlayScene::Open(GamePlayScene::TextsSource({nw::test::LevelText({"R G R", "G R G"}, 20)}));
//   LevelOptions o;  o.mode = "popsicle";  LevelText({"R@ice:2 sugar:3 B"}, o)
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

// What a level holds besides its board.
struct LevelOptions {
  int moves = 20;
  std::string colors = kFiveColors;  // the body of the colour table, e.g. R"("red": 0.5, "blue": 0.5)"
  std::string title = "Board";
  std::string mode = "order_fulfillment";
  std::string scores = "100, 200, 300";  // one, two and three stars
  std::string goals;                     // the body of the goal list; none when empty
  std::string keys;                      // more top-level entries, e.g. R"("bossMaxHealth": 50)"
  std::string layers;                    // more layers, e.g. R"("16": {"1_1": {"type": "blocker"}})"
};

inline std::string LevelText(const std::vector<std::string>& rowsTopFirst, const LevelOptions& o) {
  const int h = static_cast<int>(rowsTopFirst.size());
  const int w = h > 0 ? static_cast<int>(Tokens(rowsTopFirst[0]).size()) : 0;
  std::string objects, spawners, ice, honey, cracker;
  const auto add = [](std::string& list, const std::string& entry) {
    if (!list.empty()) list += ",";
    list += entry;
  };
  for (int r = 0; r < h; ++r) {
    const std::vector<std::string> row = Tokens(rowsTopFirst[static_cast<size_t>(h - 1 - r)]);
    for (int c = 0; c < w; ++c) {
      const BoardToken t = ReadBoardToken(row[static_cast<size_t>(c)]);
      const std::string key = fmt::format("{}_{}", c, r);
      if (t.hole) {
        add(objects, fmt::format(R"("{}": {{"type": "empty"}})", key));
        continue;
      }
      std::string piece =
          fmt::format(R"("type": "{}", "color": "{}")", t.piece ? t.kind : "match_object", t.colorWord);
      if (t.counter != 0) piece += fmt::format(R"(, "data": {})", t.counter);
      if (t.cage) piece += R"(, "modifierType": "ice_cage")";
      add(objects, fmt::format(R"("{}": {{{}}})", key, piece));
      using D = GridData::GridDynamicType;
      if (t.layer == D::ICE_GRID)
        add(ice, fmt::format(R"("{}": {{"type": "ice", "data": {}}})", key, t.layerStrength));
      if (t.layer == D::HONEY_GRID) add(honey, fmt::format(R"("{}": {{"type": "honey"}})", key));
      if (t.layer == D::CRACKER_GRID)
        add(cracker, fmt::format(R"("{}": {{"type": "cracker", "data": {}}})", key, t.layerStrength));
    }
  }
  for (int c = 0; c < w; ++c)
    add(spawners, fmt::format(R"("{}_{}": {{"type": "spawner", "data": {{"name": "empty"}}}})", c, h - 1));
  std::string layers = fmt::format(R"("18": {{{}}})", spawners);
  if (!ice.empty()) layers += fmt::format(R"(, "8": {{{}}})", ice);
  if (!cracker.empty()) layers += fmt::format(R"(, "10": {{{}}})", cracker);
  if (!honey.empty()) layers += fmt::format(R"(, "12": {{{}}})", honey);
  if (!o.layers.empty()) layers += ", " + o.layers;
  std::string extra;
  if (!o.goals.empty()) extra += fmt::format(R"("goals": [{}], )", o.goals);
  if (!o.keys.empty()) extra += o.keys + ", ";
  return fmt::format(
      R"({{"title": "{}", "mode": "{}", "width": {}, "height": {},
          "limit": [{{"type": "move", "value": {}}}], "scores": [{}],
          "colors": {{{}}}, {}"objects": {{{}}}, "layers": {{{}}}}})",
      o.title, o.mode, w, h, o.moves, o.scores, o.colors, extra, objects, layers);
}

inline std::string LevelText(const std::vector<std::string>& rowsTopFirst, int moves,
                             const std::string& colors = kFiveColors, const std::string& title = "Board") {
  LevelOptions o;
  o.moves = moves;
  o.colors = colors;
  o.title = title;
  return LevelText(rowsTopFirst, o);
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
