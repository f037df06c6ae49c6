#pragma once
// The third layer of the test boards: the GamePlay scene itself, built as in play from a level
// text, stepped at 60 frames a second, with touches injected at cells and a watch on when each
// piece starts to clear. support/level_text.h writes the level text from board-text rows (the
// rows of support/board_text.h, the first layer); support/spawner_board.h is the board with
// spawners without the scene (the second layer).
//
//   nw::test::PlayScene s(11);
//   s.Open(nw::test::LevelText({"R G R", "G R G", "B B R"}, 20));
//   s.Settle();                        // the opening has played: the player is let in
//   s.Drag(s.Cell(2, 0), s.Cell(2, 1));
#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/contance.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/scenes/game_play_scene.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "support/board_settle.h"
#include "support/headless.h"
#include "support/touch_drag.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"
#include "tutorial/help_game.h"

namespace nw::test {

class PlayScene {
 public:
  static constexpr double kFrame = 1.0 / 60;

  explicit PlayScene(std::uint32_t seed = 11) : h(seed) {}

  // Opens level `level` of the source on fresh level state, as the level popup does; false when
  // the scene has no board.
  bool Open(GamePlayScene::LevelSource source, int level = 1) {
    Contance::ResetAllForTests();
    HelpGame::started = false;
    Contance::NUMBER_LEVEL = level;
    o = GamePlayScene::Open(std::move(source));
    gp = o.gamePlayController;
    mc = o.mapController;
    opened = false;
    return gp && mc;
  }
  bool Open(const std::string& levelText) { return Open(GamePlayScene::TextsSource({levelText})); }

  void Step(int n = 1) { h.Frames(n, kFrame); }
  double Now() { return h.engine().time; }
  void StepTo(double t) {
    while (Now() + 1e-9 < t) Step();
  }
  // The frame time at or after t: a delay of t seconds is seen on that frame.
  static double FrameOf(double t) { return std::ceil(t / kFrame - 1e-6) * kFrame; }

  bool Idle() const { return BoardIdle(*gp, *mc); }
  // Steps until the level's opening has let the player in and the board is quiet for a few frames.
  bool Settle(double maxSeconds = 60) { return SettleBoard(h, *gp, *mc, opened, maxSeconds, kFrame); }

  // Column, row from the bottom left; none off the board.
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

  static Vec2 ScreenOf(const Grid* g) {
    return Camera::main()->WorldToScreenPoint(g->gameObject()->position());
  }
  // Press on `from`, drag onto `to` (the swap starts in the second frame), lift.
  void Drag(const Grid* from, const Grid* to) {
    DragTouch(*Camera::main(), from, to, [this](TouchPhase) { Step(); });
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

  Headless h;
  GamePlayScene::Objects o;
  GamePlayController* gp = nullptr;
  MapController* mc = nullptr;
  bool opened = false;  // the opening has let the player in
};

}  // namespace nw::test
