// The booster bar in the game scene: which presses select a booster, the three boosters fired on a
// cell with their timelines, releases that spend nothing, and the shop for an empty button.
#include "pieces/booster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "frontend/inventory_manager.h"
#include "frontend/popup_manager.h"
#include "frontend/scenes/persistent_objects.h"
#include "pieces/combo_controller.h"
#include "pieces/device_scene.h"
#include "platform/engine/input.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/sqlite_prefs.h"
#include "tutorial/help_game.h"

namespace {

using namespace device_test;
using piece_test::kFrame;
using Type = Booster::BoosterType;

// The corner holds a conveyor loop and an orange piece on a red colour changer; a booster's
// settling must move neither.
const std::vector<std::string> kRows = {
    "# # # # ? ? ? ? ?",  //
    "# # # # ? ? ? ? ?",  //
    "# # # # ? ? ? ? ?",  //
    "# # # # ? ? ? ? ?",  //
    "# # # # ? ? ? ? ?",  //
    "R Y O # ? ? ? ? ?",  //
    "B G P # color_pie ? ? ? ?",
};
// The four conveyors form a closed loop, 0_0 up to 0_1, right to 1_1, down to 1_0 and left to 0_0,
// so a single step would carry the blue piece of 0_0 to 0_1 and show in the corner's text. The
// changer lies under the orange piece at 2_1.
const Devices kCornerDevices{.conveyors = {{"0_0", "up"}, {"0_1", "right"}, {"1_1", "down"}, {"1_0", "left"}},
                             .changers = {{"2_1", "red"}}};
// What CornerNow gives while nothing has moved: row 1 first, then row 0, with "O+R" for the orange
// piece on its red changer. It has to change together with kRows and kCornerDevices.
const char* const kCornerStill = "R Y O+R\nB G P\n";

// A popup that only records that it was shown.
class ShopStandIn : public nw::Component, public IPopupController {
 public:
  int shown = 0;
  float OnShow() override {
    ++shown;
    return 0;
  }
  float OnHide() override { return 0; }
  bool OnBack() override { return false; }
  void OnMessage(const std::string&, const std::string&) override {}
};

class Boosters : public piece_test::PieceScene {
 protected:
  Boosters() : PieceScene(7) {}

  // The root comes first because the inventory instance is used on the next lines, and the stock
  // is written before the level loads because the bar takes its counts at load.
  void SetUp() override {
    persistent_objects::MakeRoot();
    for (Type t : {Type::BREAKER, Type::COLUMN_BREAKER, Type::ROW_BREAKER})
      InventoryManager::Instance->SetItem(t, 2);
    Load(DeviceLevel(kRows, kCornerDevices));
    ASSERT_TRUE(Settle());
    bar = gp->comboCotroller.Get();
    ASSERT_NE(bar, nullptr);
  }
  // These flags are static and outlive the fixture; left on, a lesson would gate the presses of
  // tests that run later.
  void TearDown() override {
    Contance::CHECK_HELP = false;
    HelpGame::started = false;
  }

  Booster* Button(Type t) const {
    for (const Ref<UsableItem>& r : bar->boosterList)
      if (auto* b = dynamic_cast<Booster*>(r.Get()); b && b->type == t) return b;
    return nullptr;
  }
  nw::Vec2 ScreenOfObject(const nw::GameObject* o) const {
    return nw::Camera::main()->WorldToScreenPoint(o->position());
  }
  // No end of the touch is injected here, so the finger is still down when this returns; a test
  // chooses how long to hold it before the release.
  void Press(Type t) {
    nw::Input::InjectTouch(nw::TouchPhase::Began, ScreenOfObject(Button(t)->gameObject()));
    Step();
  }
  void ReleaseOverButton(Type t) {
    nw::Input::InjectTouch(nw::TouchPhase::Ended, ScreenOfObject(Button(t)->gameObject()));
    Step();
  }
  // A touch on the cell (column -1: above the board, on nothing): down, then up one frame later.
  // The release is seen on the last frame stepped.
  void TapCell(int c, int r) {
    const nw::Vec2 at = c < 0 ? nw::Camera::main()->WorldToScreenPoint({0, 8, 0}) : ScreenOf(Cell(c, r));
    nw::Input::InjectTouch(nw::TouchPhase::Began, at);
    Step();
    nw::Input::InjectTouch(nw::TouchPhase::Ended, at);
    Step();
  }
  std::string CornerNow() const {
    std::string out;
    for (int r = 1; r >= 0; --r) {
      for (int c = 0; c < 3; ++c) out += (c ? " " : "") + Look(Cell(c, r));
      out += "\n";
    }
    return out;
  }

  // Built with the fixture, before SetUp writes the inventory, so the counts go to memory and
  // start afresh for each test. scope is declared after store and is therefore destroyed before
  // it.
  nw::MemoryPrefs store;
  nw::PrefsScope scope{store};
  // Taken once in SetUp. A test that loads a level again must go through gp->comboCotroller, since
  // this still points to the earlier bar.
  ComboController* bar = nullptr;
};

// ---- the touch gate ----

struct GateCase {
  const char* name;
  void (*set)(GamePlayController& gp, MapController& mc);
  bool selects;
};

class BoosterGate : public Boosters, public ::testing::WithParamInterface<GateCase> {};

TEST_P(BoosterGate, APressSelectsOnlyWhenTheBoardAndTheLessonAllowIt) {
  GetParam().set(*gp, *mc);
  Press(Type::BREAKER);
  // Outside a lesson the selection comes when the grow ends, so looking sooner would let the
  // refusing cases pass without proving anything.
  Step(12);  // past the 0.15 s grow
  EXPECT_EQ(Button(Type::BREAKER)->isSelected, GetParam().selects);
  EXPECT_EQ(ComboController::boosterSelected.Get() == Button(Type::BREAKER), GetParam().selects);
  // Selecting takes input away from the board; a refused press must leave it on, even in a paused
  // or lost game.
  EXPECT_EQ(gp->isReceivingInput, !GetParam().selects);
}

// The first case is the control: nothing is set and the press selects, so a refusal in another
// case comes from what its setter changed.
INSTANTIATE_TEST_SUITE_P(
    Boosters, BoosterGate,
    ::testing::Values(
        GateCase{"OnAnIdleBoard", [](GamePlayController&, MapController&) {}, true},
        GateCase{"NotWhilePaused",
                 [](GamePlayController&, MapController&) {
                   GameManager::gameState = GameManager::GameState::PAUSED;
                 },
                 false},
        GateCase{"NotOnceWon", [](GamePlayController&, MapController&) { Contance::GAME_WIN = true; }, false},
        GateCase{"NotOnceLost", [](GamePlayController&, MapController&) { Contance::GAME_LOSE = true; },
                 false},
        GateCase{"NotWhileTheBoardProcesses",
                 [](GamePlayController&, MapController& mc) { mc.isProcessing = true; }, false},
        GateCase{"NotWhileAnEffectHoldsTheFlow",
                 [](GamePlayController& gp, MapController&) { gp.HoldFlow(); }, false},
        GateCase{"NotInTheLessonOfAnotherLevel",
                 [](GamePlayController&, MapController&) {
                   Contance::CHECK_HELP = true;
                   Contance::NUMBER_LEVEL = 3;
                 },
                 false},
        GateCase{"InTheLevel6LessonOnceStarted",
                 [](GamePlayController&, MapController&) {
                   Contance::CHECK_HELP = true;
                   Contance::NUMBER_LEVEL = 6;
                   HelpGame::started = true;
                 },
                 true},
        GateCase{"NotOnLevel6BeforeItsStart",
                 [](GamePlayController&, MapController&) {
                   // CHECK_HELP is left alone here: being on level 6 with the lesson not yet
                   // started is enough to refuse the press.
                   Contance::NUMBER_LEVEL = 6;
                   HelpGame::started = false;
                 },
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// The two refused types are pressed first, while nothing is selected; after the breaker, an
// already selected booster could be the reason for their refusal.
TEST_F(Boosters, TheLevel6LessonTakesOnlyTheBreaker) {
  Contance::CHECK_HELP = true;
  Contance::NUMBER_LEVEL = 6;
  HelpGame::started = true;
  for (Type t : {Type::COLUMN_BREAKER, Type::ROW_BREAKER}) {
    Press(t);
    Step(12);
    EXPECT_FALSE(Button(t)->isSelected);
  }
  Press(Type::BREAKER);
  EXPECT_TRUE(Button(Type::BREAKER)->isSelected);  // at once during a lesson
  // a release over the button keeps it selected until a release over a cell
  ReleaseOverButton(Type::BREAKER);
  // Twelve frames are enough for a release to put a booster down outside the lesson, so a breaker
  // still selected after them has really ignored it.
  Step(12);
  EXPECT_TRUE(Button(Type::BREAKER)->isSelected);
}

TEST_F(Boosters, AnEmptyButtonAsksForTheShopAndSelectsNothing) {
  auto* shop = nw::GameObject::Create("Shop")->AddComponent<ShopStandIn>();
  PopupManager::poupManager->popupShop = shop;
  InventoryManager::Instance->SetItem(Type::ROW_BREAKER, 0);
  bar->LoadItemCounter();
  EXPECT_EQ(Button(Type::ROW_BREAKER)->txtNumber->text, "0");
  Press(Type::ROW_BREAKER);
  Step(12);
  // One, though twelve more frames have passed: the shop is asked for by the press, not on each
  // frame the finger stays down.
  EXPECT_EQ(shop->shown, 1);
  EXPECT_FALSE(Button(Type::ROW_BREAKER)->isSelected);
  EXPECT_EQ(ComboController::boosterSelected.Get(), nullptr);
  EXPECT_TRUE(gp->isReceivingInput);
}

// What a release over the button does depends on the grow: before its end it does nothing and the
// selection still completes; after it, the same release puts the booster down.
TEST_F(Boosters, AShortTapSelectsAndAHeldReleaseOverTheButtonPutsItDown) {
  Press(Type::BREAKER);
  Step(3);
  ReleaseOverButton(Type::BREAKER);  // before the grow ends: nothing
  Step(10);
  ASSERT_TRUE(Button(Type::BREAKER)->isSelected);
  EXPECT_NEAR(Button(Type::BREAKER)->itemSprite->localScale().x, 1.25f, 1e-4f);
  Press(Type::BREAKER);  // ignored: already selected
  Step(12);
  ReleaseOverButton(Type::BREAKER);
  Step(12);
  EXPECT_FALSE(Button(Type::BREAKER)->isSelected);
  EXPECT_EQ(ComboController::boosterSelected.Get(), nullptr);
  EXPECT_NEAR(Button(Type::BREAKER)->itemSprite->localScale().x, 1.f, 1e-4f);
  EXPECT_TRUE(gp->isReceivingInput);
  EXPECT_EQ(InventoryManager::Instance->GetItemCount(Type::BREAKER), 2);
}

// The release ray hits only the cells' layer: a collider of another layer lying over a cell (a
// decoration, say) does not keep the hammer from the cell under it.
TEST_F(Boosters, TheReleaseRayHitsOnlyTheCellsLayer) {
  nw::GameObject* cover = nw::GameObject::Create("OverTheCell");
  cover->SetPosition(Cell(6, 3)->gameObject()->position());
  cover->AddComponent<nw::BoxCollider2D>()->size = {1, 1};
  Step();
  Press(Type::BREAKER);
  Step(12);
  ASSERT_TRUE(Button(Type::BREAKER)->isSelected);
  TapCell(6, 3);
  EXPECT_EQ(InventoryManager::Instance->GetItemCount(Type::BREAKER), 1) << "used on the cell";
  ASSERT_TRUE(Settle());

  Button(Type::BREAKER)->touchInputMask = 0;  // a mask without the cells: the release finds none
  Press(Type::BREAKER);
  Step(12);
  TapCell(6, 3);
  EXPECT_EQ(InventoryManager::Instance->GetItemCount(Type::BREAKER), 1);
}

// ---- firing ----

struct FireCase {
  const char* name;
  Type type;
  // Without a clip the skeleton is removed, and the times must stay the same, so they may not
  // depend on the animation.
  bool withClip;
  // In seconds: fire is when the target cell starts to clear, turnEnd when the icon leaves that
  // cell for the bar.
  double fire, turnEnd;  // from the release
  std::vector<const char*> alsoCleared, notCleared;
};

class BoosterFire : public Boosters, public ::testing::WithParamInterface<FireCase> {};

TEST_P(BoosterFire, FiresHalfwayThroughItsClipSpendsOneAndSettlesWithoutTheTurnSteps) {
  const FireCase& c = GetParam();
  Booster* b = Button(c.type);
  if (!c.withClip) b->skeleton = nullptr;
  Press(c.type);
  Step(12);
  ASSERT_TRUE(b->isSelected);
  TapCell(6, 3);
  const double release = Now();
  // spent at the release, on the button and in the store
  EXPECT_EQ(b->counter, 1);
  EXPECT_EQ(b->txtNumber->text, "1");
  EXPECT_EQ(InventoryManager::Instance->GetItemCount(c.type), 1);
  EXPECT_EQ(gp->gameInterceptorCount, 1);

  // Nothing has stepped since the release was noted, so the window is fire + 0.4 s. It has to
  // close before turnEnd, or the icon would have left before the watch below begins: 1.01 against
  // 1.11 for the breaker, 0.93 against 0.95 for the row breaker.
  const auto cleared = ClearStarts(release, 0.4 + c.fire - (Now() - release));
  ASSERT_TRUE(cleared.count("6_3"));
  EXPECT_NEAR(cleared.at("6_3"), FrameOf(c.fire), 1e-6);
  for (const char* key : c.alsoCleared) EXPECT_TRUE(cleared.count(key)) << key;
  for (const char* key : c.notCleared) EXPECT_FALSE(cleared.count(key)) << key;
  if (c.withClip) {
    EXPECT_EQ(b->skeleton->CurrentName(0), "animation");
  }

  // The booster's turn ends when its icon leaves the cell for home; the slide's first step shows
  // on the frame after.
  const nw::Vec3 cell = Cell(6, 3)->gameObject()->position();
  // Negative until the icon is first seen off the cell; if it never leaves, the value stays -1 and
  // the comparison after the loop fails.
  double home = -1;
  while (Now() - release < c.turnEnd + 0.2) {
    const nw::Vec3 d = b->itemSprite->position() - cell;
    if (home < 0 && std::abs(d.x) + std::abs(d.y) > 1e-4f) home = Now() - release;
    Step();
  }
  EXPECT_NEAR(home, FrameOf(c.turnEnd) + kFrame, 1e-6);
  ASSERT_TRUE(Settle());
  if (c.withClip) {
    EXPECT_EQ(b->skeleton->CurrentName(0), "");
  }
  EXPECT_EQ(CornerNow(), kCornerStill);  // no conveyor step, no colour change
  EXPECT_EQ(ComboController::boosterSelected.Get(), nullptr);
  EXPECT_TRUE(gp->isReceivingInput);
  EXPECT_NEAR(b->itemSprite->localPosition().x, 0.f, 1e-4f);  // home again
  EXPECT_EQ(GameManager::MOVE, 30);                           // no move spent
}

// The lists name the far ends of a line: 6_0 and 6_6 for column 6, 4_3 and 8_3 for row 3, whose
// first four cells are holes. The cases without a clip repeat the times and leave the cells out.
INSTANTIATE_TEST_SUITE_P(
    Boosters, BoosterFire,
    ::testing::Values(
        FireCase{"Breaker", Type::BREAKER, true, 0.61, 1.11, {}, {"5_3", "7_3", "6_2", "6_4"}},
        FireCase{"ColumnBreaker", Type::COLUMN_BREAKER, true, 0.71, 1.31, {"6_0", "6_6"}, {"5_3", "7_3"}},
        FireCase{"RowBreaker", Type::ROW_BREAKER, true, 0.53, 0.95, {"4_3", "8_3"}, {"6_2", "6_4"}},
        FireCase{"BreakerWithoutAClip", Type::BREAKER, false, 0.61, 1.11, {}, {}},
        FireCase{"ColumnBreakerWithoutAClip", Type::COLUMN_BREAKER, false, 0.71, 1.31, {}, {}},
        FireCase{"RowBreakerWithoutAClip", Type::ROW_BREAKER, false, 0.53, 0.95, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Releases over cells the booster refuses put it down and spend nothing.
struct RefusedCase {
  const char* name;
  Type type;
  int c, r;
};

class BoosterRefused : public Boosters, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(BoosterRefused, PutsTheBoosterDownAndSpendsNothing) {
  const RefusedCase& c = GetParam();
  Booster* b = Button(c.type);
  Press(c.type);
  Step(12);
  ASSERT_TRUE(b->isSelected);
  TapCell(c.c, c.r);
  Step(12);
  EXPECT_FALSE(b->isSelected);
  EXPECT_EQ(ComboController::boosterSelected.Get(), nullptr);
  EXPECT_EQ(b->counter, 2);
  EXPECT_EQ(InventoryManager::Instance->GetItemCount(c.type), 2);
  EXPECT_EQ(gp->gameInterceptorCount, 0);
  EXPECT_TRUE(gp->isReceivingInput);
  EXPECT_TRUE(Idle());
}

// In kRows 0_4 is a hole, and 4_0, on the bottom line, is the color_pie.
INSTANTIATE_TEST_SUITE_P(Boosters, BoosterRefused,
                         ::testing::Values(RefusedCase{"AHole", Type::BREAKER, 0, 4},
                                           RefusedCase{"AColourPieForTheBreaker", Type::BREAKER, 4, 0},
                                           RefusedCase{"NoCell", Type::ROW_BREAKER, -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Boosters, TheCountStaysDownInTheStore) {
  Press(Type::BREAKER);
  Step(12);
  TapCell(6, 3);
  ASSERT_TRUE(Settle());
  // the next level's bar reads the stored count
  Load(DeviceLevel(kRows, kCornerDevices));
  ASSERT_TRUE(Settle());
  // Read through gp, as bar belongs to the first load. The first button is the breaker: two in
  // stock less the one fired gives 1, while another type would still show 2.
  EXPECT_EQ(gp->comboCotroller->boosterList[0]->counter, 1);
}

}  // namespace
