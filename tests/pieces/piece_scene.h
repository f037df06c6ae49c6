#pragma once
// Headless game scene for special-piece tests: a board typed as rows of tokens, stepped at 60
// frames a second, with touches at cells and a watch on when each piece starts to clear.
//
//   rows top first, tokens separated by blanks:
//     R G B O P Y           plain pieces        #          a hole
//     row_breaker/R ...     a kind (a level word), coloured when a colour letter follows
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/scenes/game_play_scene.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/scene.h"
#include "support/board_settle.h"
#include "support/headless.h"
#include "turn/game_play_controller.h"
#include "turn/map_condition_checker.h"
#include "turn/map_controller.h"
#include "tutorial/help_game.h"

namespace piece_test {

constexpr double kFrame = 1.0 / 60;
constexpr double kStep = 0.0828;  // a blast's time per cell

inline const char* ColorWord(char c) {
  static const std::map<char, const char*> kColors{{'R', "red"},    {'G', "green"},  {'B', "blue"},
                                                   {'O', "orange"}, {'P', "purple"}, {'Y', "yellow"}};
  auto it = kColors.find(c);
  return it == kColors.end() ? "" : it->second;
}

inline std::vector<std::string> Tokens(const std::string& row) {
  std::istringstream in(row);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

// A level of the rows (top first), spawners on the top row, the given colours in the refill.
inline std::string Level(
    const std::vector<std::string>& rowsTopFirst, int moves,
    const std::string& colors = R"("red": 0.2, "green": 0.2, "blue": 0.2, "yellow": 0.2, "purple": 0.2)") {
  const int h = static_cast<int>(rowsTopFirst.size());
  const int w = static_cast<int>(Tokens(rowsTopFirst[0]).size());
  std::string objects, spawners;
  for (int r = 0; r < h; ++r) {
    const std::vector<std::string> row = Tokens(rowsTopFirst[static_cast<size_t>(h - 1 - r)]);
    for (int c = 0; c < w; ++c) {
      const std::string& tok = row[static_cast<size_t>(c)];
      if (!objects.empty()) objects += ",";
      if (tok == "#") {
        objects += fmt::format(R"("{}_{}": {{"type": "empty"}})", c, r);
      } else if (tok.size() == 1) {
        objects +=
            fmt::format(R"("{}_{}": {{"type": "match_object", "color": "{}"}})", c, r, ColorWord(tok[0]));
      } else {
        const size_t slash = tok.find('/');
        const std::string kind = tok.substr(0, slash);
        const std::string color = slash == std::string::npos ? "" : ColorWord(tok[slash + 1]);
        objects += fmt::format(R"("{}_{}": {{"type": "{}", "color": "{}"}})", c, r, kind, color);
      }
    }
  }
  for (int c = 0; c < w; ++c) {
    if (!spawners.empty()) spawners += ",";
    spawners += fmt::format(R"("{}_{}": {{"type": "spawner", "data": {{"name": "empty"}}}})", c, h - 1);
  }
  return fmt::format(
      R"({{"title": "Specials", "mode": "order_fulfillment", "width": {}, "height": {},
          "limit": [{{"type": "move", "value": {}}}], "scores": [100, 200, 300],
          "colors": {{{}}}, "objects": {{{}}}, "layers": {{"18": {{{}}}}}}})",
      w, h, moves, colors, objects, spawners);
}

class PieceScene : public ::testing::Test {
 protected:
  explicit PieceScene(std::uint32_t seed = 11) : h(seed) {}

  void Load(const std::string& levelText) {
    Contance::ResetAllForTests();
    HelpGame::started = false;
    Contance::NUMBER_LEVEL = 1;
    o = GamePlayScene::Open(GamePlayScene::TextsSource({levelText}));
    gp = o.gamePlayController;
    mc = o.mapController;
    ASSERT_TRUE(gp && mc);
  }

  void Step(int n = 1) { h.Frames(n, kFrame); }
  double Now() { return h.engine().time; }
  void StepTo(double t) {
    while (Now() + 1e-9 < t) Step();
  }

  bool Idle() const { return nw::test::BoardIdle(*gp, *mc); }
  // Steps until the level's opening has let the player in and the board is quiet for a few frames.
  bool Settle(double maxSeconds = 60) {
    return nw::test::SettleBoard(h, *gp, *mc, opened, maxSeconds, kFrame);
  }
  bool opened = false;

  Grid* Cell(int c, int r) const {
    if (c < 0 || r < 0 || c >= Contance::width || r >= Contance::height) return nullptr;
    return mc->gridList[static_cast<size_t>(c + r * Contance::width)].Get();
  }
  Tile* TileAt(int c, int r) const {
    Grid* g = Cell(c, r);
    return g ? g->GetTile() : nullptr;
  }

  // Fires the cell's piece as a match or a blast does.
  void Fire(int c, int r) { mc->ExecuteTile(TileAt(c, r), Cell(c, r), false, true, 0.f); }

  static nw::Vec2 ScreenOf(const Grid* g) {
    return nw::Camera::main()->WorldToScreenPoint(g->gameObject()->position());
  }
  void Drag(const Grid* from, const Grid* to) {
    nw::Input::InjectTouch(nw::TouchPhase::Began, ScreenOf(from));
    Step();
    nw::Input::InjectTouch(nw::TouchPhase::Moved, ScreenOf(to));
    Step();
    nw::Input::InjectTouch(nw::TouchPhase::Ended, ScreenOf(to));
    Step();
  }

  // When each piece standing on the board now starts to clear, from `start`; steps `seconds`,
  // calling eachFrame (when given) after every frame. Cells whose piece never clears are left out.
  // Key: "c_r".
  std::map<std::string, double> ClearStarts(double start, double seconds,
                                            const std::function<void()>& eachFrame = {}) {
    std::map<std::string, std::pair<Ref<Tile>, unsigned>> watched;
    for (int c = 0; c < Contance::width; ++c)
      for (int r = 0; r < Contance::height; ++r)
        if (Tile* t = TileAt(c, r)) watched[fmt::format("{}_{}", c, r)] = {Ref<Tile>(t), t->life};
    std::map<std::string, double> out;
    const auto look = [&] {
      for (auto& [key, w] : watched) {
        Tile* t = w.first.Get();
        const bool gone = !t || t->life != w.second;
        if (!out.count(key) && (gone || t->isOnClearingProcess)) out[key] = Now() - start;
      }
    };
    look();
    const double end = Now() + seconds;
    while (Now() + 1e-9 < end) {
      Step();
      look();
      if (eachFrame) eachFrame();
    }
    return out;
  }

  // The frame time at or after t: a delay of t seconds is seen on that frame.
  static double FrameOf(double t) { return std::ceil(t / kFrame - 1e-6) * kFrame; }

  nw::test::Headless h;
  GamePlayScene::Objects o;
  GamePlayController* gp = nullptr;
  MapController* mc = nullptr;
};

}  // namespace piece_test
