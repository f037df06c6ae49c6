// The game-wide state: the reset before a read, the reset between runs, the game mode words and
// the map's modes.
#include "game_wide_state.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "board/map_data_base.h"
#include "frontend/scenes/game_play_scene.h"
#include "level/level_test_support.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "support/board_text.h"
#include "support/headless.h"

namespace {

using Mode = GameManager::GameMode;

// Each value set here differs from the one expected after a reset, so a field that ResetData
// passes over shows up as a failure. LIST_COLOR, GAME_WIN, NUMBER_LEVEL, MOVE and gameMode are set
// for the opposite reason: they must come through unchanged.
TEST_F(LevelStateTest, ResetDataClearsOnlyThePerLevelPart) {
  Contance::width = 9;
  Contance::height = 8;
  Contance::SCORES = std::array<int, 3>{1, 2, 3};
  // The optional is copied together with its array, so it has to keep 1, 2, 3 while the shared
  // SCORES goes back to zeros.
  const auto earlierScores = Contance::SCORES;
  Contance::SCORE = 500;
  Contance::TITLE = "Level 4";
  Contance::MODE = "boss_battle";
  Contance::bossScripts = P_BossScripts(2, 1, "sugar", 1, "t", 5, "red");
  Contance::bossMaxHealth = 40.f;
  Contance::popsiclesToCollect = 2;
  Contance::LIMIT = 20;
  Contance::EPISODE = 3;
  Contance::CRACK = 6;
  Contance::BOSS_DROP_BLOCK = true;
  Contance::LIST_INDEX_BLOCKER = std::vector<Index>{Index(1, 1)};
  Contance::LIST_COLOR = std::vector<P_Color>{P_Color("red", 1.f)};
  Contance::GAME_WIN = true;
  Contance::NUMBER_LEVEL = 12;
  GameManager::SPAW_TIME = 4;
  GameManager::MOVE = 7;
  GameManager::gameMode = Mode::boss_battle;

  Contance::ResetData();

  EXPECT_EQ(Contance::width, 0);
  EXPECT_EQ(Contance::height, 0);
  EXPECT_EQ(Contance::SCORES, (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(earlierScores, (std::array<int, 3>{1, 2, 3}));
  EXPECT_EQ(Contance::SCORE, 0);
  EXPECT_EQ(Contance::TITLE, "");
  EXPECT_EQ(Contance::MODE, "");
  EXPECT_EQ(Contance::bossScripts.quantity_B, 0);
  EXPECT_EQ(Contance::bossScripts.spawn_time_B, 0);
  EXPECT_FALSE(Contance::bossScripts.object_type_B.has_value());
  EXPECT_FALSE(Contance::bossScripts.type_B.has_value());
  EXPECT_FALSE(Contance::bossScripts.color_B.has_value());
  EXPECT_EQ(Contance::bossMaxHealth, 0.f);
  EXPECT_EQ(Contance::popsiclesToCollect, 0);
  EXPECT_EQ(Contance::LIMIT, 0);
  EXPECT_EQ(Contance::EPISODE, 0);
  EXPECT_EQ(Contance::CRACK, 0);
  EXPECT_FALSE(Contance::BOSS_DROP_BLOCK);
  // The list comes back present and empty, which is not the same as none. ASSERT stops the test
  // here if it is none, because the arrow on the next line may not be used on an empty optional.
  ASSERT_TRUE(Contance::LIST_INDEX_BLOCKER.has_value());
  EXPECT_TRUE(Contance::LIST_INDEX_BLOCKER->empty());
  EXPECT_EQ(GameManager::SPAW_TIME, 0);
  // Left alone.
  EXPECT_EQ(EntryCount(Contance::LIST_COLOR), 1);
  // This test did not fill LIST_OBJECT, so finding none shows that ResetData does not create it.
  // The reader does that later, as part of a read.
  EXPECT_FALSE(Contance::LIST_OBJECT.has_value());
  EXPECT_TRUE(Contance::GAME_WIN);
  EXPECT_EQ(Contance::NUMBER_LEVEL, 12);
  EXPECT_EQ(GameManager::MOVE, 7);
  // MODE is now the empty text while gameMode still says boss_battle, so the two disagree after a
  // reset. Handing the cleared text to SetGameMode would not bring them together, since an empty
  // word leaves the mode as it is.
  EXPECT_EQ(GameManager::gameMode, Mode::boss_battle);
}

TEST_F(LevelStateTest, ResetAllForTestsGivesTheStartValues) {
  Contance::NUMBER_LEVEL = 3;
  Contance::LOAD_TARGET = false;
  Contance::LIST_OBJECT.emplace();
  // Present with three zeros, which is what ResetData leaves behind. The wider reset must go
  // further and give none, so the test tells the two resets apart.
  Contance::SCORES = std::array<int, 3>{};
  Contance::TARGET_MODE_ORDER = "complete 4 order";
  GameManager::gameState = GameManager::GameState::PLAYING;
  Contance::ResetAllForTests();
  // The start values are not plain zeros: the level number returns as 152 and LOAD_TARGET as true.
  // A change of those defaults has to be made here as well.
  EXPECT_EQ(Contance::NUMBER_LEVEL, 152);
  EXPECT_TRUE(Contance::LOAD_TARGET);
  EXPECT_FALSE(Contance::LIST_OBJECT.has_value());
  EXPECT_FALSE(Contance::SCORES.has_value());
  EXPECT_EQ(Contance::TARGET_MODE_ORDER, "complete_order");
  EXPECT_EQ(GameManager::gameState, GameManager::GameState::NOT_RUNNING);
}

// Some words change the mode and some leave it alone. Rows that end in order_fulfillment therefore
// begin in another mode, or a word that was ignored would look the same as one that fell back.
struct ModeRow {
  std::optional<std::string> word;
  Mode before;
  Mode after;
};

// The word is tested for being empty first, then trimmed, then compared with its case. So "
// popsicle\t" is accepted, "Popsicle" matches nothing and falls back to order_fulfillment, and
// three spaces fall back too, while the empty text and none keep the earlier mode.
TEST_F(LevelStateTest, SetGameModeWords) {
  const std::vector<ModeRow> rows = {
      {" popsicle\t", Mode::order_fulfillment, Mode::popsicle},
      {"Popsicle", Mode::boss_battle, Mode::order_fulfillment},
      {"", Mode::boss_battle, Mode::boss_battle},
      {std::nullopt, Mode::clear_juice, Mode::clear_juice},
      {"   ", Mode::boss_battle, Mode::order_fulfillment},  // not empty: trims to no mode word
      {"clear_juice", Mode::order_fulfillment, Mode::clear_juice},
      {"boss_battle", Mode::popsicle, Mode::boss_battle},
      {"order_fulfillment", Mode::popsicle, Mode::order_fulfillment},
  };
  for (const auto& row : rows) {
    GameManager::gameMode = row.before;
    GameManager::SetGameMode(row.word);
    EXPECT_EQ(GameManager::gameMode, row.after) << "word \"" << row.word.value_or("(none)") << "\"";
  }
}

// AddGameMode appends one entry per call, even without a word, so positions in the list follow the
// order of the calls. A missing word gives order_fulfillment here, unlike SetGameMode, which keeps
// the mode it had.
TEST(LevelMapDataBase, AddAndGetModes) {
  MapDataBase map;
  map.AddGameMode("");
  map.AddGameMode(std::nullopt);
  map.AddGameMode("clear_juice");
  map.AddGameMode(" boss_battle ");
  ASSERT_EQ(map.gameModeList.size(), 4u);
  EXPECT_EQ(map.gameModeList[0], Mode::order_fulfillment);
  EXPECT_EQ(map.gameModeList[1], Mode::order_fulfillment);
  EXPECT_EQ(map.GetGameMode(2), Mode::clear_juice);
  EXPECT_EQ(map.GetGameMode(3), Mode::boss_battle);
  // The first entry is changed to something other than the fallback, so the next check can tell an
  // index of -5 being raised to 0 from an index that was refused.
  map.gameModeList[0] = Mode::popsicle;
  EXPECT_EQ(map.GetGameMode(-5), Mode::popsicle);
}

// An index past the end does not throw. With an empty list index 0 is already past it, and with
// one entry index 1 is; both calls give order_fulfillment and add one log line, hence the count of
// one and then two.
TEST(LevelMapDataBase, IndexPastTheEndLogsAndGivesOrderMode) {
  MapDataBase map;
  nw::LogCapture log;
  EXPECT_EQ(map.GetGameMode(0), Mode::order_fulfillment);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, nw::LogLevel::Debug);
  map.AddGameMode("popsicle");
  EXPECT_EQ(map.GetGameMode(1), Mode::order_fulfillment);
  EXPECT_EQ(log.Lines().size(), 2u);
}

// ---- ResetGameWideState ----

// Level 1 of the replays' shape boards with one move: a swap ends it.
std::string OneMoveLevel() {
  std::ifstream in(std::string(NW_SOURCE_DIR) + "/tests/replays/levels/shapes.json");
  nlohmann::json file = nlohmann::json::parse(in);
  // Index 0 is level 1. The object is copied out, so the changed limit stays in memory and the
  // replay file keeps its own.
  nlohmann::json level = file["data"]["level"][0];
  level["limit"][0]["value"] = 1;
  return level.dump();
}

// What the player sees of a level started on the current game-wide state, with `swaps` played.
std::string PlayLevel(const std::string& levelText, int swaps) {
  // Built anew with the same argument on each call, so two results can differ through the swaps
  // played or through static state carried over, which is what the test at the end looks for.
  nw::test::Headless h(4);
  Contance::NUMBER_LEVEL = 1;
  GamePlayScene::SetLevelSource(GamePlayScene::TextsSource({levelText}));
  RegisterGamePlayScene();
  EXPECT_TRUE(nw::SceneManager::LoadScene(GamePlayScene::NAME));
  h.Seconds(7);  // past the opening, when input is on
  const GamePlayScene::Objects o = GamePlayScene::Find();
  // The grid is stored row by row from row 0, so with a width of 7 cell (2, 1) is entry 2 + 1 * 7
  // = 9. The width is a global the level read fills, so this works once the scene has loaded.
  auto cell = [&](int c, int r) { return o.mapController->gridList[size_t(c + r * Contance::width)].Get(); };
  for (int i = 0; i < swaps; ++i) {
    const nw::Camera* cam = o.camera;
    // One swipe from (2, 2) to (2, 1). A frame is run after Began and after Moved, so the game
    // handles one phase before the next arrives.
    nw::Input::InjectTouch(nw::TouchPhase::Began,
                           cam->WorldToScreenPoint(cell(2, 2)->gameObject()->position()));
    h.Frames(1);
    nw::Input::InjectTouch(nw::TouchPhase::Moved,
                           cam->WorldToScreenPoint(cell(2, 1)->gameObject()->position()));
    h.Frames(1);
    nw::Input::InjectTouch(nw::TouchPhase::Ended,
                           cam->WorldToScreenPoint(cell(2, 1)->gameObject()->position()));
    // Time for the swap and what follows from it to finish. With a limit of one move the level
    // also ends in this span.
    h.Seconds(5);
  }
  std::string seen;
  // Row 0 is the bottom of the board, so counting down prints the top row first.
  for (int r = Contance::height - 1; r >= 0; --r) {
    for (int c = 0; c < Contance::width; ++c) seen += test::BoardText::TokenOf(cell(c, r)) + " ";
    seen += '\n';
  }
  // The counters and flags belong to the text too, so a leftover in them is noticed even when two
  // boards look alike.
  return seen + fmt::format("moves {} score {} won {} lost {} state {}", GameManager::MOVE, Contance::SCORE,
                            Contance::GAME_WIN, Contance::GAME_LOSE,
                            static_cast<int>(GameManager::gameState));
}

TEST(GameWideState, AfterALevelIsPlayedOutTheResetStartsTheNextAsOnAFreshRun) {
  const std::string level = OneMoveLevel();
  const std::string fresh = PlayLevel(level, 0);
  const std::string played = PlayLevel(level, 1);
  // If the swap did nothing, the comparison at the end would hold without proving that the reset
  // works.
  EXPECT_NE(played, fresh);
  EXPECT_NE(played.find("moves 0"), std::string::npos) << played;
  // The flags are statics and outlive the scene, so the finished level is still visible here. That
  // is the state the reset has to undo.
  EXPECT_TRUE(Contance::GAME_LOSE || Contance::GAME_WIN);

  ResetGameWideState();
  EXPECT_EQ(PlayLevel(level, 0), fresh);
}

}  // namespace
