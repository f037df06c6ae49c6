/*
 * Follows pieces through their life on the board: hit, cleared or transformed, then returned to
 * the pool or destroyed. Score and counters change at the moment of the hit, while effects, the
 * emptying of the cell and the notice to the flow controller come later, so the tests step the
 * clock and look between those points. Kinds that leave the plain path, such as ice cubes, brownie
 * plates and cows, have tests of their own. The effect history and the played sounds serve as a
 * record of what happened.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board/game_constants.h"
#include "modes/character_script.h"
#include "modes/load_mode_game.h"
#include "support/board_fixture.h"

using namespace nw;
using T = TileData::TileType;
using C = TileData::TileColor;
using Finish = Tile::MoveFinishType;

namespace {

class BoardLifeCycle : public ::testing::Test {
 protected:
  // Compares addresses, so it finds this very piece and not one that looks like it.
  bool InPool(const Tile* t) const {
    return std::any_of(b.pool->tileList.begin(), b.pool->tileList.end(),
                       [t](const Ref<Tile>& p) { return p.Get() == t; });
  }
  size_t Count(const std::string& entry) const {
    return static_cast<size_t>(std::count(b.fx->history.begin(), b.fx->history.end(), entry));
  }
  test::BoardFixture b;
};

TEST_F(BoardLifeCycle, PlainClearTimeline) {
  b.Build({"."});
  Tile* t = b.Put(0, 0, T::match_object, C::red);
  Grid* g = b.At(0, 0);
  // The score, the colour count and the sound come at once. The colour effect follows between
  // 0.105 s and 0.125 s, and the cell is emptied between 0.23 s and 0.25 s.
  g->Damage(true);
  EXPECT_TRUE(t->isOnClearingProcess);
  EXPECT_EQ(Contance::SCORE, 30);
  EXPECT_EQ(ZelDebug::matchObjectNumbers[static_cast<size_t>(C::red)], 1);
  EXPECT_EQ(b.Played(), std::vector<std::string>{"swap_match"});

  b.StepTo(0.105);
  EXPECT_EQ(Count("color:red"), 0u);
  EXPECT_LT(t->gameObject()->localScale().x, 1.f);  // shrinking
  b.StepTo(0.125);
  EXPECT_EQ(Count("color:red"), 1u);
  b.StepTo(0.23);
  EXPECT_EQ(g->GetTile(), t);
  EXPECT_FALSE(b.mc->isProcessing);
  b.StepTo(0.25);
  EXPECT_EQ(g->GetTile(), nullptr);
  EXPECT_FALSE(t->grid);
  EXPECT_FALSE(t->isOnClearingProcess);
  EXPECT_TRUE(b.mc->isProcessing);  // the flow controller was told
  EXPECT_TRUE(b.gp->dropFlag);
  EXPECT_TRUE(InPool(t));
  // The piece enters the pool still shrunk, so its scale is not restored by the clear.
  EXPECT_LT(t->gameObject()->localScale().x, 0.1f);
  // The score label counts up to the score, ten per frame.
  b.h.Frames(5);
  EXPECT_EQ(b.coins->score->text, "30");
}

TEST_F(BoardLifeCycle, DoubleClearScoresAndCountsOnce) {
  b.Build({"."});
  Tile* t = b.Put(0, 0, T::row_breaker, C::blue);
  t->Clear();
  // The second call comes while the first clear is running and must add nothing. A piece that
  // entered the pool twice could later be handed out for two cells.
  t->Clear();
  EXPECT_EQ(Contance::SCORE, 100);
  EXPECT_EQ(ZelDebug::matchObjectNumbers[static_cast<size_t>(C::blue)], 1);
  b.StepTo(0.5);
  EXPECT_EQ(std::count_if(b.pool->tileList.begin(), b.pool->tileList.end(),
                          [t](const Ref<Tile>& p) { return p.Get() == t; }),
            1);
}

TEST_F(BoardLifeCycle, SugarWithTwoLayersNeedsTwoHits) {
  b.Build({"."});
  Tile* t = b.Put(0, 0, T::sugar, C::blue, 2);
  // Damage answers whether the hit starts a clear. The first hit just takes a layer, 2 to 1, and
  // changes the sprite; the second uses up the last layer. Together they score 50.
  EXPECT_FALSE(t->Damage());
  EXPECT_EQ(t->tileData.data, 1);
  EXPECT_EQ(t->mainRender->sprite, "sugar_1");
  EXPECT_EQ(ZelDebug::sugarNumber, 1);
  EXPECT_EQ(Count("sugar"), 1u);
  EXPECT_TRUE(t->Damage());
  EXPECT_EQ(Contance::SCORE, 50);
  b.StepTo(0.25);
  EXPECT_EQ(b.At(0, 0)->GetTile(), nullptr);
}

TEST_F(BoardLifeCycle, CombinedPieceFliesIntoItsTargetWithoutItsOwnClear) {
  b.Build({". . ."});
  Tile* special = b.Put(0, 0, T::bomb_breaker, C::green);
  Tile* target = b.Put(2, 0, T::match_object, C::green);
  // The target must be set before Clear, which then chooses the flight in place of the usual
  // shrinking. The cell is freed between 0.2 s and 0.22 s, a little sooner than in a plain clear.
  special->combinedTarget = target;
  special->Clear();
  EXPECT_EQ(Count("color:green"), 1u);
  b.StepTo(0.2);
  EXPECT_EQ(b.At(0, 0)->GetTile(), special);
  EXPECT_TRUE(NearlyEqual(special->gameObject()->localScale(), Vec3(1, 1, 1)));  // not shrunk by its kind
  b.StepTo(0.22);
  EXPECT_EQ(b.At(0, 0)->GetTile(), nullptr);
  EXPECT_TRUE(InPool(special));
}

TEST_F(BoardLifeCycle, IceCubeNextToAClearedFruitTurnsIntoThatFruit) {
  b.Build({". ."});
  b.Put(0, 0, T::match_object, C::red);
  Tile* cube = b.Put(1, 0, T::ice_cube, C::blue, 1);
  // The cube first pulses, then takes the fruit's kind at about 0.1 s. It stays locked until about
  // 0.3 s, and only then does its sprite change, so for 0.2 s the record and the look differ on
  // purpose.
  b.At(0, 0)->Damage(true);
  EXPECT_EQ(Contance::SCORE, 30 + 10);  // the fruit and the cube's near-clear score
  b.StepTo(0.05);
  EXPECT_LT(cube->gameObject()->localScale().x, 1.f);
  b.StepTo(0.1);
  EXPECT_TRUE(cube->isTransforming);
  EXPECT_EQ(cube->tileData.tileType, T::match_object);  // the record changed at once
  EXPECT_EQ(cube->mainRender->sprite, "ice_cube");      // the look follows after the lock
  b.StepTo(0.29);
  EXPECT_TRUE(cube->isTransforming);
  b.StepTo(0.31);
  EXPECT_FALSE(cube->isTransforming);
  EXPECT_EQ(cube->tileData.tileColor, C::red);
  EXPECT_EQ(cube->mainRender->sprite, "fruit_red");
  EXPECT_TRUE(cube->isHit);
}

TEST_F(BoardLifeCycle, IceCubeNextToAClearedSpecialIsDamagedAndNextToABeeOnlyPulses) {
  b.Build({". . . ."});
  // The first cube stands between the row breaker and the bee, while the last one touches the bee
  // alone. What happens to the last cube therefore shows the bee's influence by itself.
  b.Put(0, 0, T::row_breaker, C::red);
  Tile* cube = b.Put(1, 0, T::ice_cube, C::blue, 1);
  b.Put(2, 0, T::bee, C::blue, 0);
  Tile* other = b.Put(3, 0, T::ice_cube, C::blue, 1);
  b.At(0, 0)->Damage(true);
  b.At(2, 0)->Damage(true);
  b.StepTo(0.1);
  EXPECT_TRUE(cube->isOnClearingProcess);  // damaged: its one hit is gone
  EXPECT_FALSE(other->isOnClearingProcess);
  EXPECT_FALSE(other->isTransforming);
  EXPECT_EQ(other->tileData.tileType, T::ice_cube);
  b.StepTo(0.3);
  // The pulse must end at full size, or the cube would stay small on the board.
  EXPECT_TRUE(NearlyEqual(other->gameObject()->localScale(), Vec3(1, 1, 1)));
}

TEST_F(BoardLifeCycle, TransformIntoAKindWithoutALockChangesTheRecordOnly) {
  b.Build({"."});
  Tile* t = b.Put(0, 0, T::match_object, C::red);
  // Sugar has no locked phase, so the piece stays swappable. No display update follows either, and
  // the sprite remains that of the red fruit.
  t->TransformInto(TileData(T::sugar, TileData::TileModifierType::none, C::red, 2));
  EXPECT_FALSE(t->isTransforming);
  EXPECT_EQ(t->tileData.tileType, T::sugar);
  EXPECT_TRUE(t->isSwappable);
  EXPECT_EQ(t->mainRender->sprite, "fruit_red");
  EXPECT_EQ(ZelDebug::matchObjectNumbers[static_cast<size_t>(C::red)], 1);  // counted as it was
}

TEST_F(BoardLifeCycle, BrowniePlateClearTakesItsPartsAndAPartAloneDoesNot) {
  b.Build({". .", ". ."});
  // One plate fills four cells. The top left piece carries the strength of 3, and the other three
  // point to it through dependOnTile.
  Tile* plate = b.Put(0, 1, T::brownie_plate, C::blue, 3);
  Tile* right = b.Put(1, 1, T::brownie_plate, C::blue, 0);
  Tile* below = b.Put(0, 0, T::brownie_plate, C::blue, 0);
  Tile* corner = b.Put(1, 0, T::brownie_plate, C::blue, 0);
  for (Tile* p : {right, below, corner}) p->dependOnTile = plate;
  // A hit on a part never clears it.
  EXPECT_FALSE(right->Damage());
  EXPECT_FALSE(right->isOnClearingProcess);
  // Clearing the main piece starts the clear of the parts as well, so no part is left behind
  // without it.
  plate->Clear();
  for (Tile* p : {plate, right, below, corner}) EXPECT_TRUE(p->isOnClearingProcess);
  // A handle is used because the object is destroyed; the raw pointer could not be tested
  // afterwards.
  Handle<GameObject> h(plate->gameObject());
  b.StepTo(0.25);
  b.h.Frames(2);
  EXPECT_FALSE(h);  // plates are destroyed, not pooled
  EXPECT_EQ(b.At(0, 0)->GetTile(), nullptr);
}

TEST_F(BoardLifeCycle, TurnEndByKind) {
  b.Build({". . ."});
  Tile* yogurt = b.Put(0, 0, T::yogurt, C::blue, 0);
  Tile* fountain = b.Put(1, 0, T::fountain, C::blue, 1);  // not a fruit the yogurt can take
  Tile* fruit = b.Put(2, 0, T::match_object, C::blue);
  // Set to 5 before each call to show that the piece overwrites the time, where a cell would keep
  // a longer one. A piece with nothing to do writes 0.
  float t = 5;
  EXPECT_FALSE(yogurt->OnTurnEnded(t, false));
  EXPECT_FLOAT_EQ(t, 0.f);
  t = 5;
  // On a finished turn the yogurt answers true even though its neighbour is a fountain it cannot
  // take.
  EXPECT_TRUE(yogurt->OnTurnEnded(t, true));
  t = 5;
  EXPECT_FALSE(fruit->OnTurnEnded(t, true));
  EXPECT_FLOAT_EQ(t, 0.f);
  t = 5;
  EXPECT_FALSE(fountain->OnTurnEnded(t, false));
  EXPECT_FLOAT_EQ(t, 0.f);
}

TEST_F(BoardLifeCycle, CowIsNeverClearedAndEachHitScoresAndNotifies) {
  b.Build({"."});
  Tile* cow = b.Put(0, 0, T::cow);
  b.ts->SetTileEnhanceRender(cow);  // its overlay with the clip, as the piece factory makes it
  b.fx->history.clear();
  // Neither part may be true: the hit must not report a clear, and the cow must not be in one.
  EXPECT_FALSE(b.At(0, 0)->Damage(true) || cow->isOnClearingProcess);
  cow->Damage();
  // Two hits at 50 each. Both send a notice, but the sound plays once because they come at the
  // same moment.
  EXPECT_EQ(Contance::SCORE, 100);
  EXPECT_EQ(Count("notice:cow"), 2u);
  EXPECT_EQ(test::CountOf(b.Played(), "active_cow"), 1);  // guarded for 0.25 s
}

TEST_F(BoardLifeCycle, OrderModeCustomerCountsDownOnAColourNotice) {
  b.Build({"."});
  auto* modeObj = GameObject::Create("Mode", b.scene);
  modeObj->SetActive(false);  // only the receiver of the notices: no opening, no reset of the seats
  auto* mode = modeObj->AddComponent<LoadModeGame>();
  b.fx->loadModeGame = mode;
  auto* customerObj = GameObject::Create("Goal red", modeObj);
  auto* customer = customerObj->AddComponent<CharacterScript>();
  // This customer wants two red fruits, so the first clear leaves 1 and the second brings the win.
  customer->_value = 2;
  customer->actived = true;
  mode->listGoalCurrent = {customer};
  Contance::LIST_GOAL_OBJECT = std::vector<P_Goal_Object>(1);
  GameManager::gameMode = GameManager::GameMode::order_fulfillment;
  b.Put(0, 0, T::match_object, C::red);
  b.At(0, 0)->Damage(true);
  // The notice goes out with the colour effect, so the count drops before the fruit has left its
  // cell.
  b.StepTo(0.125);
  EXPECT_EQ(customer->_value, 1);
  EXPECT_FALSE(Contance::GAME_WIN);
  // The second fruit is put in and cleared while the first clear is still running; each must be
  // counted once.
  b.Put(0, 0, T::match_object, C::red)->Clear();
  b.StepTo(0.5);
  EXPECT_EQ(customer->_value, 0);
  EXPECT_TRUE(Contance::GAME_WIN);
}

// A small board by hand: a fruit falls into place, lands, and a match of the column clears it.
TEST_F(BoardLifeCycle, PieceFallsLandsAndIsCleared) {
  b.Build({".", ".", "."});
  Grid* bottom = b.At(0, 0);
  Tile* t = b.pool->GetTile();
  t->SetTileData(TileData(T::match_object, TileData::TileModifierType::none, C::yellow, 0));
  t->UpdateTileDisplay();
  // The piece is shown at the top cell but belongs to the bottom one from the start. SetTile comes
  // before the move, so the cell already holds the piece that it is told to bring to its centre.
  t->gameObject()->SetPosition(b.At(0, 2)->gameObject()->position());
  bottom->SetTile(t, false);
  // The time grows with the distance, here two cells. After landing, the cell stays in processing
  // while the piece bounces, until between 0.22 s and 0.52 s, and then diagonal drops are allowed.
  bottom->MoveTileToCenter(2 * GameConstants::SPEED_DROP_TILE_EACH_STEP, Finish::BOUNCE);
  b.StepTo(0.22);
  EXPECT_FALSE(t->isMoving);
  EXPECT_TRUE(b.mc->IsProcessingGrid(bottom));
  b.StepTo(0.52);
  EXPECT_FALSE(b.mc->IsProcessingGrid(bottom));
  EXPECT_TRUE(b.gp->dropDiagonalFlag);
  b.StepTo(0.6);  // the last bounce steps start on the frames their predecessors end
  EXPECT_TRUE(NearlyEqual(t->gameObject()->position(), bottom->gameObject()->position()));
  // The clear starts at 0.6 s, so 0.85 s is the same 0.25 s a plain clear takes.
  bottom->Damage(true);
  b.StepTo(0.85);
  EXPECT_EQ(bottom->GetTile(), nullptr);
  EXPECT_EQ(Contance::SCORE, 30);
  EXPECT_EQ(t->mainRender->sprite, "fruit_yellow");
  EXPECT_TRUE(InPool(t));
}

}  // namespace
