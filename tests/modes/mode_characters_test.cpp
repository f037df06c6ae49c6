// The boss, the cracker eater and the popsicles as the player sees them: hits taken at once and
// shown a second later, the boss's throws, crackers counted per broken layer and flown into the
// character, popsicles freed when their last ice breaks; on the game scene, headless.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "board/pooling_manager.h"
#include "frontend/scenes/persistent_objects.h"
#include "game_wide_state.h"
#include "modes/boss_script.h"
#include "modes/character_script.h"
#include "modes/clear_juice_script.h"
#include "modes/customer_art.h"
#include "modes/load_mode_game.h"
#include "modes/popsicle_controller.h"
#include "modes/popup_game.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_scene.h"
#include "platform/audio/audio_device.h"
#include "platform/clip/skeleton.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/player_prefs.h"
#include "support/touch_drag.h"

namespace {

using namespace piece_test;

// No three in a line; reds at 0_4, 2_3, 2_2, 4_2, 3_1 and 0_0.
const std::vector<std::string> kQuiet = {
    "R B G Y G", "B Y R G B", "G G R B R", "Y B Y R Y", "R G B Y G",
};

// The rows' level in another mode, with extra top-level keys and layers.
std::string ModeLevel(const std::vector<std::string>& rows, const std::string& mode, const std::string& keys,
                      const std::string& layers, int moves = 30) {
  nw::test::LevelOptions o;
  o.moves = moves;
  o.title = "Specials";
  o.mode = mode;
  o.keys = keys;
  o.layers = layers;
  return nw::test::LevelText(rows, o);
}

std::string Goals(const std::string& list) {
  return R"("goals": [)" + list + "]";
}
// `value` is what one cleared piece of the colour takes from the boss: with 10, one red brings a
// health of 50 down to 40.
std::string ColourGoal(const char* color, int value) {
  return fmt::format(R"({{"type": "boss", "object_type": "match_object", "color": "{}", "value": {}}})",
                     color, value);
}

class ModeCharacters : public PieceScene {
 protected:
  ModeCharacters() : PieceScene(5) {}
  template <class T>
  T* Root(const char* name) const {
    nw::GameObject* o = nw::SceneManager::GetActiveScene()->FindRoot(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  void ClearAt(int c, int r) { Cell(c, r)->Damage(true); }
  static std::string ClipOf(nw::GameObject* obj) {
    auto* s = obj ? obj->GetComponentInChildren<nw::SkeletonAnimation>(true) : nullptr;
    return s ? s->CurrentName(0) : "";
  }
  // Steps until the character stops playing its eating clip (at most 3 s) and returns the clip it
  // plays then.
  std::string ClipAfter(nw::GameObject* obj, const std::string& eating) {
    h.Until([&] { return ClipOf(obj) != eating; }, 3, kFrame);
    return ClipOf(obj);
  }
  // A character that has eaten its last piece at `ate` and leaves: it waits 1 s, hides `plate`,
  // walks ("di") at 2 units a second toward `to` and is gone 4 s into the walk.
  void ExpectWalkOff(nw::Handle<nw::GameObject> character, nw::GameObject* plate, double ate, nw::Vec3 to) {
    ASSERT_TRUE(character);
    const nw::Vec3 start = character->position();
    StepTo(ate + 1 - kFrame);
    EXPECT_TRUE(plate->activeSelf()) << "the plate stays for a second";
    EXPECT_LT(nw::Vec3::Distance(character->position(), start), 1e-4f) << "still for a second";
    StepTo(ate + 1 + 1.5);
    EXPECT_FALSE(plate->activeSelf());
    EXPECT_EQ(ClipOf(character.Get()), "di");
    const float walked = nw::Vec3::Distance(character->position(), start);
    EXPECT_NEAR(walked, 3.f, 2.f * 2 * kFrame) << "2 units a second for 1.5 s";
    const nw::Vec3 way = (to - start) * (1.f / nw::Vec3::Distance(to, start));
    EXPECT_LT(nw::Vec3::Distance(character->position(), start + way * walked), 1e-3f)
        << "straight to its end";
    StepTo(ate + 1 + 4 - 2 * kFrame);
    EXPECT_TRUE(character) << "gone 4 s into the walk, not before";
    StepTo(ate + 1 + 4 + 2 * kFrame);
    EXPECT_FALSE(character);
  }
};

// ---- boss ----

class Boss : public ModeCharacters {
 protected:
  Boss() { nw::AudioDevice::SetCurrent(&audio); }
  ~Boss() override { nw::AudioDevice::SetCurrent(nullptr); }
  void Open(int health, const std::string& goals, const std::string& keys = "",
            const std::string& layers = "", const std::vector<std::string>& rows = kQuiet, int moves = 30) {
    Load(ModeLevel(
        rows, "boss_battle",
        fmt::format(R"("bossMaxHealth": {}, {}{})", health, Goals(goals), keys.empty() ? "" : ", " + keys),
        layers, moves));
    ASSERT_TRUE(Settle());
    boss = Root<BossScript>("BossScript");
    ASSERT_TRUE(boss && boss->textPercent);
  }
  // The active objects of the scene whose names start with `prefix`.
  static std::vector<nw::GameObject*> Shown(const std::string& prefix) {
    std::vector<nw::GameObject*> out;
    for (const auto& root : nw::SceneManager::GetActiveScene()->roots())
      if (root->name().rfind(prefix, 0) == 0 && root->activeInHierarchy() && !root->IsPendingDestroy())
        out.push_back(root.get());
    return out;
  }
  long Heard(const std::string& clip) const {
    long n = 0;
    for (const auto& s : audio.started()) n += s.clip == clip;
    return n;
  }
  // Each cell's piece kind, colour and cage, top row first.
  std::string Board() const {
    std::string out;
    for (int r = Contance::height - 1; r >= 0; --r)
      for (int c = 0; c < Contance::width; ++c) {
        const Tile* t = TileAt(c, r);
        out += t ? fmt::format(
                       "{}/{}{} ", ToString(t->tileData.tileType), nw::test::LetterOf(t->tileData.tileColor),
                       t->tileData.tileModifierType == TileData::TileModifierType::ice_cage ? "+cage" : "")
                 : ". ";
      }
    return out;
  }
  BossScript* boss = nullptr;
  nw::SilentAudioDevice audio;
};

// A hit takes its value off at once; its flyer reaches the boss in 0.9 s, and at 1 s the bar, the
// label and the hit clip show it while a splash stays 0.3 s where the flyer ended.
TEST_F(Boss, AHitTakesItsValueAtOnceAndTheBarShowsItASecondLater) {
  Open(50, ColourGoal("red", 10) + "," + ColourGoal("blue", 5));
  EXPECT_EQ(boss->Goal_Boss->GetChild(0)->name(), "red");
  EXPECT_EQ(boss->Goal_Boss->GetChild(1)->name(), "blue");
  EXPECT_FALSE(boss->Goal_Boss->GetChild(2)->activeSelf()) << "one icon per goal";
  EXPECT_EQ(boss->textPercent->text, "100%");
  ClearAt(0, 4);
  ASSERT_TRUE(h.Until([] { return Contance::bossMaxHealth < 50; }, 1, kFrame));
  const double hit = Now();
  EXPECT_FLOAT_EQ(Contance::bossMaxHealth, 40.f);
  EXPECT_EQ(boss->textPercent->text, "100%");
  EXPECT_FLOAT_EQ(boss->FillAmount(), 1.f);
  ASSERT_EQ(Shown("Flyer fruit_red").size(), 1u);
  nw::Handle<nw::GameObject> flyer(Shown("Flyer fruit_red").front());
  const nw::Vec3 bossAt = boss->gameObject()->position();
  double arrived = -1;
  nw::Vec3 last = flyer->position();
  while (Now() + 1e-9 < hit + 1.0 - kFrame) {
    Step();
    ASSERT_TRUE(flyer && flyer->activeSelf());
    if (arrived < 0 && nw::Vec3::Distance(flyer->position(), last) < 1e-6f) arrived = Now() - hit;
    last = flyer->position();
  }
  EXPECT_NEAR(arrived, 0.9, 2 * kFrame) << "the flight's length";
  EXPECT_NEAR(last.x, bossAt.x, 0.5f + 1e-4f);
  EXPECT_TRUE(last.y >= bossAt.y + 1.f - 1e-4f && last.y <= bossAt.y + 1.5f + 1e-4f) << last.y;
  EXPECT_EQ(boss->textPercent->text, "100%");
  EXPECT_TRUE(Shown("Splash").empty());
  Step();
  EXPECT_EQ(boss->textPercent->text, "80%");
  EXPECT_NEAR(boss->FillAmount(), 0.8f, 1e-5f);
  EXPECT_EQ(ClipOf(boss->gameObject()), "trung nuoc qua") << "the hit clip, then idle again";
  EXPECT_FALSE(flyer->activeSelf()) << "back to its pool";
  ASSERT_EQ(Shown("Splash").size(), 1u);
  EXPECT_LT(nw::Vec3::Distance(Shown("Splash").front()->position(), last), 1e-4f);
  StepTo(hit + 1.3 - kFrame);
  EXPECT_EQ(Shown("Splash").size(), 1u);
  StepTo(hit + 1.3 + kFrame);
  EXPECT_TRUE(Shown("Splash").empty()) << "0.3 s";
  h.Seconds(0.6, kFrame);
  EXPECT_EQ(ClipOf(boss->gameObject()), "ngoi");
  EXPECT_FALSE(Contance::GAME_WIN);
}

// The editor's boss operations: visiting the icons changes nothing, the fruit hit waits 0.8 s;
// each icon carries the goal data component, left empty.
TEST_F(Boss, TheEditorsOperationsChangeNothingAndTheFruitHitWaitsFourFifthsOfASecond) {
  Open(50, ColourGoal("red", 10));
  boss->HandleEffect();
  EXPECT_EQ(boss->Goal_Boss->GetChild(0)->name(), "red");
  EXPECT_FLOAT_EQ(Contance::bossMaxHealth, 50.f);
  EXPECT_EQ(boss->textPercent->text, "100%");
  const GoalBoss* data = boss->Goal_Boss->GetChild(0)->GetComponent<GoalBoss>();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->value, 0);
  EXPECT_TRUE(data->type.empty() && data->objectType.empty() && data->color.empty());
  bool ended = false;
  auto run = [&]() -> nw::Sequence {
    co_await boss->BossHit_HoaQua();
    ended = true;
  };
  const double start = Now();
  h.engine().scheduler().Start(run(), boss->gameObject());
  while (!ended && Now() < start + 2) Step();
  EXPECT_NEAR(Now() - start, 0.8, kFrame + 1e-6);
}

// The hit that ends the health wins at once; 0.1 s after the display reaches 0 the boss plays its
// defeat, its bar turns to -45 degrees in 0.3 s and slides with the goal panel off in 1 s, and both
// are gone then.
TEST_F(Boss, TheHitThatEndsTheHealthWinsOnceAndTheDisplayShowsTheDefeat) {
  Open(15, ColourGoal("red", 10));
  // Three reds in one go: 15 - 10 = 5, then -5 wins, and the third finds the level won.
  for (auto [c, r] : {std::pair{0, 4}, std::pair{4, 2}, std::pair{3, 1}}) ClearAt(c, r);
  ASSERT_TRUE(h.Until([] { return Contance::GAME_WIN; }, 1, kFrame));
  h.Seconds(0.1, kFrame);
  EXPECT_FLOAT_EQ(Contance::bossMaxHealth, -5.f);
  ASSERT_TRUE(h.Until([&] { return boss->textPercent->text != "100%"; }, 2, kFrame));
  const double shown = Now();
  EXPECT_EQ(boss->textPercent->text, "0%") << "both hits show in the same frame";
  EXPECT_FLOAT_EQ(boss->FillAmount(), 0.f);
  nw::Handle<nw::GameObject> bar(boss->HealthbarBoss.Get()), panel(boss->goalBoss.Get());
  ASSERT_TRUE(bar && panel);
  const float barY = bar->position().y;
  EXPECT_NE(ClipOf(boss->gameObject()), "thua");
  StepTo(shown + 0.1 + kFrame);
  EXPECT_EQ(ClipOf(boss->gameObject()), "thua");
  StepTo(shown + 0.1 + 0.3 + kFrame);
  EXPECT_NEAR(bar->localRotation(), -45.f, 0.5f);
  StepTo(shown + 0.1 + 1 - kFrame);
  ASSERT_TRUE(bar && panel);
  EXPECT_NEAR(bar->position().x, 2.f, 0.1f);
  EXPECT_NEAR(bar->position().y, -5.f, 0.2f);
  EXPECT_NEAR(panel->position().x, 5.f, 0.1f);
  EXPECT_NEAR(panel->position().y, barY - 5.f, 0.2f);
  StepTo(shown + 0.1 + 1 + 2 * kFrame);
  EXPECT_FALSE(bar) << "gone a second after the defeat";
  EXPECT_FALSE(panel);
}

// A throw on the move that used the last one does nothing: no hold of the board, no sound.
TEST_F(Boss, AThrowOnTheLastMoveDoesNothing) {
  Open(100, ColourGoal("red", 1),
       R"("bossScripts": [{"quantity": 2, "data": 1, "object_type": "ice_cage", "spawn_time": 3}])");
  GameManager::MOVE = 0;
  audio.ClearStarted();
  const std::string before = Board();
  boss->BossDropObstacle_Blocker();
  EXPECT_EQ(gp->gameInterceptorCount, 0);
  EXPECT_EQ(Heard("boss_drop_item"), 0);
  h.Seconds(1.2, kFrame);
  EXPECT_EQ(Board(), before);
}

// The label shows the percentage rounded to the nearest whole number, halves to the even one; "1%"
// while the boss lives below one per cent; "0%" once it is beaten. A colour with two goals hits the
// first.
TEST_F(Boss, TheLabelRoundsHalvesToEvenShowsOnePercentBelowOneAndZeroWhenBeaten) {
  Open(1000, ColourGoal("red", 35) + "," + ColourGoal("blue", 960) + "," + ColourGoal("red", 1));
  const auto hitAndShow = [&](int c, int r) {
    const float health = Contance::bossMaxHealth;
    ClearAt(c, r);
    EXPECT_TRUE(h.Until([&] { return Contance::bossMaxHealth != health; }, 1, kFrame));
    h.Seconds(1.0 + kFrame, kFrame);
    return boss->textPercent->text;
  };
  EXPECT_EQ(hitAndShow(0, 4), "96%") << "96.5 per cent";
  EXPECT_FLOAT_EQ(Contance::bossMaxHealth, 965.f) << "the first red goal";
  EXPECT_EQ(hitAndShow(1, 4), "1%") << "0.5 per cent";
  EXPECT_FALSE(Contance::GAME_WIN);
  EXPECT_EQ(hitAndShow(2, 3), "0%");
  EXPECT_TRUE(Contance::GAME_WIN);
}

// The goal icons show the goals' pictures in the level's order.
TEST_F(Boss, EachGoalIconShowsThePictureOfItsGoal) {
  const auto objectGoal = [](const char* word) {
    return fmt::format(R"({{"type": "boss", "object_type": "{}", "value": 1}})", word);
  };
  Open(100, ColourGoal("blue", 1) + "," + ColourGoal("purple", 1) + "," + objectGoal("muffin") + "," +
                ColourGoal("red", 1) + "," + objectGoal("yogurt") + "," + objectGoal("honey"));
  std::vector<std::string> pictures;
  for (size_t i = 0; i < 6; ++i)
    pictures.push_back(boss->Goal_Boss->GetChild(i)->GetComponent<nw::SpriteRenderer>()->sprite);
  EXPECT_EQ(pictures, (std::vector<std::string>{"fruit_blue", "fruit_purple", "muffin_1", "fruit_red",
                                                "yogurt", "honey"}));
  Open(100, ColourGoal("yellow", 1) + "," + ColourGoal("green", 1) + "," + ColourGoal("orange", 1) + "," +
                objectGoal("cow") + "," + objectGoal("coconut_2"));
  pictures.clear();
  for (size_t i = 0; i < 5; ++i)
    pictures.push_back(boss->Goal_Boss->GetChild(i)->GetComponent<nw::SpriteRenderer>()->sprite);
  EXPECT_EQ(pictures,
            (std::vector<std::string>{"fruit_yellow", "fruit_green", "fruit_orange", "cow", "coconut_2"}));
}

// The out-of-moves offer tells the player the share of health the bar shows.
TEST_F(Boss, TheOutOfMovesOfferTellsThePercentageLeftOnTheBar) {
  Open(50, ColourGoal("red", 10), "", "", kQuiet, 1);
  ClearAt(0, 4);
  ASSERT_TRUE(h.Until([] { return Contance::bossMaxHealth < 50; }, 1, kFrame));
  h.Seconds(1.0 + kFrame, kFrame);
  ASSERT_EQ(boss->textPercent->text, "80%");
  Grid* from = nullptr;
  Grid* to = nullptr;
  ASSERT_TRUE(mc->GetHelpSwap(from, to));
  Drag(from, to);
  PopupGame* popup = gp->popupGame.Get();
  ASSERT_TRUE(h.Until([&] { return popup->outOfMoveShown; }, 20, kFrame));
  std::string shown = boss->textPercent->text;
  ASSERT_NE(shown, "80%") << "the move's reds hit the boss too";
  shown.pop_back();
  EXPECT_EQ(popup->txtSuccessLose->text, "Only " + shown + " % to defeat the boss");
}

// In a level with drops the hit is silent from the move that ends with the warning until the
// throw has reset the count, and once the boss is beaten; without drops every hit sounds.
TEST_F(Boss, TheHitSoundIsSilentAroundADropAndAtTheWinOfALevelWithDrops) {
  struct Case {
    const char* name;
    int spawnTime, movesSinceDrop;
    bool kills, heard;
  };
  const Case cases[] = {
      {"two moves before the drop", 3, 0, false, true},
      {"the move before the warning", 3, 1, false, true},
      {"between the warning and the drop", 3, 2, false, false},
      {"the killing hit with drops", 3, 0, true, false},
      {"no drops", 0, 2, false, true},
      {"the killing hit without drops", 0, 2, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.kills ? 10 : 100, ColourGoal("red", 10),
         fmt::format(
             R"("bossScripts": [{{"quantity": 1, "data": 1, "object_type": "sugar", "spawn_time": {}}}])",
             c.spawnTime));
    GameManager::SPAW_TIME = c.movesSinceDrop;
    audio.ClearStarted();
    ClearAt(0, 4);
    ASSERT_TRUE(h.Until([&] { return Contance::bossMaxHealth < (c.kills ? 10 : 100); }, 1, kFrame));
    h.Seconds(1.0 + 2 * kFrame, kFrame);
    EXPECT_NE(boss->textPercent->text, "100%") << "the hit has shown";
    EXPECT_EQ(Heard("attacked_boss"), c.heard ? 1 : 0);
  }
}

// Layer-16 cells 1_1, 3_3 and 4_4 (a hole here): two caged pieces land on two of the free ones.
// The board is held 1.01 s; each obstacle flies 1 s, swells to 1.3 from 0.2 s after landing and is
// back at its size, tinted white, by 0.48 s after.
TEST_F(Boss, AThrowPutsCagedPiecesOnTheMarkedCellsAndReleasesTheBoardOnce) {
  const std::string layers =
      R"("16": {"1_1": {"type": "blocker"}, "3_3": {"type": "blocker"}, "0_0": {"type": "blocker"}})";
  Open(
      100, ColourGoal("red", 1),
      R"("bossScripts": [{"quantity": 2, "data": 1, "object_type": "ice_cage", "delay": 1, "type": "throw", "spawn_time": 3}])",
      layers);
  Contance::BOSS_DROP_BLOCK = true;  // as the turn end sets it
  audio.ClearStarted();
  boss->BossDropObstacle_Blocker();
  EXPECT_EQ(gp->gameInterceptorCount, 1);
  EXPECT_EQ(Heard("boss_drop_item"), 1);
  EXPECT_EQ(ClipOf(boss->gameObject()), "tung vat can");
  std::vector<std::pair<Grid*, Ref<Tile>>> thrown;
  for (auto [c, r] : {std::pair{1, 1}, std::pair{3, 3}, std::pair{0, 0}})
    if (Tile* t = TileAt(c, r); t && t->tileData.tileModifierType == TileData::TileModifierType::ice_cage)
      thrown.emplace_back(Cell(c, r), Ref<Tile>(t));
  ASSERT_EQ(thrown.size(), 2u);
  // In flight the obstacles draw above the board's pieces.
  for (const auto& [cell, piece] : thrown) {
    EXPECT_EQ(piece->mainRender->sortingLayerName, "Item");
    EXPECT_GT(nw::SortingLayers::Index("Item"), nw::SortingLayers::Index("Tile"));
  }
  const double start = Now();
  double landed = -1;
  while (Now() + 1e-9 < start + 1.01 - kFrame) {
    Step();
    ASSERT_EQ(gp->gameInterceptorCount, 1) << Now() - start;
    const nw::Vec3 at = thrown[0].second->gameObject()->position();
    if (landed < 0 && nw::Vec3::Distance(at, thrown[0].first->gameObject()->position()) < 1e-3f)
      landed = Now() - start;
  }
  EXPECT_NEAR(landed, 1.0, 2 * kFrame) << "the flight";
  h.Seconds(2 * kFrame, kFrame);
  EXPECT_EQ(gp->gameInterceptorCount, 0);
  EXPECT_FALSE(Contance::BOSS_DROP_BLOCK);
  float biggest = 0;
  while (Now() < start + 1.5) {
    biggest = std::max(biggest, thrown[0].second->gameObject()->localScale().x);
    Step();
  }
  EXPECT_NEAR(biggest, 1.3f, 0.02f);
  for (const auto& [cell, piece] : thrown) {
    EXPECT_NEAR(piece->gameObject()->localScale().x, 1.f, 1e-4f);
    EXPECT_EQ(piece->mainRender->color, nw::Color::white());
    EXPECT_EQ(piece->mainRender->sortingLayerName, "Tile");
    EXPECT_LT(nw::Vec3::Distance(piece->gameObject()->position(), cell->gameObject()->position()), 1e-3f);
  }
  ASSERT_TRUE(Settle());
}

// Without marked cells the obstacles go to cells of the whole board, never twice to one cell in a
// throw, and a caged piece takes any of the six colours.
TEST_F(Boss, AThrowOverTheWholeBoardHitsEachCellOnceAndCagesPiecesOfEveryColour) {
  Open(100, ColourGoal("red", 1),
       R"("bossScripts": [{"quantity": 12, "data": 1, "object_type": "ice_cage", "spawn_time": 3}])");
  Contance::BOSS_DROP_BLOCK = true;
  boss->BossDropObstacle_Blocker();
  h.Seconds(1.01 + 2 * kFrame, kFrame);
  int caged = 0;
  std::set<TileData::TileColor> colours;
  for (int c = 0; c < Contance::width; ++c)
    for (int r = 0; r < Contance::height; ++r)
      if (const Tile* t = TileAt(c, r);
          t && t->tileData.tileModifierType == TileData::TileModifierType::ice_cage) {
        ++caged;
        colours.insert(t->tileData.tileColor);
      }
  EXPECT_EQ(caged, 12);
  EXPECT_GE(colours.size(), 4u) << "random colours, not the pool's";
}

// More obstacles than plain pieces: one flies to each plain piece and no cell gets a second one.
TEST_F(Boss, AThrowOfMoreObstaclesThanPlainPiecesHitsEachOfThemOnce) {
  Open(100, ColourGoal("red", 1),
       R"("bossScripts": [{"quantity": 12, "data": 1, "object_type": "ice_cage", "spawn_time": 3}])", "",
       {"R B G", "B Y R", "G G R"});
  Contance::BOSS_DROP_BLOCK = true;
  boss->BossDropObstacle_Blocker();
  h.Seconds(0.5, kFrame);
  int flying = 0;
  for (const auto& root : nw::SceneManager::GetActiveScene()->roots())
    for (const Tile* t : root->GetComponentsInChildren<Tile>())
      flying += t->gameObject()->activeInHierarchy() && std::abs(t->gameObject()->position().z) > 0.1f;
  EXPECT_EQ(flying, 9) << "one for each of the nine cells";
}

TEST_F(Boss, AThrowWithNoFreeMarkedCellThrowsNothingAndStillReleasesTheBoard) {
  std::vector<std::string> rows = kQuiet;
  rows[4] = "row_breaker/R G B Y G";  // 0_0 holds a special: never a target
  Open(100, ColourGoal("red", 1),
       R"("bossScripts": [{"quantity": 2, "data": 1, "object_type": "sugar", "spawn_time": 3}])",
       R"("16": {"0_0": {"type": "blocker"}})", rows);
  const Tile* before = TileAt(0, 0);
  Contance::BOSS_DROP_BLOCK = true;
  boss->BossDropObstacle_Blocker();
  h.Seconds(1.01 + 2 * kFrame, kFrame);
  EXPECT_EQ(gp->gameInterceptorCount, 0);
  EXPECT_FALSE(Contance::BOSS_DROP_BLOCK);
  EXPECT_EQ(TileAt(0, 0), before);
  // A record that throws nothing ends the pending drop at once.
  Contance::bossScripts.quantity_B = 0;
  Contance::BOSS_DROP_BLOCK = true;
  boss->BossDropObstacle_Blocker();
  EXPECT_FALSE(Contance::BOSS_DROP_BLOCK);
  EXPECT_EQ(gp->gameInterceptorCount, 0);
}

// ---- clear juice ----

class ClearJuice : public ModeCharacters {
 protected:
  // `crackers` fills layer 10, where "data" is the number of layers on a cell. The character's
  // count comes from their sum, so data 2 and data 1 give 3.
  void Open(const std::string& crackers) {
    Load(ModeLevel(kQuiet, "clear_juice",
                   Goals(R"({"type": "cracker", "object_type": "cracker", "value": 3})"),
                   R"("10": {)" + crackers + "}"));
    ASSERT_TRUE(Settle());
    juice = Root<Clear_JuiceScript>("ClearJuice");
    ASSERT_TRUE(juice && juice->countCrack);
  }
  Clear_JuiceScript* juice = nullptr;
};

TEST_F(ClearJuice, EachBrokenLayerCountsAtOnceAndTheLastWins) {
  Open(R"("1_1": {"type": "cracker", "data": 2}, "3_3": {"type": "cracker", "data": 1})");
  EXPECT_EQ(juice->countCrack->text, "3");
  int score = Contance::SCORE;
  ClearAt(1, 1);
  EXPECT_EQ(juice->crackToCollect, 2) << "counted at the break";
  EXPECT_EQ(Contance::SCORE - score, 30) << "the plain piece at once";
  EXPECT_EQ(juice->countCrack->text, "3") << "shown when the cracker lands";
  score = Contance::SCORE;
  ASSERT_TRUE(h.Until([&] { return juice->countCrack->text == "2"; }, 2, kFrame));
  EXPECT_EQ(Contance::SCORE - score, 20) << "the cracker eaten";
  // The cell's second layer breaks with its next piece.
  Tile* t = o.poolingManager->GetTile();
  t->SetTileData(TileData(TileData::TileType::match_object, TileData::TileModifierType::none,
                          TileData::TileColor::orange, 0));
  t->UpdateTileDisplay();
  Cell(1, 1)->SetTile(t, true);
  ClearAt(1, 1);
  EXPECT_EQ(juice->crackToCollect, 1);
  EXPECT_FALSE(Contance::GAME_WIN);
  ClearAt(3, 3);
  EXPECT_EQ(juice->crackToCollect, 0);
  EXPECT_TRUE(Contance::GAME_WIN) << "won at the last break, before its cracker lands";
  nw::Handle<nw::GameObject> character(juice->gameObject());
  ASSERT_TRUE(h.Until([&] { return juice->countCrack->text == "0"; }, 2, kFrame));
  const double ate = Now();
  EXPECT_FALSE(juice->countCrack->gameObject()->activeSelf()) << "the counter gives way to the done mark";
  EXPECT_TRUE(juice->finish->activeSelf());
  EXPECT_EQ(ClipOf(character.Get()), "thang");
  // A cracker breaking after the win still flies and scores, and the character leaves once.
  juice->MoveCrackFinish(Cell(2, 2));
  EXPECT_EQ(juice->crackToCollect, 0);
  ExpectWalkOff(character, juice->Bg_item.Get(), ate, {-10, character->position().y - 5, 0});
  juice = nullptr;
}

// After each cracker the character eats ("an banh") and sits again, or worries from 10 moves
// left on; the plate behind its counter pulses to 0.68 of its size and back in two legs of
// 0.2655 s.
TEST_F(ClearJuice, AfterEatingTheCharacterSitsOrWorriesByTheMovesLeft) {
  for (const auto& [moves, after] : {std::pair{11, "ngoi"}, std::pair{10, "lo lang"}}) {
    SCOPED_TRACE(moves);
    ResetGameWideState();
    Open(R"("1_1": {"type": "cracker", "data": 2})");
    GameManager::MOVE = moves;
    nw::GameObject* plate = juice->Bg_item.Get();
    ASSERT_TRUE(plate);
    ClearAt(1, 1);
    ASSERT_TRUE(h.Until([&] { return juice->countCrack->text == "1"; }, 2, kFrame));
    const double ate = Now();
    EXPECT_EQ(ClipOf(juice->gameObject()), "an banh");
    float smallest = 1;
    double at = 0;
    while (Now() < ate + 0.6) {
      if (plate->localScale().x < smallest) {
        smallest = plate->localScale().x;
        at = Now() - ate;
      }
      Step();
    }
    EXPECT_NEAR(smallest, 0.68f, 0.01f);
    EXPECT_NEAR(at, 0.2655, 2 * kFrame);
    EXPECT_NEAR(plate->localScale().x, 1.f, 1e-4f) << "back after the second leg";
    EXPECT_EQ(ClipAfter(juice->gameObject(), "an banh"), after);
  }
}

// The crackers are made with the board: a broken layer flies one of them and parks it again.
TEST_F(ClearJuice, TheCrackersAreReadyWhenTheLevelOpensAndComeBackAfterTheirFlight) {
  Open(R"("1_1": {"type": "cracker", "data": 2})");
  // A reference to the live list, so each later size() shows the pool as it is at that moment.
  const PoolingManager::EffectList& parked = o.poolingManager->List_Effect_Cracker;
  ASSERT_EQ(parked.size(), 50u);
  // Crackers are taken from the front and parked at the back, so this one must turn up last after
  // its flight.
  const nw::GameObject* first = parked.front().Get();
  ClearAt(1, 1);
  EXPECT_EQ(parked.size(), 49u) << "taken from the pool, not made";
  h.Seconds(1.5, kFrame);
  EXPECT_EQ(parked.size(), 50u);
  EXPECT_EQ(parked.back().Get(), first) << "the same cracker, parked again";
}

TEST_F(ClearJuice, ACrackerLandingAfterTheCharacterIsGoneGoesBackToItsPool) {
  Open(R"("1_1": {"type": "cracker", "data": 1})");
  const size_t parked = o.poolingManager->List_Effect_Cracker.size();
  const int score = Contance::SCORE;
  ClearAt(1, 1);
  // Destroyed while the cracker is in the air: the break has been counted, but nobody is left to
  // receive it.
  nw::GameObject::Destroy(juice->gameObject());
  h.Seconds(1.5, kFrame);
  // The cracker taken at the break comes back, so the size is as before. Had the pool been empty,
  // a newly made one would join it, giving 1 instead of 0.
  EXPECT_EQ(o.poolingManager->List_Effect_Cracker.size(), parked + (parked == 0 ? 1 : 0));
  EXPECT_EQ(Contance::SCORE - score, 30) << "not eaten: no cracker points";
}

// ---- popsicles ----

class Popsicles : public ModeCharacters {
 protected:
  // Layer 4 holds the popsicles, each named by one cell and a size, and layer 8 the ice over them,
  // where "data" is the strength.
  void Open(const std::string& popsicles, const std::string& ice) {
    Load(ModeLevel(kQuiet, "popsicle",
                   Goals(R"({"type": "popsicle", "object_type": "popsicle", "value": 2})"),
                   R"("4": {)" + popsicles + R"(}, "8": {)" + ice + "}"));
    ASSERT_TRUE(Settle());
    controller = o.popsicleController;
    ASSERT_TRUE(controller && controller->countPopsicle);
  }
  PopsicleController* controller = nullptr;
};

TEST_F(Popsicles, APopsicleIsFreedOnlyWhenItsLastIceBreaksAndTheLastWins) {
  // A 1x2 at the right edge (4_4 over 4_3) and a 2x2 (0_1 to 1_0); 0_0 has ice of strength 2.
  Open(
      R"("4_4": {"type": "popsicle", "data": "set_1x2"}, "0_1": {"type": "popsicle", "data": "set_2x2"})",
      R"("4_4": {"type": "ice", "data": 1}, "4_3": {"type": "ice", "data": 1}, "0_1": {"type": "ice", "data": 1},
          "1_1": {"type": "ice", "data": 1}, "0_0": {"type": "ice", "data": 2}, "1_0": {"type": "ice", "data": 1})");
  ASSERT_EQ(controller->popsicleList.size(), 2u);
  EXPECT_EQ(controller->popsicleList[0]->gridList.size(), 2u) << "no cell wrapped onto the next row";
  EXPECT_EQ(controller->countPopsicle->text, "2");
  ClearAt(4, 4);
  EXPECT_EQ(controller->popsicleList.size(), 2u);
  ClearAt(4, 3);
  const double freed = Now();
  EXPECT_EQ(controller->popsicleList.size(), 1u) << "the 1x2 is free";
  EXPECT_FALSE(Contance::GAME_WIN);
  for (auto [c, r] : {std::pair{0, 1}, std::pair{1, 1}, std::pair{1, 0}, std::pair{0, 0}}) ClearAt(c, r);
  EXPECT_EQ(controller->popsicleList.size(), 1u) << "0_0 keeps one strength";
  // The freed 1x2 flies for 0.25 + 1 + 1 s into the bowl; the mascot eats it ("an kem") and 0.05 s
  // later the counter drops and 200 points are scored.
  // Its star burst shows 0.25 s after it is freed and goes back to its pool 1.5 s later.
  const PoolingManager::EffectList& stars = o.poolingManager->List_Effect_Star_Popsicle;
  const size_t parked = stars.size();
  StepTo(freed + 0.25 + 1.5 - 2 * kFrame);
  EXPECT_EQ(stars.size(), parked > 0 ? parked - 1 : 0) << "the burst is out";
  StepTo(freed + 0.25 + 1.5 + 2 * kFrame);
  EXPECT_EQ(stars.size(), parked > 0 ? parked : 1) << "and back";
  nw::GameObject* mascotObj = controller->ObjectPopsicle.Get();
  GameManager::MOVE = 10;
  ASSERT_TRUE(h.Until([&] { return ClipOf(mascotObj) == "an kem"; }, 3, kFrame));
  EXPECT_NEAR(Now() - freed, 2.25, 3 * kFrame);
  EXPECT_EQ(controller->countPopsicle->text, "2");
  int score = Contance::SCORE;
  ASSERT_TRUE(h.Until([&] { return controller->countPopsicle->text == "1"; }, 1, kFrame));
  EXPECT_NEAR(Now() - freed, 2.3, 4 * kFrame);
  EXPECT_EQ(Contance::SCORE - score, 200);
  EXPECT_EQ(ClipAfter(mascotObj, "an kem"), "lo lang") << "10 moves left";
  Tile* t = o.poolingManager->GetTile();
  t->SetTileData(TileData(TileData::TileType::match_object, TileData::TileModifierType::none,
                          TileData::TileColor::orange, 0));
  t->UpdateTileDisplay();
  Cell(0, 0)->SetTile(t, true);
  ClearAt(0, 0);
  EXPECT_TRUE(controller->popsicleList.empty());
  EXPECT_TRUE(Contance::GAME_WIN) << "won when the last is freed";
  nw::Handle<nw::GameObject> mascot(mascotObj);
  ASSERT_TRUE(h.Until([&] { return controller->countPopsicle->text == "0"; }, 3, kFrame));
  const double ate = Now();
  EXPECT_EQ(controller->countPopsicle->gameObject()->activeSelf(), false);
  EXPECT_TRUE(controller->finish->activeSelf());
  EXPECT_EQ(ClipOf(mascotObj), "thang");
  ExpectWalkOff(mascot, controller->item.Get(), ate, {-10, controller->gameObject()->position().y, 0});
}

// A popsicle whose record covers no cell of the board is never freed: the builder says so, ice
// hits free only the popsicle under them, and the level is not won while the other one waits.
TEST_F(Popsicles, APopsicleThatCoversNoCellIsNeverFreed) {
  nw::LogCapture log;
  Open(R"("4_4": {"type": "popsicle", "data": "set_1x1"}, "7_1": {"type": "popsicle", "data": "set_1x1"})",
       R"("4_4": {"type": "ice", "data": 1}, "0_0": {"type": "ice", "data": 1})");
  ASSERT_EQ(controller->popsicleList.size(), 2u);
  EXPECT_TRUE(controller->popsicleList[1]->gridList.empty());
  EXPECT_TRUE(log.Contains("it can never be freed")) << "the builder's warning";
  ClearAt(0, 0);
  EXPECT_EQ(controller->popsicleList.size(), 2u) << "an ice hit elsewhere frees neither";
  ClearAt(4, 4);
  ASSERT_EQ(controller->popsicleList.size(), 1u);
  EXPECT_TRUE(controller->popsicleList[0]->gridList.empty());
  EXPECT_FALSE(Contance::GAME_WIN);
}

// The older counter component: it shows the level's popsicles, a popsicle flies into its bowl in
// 0.2 + 0.5 s and the landing counts one down with the mascot eating.
TEST_F(Popsicles, TheOlderPopsicleCounterFliesAndCountsDown) {
  Open(R"("4_4": {"type": "popsicle", "data": "set_1x1"}, "0_1": {"type": "popsicle", "data": "set_1x1"})",
       R"("4_4": {"type": "ice", "data": 1}, "0_1": {"type": "ice", "data": 1})");
  nw::GameObject* obj = nw::GameObject::Create("PopsicleScript");
  obj->AddComponent<nw::SkeletonAnimation>()->SetSkeleton(CustomerArt::Skeleton("mascot"));
  auto* script = obj->AddComponent<PopsicleScript>();
  nw::GameObject* counter = nw::GameObject::Create("Count", obj);
  script->countPopsicle = counter->AddComponent<nw::TextRenderer>();
  script->item = nw::GameObject::Create("Bowl", obj);
  script->item->SetPosition({3, 5, 0});
  Step();
  EXPECT_EQ(script->countPopsicle->text, "2");
  nw::GameObject* flyer = nw::GameObject::Create("Flyer");
  flyer->SetLocalScale({2, 2, 1});
  flyer->SetLocalRotation(90);
  script->MovePopsicleFinish(flyer);
  h.Seconds(0.2, kFrame);
  EXPECT_NEAR(flyer->localScale().x, 1.f, 1e-3f);
  EXPECT_NEAR(flyer->localRotation(), 0.f, 1e-3f);
  EXPECT_EQ(script->countPopsicle->text, "2");
  h.Seconds(0.55, kFrame);
  EXPECT_NEAR(flyer->position().x, 3.f, 1e-3f);
  EXPECT_EQ(script->countPopsicle->text, "1");
  EXPECT_EQ(ClipOf(obj), "an kem");
  h.Seconds(0.25, kFrame);
  EXPECT_NEAR(script->item->localScale().x, 0.7f, 0.05f) << "the bowl squashed";
  h.Seconds(0.35, kFrame);
  EXPECT_NEAR(script->item->localScale().x, 0.5f, 1e-3f);
}

// ---- the characters at the end of a level ----

struct EndClipCase {
  const char* name;
  const char* mode;
  const char* keys;
  const char* layers;
  const char* worried;  // from ten moves left on; "" for none
  const char* lost;     // when the moves run out
};

// The order customers, the boss, the popsicle mascot and the cracker eater: worried when the moves
// run low, their lose clip when they run out, and back in their seat once five moves are bought.
class EndClips : public ModeCharacters, public ::testing::WithParamInterface<EndClipCase> {
 protected:
  std::vector<nw::GameObject*> Characters() const {
    const std::string mode = GetParam().mode;
    std::vector<nw::GameObject*> out;
    if (mode == "order_fulfillment") {
      for (const Ref<CharacterScript>& c : o.effectController->loadModeGame->listGoalCurrent)
        if (c) out.push_back(c->gameObject());
    } else if (mode == "boss_battle") {
      out.push_back(Root<BossScript>("BossScript")->gameObject());
    } else if (mode == "popsicle") {
      out.push_back(o.popsicleController->ObjectPopsicle.Get());
    } else {
      out.push_back(Root<Clear_JuiceScript>("ClearJuice")->gameObject());
    }
    return out;
  }
  nw::MemoryPrefs store;
  nw::PrefsScope scope{store};
};

TEST_P(EndClips, LowMovesWorryRunningOutSaddensAndBoughtMovesSeatThemAgain) {
  const EndClipCase& c = GetParam();
  persistent_objects::MakeRoot();
  Load(ModeLevel(kQuiet, c.mode, c.keys, c.layers));
  ASSERT_TRUE(Settle());
  if (std::string(c.mode) == "order_fulfillment") {
    ASSERT_TRUE(h.Until(
        [&] {
          const auto& seated = o.effectController->loadModeGame->listGoalCurrent;
          return seated.size() == 3 &&
                 std::all_of(seated.begin(), seated.end(),
                             [](const Ref<CharacterScript>& s) { return s && s->actived; });
        },
        10, kFrame));
    h.Seconds(1, kFrame);
  }
  const std::vector<nw::GameObject*> characters = Characters();
  ASSERT_FALSE(characters.empty());
  const auto clips = [&] {
    std::vector<std::string> out;
    for (nw::GameObject* ch : characters) out.push_back(ClipOf(ch));
    return out;
  };
  const auto all = [&](const std::string& clip) { return std::vector<std::string>(characters.size(), clip); };
  ASSERT_EQ(clips(), all("ngoi"));

  gp->StateOrderSOS();
  EXPECT_EQ(clips(), all(*c.worried ? c.worried : "ngoi"));
  Step(180);
  EXPECT_EQ(clips(), all(*c.worried ? c.worried : "ngoi")) << "looped";

  gp->StateLoseCharacter();
  EXPECT_EQ(clips(), all(c.lost));
  Step(180);
  EXPECT_EQ(clips(), all(c.lost)) << "looped";

  // Five moves for 25 coins: 0.2 s later the characters sit again.
  nw::Prefs::SetInt("COIN", 25);
  Contance::BOSS_DROP_BLOCK = true;
  GameManager::SPAW_TIME = 2;
  PopupGame* popup = gp->popupGame.Get();
  popup->ShowPopupOutOfMove();
  popup->Button_Buy();
  h.Seconds(0.2 + 2 * kFrame, kFrame);
  EXPECT_EQ(clips(), all("ngoi"));
  if (std::string(c.mode) == "boss_battle") {
    EXPECT_FALSE(Contance::BOSS_DROP_BLOCK) << "the pending drop is called off";
    EXPECT_EQ(GameManager::SPAW_TIME, 0) << "the moves to the next drop count again";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, EndClips,
    ::testing::Values(
        EndClipCase{
            "order", "order_fulfillment",
            R"("goals": [{"type": "order", "object_type": "match_object", "color": "red", "value": 30},
                       {"type": "order", "object_type": "match_object", "color": "blue", "value": 30},
                       {"type": "order", "object_type": "match_object", "color": "green", "value": 30},
                       {"type": "order", "object_type": "match_object", "color": "yellow", "value": 30}])",
            "", "lo lang", "thua"},
        EndClipCase{
            "boss", "boss_battle",
            R"("bossMaxHealth": 100, "goals": [{"type": "boss", "object_type": "match_object", "color": "red", "value": 1}])",
            "", "", "thang"},
        EndClipCase{
            "popsicle", "popsicle",
            R"("goals": [{"type": "popsicle", "object_type": "popsicle", "value": 1}])",
            R"("4": {"1_1": {"type": "popsicle", "data": "set_1x1"}}, "8": {"1_1": {"type": "ice", "data": 1}})",
            "lo lang", "thua"},
        EndClipCase{"clear_juice", "clear_juice",
                    R"("goals": [{"type": "cracker", "object_type": "cracker", "value": 1}])",
                    R"("10": {"1_1": {"type": "cracker", "data": 1}})", "lo lang", "thua"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a hint-played run of each mode's shipped level ----

struct ShippedCase {
  const char* name;
  int level;
  std::uint32_t seed;
};

// Stands apart from the fixtures above: each case brings its own seed and so makes its own engine.
class ShippedModes : public ::testing::TestWithParam<ShippedCase> {};

// Plays the game's own hints until the level ends. It does not ask for a win, only that the level
// comes to a proper end with its dialog shown and the board at rest.
TEST_P(ShippedModes, AHintPlayedRunEndsWonOrLostWithTheBoardIdle) {
  const ShippedCase& c = GetParam();
  nw::test::Headless h(c.seed);
  // The statics still hold what an earlier test left, so they are reset before the level number is
  // set and the scene opened.
  Contance::ResetAllForTests();
  Contance::NUMBER_LEVEL = c.level;
  const GamePlayScene::Objects o = GamePlayScene::Open(
      GamePlayScene::FileSource(std::string(NW_SOURCE_DIR) + "/assets/levels/levels.json"));
  GamePlayController* gp = o.gamePlayController;
  MapController* mc = o.mapController;
  ASSERT_TRUE(gp && mc);
  bool opened = false;
  ASSERT_TRUE(nw::test::SettleBoard(h, *gp, *mc, opened, 60, kFrame));
  // The bound of 60 turns ends the run even if no move is ever spent.
  for (int turn = 0; turn < 60 && !Contance::GAME_WIN && !Contance::GAME_LOSE && GameManager::MOVE > 0;
       ++turn) {
    Grid* from = nullptr;
    Grid* to = nullptr;
    // No swap to offer means the board has to be mixed first. The wait uses up a turn, so a board
    // that never recovers cannot loop for ever.
    if (!mc->GetHelpSwap(from, to)) {
      h.Seconds(3, kFrame);  // a reshuffle
      continue;
    }
    // The 30 frames after the release give the swap time to start; checked at once, the board
    // could still look idle and the next turn would begin too early.
    nw::test::DragTouch(*nw::Camera::main(), from, to,
                        [&](nw::TouchPhase phase) { h.Frames(phase == nw::TouchPhase::Ended ? 30 : 1); });
    ASSERT_TRUE(nw::test::SettleBoard(h, *gp, *mc, opened, 60, kFrame)) << "turn " << turn;
  }
  PopupGame* popup = gp->popupGame.Get();
  ASSERT_TRUE(popup);
  // Any of the three dialogs will do, as running out of moves brings up an offer before the loss.
  EXPECT_TRUE(
      h.Until([&] { return popup->winShown || popup->loseShown || popup->outOfMoveShown; }, 40, kFrame))
      << "the level's end dialog";
  EXPECT_TRUE(Contance::GAME_WIN || Contance::GAME_LOSE) << "moves left " << GameManager::MOVE;
  // Neither the board nor any single cell may still be working once the dialog is up.
  EXPECT_FALSE(mc->isProcessing || mc->HasProcessingGrids());
}

// The seed fixes the random draws, so a failing run can be repeated with the same moves.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedModes,
                         ::testing::Values(ShippedCase{"boss", 4, 3}, ShippedCase{"popsicle", 7, 3},
                                           ShippedCase{"clear_juice", 9, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
