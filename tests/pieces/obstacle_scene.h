#pragma once
// Headless game scene for obstacle tests: the special-piece scene with a richer board text, the
// effects and goal notices recorded, and the sounds heard.
//
//   tokens, rows top first:
//     R G B O P Y  ?            plain pieces (? any colour)           #  a hole
//     kind[/C][:n]              a kind with colour C and counter n    sugar:3  fountain/R:1
//     ...+cage                  in an ice cage                        row_breaker/R+cage
//     ...@ice:n  ...@honey      a layer under the piece               R@ice:3
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/grid.h"
#include "board/tile.h"
#include "game_wide_state.h"
#include "pieces/piece_scene.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/random.h"
#include "support/effect_recorder.h"

namespace obstacle_test {

using piece_test::ColorWord;
using piece_test::Tokens;

struct CellSpec {
  std::string kind = "match_object", color, modifier, layer;
  int data = 0, layerData = 0;
  bool hole = false;
};

inline CellSpec ParseCell(std::string tok) {
  CellSpec c;
  if (tok == "#") {
    c.hole = true;
    return c;
  }
  if (auto at = tok.find('@'); at != std::string::npos) {
    std::string layer = tok.substr(at + 1);
    tok.resize(at);
    if (auto colon = layer.find(':'); colon != std::string::npos) {
      c.layerData = std::stoi(layer.substr(colon + 1));
      layer.resize(colon);
    }
    c.layer = layer;
  }
  if (auto plus = tok.find("+cage"); plus != std::string::npos) {
    c.modifier = "ice_cage";
    tok.resize(plus);
  }
  if (auto colon = tok.find(':'); colon != std::string::npos) {
    c.data = std::stoi(tok.substr(colon + 1));
    tok.resize(colon);
  }
  if (tok.size() == 1) {
    c.color = tok == "?" ? "" : ColorWord(tok[0]);
    return c;
  }
  const size_t slash = tok.find('/');
  c.kind = tok.substr(0, slash);
  if (slash != std::string::npos) c.color = ColorWord(tok[slash + 1]);
  return c;
}

// A level of the rows (top first) with spawners on the top row.
inline std::string ObstacleLevel(
    const std::vector<std::string>& rowsTopFirst, int moves, const std::string& mode = "order_fulfillment",
    const std::string& colors = R"("red": 0.2, "green": 0.2, "blue": 0.2, "yellow": 0.2, "purple": 0.2)",
    const std::string& goals = "[]") {
  const int h = static_cast<int>(rowsTopFirst.size());
  const int w = static_cast<int>(Tokens(rowsTopFirst[0]).size());
  std::string objects, ice, honey, spawners;
  const auto add = [](std::string& list, const std::string& entry) {
    if (!list.empty()) list += ",";
    list += entry;
  };
  for (int r = 0; r < h; ++r) {
    const std::vector<std::string> row = Tokens(rowsTopFirst[static_cast<size_t>(h - 1 - r)]);
    for (int col = 0; col < w; ++col) {
      const CellSpec c = ParseCell(row[static_cast<size_t>(col)]);
      if (c.hole) {
        add(objects, fmt::format(R"("{}_{}": {{"type": "empty"}})", col, r));
        continue;
      }
      add(objects,
          fmt::format(R"("{}_{}": {{"type": "{}", "color": "{}", "data": {}, "modifierType": "{}"}})", col, r,
                      c.kind, c.color, c.data, c.modifier));
      if (c.layer == "ice")
        add(ice, fmt::format(R"("{}_{}": {{"type": "ice", "data": {}}})", col, r, c.layerData));
      if (c.layer == "honey") add(honey, fmt::format(R"("{}_{}": {{"type": "honey"}})", col, r));
    }
  }
  for (int col = 0; col < w; ++col)
    add(spawners, fmt::format(R"("{}_{}": {{"type": "spawner", "data": {{"name": "empty"}}}})", col, h - 1));
  std::string layers = fmt::format(R"("18": {{{}}})", spawners);
  if (!ice.empty()) layers += fmt::format(R"(, "8": {{{}}})", ice);
  if (!honey.empty()) layers += fmt::format(R"(, "12": {{{}}})", honey);
  return fmt::format(
      R"({{"title": "Obstacles", "mode": "{}", "width": {}, "height": {},
          "limit": [{{"type": "move", "value": {}}}], "scores": [100, 200, 300],
          "colors": {{{}}}, "goals": {}, "objects": {{{}}}, "layers": {{{}}}}})",
      mode, w, h, moves, colors, goals, objects, layers);
}

class ObstacleScene : public piece_test::PieceScene {
 protected:
  explicit ObstacleScene(std::uint32_t seed = 11) : PieceScene(seed), seed_(seed) {}
  ~ObstacleScene() override { nw::AudioDevice::SetCurrent(nullptr); }

  // Loads the level, records the scene's effects from here on, and waits for the board.
  // A test may start several levels: each starts from a fresh game, as a test does.
  void Start(const std::string& levelText) {
    if (started_) {
      ResetGameWideState();
      nw::AudioDevice::SetCurrent(&audio);
      nw::Random::Seed(seed_);
      opened = false;
    }
    started_ = true;
    Load(levelText);
    if (HasFatalFailure()) return;
    EffectController* fx = gp->effectControll.Get();
    ASSERT_NE(fx, nullptr);
    fxr = fx->gameObject()->AddComponent<nw::test::EffectRecorder>(*fx);
    gp->effectControll = fxr;
    ASSERT_TRUE(Settle());
    audio.ClearStarted();
  }

  // A cell as the board text writes it: plain pieces by colour letter, other kinds by word with
  // their colour when coloured and their counter when it counts layers or charge; "." empty.
  static std::string Token(const Grid* g) {
    using T = TileData::TileType;
    if (!g) return "?";
    if (g->gridData.gridType == GridData::GridType::NULL_GRID) return "#";
    std::string s = ".";
    if (const Tile* t = g->GetTile()) {
      const std::string letter(1, nw::test::LetterOf(t->tileData.tileColor));
      const T k = t->tileData.tileType;
      if (k == T::match_object) {
        s = letter;
      } else {
        s = ToString(k);
        if (t->isColored && k != T::honeycomb) s += "/" + letter;
        const bool counted = k == T::sugar || k == T::muffin || k == T::fountain || k == T::honeycomb ||
                             (k == T::brownie_plate && !t->dependOnTile) ||
                             (k == T::yogurt && t->tileData.data > 0);
        if (counted) s += ":" + std::to_string(t->tileData.data);
      }
      if (t->tileData.tileModifierType == TileData::TileModifierType::ice_cage) s += "+cage";
    }
    using D = GridData::GridDynamicType;
    if (g->gridData.gridDynamicType == D::ICE_GRID)
      s += "@ice:" + std::to_string(g->gridData.gridDynamicData);
    if (g->gridData.gridDynamicType == D::HONEY_GRID) s += "@honey";
    return s;
  }
  // The board as text, top row first.
  std::string Board() const {
    std::string out;
    for (int r = Contance::height - 1; r >= 0; --r) {
      for (int c = 0; c < Contance::width; ++c) {
        if (c) out += ' ';
        out += Token(Cell(c, r));
      }
      out += '\n';
    }
    return out;
  }

  std::vector<std::string> Played() const {
    std::vector<std::string> out;
    for (const auto& s : audio.started()) out.push_back(s.clip);
    return out;
  }
  long Heard(const std::string& clip) const { return Count(Played(), clip); }
  long Seen(const std::string& what) const { return Count(fxr->history, what); }
  static long Count(const std::vector<std::string>& list, const std::string& value) {
    long n = 0;
    for (const auto& e : list) n += e == value;
    return n;
  }

  nw::SilentAudioDevice audio;
  struct CurrentDevice {
    explicit CurrentDevice(nw::AudioDevice* d) { nw::AudioDevice::SetCurrent(d); }
  } currentDevice{&audio};
  nw::test::EffectRecorder* fxr = nullptr;

 private:
  std::uint32_t seed_;
  bool started_ = false;
};

}  // namespace obstacle_test
