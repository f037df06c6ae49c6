#pragma once
// Headless game scene for obstacle tests: the special-piece scene, the effects and goal notices
// recorded, and the sounds heard. Boards in the tokens of support/board_text.h:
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
#include "support/level_text.h"

namespace obstacle_test {

using piece_test::ColorWord;
using piece_test::Tokens;

// A level of the rows (top first) in the tokens of support/board_text.h, with spawners on the top
// row.
inline std::string ObstacleLevel(
    const std::vector<std::string>& rowsTopFirst, int moves, const std::string& mode = "order_fulfillment",
    const std::string& colors = R"("red": 0.2, "green": 0.2, "blue": 0.2, "yellow": 0.2, "purple": 0.2)",
    const std::string& goals = "[]") {
  nw::test::LevelOptions o;
  o.moves = moves;
  o.mode = mode;
  o.colors = colors;
  o.title = "Obstacles";
  if (goals.size() > 2 && goals.front() == '[' && goals.back() == ']')
    o.goals = goals.substr(1, goals.size() - 2);
  return nw::test::LevelText(rowsTopFirst, o);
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
