// The opening of a level in its mode: the target panel, its slide, the board's entry, the
// tutorial's start and the moment the player may swap; run on the real game scene, headless.
#include "modes/load_mode_game.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/music_controller.h"
#include "frontend/scenes/game_play_scene.h"
#include "frontend/sound_controller.h"
#include "level/level_file.h"
#include "modes/boss_script.h"
#include "modes/clear_juice_script.h"
#include "pieces/fountain.h"
#include "pieces/honey_comb.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/random.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"
#include "platform/prefs/memory_prefs.h"
#include "support/headless.h"
#include "support/touch_drag.h"
#include "turn/game_play_controller.h"
#include "turn/map_condition_checker.h"
#include "turn/map_controller.h"
#include "tutorial/help_game.h"

namespace {

// One frame at 60 a second. It is also the tolerance for steps that may be seen a frame late.
constexpr double kFrame = 1.0 / 60;

// Shipped levels, one per mode.
constexpr int kOrderLevel = 1, kBossLevel = 4, kPopsicleLevel = 7, kClearJuiceLevel = 9;

// A small plain level of the given mode and goals.
std::string ModeLevel(const std::string& mode, const std::vector<std::string>& goals) {
  // The mode word goes in as given, so a test can pass an unknown word or one padded with blanks.
  // Each entry of goals becomes its own goal of 3 pieces, even when a colour repeats, and the
  // boss's health is written for every mode.
  std::string objects, spawners, goalList;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      if (!objects.empty()) objects += ",";
      objects += fmt::format(R"("{}_{}": {{"type": "match_object", "color": ""}})", c, r);
    }
  for (int c = 0; c < 5; ++c) {
    if (!spawners.empty()) spawners += ",";
    spawners += fmt::format(R"("{}_4": {{"type": "spawner", "data": {{"name": "empty"}}}})", c);
  }
  for (const std::string& color : goals) {
    if (!goalList.empty()) goalList += ",";
    goalList +=
        fmt::format(R"({{"type": "t", "object_type": "match_object", "color": "{}", "value": 3}})", color);
  }
  // Doubled braces are fmt's form of a single brace; a plain pair marks a place to fill in.
  return fmt::format(
      R"({{"title": "Modes", "mode": "{}", "width": 5, "height": 5, "bossMaxHealth": 50,
          "limit": [{{"type": "move", "value": 20}}], "scores": [100, 200, 300],
          "colors": {{"red": 0.25, "green": 0.25, "blue": 0.25, "yellow": 0.25}},
          "goals": [{}], "objects": {{{}}}, "layers": {{"18": {{{}}}}}}})",
      mode, goalList, objects, spawners);
}

// Loads the real scene without a screen and steps it frame by frame. The game keeps much of its
// state in statics that outlive a test, so the constructor puts back those the tests look at, and
// the destructor takes away the level source and the audio device before the members they may
// refer to are gone.
class LevelOpening : public ::testing::Test {
 protected:
  LevelOpening() : h(11) {
    nw::AudioDevice::SetCurrent(&audio);
    Contance::ResetAllForTests();
    HelpGame::started = false;
    LoadModeGame::countOrderFinish = 0;
    Fountain::ResetData();
    RegisterGamePlayScene();
  }
  ~LevelOpening() override {
    GamePlayScene::SetLevelSource(nullptr);
    nw::AudioDevice::SetCurrent(nullptr);
  }

  // Opens the game scene on a shipped level, or on `text` as that level.
  void Open(int level, std::optional<std::string> text = std::nullopt) {
    // The scene takes its level from this static, so it is set before the load. A written level is
    // repeated `level` times so that the list reaches that number: level 20 gets 20 copies. With a
    // text, the level must therefore be at least 1.
    Contance::NUMBER_LEVEL = level;
    if (text)
      GamePlayScene::SetLevelSource(GamePlayScene::TextsSource(std::vector<std::string>(level, *text)));
    else
      GamePlayScene::SetLevelSource(GamePlayScene::FileSource(LevelFile::DefaultPath()));
    ASSERT_TRUE(nw::SceneManager::LoadScene(GamePlayScene::NAME));
    // Read right after the load, because the opening clears the flag later on.
    checkHelpAtCreation = Contance::CHECK_HELP;
    o = GamePlayScene::Find();
    scene = nw::SceneManager::GetActiveScene();
    load = Root<LoadModeGame>("LoadModeGame");
    ASSERT_TRUE(o.gamePlayController && o.mapController && load);
    h.Frames(1);  // the set-up starts in the scene's first frame
    // Times in the tests count from the end of this first frame, not from the load.
    t0 = h.engine().time;
  }

  // Gives null when there is no scene, no such root object or no such component, so callers must
  // check the result.
  template <class T>
  T* Root(const char* name) const {
    nw::GameObject* obj = scene ? scene->FindRoot(name) : nullptr;
    return obj ? obj->GetComponent<T>() : nullptr;
  }
  // A missing root counts as inactive, so an expected false doesn't prove that the object exists.
  bool RootActive(const char* name) const {
    nw::GameObject* obj = scene ? scene->FindRoot(name) : nullptr;
    return obj && obj->activeInHierarchy();
  }
  double Since() { return h.engine().time - t0; }
  const Tile* AnyPiece() const {
    for (const Ref<Grid>& g : o.mapController->gridList)
      if (Grid* cell = g.Get())
        if (const Tile* t = cell->GetTile()) return t;
    return nullptr;
  }

  // The order of these members matters: they are destroyed from the bottom up, so the audio device
  // outlives the engine and the store outlives the scope that refers to it.
  nw::SilentAudioDevice audio;
  nw::test::Headless h;
  nw::MemoryPrefs store;
  nw::PrefsScope prefs{store};
  GamePlayScene::Objects o;
  nw::Scene* scene = nullptr;
  LoadModeGame* load = nullptr;
  bool checkHelpAtCreation = false;
  double t0 = 0;
};

// When each step of the opening is first seen, in seconds from the set-up's start.
struct Timeline {
  // -1 means not seen yet. A step that never happens keeps it and fails its time check.
  double dialogCentred = -1, iconPlaced = -1, panelGone = -1, entryDone = -1, tutorialStarted = -1,
         tutorialRan = -1, inputOpen = -1;
};

// The root object named here must be active from the start. The wait d moves the tutorial's start
// and the opening of input, but not the panel or the board.
struct ModeCase {
  const char* name;
  int level;
  double d;  // the extra wait of the mode
  const char* modeRoot;
};

class OpeningPerMode : public LevelOpening, public ::testing::WithParamInterface<ModeCase> {};

// Steps the scene one frame at a time, notes when each state is first seen and compares the times
// only after the loop. A state that comes and goes between two frames would not be noticed.
TEST_P(OpeningPerMode, PanelSlidesAwayThenTheBoardEntersThenThePlayerIsLetIn) {
  const ModeCase& c = GetParam();
  Open(c.level);
  nw::GameObject* panel = load->panelTarget.Get();
  nw::GameObject* dialog = load->dialogTarget.Get();
  nw::GameObject* icon = load->iConTarget.Get() ? load->iConTarget->gameObject() : nullptr;
  ASSERT_TRUE(panel && dialog && icon);
  EXPECT_TRUE(panel->activeInHierarchy());
  EXPECT_TRUE(RootActive("PanelPopup"));
  EXPECT_TRUE(RootActive(c.modeRoot));
  EXPECT_GT(dialog->position().y, 8.f) << "the dialog starts above the screen";

  Timeline seen;
  std::vector<std::pair<double, float>> panelSlide;  // (time, y) while it slides away
  // Writes a time only while it is still -1, so later frames can't move the first sighting.
  auto mark = [&](double& at, bool now) {
    if (at < 0 && now) at = Since();
  };
  // The last step is due at 3.0 + d, which leaves 0.2 s to spare. The order level runs to 6.2 s
  // and the others to 4.2 s.
  while (Since() < 3.2 + c.d) {
    h.Frames(1);
    // The panel is destroyed while this loop runs, so the references are tested in every frame
    // before use.
    if (load->dialogTarget) mark(seen.dialogCentred, std::abs(load->dialogTarget->position().y) < 1e-4f);
    if (load->iConTarget) {
      const nw::Vec3 at = load->iConTarget->gameObject()->position();
      mark(seen.iconPlaced, std::abs(at.x + 1.7f) < 1e-4f && std::abs(at.y) < 1e-4f);
    }
    mark(seen.panelGone, !Contance::LOAD_TARGET);
    // The window lies inside the slide and closes just before 2.8 s, when the panel is gone and
    // its position can no longer be read.
    if (load->panelTarget && Since() > 2.62 && Since() < 2.78)
      panelSlide.emplace_back(Since(), load->panelTarget->position().y);
    mark(seen.entryDone, GameManager::gameState == GameManager::GameState::PLAYING);
    mark(seen.tutorialStarted, HelpGame::started);
    mark(seen.tutorialRan, checkHelpAtCreation && !Contance::CHECK_HELP);
    mark(seen.inputOpen, o.gamePlayController->isReceivingInput);
    // The flag and the panel belong together: as long as the flag is on, the panel must still
    // exist.
    if (seen.panelGone < 0) {
      EXPECT_TRUE(Contance::LOAD_TARGET) << Since();
      EXPECT_TRUE(load->panelTarget) << Since();
    }
    // Either flag may be on during the opening, but not both at once before input opens.
    if (seen.inputOpen < 0) {
      EXPECT_FALSE(o.gamePlayController->dropFlag && o.mapController->isProcessing) << Since();
    }
  }
  // Steps set by a plain wait must fall on their exact frame, with room only for rounding; those
  // that end a movement may be seen one frame later.
  const double eps = 1e-6;
  EXPECT_NEAR(seen.dialogCentred, 0.5, kFrame + eps);
  EXPECT_NEAR(seen.iconPlaced, 0.95, kFrame + eps);
  EXPECT_NEAR(seen.panelGone, 2.8, eps);
  // A straight slide that would reach y -10 at 2.8 s.
  ASSERT_GE(panelSlide.size(), 2u);
  // Draws a line through the first and last sample and reads it at 2.8 s. With y -7 at 2.65 s and
  // -9 at 2.75 s the slope is -20 a second, and -7 - 20 * 0.15 gives -10. The two samples required
  // above keep the division from being by zero.
  const auto [t1, y1] = panelSlide.front();
  const auto [t2, y2] = panelSlide.back();
  EXPECT_NEAR(y1 + (y2 - y1) / (t2 - t1) * (2.8 - t1), -10.f, 0.02f);
  EXPECT_NEAR(seen.entryDone, 3.8, kFrame + eps) << "the board slides for 1 s";
  // 5.8 s on the order level and 3.8 s on the others. The flag is cleared 0.1 s after this and
  // input opens 0.2 s after it.
  EXPECT_NEAR(seen.tutorialStarted, 2.8 + c.d, eps);
  // The tutorial is started at every level; with no lesson yet it clears the tutorial flag.
  if (checkHelpAtCreation) {
    EXPECT_NEAR(seen.tutorialRan, 2.9 + c.d, eps);
  }
  EXPECT_NEAR(seen.inputOpen, 3.0 + c.d, eps);
  EXPECT_FALSE(load->panelTarget) << "the panel is destroyed";
  EXPECT_FALSE(RootActive("PanelPopup"));
  EXPECT_FALSE(o.mapController->helpGame->gameObject()->activeSelf()) << "no lesson yet: it ends at once";
  EXPECT_FALSE(Contance::CHECK_HELP);
}

INSTANTIATE_TEST_SUITE_P(Modes, OpeningPerMode,
                         ::testing::Values(ModeCase{"order", kOrderLevel, 3.0, "Order_Mode"},
                                           ModeCase{"boss", kBossLevel, 1.0, "BossScript"},
                                           ModeCase{"popsicle", kPopsicleLevel, 1.0, "PopsicleMode"},
                                           ModeCase{"clear_juice", kClearJuiceLevel, 1.0, "ClearJuice"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelOpening, ASwapBeforeThePlayerIsLetInDoesNothingAndOneAfterIsPlayed) {
  Open(kBossLevel);
  MapController* mc = o.mapController;
  // The board must be in place before a swap can be looked up and its cells aimed at. On this
  // level that is at about 3.8 s, shortly before input opens at 4.0 s.
  ASSERT_TRUE(h.Until([&] { return GameManager::gameState == GameManager::GameState::PLAYING; }, 5));
  ASSERT_TRUE(mc->mapConditionChecker->CheckAvailableMove());
  Grid* from = nullptr;
  Grid* to = nullptr;
  ASSERT_TRUE(mc->GetHelpSwap(from, to));
  // The callback runs a frame for each touch phase, so a drag takes game time. The early one has
  // to start a few frames ahead to be over before input opens.
  auto drag = [&] {
    nw::test::DragTouch(*nw::Camera::main(), from, to, [&](nw::TouchPhase) { h.Frames(1); });
  };
  const Tile* a = from->GetTile();
  const int moves = GameManager::MOVE;  // the level's limit
  // With more than one move left, the swap played below can't use up the last one.
  ASSERT_GT(moves, 1);
  while (Since() < 4.0 - 4 * kFrame) h.Frames(1);
  drag();  // ends one frame before 4.0 s
  // Runs well past 4.0 s, so a swap that had been kept and played late would show up too.
  h.Frames(20);
  EXPECT_EQ(from->GetTile(), a) << "not read while the opening runs";
  EXPECT_EQ(GameManager::MOVE, moves);
  // The same drag on the same cells, so only the time differs between the two outcomes.
  drag();
  h.Seconds(0.5);
  EXPECT_EQ(GameManager::MOVE, moves - 1) << "the swap is played";
}

struct TargetCase {
  const char* name;
  int level;
  // Without a text the shipped level of that number is opened.
  std::optional<std::string> text;
  const char* sentence;
  const char* icon;
  const char* goals;
  GameManager::GameMode mode;
  const char* on;  // the mode object switched on, or none
};

class TargetPanel : public LevelOpening, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetPanel, ShowsTheGoalOfTheModeWithItsIconAndMusic) {
  const TargetCase& c = GetParam();
  Open(c.level, c.text);
  EXPECT_EQ(GameManager::gameMode, c.mode);
  EXPECT_EQ(load->txt_target->text, c.sentence);
  EXPECT_EQ(load->iConTarget->sprite, c.icon);
  EXPECT_EQ(load->txtgoal->text, c.goals);
  // With a null `on`, false is expected for each root, so none of the four mode objects may be
  // active.
  for (const char* root : {"Order_Mode", "BossScript", "PopsicleMode", "ClearJuice"})
    EXPECT_EQ(RootActive(root), c.on && std::string(c.on) == root) << root;
  EXPECT_EQ(Contance::TARGET_MODE_ORDER, "complete_order") << "the term key is kept";
  // The mode's enum value is the index here, so these names must stay in the order of GameMode.
  const std::vector<std::string> music = {"music_game_order", "music_game_boss", "music_game_popsicle",
                                          "music_game_clear_juice"};
  // The whole list is compared: the mode's music must play, and nothing else may be heard with it.
  EXPECT_EQ(audio.Audible(), std::vector<std::string>{music[static_cast<size_t>(c.mode)]});
  ASSERT_TRUE(MusicController::music);
  EXPECT_FLOAT_EQ(MusicController::music->audioSource->volume, 0.54f);
}

// Seven goals in only four colours: the sentence must count the goals, not the different colours.
const std::string kSevenOrders =
    ModeLevel("order_fulfillment", {"red", "green", "blue", "yellow", "red", "green", "blue"});

// The written levels use number 20, which is not a tutorial level. The case with a single order
// checks that the sentence then says "order" and not "orders".
INSTANTIATE_TEST_SUITE_P(
    Modes, TargetPanel,
    ::testing::Values(TargetCase{"order", kOrderLevel, std::nullopt, "Complete 4 orders", "goal_order", "4",
                                 GameManager::GameMode::order_fulfillment, "Order_Mode"},
                      TargetCase{"seven_orders", 20, kSevenOrders, "Complete 7 orders", "goal_order", "7",
                                 GameManager::GameMode::order_fulfillment, "Order_Mode"},
                      TargetCase{"one_order", 20, ModeLevel("order_fulfillment", {"red"}), "Complete 1 order",
                                 "goal_order", "1", GameManager::GameMode::order_fulfillment, "Order_Mode"},
                      TargetCase{"boss", kBossLevel, std::nullopt, "Splat the boss!", "goal_boss", "4",
                                 GameManager::GameMode::boss_battle, "BossScript"},
                      TargetCase{"popsicle", kPopsicleLevel, std::nullopt, "Free the popsicles!",
                                 "goal_popsicle", "1", GameManager::GameMode::popsicle, "PopsicleMode"},
                      TargetCase{"clear_juice", kClearJuiceLevel, std::nullopt, "Clear the crackers!",
                                 "goal_clear_juice", "1", GameManager::GameMode::clear_juice, "ClearJuice"},
                      // A known word with blanks gives its mode, but switches no mode object on.
                      TargetCase{"padded_boss_word", 20, ModeLevel(" boss_battle ", {"red"}),
                                 "Splat the boss!", "goal_boss", "1", GameManager::GameMode::boss_battle,
                                 nullptr},
                      // An unknown word plays as an order level, without the order area.
                      TargetCase{"unknown_word", 20, ModeLevel("time_attack", {"red", "blue"}),
                                 "Complete 2 orders", "goal_order", "2",
                                 GameManager::GameMode::order_fulfillment, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelOpening, TheTutorialFlagIsSetExactlyOnTheTutorialLevels) {
  const std::vector<int> tutorial = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 14, 16, 161, 181};
  // The range takes in zero and a negative number, and goes past 181, the last tutorial level.
  for (int level = -1; level <= 200; ++level) {
    const bool expected = std::find(tutorial.begin(), tutorial.end(), level) != tutorial.end();
    EXPECT_EQ(LoadModeGame::IsTutorialLevel(level), expected) << level;
  }
  // In the scene, as it is created.
  for (int level : {16, 17, 161, 160}) {
    SCOPED_TRACE(level);
    Open(level, ModeLevel("boss_battle", {"red"}));
    EXPECT_EQ(checkHelpAtCreation, level == 16 || level == 161);
  }
}

TEST_F(LevelOpening, ModeObjectsStartAfterTheSetUpHasReset) {
  // The boss excludes its colour goals from the fountains at its own start, which comes after the
  // set-up's reset of the excluded colours.
  Fountain::exceptColorList = {TileData::TileColor::yellow};  // left by an earlier level
  HoneyComb::exceptColorList = {TileData::TileColor::green};
  HoneyComb::gridTransformList = {Ref<Grid>()};
  LoadModeGame::countOrderFinish = 3;
  Open(20, ModeLevel("boss_battle", {"red", "blue"}));
  EXPECT_EQ(LoadModeGame::countOrderFinish, 0);
  EXPECT_TRUE(HoneyComb::exceptColorList.empty() && HoneyComb::gridTransformList.empty())
      << "the honeycomb's lists are reset beside the fountain's";
  // The frame run by Open begins the set-up; this one gives the mode object time to start.
  h.Frames(1);
  // The exact list shows the order of events. Without the reset yellow would still be in it, and
  // with a reset after the boss's start red and blue would be gone.
  EXPECT_EQ(Fountain::exceptColorList,
            (std::vector<TileData::TileColor>{TileData::TileColor::red, TileData::TileColor::blue}));
  BossScript* boss = Root<BossScript>("BossScript");
  ASSERT_TRUE(boss);
  EXPECT_EQ(boss->listGoal.size(), 2u);
}

TEST_F(LevelOpening, TheClearJuiceCharacterCountsTheLevelsCrackersAtItsStart) {
  Open(kClearJuiceLevel);
  h.Frames(1);
  Clear_JuiceScript* juice = Root<Clear_JuiceScript>("ClearJuice");
  ASSERT_TRUE(juice);
  // Checked first so that the comparison below can't pass as 0 equal to 0.
  EXPECT_GT(Contance::CRACK, 0);
  EXPECT_EQ(juice->crackToCollect, Contance::CRACK);
}

TEST_F(LevelOpening, ASecondLevelInTheSameRunStartsWithNoFinishedOrderAndNoExcludedColour) {
  Open(kBossLevel);
  // Gives the boss time to fill the list of excluded colours. The check after it makes sure there
  // is something for the next level to clear.
  h.Seconds(1);
  EXPECT_FALSE(Fountain::exceptColorList.empty());
  LoadModeGame::countOrderFinish = 2;
  // Clears the first level's data before the second is read. The order count and the excluded
  // colours are then expected to be reset by the opening itself.
  Contance::ResetData();
  Open(kOrderLevel);
  EXPECT_EQ(LoadModeGame::countOrderFinish, 0);
  EXPECT_TRUE(Fountain::exceptColorList.empty());
  EXPECT_EQ(load->txt_target->text, "Complete 4 orders");
}

TEST_F(LevelOpening, TheBackgroundIsOneOfTheScenePicturesEvenWhenTheArraysDiffer) {
  Open(kOrderLevel);
  EXPECT_TRUE(load->iScene->sprite == "scene_0" || load->iScene->sprite == "scene_1") << load->iScene->sprite;
  // More background entries than pictures: the draw can pass the pictures' end.
  load->bg = {"a", "b", "c", "d", "e", "f"};
  // scene_0 now stands last, so seeing it shows that the draws reach the end of the list. With six
  // backgrounds and two pictures, a draw from 2 to 5 has no picture of its own and must still end
  // on one of these.
  load->scene = {"scene_1", "scene_0"};
  bool sawLast = false;
  // Fixed seeds make the forty draws the same in each run.
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    nw::Random::Seed(seed);
    load->SetRandomBGAndScene();
    ASSERT_TRUE(load->iScene->sprite == "scene_1" || load->iScene->sprite == "scene_0");
    sawLast = sawLast || load->iScene->sprite == "scene_0";
  }
  EXPECT_TRUE(sawLast);
  load->scene.clear();
  load->SetRandomBGAndScene();  // nothing to show: the picture stays
  // This is the picture the draw with seed 40 left behind. A change to the seeds, or to the order
  // of the pictures, can change the name expected here.
  EXPECT_EQ(load->iScene->sprite, "scene_0");
}

TEST_F(LevelOpening, StoredSoundOffSilencesTheBoardAndStoredMusicOnPlaysTheMode) {
  // Stored before the scene is opened, so that the setting is already there when the sound is set
  // up.
  nw::Prefs::SetString("SOUND", "OFF");
  Open(kBossLevel);
  ASSERT_TRUE(h.Until([&] { return o.gamePlayController->isReceivingInput; }, 6));
  h.Seconds(1);
  // These sounds are asked for directly, so the check doesn't depend on what the board happens to
  // play.
  SoundController::sound->Drop(0.11f);
  SoundController::sound->MatchSwap(0.25f);
  EXPECT_EQ(audio.Audible(), std::vector<std::string>{"music_game_boss"});
  // The test never writes MUSIC, so this value was stored by the game.
  EXPECT_EQ(nw::Prefs::GetString("MUSIC"), "ON");
}

}  // namespace
