// The boss, the cracker eater and the popsicles as the player sees them: hits taken at once and
// shown a second later, the boss's throws, crackers counted per broken layer and flown into the
// character, popsicles freed when their last ice breaks; on the game scene, headless.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "board/pooling_manager.h"
#include "modes/boss_script.h"
#include "modes/clear_juice_script.h"
#include "modes/customer_art.h"
#include "modes/popsicle_controller.h"
#include "modes/popup_game.h"
#include "pieces/piece_scene.h"
#include "platform/clip/skeleton.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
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
  std::string level = Level(rows, moves);
  const std::string from = R"("mode": "order_fulfillment")";
  level.replace(level.find(from), from.size(), fmt::format(R"("mode": "{}", {})", mode, keys));
  const std::string at = R"("layers": {)";
  if (!layers.empty()) level.insert(level.find(at) + at.size(), layers + ",");
  return level;
}

std::string Goals(const std::string& list) {
  return R"("goals": [)" + list + "]";
}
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
};

// ---- boss ----

class Boss : public ModeCharacters {
 protected:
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
  BossScript* boss = nullptr;
};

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
  while (Now() + 1e-9 < hit + BossScript::HIT_DELAY - kFrame) Step();
  EXPECT_EQ(boss->textPercent->text, "100%");
  Step();
  EXPECT_EQ(boss->textPercent->text, "80%");
  EXPECT_NEAR(boss->FillAmount(), 0.8f, 1e-5f);
  EXPECT_EQ(ClipOf(boss->gameObject()), "trung nuoc qua") << "the hit clip, then idle again";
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

TEST_F(Boss, TheHitThatEndsTheHealthWinsOnceAndTheDisplayShowsTheDefeat) {
  Open(15, ColourGoal("red", 10));
  // Three reds in one go: 15 - 10 = 5, then -5 wins, and the third finds the level won.
  for (auto [c, r] : {std::pair{0, 4}, std::pair{4, 2}, std::pair{3, 1}}) ClearAt(c, r);
  ASSERT_TRUE(h.Until([] { return Contance::GAME_WIN; }, 1, kFrame));
  h.Seconds(0.1, kFrame);
  EXPECT_FLOAT_EQ(Contance::bossMaxHealth, -5.f);
  ASSERT_TRUE(h.Until([&] { return boss->textPercent->text != "100%"; }, 2, kFrame));
  EXPECT_EQ(boss->textPercent->text, "0%") << "both hits show in the same frame";
  EXPECT_FLOAT_EQ(boss->FillAmount(), 0.f);
  h.Seconds(0.2, kFrame);
  EXPECT_EQ(ClipOf(boss->gameObject()), "thua");
  h.Seconds(1.2, kFrame);
  EXPECT_FALSE(boss->HealthbarBoss) << "gone a second after the defeat";
  EXPECT_FALSE(boss->goalBoss);
}

// The out-of-moves offer tells the player the share of health the bar shows.
TEST_F(Boss, TheOutOfMovesOfferTellsThePercentageLeftOnTheBar) {
  Open(50, ColourGoal("red", 10), "", "", kQuiet, 1);
  ClearAt(0, 4);
  ASSERT_TRUE(h.Until([] { return Contance::bossMaxHealth < 50; }, 1, kFrame));
  h.Seconds(BossScript::HIT_DELAY + kFrame, kFrame);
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

// Layer-16 cells 1_1, 3_3 and 4_4 (a hole here): two caged pieces land on two of the free ones.
TEST_F(Boss, AThrowPutsCagedPiecesOnTheMarkedCellsAndReleasesTheBoardOnce) {
  const std::string layers =
      R"("16": {"1_1": {"type": "blocker"}, "3_3": {"type": "blocker"}, "0_0": {"type": "blocker"}})";
  Open(
      100, ColourGoal("red", 1),
      R"("bossScripts": [{"quantity": 2, "data": 1, "object_type": "ice_cage", "delay": 1, "type": "throw", "spawn_time": 3}])",
      layers);
  Contance::BOSS_DROP_BLOCK = true;  // as the turn end sets it
  boss->BossDropObstacle_Blocker();
  EXPECT_EQ(gp->gameInterceptorCount, 1);
  const double thrown = Now();
  while (Now() + 1e-9 < thrown + BossScript::THROW_TIME - kFrame) {
    Step();
    ASSERT_EQ(gp->gameInterceptorCount, 1) << Now() - thrown;
  }
  h.Seconds(2 * kFrame, kFrame);
  EXPECT_EQ(gp->gameInterceptorCount, 0);
  EXPECT_FALSE(Contance::BOSS_DROP_BLOCK);
  int caged = 0;
  for (auto [c, r] : {std::pair{1, 1}, std::pair{3, 3}, std::pair{0, 0}}) {
    const Tile* t = TileAt(c, r);
    if (t && t->tileData.tileModifierType == TileData::TileModifierType::ice_cage) {
      ++caged;
      EXPECT_LT(nw::Vec3::Distance(t->gameObject()->position(), Cell(c, r)->gameObject()->position()), 1e-3f);
    }
  }
  EXPECT_EQ(caged, 2);
  ASSERT_TRUE(Settle());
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
  h.Seconds(BossScript::THROW_TIME + 2 * kFrame, kFrame);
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
  const int score = Contance::SCORE;
  ClearAt(1, 1);
  EXPECT_EQ(juice->crackToCollect, 2) << "counted at the break";
  EXPECT_EQ(juice->countCrack->text, "3") << "shown when the cracker lands";
  h.Seconds(1.3, kFrame);
  EXPECT_EQ(juice->countCrack->text, "2");
  EXPECT_EQ(Contance::SCORE - score, 30 + Clear_JuiceScript::CRACKER_POINTS) << "the piece and the cracker";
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
  h.Seconds(1.3, kFrame);
  ASSERT_TRUE(character);
  EXPECT_EQ(juice->countCrack->text, "0");
  EXPECT_TRUE(juice->finish->activeSelf());
  EXPECT_EQ(ClipOf(character.Get()), "thang");
  // A cracker breaking after the win still flies and scores, and the character leaves once.
  juice->MoveCrackFinish(Cell(2, 2));
  h.Seconds(1.3, kFrame);
  EXPECT_EQ(juice->crackToCollect, 0);
  h.Seconds(6, kFrame);
  EXPECT_FALSE(character) << "walked off and removed";
  juice = nullptr;
}

// The crackers are made with the board: a broken layer flies one of them and parks it again.
TEST_F(ClearJuice, TheCrackersAreReadyWhenTheLevelOpensAndComeBackAfterTheirFlight) {
  Open(R"("1_1": {"type": "cracker", "data": 2})");
  const PoolingManager::EffectList& parked = o.poolingManager->List_Effect_Cracker;
  ASSERT_EQ(parked.size(), 50u);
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
  nw::GameObject::Destroy(juice->gameObject());
  h.Seconds(1.5, kFrame);
  EXPECT_EQ(o.poolingManager->List_Effect_Cracker.size(), parked + (parked == 0 ? 1 : 0));
  EXPECT_EQ(Contance::SCORE - score, 30) << "not eaten: no cracker points";
}

// ---- popsicles ----

class Popsicles : public ModeCharacters {
 protected:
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
  EXPECT_EQ(controller->popsicleList.size(), 1u) << "the 1x2 is free";
  EXPECT_FALSE(Contance::GAME_WIN);
  for (auto [c, r] : {std::pair{0, 1}, std::pair{1, 1}, std::pair{1, 0}, std::pair{0, 0}}) ClearAt(c, r);
  EXPECT_EQ(controller->popsicleList.size(), 1u) << "0_0 keeps one strength";
  const int score = Contance::SCORE;
  h.Seconds(2.5, kFrame);
  EXPECT_EQ(controller->countPopsicle->text, "1");
  EXPECT_GE(Contance::SCORE - score, PopsicleController::POPSICLE_POINTS);
  Tile* t = o.poolingManager->GetTile();
  t->SetTileData(TileData(TileData::TileType::match_object, TileData::TileModifierType::none,
                          TileData::TileColor::orange, 0));
  t->UpdateTileDisplay();
  Cell(0, 0)->SetTile(t, true);
  ClearAt(0, 0);
  EXPECT_TRUE(controller->popsicleList.empty());
  EXPECT_TRUE(Contance::GAME_WIN) << "won when the last is freed";
  nw::Handle<nw::GameObject> mascot(controller->ObjectPopsicle);
  h.Seconds(2.5, kFrame);
  EXPECT_EQ(controller->countPopsicle->gameObject()->activeSelf(), false);
  EXPECT_TRUE(controller->finish->activeSelf());
  h.Seconds(6, kFrame);
  EXPECT_FALSE(mascot) << "walked off and removed";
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

// ---- a hint-played run of each mode's shipped level ----

struct ShippedCase {
  const char* name;
  int level;
  std::uint32_t seed;
};

class ShippedModes : public ::testing::TestWithParam<ShippedCase> {};

TEST_P(ShippedModes, AHintPlayedRunEndsWonOrLostWithTheBoardIdle) {
  const ShippedCase& c = GetParam();
  nw::test::Headless h(c.seed);
  Contance::ResetAllForTests();
  Contance::NUMBER_LEVEL = c.level;
  const GamePlayScene::Objects o = GamePlayScene::Open(
      GamePlayScene::FileSource(std::string(NW_SOURCE_DIR) + "/assets/levels/levels.json"));
  GamePlayController* gp = o.gamePlayController;
  MapController* mc = o.mapController;
  ASSERT_TRUE(gp && mc);
  bool opened = false;
  ASSERT_TRUE(nw::test::SettleBoard(h, *gp, *mc, opened, 60, kFrame));
  for (int turn = 0; turn < 60 && !Contance::GAME_WIN && !Contance::GAME_LOSE && GameManager::MOVE > 0;
       ++turn) {
    Grid* from = nullptr;
    Grid* to = nullptr;
    if (!mc->GetHelpSwap(from, to)) {
      h.Seconds(3, kFrame);  // a reshuffle
      continue;
    }
    nw::test::DragTouch(*nw::Camera::main(), from, to,
                        [&](nw::TouchPhase phase) { h.Frames(phase == nw::TouchPhase::Ended ? 30 : 1); });
    ASSERT_TRUE(nw::test::SettleBoard(h, *gp, *mc, opened, 60, kFrame)) << "turn " << turn;
  }
  PopupGame* popup = gp->popupGame.Get();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(
      h.Until([&] { return popup->winShown || popup->loseShown || popup->outOfMoveShown; }, 40, kFrame))
      << "the level's end dialog";
  EXPECT_TRUE(Contance::GAME_WIN || Contance::GAME_LOSE) << "moves left " << GameManager::MOVE;
  EXPECT_FALSE(mc->isProcessing || mc->HasProcessingGrids());
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedModes,
                         ::testing::Values(ShippedCase{"boss", 4, 3}, ShippedCase{"popsicle", 7, 3},
                                           ShippedCase{"clear_juice", 9, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
