#pragma once
// Game-scene boards with devices for the conveyor, portal, colour-changer and booster tests: the
// rows of piece_scene.h plus conveyors, belt links, colour changers and ice layers, and a look
// at a cell that says what a player sees on it.
//
//   rows top first:   "# # O P G O P"   ("?" a random plain piece)
//   conveyors:        {{"0_0", "up"}, ...}  in record order
//   links:            {{"1_0", "0_0"}}      from the belt's last cell to its first
//   changers:         {{"0_1", "red"}}
//   ice:              {{"1_1", 2}}          an ice layer of that strength
//
// Spawners sit on the top cell of every column that has one.
#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "board/grid.h"
#include "board/tile.h"
#include "pieces/color_changer.h"
#include "pieces/piece_scene.h"

namespace device_test {

using nlohmann::json;
using piece_test::ColorWord;
using piece_test::Tokens;

struct Devices {
  std::vector<std::pair<std::string, std::string>> conveyors = {};
  std::vector<std::pair<std::string, std::string>> links = {};
  std::vector<std::pair<std::string, std::string>> changers = {};
  std::vector<std::pair<std::string, int>> ice = {};
  std::vector<std::pair<std::string, std::string>> portals = {};  // cell, "portal_inlet" / "portal_outlet"
};

inline std::pair<int, int> KeyCell(const std::string& key) {
  const size_t u = key.find('_');
  return {std::stoi(key.substr(0, u)), std::stoi(key.substr(u + 1))};
}

inline std::string DeviceLevel(const std::vector<std::string>& rowsTopFirst, const Devices& d, int moves = 30,
                               const json& colors = {{"orange", 0.34}, {"purple", 0.33}, {"green", 0.33}}) {
  const int h = static_cast<int>(rowsTopFirst.size());
  const int w = static_cast<int>(Tokens(rowsTopFirst[0]).size());
  json level = {{"title", "Devices"},
                {"mode", "order_fulfillment"},
                {"width", w},
                {"height", h},
                {"limit", json::array({{{"type", "move"}, {"value", moves}}})},
                {"scores", {100, 200, 300}},
                {"colors", colors},
                {"objects", json::object()},
                {"layers", json::object()}};
  std::vector<int> top(static_cast<size_t>(w), -1);
  for (int r = 0; r < h; ++r) {
    const std::vector<std::string> row = Tokens(rowsTopFirst[static_cast<size_t>(h - 1 - r)]);
    for (int c = 0; c < w; ++c) {
      const std::string& tok = row[static_cast<size_t>(c)];
      const std::string key = fmt::format("{}_{}", c, r);
      if (tok == "#") {
        level["objects"][key] = {{"type", "empty"}};
        continue;
      }
      top[static_cast<size_t>(c)] = r;
      if (tok.size() == 1) {
        level["objects"][key] = {{"type", "match_object"}, {"color", ColorWord(tok[0])}};
      } else {
        const size_t slash = tok.find('/');
        const std::string color = slash == std::string::npos ? "" : ColorWord(tok[slash + 1]);
        level["objects"][key] = {{"type", tok.substr(0, slash)}, {"color", color}};
      }
    }
  }
  json layer18 = json::object();
  for (int c = 0; c < w; ++c)
    if (top[static_cast<size_t>(c)] >= 0)
      layer18[fmt::format("{}_{}", c, top[static_cast<size_t>(c)])] = {{"type", "spawner"},
                                                                       {"data", {{"name", "empty"}}}};
  for (const auto& [key, word] : d.portals) layer18[key] = {{"type", word}, {"data", 1}};
  level["layers"]["18"] = layer18;
  if (!d.conveyors.empty()) {
    json& layer = level["layers"]["2"];
    for (const auto& [key, dir] : d.conveyors) layer[key] = {{"type", "conveyor_belt"}, {"data", dir}};
  }
  if (!d.links.empty()) {
    json& links = level["data"];
    for (const auto& [from, to] : d.links) {
      const auto [fc, fr] = KeyCell(from);
      const auto [tc, tr] = KeyCell(to);
      links.push_back({{"from_column", fc}, {"from_row", fr}, {"to_column", tc}, {"to_row", tr}});
    }
  }
  for (const auto& [key, color] : d.changers)
    level["layers"]["11"][key] = {{"type", "color_changer"}, {"color", color}};
  for (const auto& [key, n] : d.ice) level["layers"]["8"][key] = {{"type", "ice"}, {"data", n}};
  return level.dump();
}

// What a player sees on a cell: the piece ("R", "row_breaker/R", "." for none), then "@ice2" for a
// layer of strength 2 and "+R" for a red colour changer.
inline std::string Look(const Grid* g) {
  if (!g) return "none";
  std::string out = ".";
  if (const Tile* t = g->GetTile()) {
    const char col = t->isColored ? nw::test::LetterOf(t->tileData.tileColor) : 0;
    if (t->tileData.tileType == TileData::TileType::match_object)
      out = std::string(1, col);
    else
      out = std::string(ToString(t->tileData.tileType)) + (col ? std::string("/") + col : "");
  }
  if (g->gridData.gridDynamicType == GridData::GridDynamicType::ICE_GRID)
    out += fmt::format("@ice{}", g->gridData.gridDynamicData);
  if (g->hasColorChanger && g->colorChanger)
    out += std::string("+") + nw::test::LetterOf(g->colorChanger->color);
  return out;
}

}  // namespace device_test
