#pragma once
// Headless game scene for special-piece tests (support/play_scene.h): a board typed as rows of
// tokens, stepped at 60 frames a second, with touches at cells and a watch on when each piece
// starts to clear.
//
//   rows top first, tokens separated by blanks:
//     R G B O P Y           plain pieces        #          a hole
//     row_breaker/R ...     a kind (a level word), coloured when a colour letter follows
#include <gtest/gtest.h>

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
#include "support/level_text.h"
#include "support/play_scene.h"
#include "turn/game_play_controller.h"
#include "turn/map_condition_checker.h"
#include "turn/map_controller.h"

namespace piece_test {

constexpr double kFrame = nw::test::PlayScene::kFrame;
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

// The game scene of support/play_scene.h as a test fixture.
class PieceScene : public ::testing::Test, public nw::test::PlayScene {
 protected:
  explicit PieceScene(std::uint32_t seed = 11) : PlayScene(seed) {}

  void Load(const std::string& levelText) { ASSERT_TRUE(Open(levelText)); }
};

}  // namespace piece_test
