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
#include "support/level_text.h"
#include "support/touch_drag.h"
#include "turn/game_play_controller.h"
#include "turn/map_condition_checker.h"
#include "turn/map_controller.h"
#include "tutorial/help_game.h"

namespace piece_test {

constexpr double kFrame = 1.0 / 60;
constexpr double kStep = 0.0828;  // a blast's time per cell

using nw::test::Tokens;

// The level word of a colour letter; "" for any other character.
inline const char* ColorWord(char c) {
  return nw::test::ColorWordOfLetter(c);
}

// A level of the rows (top first), spawners on the top row, the given colours in the refill.
inline std::string Level(const std::vector<std::string>& rowsTopFirst, int moves,
                         const std::string& colors = nw::test::kFiveColors) {
  return nw::test::LevelText(rowsTopFirst, moves, colors, "Specials");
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
    nw::test::DragTouch(*nw::Camera::main(), from, to, [this](nw::TouchPhase) { Step(); });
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
