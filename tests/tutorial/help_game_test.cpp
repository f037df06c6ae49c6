// The tutorial controller on the real game scene, headless: a lesson walked step by step with the
// text shown, the cells the player may touch, the hand, the dim cover's holes, Continue, the guided
// swap and its 1.5 s; the done flag, a skipped lesson, a level without one, the switch.
#include "tutorial/help_game.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/inventory_manager.h"
#include "frontend/scenes/game_play_scene.h"
#include "frontend/ui_button.h"
#include "modes/character_script.h"
#include "modes/load_mode_game.h"
#include "pieces/booster.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/physics2d.h"
#include "platform/engine/scene.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/player_prefs.h"
#include "platform/services/localization.h"
#include "support/headless.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"
#include "tutorial/dim_cover.h"
#include "tutorial/help_match4.h"
#include "tutorial/lesson_levels.h"

namespace {

using nw::test::kLevelOne;
using nw::test::kLevelTwo;
using nw::test::Level;

class Lesson : public ::testing::Test {
 protected:
  Lesson() : h(3) {
    nw::AudioDevice::SetCurrent(&audio);
    HelpGame::lessonsOn = true;
    RegisterGamePlayScene();
  }
  ~Lesson() override {
    HelpGame::lessonsOn = false;
    nw::AudioDevice::SetCurrent(nullptr);
  }

  // Opens level `level` with `text` and runs until the tutorial has been started.
  void Open(int level, const std::string& text) {
    Contance::NUMBER_LEVEL = level;
    HelpGame::started = false;
    GamePlayScene::SetLevelSource(GamePlayScene::TextsSource(std::vector<std::string>(level, text)));
    ASSERT_TRUE(nw::SceneManager::LoadScene(GamePlayScene::NAME));
    o = GamePlayScene::Find();
    ASSERT_TRUE(o.mapController && o.gamePlayController);
    help = o.mapController->helpGame.Get();
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->gameObject()->activeSelf()) << "placed switched off";
    ASSERT_TRUE(h.Until([] { return HelpGame::started; }, 10));
    h.Seconds(0.5);  // the lesson's first step, and input open
  }

  Grid* Cell(const std::string& key) const { return help->ClickAble(key); }
  std::set<std::string> Touchable() const {
    std::set<std::string> out;
    for (int r = 0; r < Contance::height; ++r)
      for (int c = 0; c < Contance::width; ++c) {
        const std::string key = fmt::format("{}_{}", c, r);
        Grid* g = Cell(key);
        if (g && g->boxCollider && g->boxCollider->isActiveAndEnabled()) out.insert(key);
      }
    return out;
  }
  size_t CellCount() const { return static_cast<size_t>(Contance::width * Contance::height); }
  std::string Colors() const {
    std::string out;
    for (const Ref<Grid>& g : o.mapController->gridList) {
      const Tile* t = g ? g->GetTile() : nullptr;
      out += t ? ToString(t->tileData.tileColor) : "-";
      out += " ";
    }
    return out;
  }
  bool Running() const { return help->gameObject()->activeInHierarchy() && Contance::CHECK_HELP; }
  // The bubble's text as one line (it is drawn broken into lines).
  std::string Bubble() const {
    if (!help->popupHelp->activeInHierarchy()) return "";
    std::string t = help->txtHeplPopup->text;
    std::replace(t.begin(), t.end(), '\n', ' ');
    return t;
  }
  static std::string Term(const char* key) { return nw::Localization::GetTermTranslation(key); }
  bool ContinueShown() const { return help->btn_continue->activeInHierarchy(); }
  void PressContinue() {
    ASSERT_TRUE(ContinueShown());
    help->btn_continue->GetComponent<UiButton>()->Click();
    h.Frames(1);
  }
  void Touch(nw::TouchPhase phase, nw::Vec3 world) {
    nw::Input::InjectTouch(phase, o.camera->WorldToScreenPoint(world));
    h.Frames(1);
  }
  void Tap(const std::string& key) {
    const nw::Vec3 p = Cell(key)->gameObject()->position();
    Touch(nw::TouchPhase::Began, p);
    Touch(nw::TouchPhase::Ended, p);
  }
  // Two taps, as a player swaps; then the pieces settle.
  void Swap(const std::string& a, const std::string& b) {
    Tap(a);
    Tap(b);
    swapped = h.engine().time;
    h.Seconds(1);
  }
  // Runs until the lesson shows again after a guided swap; the seconds since the swap.
  double UntilShownAgain() {
    if (!h.Until([this] { return Running(); }, 3)) return -1;
    return h.engine().time - swapped;
  }
  // Whether the dim cover has a hole of this size (in the lesson's hole units) centred on the point.
  bool HoleAt(nw::Vec2 at, nw::Vec2 holeSize) const {
    const nw::Vec2 size = holeSize * help->StampUnit;
    for (const DimCover::WorldBox& b : help->spritehelp->WorldHoles()) {
      const nw::Vec2 centre{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2};
      if (std::abs(centre.x - at.x) < 0.02f && std::abs(centre.y - at.y) < 0.02f &&
          std::abs(b.max.x - b.min.x - size.x) < 0.02f && std::abs(b.max.y - b.min.y - size.y) < 0.02f)
        return true;
    }
    return false;
  }
  bool Covered(const std::string& key) const {
    const nw::Vec3 p = Cell(key)->gameObject()->position();
    return help->spritehelp->Covers({p.x, p.y});
  }

  nw::SilentAudioDevice audio;
  nw::test::Headless h;
  nw::MemoryPrefs store;
  nw::PrefsScope prefs{store};
  GamePlayScene::Objects o;
  HelpGame* help = nullptr;
  double swapped = 0;
};

TEST_F(Lesson, LevelOneWalksTheNewPlayerThroughItsStepsAndGivesTheBoardBack) {
  Open(1, kLevelOne);
  ASSERT_TRUE(Running());
  // Continue steps: texts in the bubble, no cell touchable, the top bar uncovered.
  const char* intro[] = {"FTUE_1_1", "FTUE_1_2", "FTUE_1_3"};
  for (const char* key : intro) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Bubble(), Term(key));
    EXPECT_TRUE(ContinueShown());
    EXPECT_TRUE(Touchable().empty());
    const std::string before = Colors();
    Swap("3_1", "3_0");
    EXPECT_EQ(Colors(), before) << "no cell reacts during a Continue step";
    PressContinue();
  }
  // The guided swap: only 3_1 and 3_0, uncovered, with the hand going from 3_1 down.
  EXPECT_EQ(Bubble(), Term("FTUE_1_4"));
  EXPECT_FALSE(ContinueShown());
  EXPECT_EQ(Touchable(), (std::set<std::string>{"3_1", "3_0"}));
  for (const char* key : {"2_1", "3_1", "4_1", "3_0"}) {
    EXPECT_FALSE(Covered(key)) << key;
    EXPECT_TRUE(HoleAt(Cell(key)->gameObject()->position().xy(), {0.48f, 0.48f})) << "a cell's hole: " << key;
  }
  EXPECT_TRUE(Covered("0_4"));
  const nw::Vec3 cell = Cell("3_1")->gameObject()->position();
  h.Seconds(0.5);
  const nw::Vec3 hand = help->hand->position();
  EXPECT_NEAR(hand.x, cell.x, 1e-3f);
  EXPECT_NEAR(hand.y, cell.y - 0.475f * 0.5f, 0.02f);

  const std::string before = Colors();
  Swap("2_1", "2_0");
  EXPECT_EQ(Colors(), before) << "a cell outside the step does nothing";
  Swap("3_1", "3_0");
  EXPECT_NE(Colors(), before);
  EXPECT_FALSE(help->gameObject()->activeSelf()) << "hidden while the swap plays";
  const double after = UntilShownAgain();
  EXPECT_GE(after, 1.5);
  EXPECT_LE(after, 2.0);
  EXPECT_EQ(Bubble(), Term("FTUE_1_5"));
  EXPECT_TRUE(ContinueShown());
  EXPECT_TRUE(Touchable().empty());

  PressContinue();
  EXPECT_FALSE(Contance::CHECK_HELP);
  EXPECT_FALSE(help->gameObject()->activeSelf());
  EXPECT_EQ(Touchable().size(), CellCount());
  EXPECT_FALSE(store.HasKey("LevelHelp1")) << "level 1 keeps no done flag";

  // After the lesson an advance does nothing: the hand stays where it is.
  const nw::Vec3 parked = help->hand->position();
  nw::Engine::Current().scheduler().Start(help->ContinueHelp(0.1f), o.mapController->gameObject());
  h.Seconds(0.5);
  EXPECT_EQ(help->hand->position(), parked);
  EXPECT_FALSE(help->gameObject()->activeSelf());
}

// Each step pulses Continue afresh: to (1.1, 1.05) in 1 s and back, without end.
TEST_F(Lesson, EachStepPulsesContinueToATenthWiderAndATwentiethTaller) {
  Open(1, kLevelOne);
  PressContinue();
  nw::GameObject* button = help->btn_continue.Get();
  h.Seconds(1 - 1.0 / 60);
  EXPECT_NEAR(button->localScale().x, 1.1f, 0.02f);
  EXPECT_NEAR(button->localScale().y, 1.05f, 0.02f);
  h.Seconds(1);
  EXPECT_NEAR(button->localScale().x, 1.f, 0.02f) << "and back in another second";
  EXPECT_NEAR(button->localScale().y, 1.f, 0.02f);
}

// The boss lesson cuts its holes over the goal panel (1.3 x 1.5, 0.7 above it) and the health bar
// (3 x 0.3).
TEST_F(Lesson, TheBossLessonCutsItsHolesOverTheGoalsAndTheHealthBar) {
  Open(4, Level("boss_battle", 9, 8, {}));
  ASSERT_TRUE(Running());
  const nw::Vec3 goals = help->goalBoss->position();
  EXPECT_TRUE(HoleAt({goals.x, goals.y + 0.7f}, {1.3f, 1.5f}));
  PressContinue();
  PressContinue();
  const nw::Vec3 bar = help->healthBarBoss->position();
  EXPECT_TRUE(HoleAt({bar.x, bar.y}, {3.f, 0.3f}));
}

TEST_F(Lesson, LevelTwoEndsByTheDialogAndTheSwapAndIsNotShownAgain) {
  Open(2, kLevelTwo);
  ASSERT_TRUE(Running());
  EXPECT_TRUE(help->dialogHelp->activeInHierarchy());
  EXPECT_EQ(help->txtTitle->text, Term("FTUE_animated_title_match4"));
  EXPECT_FALSE(ContinueShown());
  help->dialogHelp->FindChild("DialogButton")->GetComponent<UiButton>()->Click();
  h.Frames(1);
  EXPECT_FALSE(help->dialogHelp->activeInHierarchy());
  EXPECT_EQ(Bubble(), Term("FTUE_2_5"));
  EXPECT_EQ(Touchable(), (std::set<std::string>{"4_1", "4_2"}));
  Swap("4_2", "4_1");
  EXPECT_GE(UntilShownAgain(), 1.5);
  EXPECT_EQ(Bubble(), Term("FTUE_2_6"));
  PressContinue();
  EXPECT_FALSE(Contance::CHECK_HELP);
  EXPECT_EQ(store.GetString("LevelHelp2"), "Finished");

  // Played again: skipped at once, the flag as it was.
  Open(2, kLevelTwo);
  EXPECT_FALSE(Contance::CHECK_HELP);
  EXPECT_FALSE(help->gameObject()->activeSelf());
  EXPECT_EQ(Touchable().size(), CellCount());
  EXPECT_EQ(store.GetString("LevelHelp2"), "Finished");
}

// The picture dialog carries the help picture whose piece drops into place once a second.
TEST_F(Lesson, TheLessonDialogsHelpPictureDropsItsPieceOnceASecond) {
  Open(2, kLevelTwo);
  ASSERT_TRUE(help->dialogHelp->activeInHierarchy());
  nw::GameObject* piece = help->dialogHelp->FindChild("HelpMatch4/Piece");
  ASSERT_NE(piece, nullptr);
  ASSERT_TRUE(piece->activeInHierarchy());
  const float rest = help->dialogHelp->GetComponentInChildren<Help_Match4>()->y;
  int drops = 0;
  bool low = false;
  for (int f = 0; f < 150; ++f) {
    h.Frames(1);
    const bool now = piece->position().y < rest - 0.1f;
    drops += now && !low;
    low = now;
  }
  EXPECT_GE(drops, 2);
  EXPECT_LE(drops, 3);
}

TEST_F(Lesson, LevelsWithoutALessonOrWithLessonsOffGiveEveryCellAtOnce) {
  struct Case {
    const char* what;
    int level;
    bool lessons;
  };
  for (const Case c : {Case{"level 9 has none", 9, true}, Case{"lessons off", 1, false}}) {
    SCOPED_TRACE(c.what);
    HelpGame::lessonsOn = c.lessons;
    Open(c.level, kLevelOne);
    EXPECT_FALSE(Contance::CHECK_HELP);
    EXPECT_FALSE(help->gameObject()->activeSelf());
    EXPECT_EQ(Touchable().size(), CellCount());
    EXPECT_FALSE(store.HasKey(fmt::format("LevelHelp{}", c.level)));
  }
}

TEST_F(Lesson, TheBoosterLessonGivesAHammerAndTeachesItsUseOnOneCell) {
  nw::GameObject* inv = nw::GameObject::Create("Inventory");
  inv->AddComponent<InventoryManager>();
  inv->DontDestroyOnLoad();
  h.Frames(1);
  ASSERT_TRUE(InventoryManager::Instance);
  const int before = InventoryManager::Instance->GetItemCount(Booster::BoosterType::BREAKER);
  // A board with a move: one without would wait for its reshuffle, and the bar takes no press.
  Open(6, Level("order_fulfillment", 6, 6, {{"0_0", "red"}, {"1_0", "red"}, {"3_0", "red"}}));
  ASSERT_TRUE(Running());
  EXPECT_EQ(Bubble(), Term("FTUE_6_1"));
  EXPECT_FALSE(ContinueShown());
  EXPECT_TRUE(Touchable().empty());
  EXPECT_EQ(InventoryManager::Instance->GetItemCount(Booster::BoosterType::BREAKER), before + 1);
  ASSERT_NE(help->booter.Get(), nullptr);
  const nw::Vec3 button = help->booter->position();
  EXPECT_FALSE(help->spritehelp->Covers({button.x, button.y})) << "the hammer's button is uncovered";

  // The hammer's button on the bar, pressed as a finger does once the board has let the player
  // in: the next step comes 0.3 s later, and only 4_5 can be touched then.
  ASSERT_TRUE(h.Until(
      [this] { return o.gamePlayController->isReceivingInput && !o.mapController->isProcessing; }, 10));
  Touch(nw::TouchPhase::Began, button);
  Touch(nw::TouchPhase::Ended, button);
  h.Seconds(0.2);
  EXPECT_EQ(Bubble(), "") << "hidden until the hammer is up";
  h.Seconds(0.2);
  EXPECT_EQ(Bubble(), Term("FTUE_6_2"));
  EXPECT_EQ(Touchable(), (std::set<std::string>{"4_5"}));
  // The hand taps on the cell: 0.05 up in 0.5 s, from the start again.
  const nw::Vec3 target = Cell("4_5")->gameObject()->position();
  float highest = -1e9f, lowest = 1e9f, last = help->hand->position().y;
  std::vector<double> restarts;
  for (int f = 0; f < 80; ++f) {
    h.Frames(1);
    const float y = help->hand->position().y;
    highest = std::max(highest, y);
    lowest = std::min(lowest, y);
    if (y < last - 0.02f) restarts.push_back(h.engine().time);
    last = y;
    EXPECT_NEAR(help->hand->position().x, target.x, 1e-3f);
  }
  EXPECT_NEAR(highest, target.y + 0.05f, 0.004f);
  EXPECT_NEAR(lowest, target.y, 0.004f);
  ASSERT_GE(restarts.size(), 2u);
  EXPECT_NEAR(restarts[1] - restarts[0], 0.5, 1.5 / 60) << "from the start again every 0.5 s";
  const std::string board = Colors();
  Tap("1_1");
  h.Seconds(1);
  EXPECT_EQ(Colors(), board) << "the hammer falls only on the cell the lesson shows";
  EXPECT_TRUE(Running());

  // Its use on the cell ends the lesson 1.5 s later, with the done flag; the hammer is spent.
  Tap("4_5");
  h.Seconds(1.4);
  EXPECT_TRUE(Contance::CHECK_HELP);
  h.Seconds(0.3);
  EXPECT_FALSE(Contance::CHECK_HELP);
  EXPECT_NE(Colors(), board);
  EXPECT_EQ(store.GetString("LevelHelp6"), "Finished");
  EXPECT_EQ(Touchable().size(), CellCount());
  EXPECT_EQ(InventoryManager::Instance->GetItemCount(Booster::BoosterType::BREAKER), before);
}

// The parts a lesson pulses (level 1: the first customer's order, then the orders counter's
// caption; level 14: the juice character) grow from their own size and go back to it when the
// pulse stops; the customer's hole shows the customer with the order bubble the text talks about.
TEST_F(Lesson, PulsedPartsGoBackToTheirOwnSize) {
  struct Pulse {
    const char* term;  // the step that pulses
    std::function<nw::GameObject*()> part;
  };
  struct Case {
    int level;
    std::string text;
    std::vector<Pulse> pulses;
  };
  const auto order = [this] {
    const LoadModeGame* mode = help->loadModeGame.Get();
    const CharacterScript* c =
        mode && !mode->listGoalCurrent.empty() ? mode->listGoalCurrent[0].Get() : nullptr;
    return c ? c->Bg_item.Get() : nullptr;
  };
  const auto caption = [this] { return help->loadModeGame->Order_Mode->GetChild(0); };
  const auto juicer = [this] { return help->clear_Juice->GetChild(0); };
  const Case cases[] = {
      {1, kLevelOne, {{GameConstants::FTUE_1_2, order}, {GameConstants::FTUE_1_3, caption}}},
      {14,
       Level("clear_juice", 6, 5, {{"2_3", "red"}, {"4_3", "red"}, {"3_2", "red"}, {"3_3", "blue"}}),
       {{GameConstants::FTUE_14_2, juicer}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Open(c.level, c.text);
    ASSERT_TRUE(Running());
    h.Seconds(2);  // the customers seated, their bubbles still
    std::vector<nw::Vec3> own;
    for (const Pulse& pulse : c.pulses) {
      ASSERT_NE(pulse.part(), nullptr);
      own.push_back(pulse.part()->localScale());
    }
    for (size_t k = 0; k < c.pulses.size(); ++k) {
      const Pulse& pulse = c.pulses[k];
      SCOPED_TRACE(pulse.term);
      // Continue (or the dialog's button) up to the step.
      for (int i = 0; i < 4 && help->shownTerm != pulse.term; ++i) {
        nw::GameObject* next =
            ContinueShown() ? help->btn_continue.Get() : help->dialogHelp->FindChild("DialogButton");
        next->GetComponent<UiButton>()->Click();
        h.Frames(1);
      }
      ASSERT_EQ(help->shownTerm, pulse.term);
      nw::GameObject* part = pulse.part();
      EXPECT_FALSE(help->spritehelp->Covers(part->position().xy())) << "the part is uncovered";
      h.Seconds(0.75);
      EXPECT_GT(part->localScale().x, own[k].x * 1.15f) << "it grows from its own size";
      if (c.level == 1 && pulse.term == GameConstants::FTUE_1_2) {
        // The hole shows the whole order bubble and the customer under it.
        const nw::Vec3 at = part->position();
        const float top = at.y + part->GetComponent<nw::SpriteRenderer>()->size.y * part->lossyScale().y / 2;
        EXPECT_FALSE(help->spritehelp->Covers({at.x, top - 0.05f}));
        EXPECT_FALSE(help->spritehelp->Covers(part->parent()->position().xy()));
      }
      PressContinue();
      h.Seconds(0.1);
      EXPECT_EQ(part->localScale(), own[k]) << "back at its own size";
    }
  }
}

// The first step's customer is looked up when the step runs: a level 1 without customers (not an
// order level) still walks on, its customer hole and pulse left out.
TEST_F(Lesson, LevelOneWithoutASeatedCustomerStillGoesOn) {
  Open(1, Level("boss_battle", 6, 5, {{"2_1", "red"}, {"4_1", "red"}, {"3_0", "red"}, {"3_1", "blue"}}));
  ASSERT_TRUE(Running());
  for (const char* key : {"FTUE_1_1", "FTUE_1_2", "FTUE_1_3"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Bubble(), Term(key));
    PressContinue();
  }
  EXPECT_EQ(Bubble(), Term("FTUE_1_4"));
  EXPECT_EQ(Touchable(), (std::set<std::string>{"3_1", "3_0"}));
}

TEST_F(Lesson, CellAddressesAreReadStrictlyAndOnlyCellsOfTheBoardAreUsed) {
  Open(9, kLevelOne);  // 6 x 5
  struct Case {
    const char* text;
    int col, row;
    bool onBoard;
  };
  const Case cases[] = {
      {"3_1", 3, 1, true},  {"0_0", 0, 0, true},     {"5_4", 5, 4, true},    {"6_1", 6, 1, false},
      {"1_5", 1, 5, false}, {"8_1", 8, 1, false},    {"x_1", -1, -1, false}, {"3", -1, -1, false},
      {"", -1, -1, false},  {"3_1a", -1, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const HelpGame::Index at = HelpGame::ReadString(c.text);
    EXPECT_EQ(at.col, c.col);
    EXPECT_EQ(at.row, c.row);
    EXPECT_EQ(help->ClickAble(c.text) != nullptr, c.onBoard);
  }
  EXPECT_EQ(help->getListGrid({"8_1", "2_1", "7_1"}).size(), 1u);
}

TEST_F(Lesson, TheBoardMaskIsCutOnlyAtPlayableCellsAndKeepsOutTheLessonsHoles) {
  Open(9, Level("boss_battle", 6, 5, {{"2_2", "#"}, {"3_2", "#"}}));
  // The scene's mask under the board, cut when the level started.
  DimCover* mask = help->bg0.Get();
  ASSERT_NE(mask, nullptr);
  auto covered = [&](const std::string& key) {
    const nw::Vec3 p = Cell(key)->gameObject()->position();
    return mask->Covers({p.x, p.y});
  };
  EXPECT_FALSE(covered("0_0"));
  EXPECT_FALSE(covered("5_4"));
  EXPECT_TRUE(covered("2_2")) << "a hole in the board keeps its mask";
  EXPECT_TRUE(covered("3_2"));
  EXPECT_EQ(mask->sortingLayerName, "bg0");
  // The lesson's later holes leave the mask alone.
  const nw::Vec3 p = Cell("2_2")->gameObject()->position();
  DimCover::StampAll({p.x, p.y}, {1, 1});
  EXPECT_TRUE(covered("2_2"));
}

// The lessons' named cell tables, as the lesson scripts list them.
TEST(LessonCellTables, HoldTheListedCells) {
  using GC = GameConstants;
  struct Table {
    const char* name;
    std::vector<std::string> cells, listed;
  };
  const Table tables[] = {
      {"SHOW_GRID_LEVEL_1", GC::SHOW_GRID_LEVEL_1, {"2_1", "3_1", "4_1", "3_0"}},
      {"HIDE_GRID_LEVEL_1", GC::HIDE_GRID_LEVEL_1, {"2_1", "4_1"}},
      {"CLICKABLE_LEVEL_1", {GC::CLICKABLE_LEVEL_1}, {"3_1"}},
      {"SHOW_GRID_LEVEL_2", GC::SHOW_GRID_LEVEL_2, {"4_0", "5_0", "5_1", "4_1", "4_2"}},
      {"HIDE_GRID_LEVEL_2", GC::HIDE_GRID_LEVEL_2, {"4_0", "5_0", "5_1"}},
      {"CLICKABLE_LEVEL_2", {GC::CLICKABLE_LEVEL_2}, {"4_2"}},
      {"SHOW_GRID_LEVEL_3_1", GC::SHOW_GRID_LEVEL_3_1, {"5_1", "6_1", "7_1", "8_1", "7_2", "7_3"}},
      {"HIDE_GRID_LEVEL_3_1", GC::HIDE_GRID_LEVEL_3_1, {"5_1", "6_1", "7_2", "7_3"}},
      {"CLICKABLE_LEVEL_3_1", {GC::CLICKABLE_LEVEL_3_1}, {"8_1"}},
      {"SHOW_GRID_LEVEL_3_2", GC::SHOW_GRID_LEVEL_3_2, {"7_1", "7_2", "7_3", "7_4"}},
      {"HIDE_GRID_LEVEL_3_2", GC::HIDE_GRID_LEVEL_3_2, {"7_3", "7_4"}},
      {"CLICKABLE_LEVEL_3_2", {GC::CLICKABLE_LEVEL_3_2}, {"7_1"}},
      {"SHOW_GRID_LEVEL_3_3", GC::SHOW_GRID_LEVEL_3_3, {"0_4", "1_4", "2_4", "3_4", "1_5", "1_3"}},
      {"HIDE_GRID_LEVEL_3_3", GC::HIDE_GRID_LEVEL_3_3, {"2_4", "3_4", "1_5", "1_3"}},
      {"CLICKABLE_LEVEL_3_3", {GC::CLICKABLE_LEVEL_3_3}, {"0_4"}},
      {"SHOW_GRID_LEVEL_3_4", GC::SHOW_GRID_LEVEL_3_4, {"1_0", "1_1", "1_2", "1_3"}},
      {"HIDE_GRID_LEVEL_3_4", GC::HIDE_GRID_LEVEL_3_4, {"1_0", "1_1"}},
      {"CLICKABLE_LEVEL_3_4", {GC::CLICKABLE_LEVEL_3_4}, {"1_3"}},
      {"SHOW_GRID_LEVEL_4", GC::SHOW_GRID_LEVEL_4, {"3_6", "4_6", "5_6", "3_7", "4_7", "5_7"}},
      {"HIDE_GRID_LEVEL_4", GC::HIDE_GRID_LEVEL_4, {"3_6", "5_6", "3_7", "5_7"}},
      {"CLICKABLE_LEVEL_4", {GC::CLICKABLE_LEVEL_4}, {"4_7"}},
      {"SHOW_GRID_LEVEL_5_1", GC::SHOW_GRID_LEVEL_5_1, {"1_2", "2_2", "3_2", "2_1"}},
      {"HIDE_GRID_LEVEL_5_1", GC::HIDE_GRID_LEVEL_5_1, {"1_2", "3_2"}},
      {"CLICKABLE_LEVEL_5_1", {GC::CLICKABLE_LEVEL_5_1}, {"2_2"}},
      {"SHOW_GRID_LEVEL_5_2", GC::SHOW_GRID_LEVEL_5_2, {"1_2", "2_2", "3_2"}},
      {"HIDE_GRID_LEVEL_5_2", GC::HIDE_GRID_LEVEL_5_2, {"1_2", "2_2", "3_2"}},
      {"SHOW_GRID_LEVEL_5_3", GC::SHOW_GRID_LEVEL_5_3, {"2_2", "3_3", "3_2", "3_1"}},
      {"HIDE_GRID_LEVEL_5_3", GC::HIDE_GRID_LEVEL_5_3, {"3_3", "3_1"}},
      {"CLICKABLE_LEVEL_5_2", {GC::CLICKABLE_LEVEL_5_2}, {"3_2"}},
      {"SHOW_GRID_LEVEL_6", GC::SHOW_GRID_LEVEL_6, {"4_5"}},
      {"CLICKABLE_LEVEL_6_2", {GC::CLICKABLE_LEVEL_6_2}, {"4_5"}},
      {"SHOW_GRID_LEVEL_7_1", GC::SHOW_GRID_LEVEL_7_1, {"4_6", "4_5"}},
      {"HIDE_GRID_LEVEL_7_1", GC::HIDE_GRID_LEVEL_7_1, {"4_6", "4_5"}},
      {"SHOW_GRID_LEVEL_7_2", GC::SHOW_GRID_LEVEL_7_2, {"4_6", "3_5", "4_5", "5_5"}},
      {"HIDE_GRID_LEVEL_7_2", GC::HIDE_GRID_LEVEL_7_2, {"3_5", "5_5"}},
      {"CLICKABLE_LEVEL_7_2", {GC::CLICKABLE_LEVEL_7_2}, {"4_6"}},
      {"SHOW_GRID_LEVEL_7_3",
       GC::SHOW_GRID_LEVEL_7_3,
       {"2_1", "3_1", "2_2", "3_2", "5_1", "6_1", "5_2", "6_2"}},
      {"HIDE_GRID_LEVEL_7_3",
       GC::HIDE_GRID_LEVEL_7_3,
       {"2_1", "3_1", "2_2", "3_2", "5_1", "6_1", "5_2", "6_2"}},
      {"SHOW_GRID_LEVEL_8_1", GC::SHOW_GRID_LEVEL_8_1, {"2_5", "3_5", "4_5", "5_5", "6_5", "4_6"}},
      {"HIDE_GRID_LEVEL_8_1", GC::HIDE_GRID_LEVEL_8_1, {"2_5", "3_5", "5_5", "6_5"}},
      {"CLICKABLE_LEVEL_8_1", {GC::CLICKABLE_LEVEL_8_1}, {"4_6"}},
      {"SHOW_GRID_LEVEL_8_2", GC::SHOW_GRID_LEVEL_8_2, {"4_4", "4_5"}},
      {"CLICKABLE_LEVEL_8_2", {GC::CLICKABLE_LEVEL_8_2}, {"4_5"}},
      {"SHOW_GRID_LEVEL_12_1", GC::SHOW_GRID_LEVEL_12_1, {"1_6", "2_6", "3_6", "4_6", "5_6", "3_7", "3_5"}},
      {"HIDE_GRID_LEVEL_12_1", GC::HIDE_GRID_LEVEL_12_1, {"1_6", "2_6", "3_6", "4_6", "5_6", "3_7", "3_5"}},
      {"HIDE_GRID_LEVEL_12_2", GC::HIDE_GRID_LEVEL_12_2, {"1_6", "2_6", "4_6", "5_6", "3_7"}},
      {"CLICKABLE_LEVEL_12_1", {GC::CLICKABLE_LEVEL_12_1}, {"3_6"}},
      {"SHOW_GRID_LEVEL_12_3", GC::SHOW_GRID_LEVEL_12_3, {"3_5", "3_6"}},
      {"CLICKABLE_LEVEL_12_2", {GC::CLICKABLE_LEVEL_12_2}, {"3_6"}},
      {"SHOW_GRID_LEVEL_14_1", GC::SHOW_GRID_LEVEL_14_1, {"3_3", "4_3", "4_4", "4_5"}},
      {"HIDE_GRID_LEVEL_14_1", GC::HIDE_GRID_LEVEL_14_1, {"4_4", "4_5"}},
      {"CLICKABLE_LEVEL_14_1", {GC::CLICKABLE_LEVEL_14_1}, {"4_3"}},
  };
  for (const Table& t : tables) EXPECT_EQ(t.cells, t.listed) << t.name;
}

}  // namespace
