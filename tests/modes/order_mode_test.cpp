// The order mode as the player sees it: customers walking in, sitting with their orders, goal
// pieces flying into the bubbles, finished customers leaving and the next one taking the seat,
// and the level won when the last order is done; on the game scene, headless.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "board/pooling_manager.h"
#include "modes/character_script.h"
#include "modes/load_mode_game.h"
#include "modes/popup_game.h"
#include "pieces/fountain.h"
#include "pieces/piece_scene.h"
#include "platform/clip/skeleton.h"
#include "platform/engine/input.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"
#include "support/board_text.h"
#include "support/touch_drag.h"

namespace {

using namespace piece_test;

struct Goal {
  const char* kind;  // "match_object" or a piece word
  const char* color;
  int value;
};

// The rows' level with these goals.
std::string OrderLevel(const std::vector<std::string>& rows, const std::vector<Goal>& goals, int moves = 30) {
  nw::test::LevelOptions o;
  o.moves = moves;
  o.title = "Specials";
  for (const Goal& g : goals) {
    if (!o.goals.empty()) o.goals += ",";
    o.goals += fmt::format(R"({{"type": "t", "object_type": "{}", "color": "{}", "value": {}}})", g.kind,
                           g.color, g.value);
  }
  return nw::test::LevelText(rows, o);
}

// No three in a line; reds at 0_4 and 2_2, blues at 0_3 and 1_4.
const std::vector<std::string> kQuiet = {
    "R B G Y G", "B Y R G B", "G G R B R", "Y B Y R Y", "R G B Y G",
};

constexpr double kEps = 1e-6;

std::string Clip(const CharacterScript* c) {
  return c->skeAnimation->CurrentName(0);
}
std::string Shown(const CharacterScript* c) {
  return c->txtvalue->text;
}

class OrderMode : public PieceScene {
 protected:
  OrderMode() : PieceScene(5) {}

  void Open(const std::vector<Goal>& goals, const std::vector<std::string>& rows = kQuiet) {
    Load(OrderLevel(rows, goals));
    scene = nw::SceneManager::GetActiveScene();
    nw::GameObject* root = scene->FindRoot("LoadModeGame");
    mode = root ? root->GetComponent<LoadModeGame>() : nullptr;
    ASSERT_TRUE(mode);
    Step();  // the set-up starts on the first frame
    t0 = Now();
  }
  double Since() { return Now() - t0; }

  // The customers in the scene (seated, walking or in line), named "Goal " and their kind.
  std::vector<CharacterScript*> Customers() const {
    std::vector<CharacterScript*> out;
    for (const auto& root : scene->roots())
      for (CharacterScript* c : root->GetComponentsInChildren<CharacterScript>(true))
        if (c->gameObject()->name().rfind("Goal ", 0) == 0 && !c->gameObject()->IsPendingDestroy())
          out.push_back(c);
    return out;
  }
  CharacterScript* Seated(size_t i) const {
    return i < mode->listGoalCurrent.size() ? mode->listGoalCurrent[i].Get() : nullptr;
  }

  // Clears the piece of a cell as a match does.
  void ClearAt(int c, int r) { Cell(c, r)->Damage(true); }

  nw::Scene* scene = nullptr;
  LoadModeGame* mode = nullptr;
  double t0 = 0;
};

// When a customer's visible state changed, as "time what".
struct Watch {
  std::vector<std::string> events;
  std::string clip, bubble, label;
  bool seen = false, actived = false;
  void Look(const CharacterScript* c, double t, bool alive) {
    auto note = [&](const std::string& what) { events.push_back(fmt::format("{:.2f} {}", t, what)); };
    if (!alive) {
      if (seen) note("gone");
      seen = false;
      return;
    }
    if (!seen) note(fmt::format("at x {:.2f}", c->gameObject()->position().x));
    seen = true;
    if (Clip(c) != clip) note("clip " + (clip = Clip(c)));
    if (c->actived != actived && (actived = c->actived)) note("seated");
    const std::string b = c->Bg_item->activeSelf() ? "shown" : "hidden";
    if (b != bubble) note("bubble " + (bubble = b));
    if (Shown(c) != label) note("count " + (label = Shown(c)));
  }
};

TEST_F(OrderMode, TheFirstCustomerWalksInSitsOrdersThenLeavesAndTheOneInLineTakesTheSeat) {
  Open({{"match_object", "red", 1},
        {"match_object", "green", 3},
        {"match_object", "blue", 3},
        {"match_object", "yellow", 3},
        {"match_object", "orange", 3}});
  Watch first, next;
  nw::Handle<nw::GameObject> firstObj, nextObj;
  std::vector<std::string> goalCounts;
  std::vector<std::string> excepted;  // the fountains' excepted colours, as they change
  std::string exceptedNow;
  double clearedAt = -1, countedAt = -1;
  while (Since() < 16) {
    Step();
    const double t = Since();
    if (!firstObj)
      for (CharacterScript* c : Customers())
        if (c->gameObject()->name() == "Goal red") firstObj = c->gameObject();
    if (!nextObj)
      for (CharacterScript* c : Customers())
        if (c->gameObject()->name() == "Goal yellow") nextObj = c->gameObject();
    if (firstObj || first.seen)
      first.Look(firstObj ? firstObj->GetComponent<CharacterScript>() : nullptr, t, bool(firstObj));
    if (nextObj) next.Look(nextObj->GetComponent<CharacterScript>(), t, true);
    const std::string g = mode->txtgoal->text;
    if (goalCounts.empty() || goalCounts.back() != g) goalCounts.push_back(g);
    std::string e;
    for (TileData::TileColor c : Fountain::exceptColorList) e += nw::test::LetterOf(c);
    if (e != exceptedNow) excepted.push_back(fmt::format("{:.2f} {}", t, exceptedNow = e));
    if (clearedAt < 0 && t >= 7.0 - kEps) {
      ASSERT_EQ(TileAt(0, 4)->tileData.tileColor, TileData::TileColor::red);
      ClearAt(0, 4);
      clearedAt = t;
    }
    if (countedAt < 0 && LoadModeGame::countOrderFinish == 1) countedAt = t;
  }
  // The piece's colour notice comes 0.125 s after its clear; the order counts then, not when the
  // piece lands in the bubble.
  EXPECT_NEAR(countedAt, 7.125, 1.0 / 60 + kEps);
  EXPECT_FALSE(Contance::GAME_WIN);
  // Made at 1.75 s at the entry; 6.5 units to seat 0 at 2 a second (5 s); 0.6 up at 5 a second.
  // Counted at 7.13 s, the flight lands 0.9 s later; cheers for 0.9 s; 0.7 down at 5 a second,
  // 5 to the left at 2 a second, destroyed.
  EXPECT_EQ(first.events,
            (std::vector<std::string>{"1.75 at x 6.00", "1.75 clip di", "1.75 bubble hidden", "1.75 count 1",
                                      "5.00 clip ngoi", "5.13 seated", "5.13 bubble shown", "8.03 clip thang",
                                      "8.03 count 0", "8.93 clip di", "9.08 bubble hidden", "11.58 gone"}));
  // The fourth goal waits in line at the entry from 6.25 s and sets off 0.7 s after the seat is
  // freed.
  EXPECT_EQ(next.events,
            (std::vector<std::string>{"6.25 at x 6.00", "6.25 bubble hidden", "6.25 count 3", "8.73 clip di",
                                      "11.98 clip ngoi", "12.12 seated", "12.12 bubble shown"}));
  EXPECT_EQ(goalCounts, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  // Fountains leave alone the colours of the customers holding a seat: each one's from the moment it
  // takes the seat (the one in line from the moment it sets off) until it leaves.
  EXPECT_EQ(excepted, (std::vector<std::string>{"1.75 R", "3.25 RG", "4.75 RGB", "8.03 GBY"}));
  ASSERT_TRUE(nextObj);
  EXPECT_NEAR(nextObj->position().x, -0.5f, 1e-4) << "in the freed seat";
  EXPECT_EQ(nextObj->GetComponent<CharacterScript>()->_id, 0);
}

}  // namespace

namespace {

// The flying pieces in the air: named after their template, switched on, outside the pool.
std::vector<nw::GameObject*> Flyers(nw::Scene* scene) {
  std::vector<nw::GameObject*> out;
  for (const auto& root : scene->roots())
    if (root->name().rfind("Flyer ", 0) == 0 && root->activeSelf()) out.push_back(root.get());
  return out;
}

TEST_F(OrderMode, APieceFliesIntoTheBubbleOfTheFirstSeatedCustomerWhoWantsIt) {
  // Two customers want red; the first seated takes every red until it is done.
  Open({{"match_object", "red", 1}, {"match_object", "blue", 2}, {"match_object", "red", 2}});
  ASSERT_TRUE(Settle());
  CharacterScript* red1 = Seated(0);
  CharacterScript* blue = Seated(1);
  CharacterScript* red2 = Seated(2);
  ASSERT_TRUE(red1 && blue && red2);
  ASSERT_TRUE(h.Until([&] { return red1->actived && blue->actived && red2->actived; }, 5, kFrame));
  EXPECT_EQ(Shown(blue), "2");

  ASSERT_EQ(TileAt(1, 4)->tileData.tileColor, TileData::TileColor::blue);
  const nw::Vec3 from = Cell(1, 4)->gameObject()->position();
  ClearAt(1, 4);
  ASSERT_TRUE(h.Until([&] { return blue->_value == 1; }, 1, kFrame)) << "counted at the notice";
  std::vector<nw::GameObject*> flying = Flyers(scene);
  ASSERT_EQ(flying.size(), 1u);
  nw::Handle<nw::GameObject> flyer(flying[0]);
  EXPECT_EQ(flyer->GetComponent<nw::SpriteRenderer>()->sprite, "fruit_blue");
  EXPECT_LT(nw::Vec3::Distance(flyer->position(), from), 1e-3f) << "it starts at the piece";
  EXPECT_EQ(Shown(blue), "2") << "the count shows when the piece lands";
  const double counted = Now();
  while (Now() + 1e-9 < counted + 0.9 - kFrame) Step();
  EXPECT_EQ(Shown(blue), "2");
  Step();
  EXPECT_EQ(Shown(blue), "1");
  const nw::Vec3 bubble = blue->Bg_item->GetChild(0)->position();
  EXPECT_LT(nw::Vec3::Distance(flyer->position(), bubble), 1e-3f) << "it ends in the blue bubble";
  EXPECT_EQ(Shown(red1), "1");
  EXPECT_EQ(Shown(red2), "2");
  Step(10);
  EXPECT_FALSE(flyer->activeInHierarchy()) << "back in its pool";

  // Reds: the first to the seat-0 customer, the next to the other red one.
  ASSERT_EQ(TileAt(0, 4)->tileData.tileColor, TileData::TileColor::red);
  ASSERT_EQ(TileAt(2, 2)->tileData.tileColor, TileData::TileColor::red);
  ClearAt(0, 4);
  h.Seconds(0.3, kFrame);
  EXPECT_EQ(red1->_value, 0);
  EXPECT_EQ(red2->_value, 2);
  ClearAt(2, 2);
  h.Seconds(0.3, kFrame);
  EXPECT_EQ(red1->_value, 0);
  EXPECT_EQ(red2->_value, 1);
  EXPECT_EQ(LoadModeGame::countOrderFinish, 1);
  h.Seconds(1, kFrame);
  EXPECT_EQ(Shown(red2), "1");
  EXPECT_TRUE(red1->finish);
  EXPECT_TRUE(red1->itemFinish->activeSelf()) << "the done mark";
  EXPECT_FALSE(red1->textnumber->activeSelf());
}

// A piece order flies its kind's piece and gives it back to the kind's pool a second after the
// notice; a yogurt flies as the purple fruit and goes back to the purple pool.
TEST_F(OrderMode, APieceOrderFliesItsKindsPieceBackIntoItsKindsPool) {
  Open({{"yogurt", "", 5}, {"muffin", "", 5}, {"cow", "", 5}});
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(h.Until([&] { return Seated(2) && Seated(2)->actived; }, 8, kFrame));
  struct Case {
    const char* word;
    const char* flyer;
    PoolingManager::EffectList PoolingManager::*pool;
  };
  const Case cases[] = {
      {"yogurt", "fruit_purple", &PoolingManager::List_Effect_Order_Purple},
      {"muffin", "muffin_1", &PoolingManager::List_Effect_Order_Muffin},
      {"cow", "order_milk", &PoolingManager::List_Effect_Order_milk},
  };
  PoolingManager* pools = o.poolingManager;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const size_t pooled = (pools->*c.pool).size();
    mode->CheckHaveOrder(c.word, TileAt(2, 2));
    const std::vector<nw::GameObject*> flying = Flyers(scene);
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->GetComponent<nw::SpriteRenderer>()->sprite, c.flyer);
    h.Seconds(1.0 - 2 * kFrame, kFrame);
    EXPECT_EQ((pools->*c.pool).size(), pooled);
    h.Seconds(3 * kFrame, kFrame);
    EXPECT_EQ((pools->*c.pool).size(), pooled + 1) << "back a second after the notice";
    EXPECT_TRUE(Flyers(scene).empty());
  }
}

TEST_F(OrderMode, APieceClearedBeforeItsCustomerSitsIsNotCounted) {
  Open({{"match_object", "red", 2}, {"match_object", "blue", 2}});
  h.Seconds(3, kFrame);  // the red customer is still walking in
  ASSERT_TRUE(Seated(0));
  EXPECT_FALSE(Seated(0)->actived);
  ClearAt(0, 4);
  h.Seconds(1.2, kFrame);
  EXPECT_EQ(Seated(0)->_value, 2);
  EXPECT_TRUE(Flyers(scene).empty());
}

TEST_F(OrderMode, AHoneyNoticeWithoutAPieceCountsAndShowsTheCountWithoutAFlight) {
  Open({{"honey", "", 2}, {"match_object", "blue", 2}});
  ASSERT_TRUE(Settle());
  CharacterScript* honey = Seated(0);
  ASSERT_TRUE(honey && honey->actived);
  EXPECT_EQ(honey->gameObject()->name(), "Goal honey");
  EXPECT_EQ(honey->_sprite->sprite, "honey");
  // A bee's honey lands on a cell emptied meanwhile: the notice carries no piece.
  mode->CheckHaveOrder("honey", nullptr);
  EXPECT_EQ(honey->_value, 1);
  EXPECT_TRUE(Flyers(scene).empty());
  h.Seconds(0.9 + 2 * kFrame, kFrame);
  EXPECT_EQ(Shown(honey), "1");
  mode->CheckHaveOrder("no_such_kind", nullptr);
  mode->CheckHaveOrder("muffin", nullptr);  // nobody wants it
  EXPECT_EQ(honey->_value, 1);
}

// A seeded run played by the move hint on a level with fewer goals than the opening's four
// passes: the customers there are come in, and the level is won at the clear that finishes the
// last order, then the bonus spends the moves left and the win dialog opens.
TEST_F(OrderMode, AHintPlayedRunWinsWhenTheLastOrderIsDone) {
  const std::vector<std::string> rows(6, "? ? ? ? ? ?");
  Load(OrderLevel(rows, {{"match_object", "red", 4}, {"match_object", "green", 4}}, 30));
  scene = nw::SceneManager::GetActiveScene();
  mode = scene->FindRoot("LoadModeGame")->GetComponent<LoadModeGame>();
  ASSERT_TRUE(Settle());
  ASSERT_EQ(mode->listGoalCurrent.size(), 2u);
  EXPECT_TRUE(mode->listGoal.empty());
  EXPECT_EQ(mode->txtgoal->text, "1");
  int movesAtWin = -1;
  bool wonEarly = false;
  auto watch = [&] {
    if (Contance::GAME_WIN != (LoadModeGame::countOrderFinish == 2)) wonEarly = true;
    if (Contance::GAME_WIN && movesAtWin < 0) movesAtWin = GameManager::MOVE;
  };
  while (!Contance::GAME_WIN && GameManager::MOVE > 0) {
    Grid* from = nullptr;
    Grid* to = nullptr;
    ASSERT_TRUE(mc->GetHelpSwap(from, to)) << GameManager::MOVE;
    nw::test::DragTouch(*nw::Camera::main(), from, to, [&](nw::TouchPhase phase) {
      if (phase != nw::TouchPhase::Ended) return Step();
      for (int i = 0; i < 30; ++i) {
        Step();
        watch();
      }
    });
    ASSERT_TRUE(h.Until(
        [&] {
          watch();
          return Idle() || Contance::GAME_WIN;
        },
        30, kFrame));
  }
  ASSERT_TRUE(Contance::GAME_WIN) << "the hint wins with seed 5";
  EXPECT_FALSE(wonEarly) << "the win flag follows the last finished order";
  EXPECT_GT(movesAtWin, 0);
  const int scoreAtWin = Contance::SCORE;
  ASSERT_TRUE(h.Until([&] { return GameManager::MOVE == 0; }, 20, kFrame)) << "the bonus spends the moves";
  EXPECT_GE(Contance::SCORE, scoreAtWin + 200 * movesAtWin);
  nw::GameObject* popupObj = scene->FindRoot("PopupGame");
  ASSERT_TRUE(popupObj);
  EXPECT_TRUE(h.Until([&] { return popupObj->GetComponent<PopupGame>()->winShown; }, 30, kFrame));
}

}  // namespace

namespace {

TEST_F(OrderMode, ASeatedCustomerLightsUpThePiecesOfItsColourOnly) {
  Open({{"match_object", "red", 3}});
  CharacterScript* red = nullptr;
  ASSERT_TRUE(h.Until(
      [&] {
        red = Seated(0);
        return red && red->actived;
      },
      8, kFrame));
  auto scales = [&](TileData::TileColor color) {
    std::vector<float> out;
    for (int c = 0; c < Contance::width; ++c)
      for (int r = 0; r < Contance::height; ++r)
        if (Tile* t = TileAt(c, r); t && t->tileData.tileColor == color)
          out.push_back(t->gameObject()->localScale().x);
    return out;
  };
  const double sat = Now();
  while (Now() + 1e-9 < sat + 0.2655) Step();
  for (float s : scales(TileData::TileColor::red)) EXPECT_NEAR(s, 1.3f, 1e-3f);
  EXPECT_NEAR(red->Bg_item->localScale().x, 0.78f, 0.01f) << "its bubble pulses to 0.78 with them";
  for (float s : scales(TileData::TileColor::blue)) EXPECT_FLOAT_EQ(s, 1.f);
  EXPECT_EQ(scales(TileData::TileColor::red).size(), 6u);
  while (Now() + 1e-9 < sat + 4 * 0.2655) Step();
  for (float s : scales(TileData::TileColor::red)) EXPECT_NEAR(s, 1.f, 1e-3f) << "out and back twice";
  EXPECT_NEAR(red->Bg_item->localScale().x, 1.f, 1e-3f) << "the bubble back, once";
}

}  // namespace

namespace {

// The order area's operations offered to the scene editor: a display-only count, a walk, a
// customer sent away and an eater's count.
TEST_F(OrderMode, TheEditorsOperationsCountOnTheDisplayWalkAndSendACustomerAway) {
  Open({{"match_object", "red", 2}, {"match_object", "blue", 1}, {"match_object", "green", 1}});
  ASSERT_TRUE(Settle());
  ASSERT_EQ(mode->listGoalCurrent.size(), 3u);
  ASSERT_TRUE(
      h.Until([&] { return Seated(0)->actived && Seated(1)->actived && Seated(2)->actived; }, 15, kFrame))
      << "all three seated";
  CharacterScript* red = Seated(0);
  CharacterScript* blue = Seated(1);
  ASSERT_EQ(Shown(red), "2");
  mode->CheckFinishItemGoal_Order("red");
  EXPECT_EQ(Shown(red), "1") << "the display only";
  EXPECT_EQ(red->_value, 2);
  mode->CheckFinishItemGoal_Order("yellow");
  EXPECT_EQ(Shown(red), "1") << "nobody wants yellow";
  mode->CheckFinishItemGoal_Order("red");
  mode->CheckFinishItemGoal_Order("red");
  EXPECT_FALSE(red->textnumber->activeSelf());
  EXPECT_TRUE(red->itemFinish->activeSelf()) << "the done mark at 0";

  nw::GameObject* seat = mode->pos->GetChild(2);
  mode->MoveListGoal(blue->gameObject(), seat);
  EXPECT_EQ(mode->txtgoal->text, "3");
  h.Seconds(1.05, kFrame);
  EXPECT_NEAR(blue->gameObject()->position().x, seat->position().x, 1e-3f);
  EXPECT_NEAR(blue->gameObject()->position().y, 1.3f, 1e-3f);

  nw::Handle<nw::GameObject> gone(red->gameObject());
  mode->DestroyGoalItemFinish(red->gameObject(), 0);
  EXPECT_EQ(mode->listGoalCurrent.size(), 2u);
  EXPECT_EQ(Seated(0), blue);
  EXPECT_FALSE(red->Bg_item->activeSelf());
  h.Seconds(0.5, kFrame);
  EXPECT_LT(gone->position().x, -1.f) << "on its way left";
  h.Seconds(0.6, kFrame);
  EXPECT_FALSE(gone) << "destroyed after 1 s";

  // An eater with a dish whose count label is child 1 / child 0.
  nw::GameObject* modeGame = nw::GameObject::Create("ModeGame");
  nw::GameObject* eater = nw::GameObject::Create("Eater", modeGame);
  nw::GameObject* dish = nw::GameObject::Create("Dish", eater);
  nw::GameObject::Create("Icon", dish);
  nw::GameObject* count = nw::GameObject::Create("Count", dish);
  auto* label = nw::GameObject::Create("Text", count)->AddComponent<nw::TextRenderer>();
  mode->modeGame = modeGame;
  int total = 3;
  mode->CountItemAte(2, total);
  EXPECT_EQ(total, 1);
  EXPECT_EQ(label->text, "1");
  h.Seconds(0.25, kFrame);
  EXPECT_NEAR(dish->localScale().x, 0.4f, 1e-3f) << "squashed to 0.6, then 0.4";
  mode->CountItemAte(1, total);
  EXPECT_EQ(label->text, "0");
}

}  // namespace
