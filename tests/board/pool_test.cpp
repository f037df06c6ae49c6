// The object pools: first in, first out; caps; the fill before the level; effects coming back
// reset and hidden.
#include <gtest/gtest.h>

#include <vector>

#include "board/contance.h"
#include "board/pooling_manager.h"
#include "board/tile.h"
#include "platform/engine/render.h"
#include "support/headless.h"
#include "support/spawner_board.h"

namespace {

// Each test builds its own board and works on that board's pool directly. The fixture holds only
// the engine harness and two small helpers, so no piece or effect is shared between tests through
// it.
class BoardPool : public ::testing::Test {
 protected:
  // Turns off the advance filling so that a test's pool holds just the pieces the test parks. The
  // exact sizes checked below, such as 1 or 200, depend on this.
  static test::SpawnerBoard::Options Empty() {
    test::SpawnerBoard::Options o;
    o.fillPool = false;
    return o;
  }
  // The sprite renderer is needed because the shock colour case sets its colour and expects it to
  // be reset on return.
  nw::GameObject* Effect() {
    nw::GameObject* e = nw::GameObject::Create("Effect");
    e->AddComponent<nw::SpriteRenderer>();
    return e;
  }

  // As a fixture member it is built before a test's body runs and destroyed after the body's
  // locals, so the board lives entirely inside the running engine.
  nw::test::Headless h{2};
};

TEST_F(BoardPool, PiecesComeBackAtTheBackAndLeaveFromTheFront) {
  test::SpawnerBoard board({"R"}, Empty());
  PoolingManager* pool = board.pool();
  Tile* fresh = pool->GetTile();  // empty pool: a new piece from the template
  ASSERT_NE(fresh, nullptr);
  // The template must stay out of circulation: an empty pool hands out a different object, not the
  // template itself.
  EXPECT_NE(fresh->gameObject(), board.tileTemplate());

  Tile* a = board.spawner()->CreateNewTile();
  Tile* b = board.spawner()->CreateNewTile();
  // The queue grows to a, b, fresh. Taking one gives a and leaves b, fresh; returning a then makes
  // it b, fresh, a, which is the order the last three takes check.
  pool->AddTileToPool(a);
  pool->AddTileToPool(b);
  pool->AddTileToPool(fresh);
  EXPECT_EQ(pool->GetTile(), a);
  pool->AddTileToPool(a);  // taken, then returned: now behind b and fresh
  EXPECT_EQ(pool->GetTile(), b);
  EXPECT_EQ(pool->GetTile(), fresh);
  EXPECT_EQ(pool->GetTile(), a);
}

TEST_F(BoardPool, AParkedPieceKeepsItsDataAndWaitsOutOfSight) {
  test::SpawnerBoard board({"row_breaker/Y"}, Empty());
  // Fetched before the removal so that the same piece can still be examined once it has left its
  // cell.
  Tile* t = board.TileAt(0, 0);
  board.Remove(0, 0);
  EXPECT_EQ(t->gameObject()->parent(), board.pool()->tilePooling.Get());
  EXPECT_TRUE(nw::NearlyEqual(t->gameObject()->position(), test::SpawnerBoard::kParking));
  // Parking does not clear the kind or colour, so code that reuses a pooled piece has to write new
  // data and cannot count on a blank one.
  EXPECT_EQ(t->tileData.tileType, TileData::TileType::row_breaker);
  EXPECT_EQ(t->tileData.tileColor, TileData::TileColor::yellow);
}

TEST_F(BoardPool, AFullPoolDestroysWhatIsReturned) {
  test::SpawnerBoard board({"R"}, Empty());
  PoolingManager* pool = board.pool();
  for (int i = 0; i < 200; ++i) pool->AddTileToPool(board.spawner()->CreateNewTile());
  ASSERT_EQ(pool->tileList.size(), 200u);
  Tile* extra = board.spawner()->CreateNewTile();
  // The handle can be asked whether the object still exists, while the raw pointer must not be
  // used after the piece is destroyed.
  nw::Handle<nw::GameObject> obj(extra->gameObject());
  pool->AddTileToPool(extra);
  EXPECT_EQ(pool->tileList.size(), 200u);
  // A frame is run before the check so that a destruction put off until the end of the frame has
  // happened too.
  h.Frames(1);
  EXPECT_FALSE(obj);
}

TEST_F(BoardPool, AReturnedPieceIsParkedOnce) {
  test::SpawnerBoard board({"R"}, Empty());
  Tile* t = board.spawner()->CreateNewTile();
  board.pool()->AddTileToPool(t);
  // A second entry for the same piece would let two later takes hand out one object for two cells.
  board.pool()->AddTileToPool(t);
  EXPECT_EQ(board.pool()->tileList.size(), 1u);
}

TEST_F(BoardPool, TheFillMakesAHundredUnlessAHundredWait) {
  struct Case {
    int parked, after;
  };
  // The fill adds a whole batch of 100 and does not top up to 100: 99 parked pieces are one short,
  // so the pool ends at 199. At exactly 100 nothing is added.
  for (Case c : {Case{0, 100}, Case{99, 199}, Case{100, 100}}) {
    test::SpawnerBoard board({"R"}, Empty());
    for (int i = 0; i < c.parked; ++i) board.pool()->AddTileToPool(board.spawner()->CreateNewTile());
    board.pool()->InitTilePooling();
    EXPECT_EQ(static_cast<int>(board.pool()->tileList.size()), c.after) << c.parked << " parked";
  }
}

TEST_F(BoardPool, DestroyedParkedPiecesAreSkipped) {
  test::SpawnerBoard board({"R"}, Empty());
  Tile* a = board.spawner()->CreateNewTile();
  Tile* b = board.spawner()->CreateNewTile();
  board.pool()->AddTileToPool(a);
  board.pool()->AddTileToPool(b);
  // Immediate destruction leaves a dead entry at the front of the queue. GetTile has to pass over
  // it and return b, not give up with null.
  nw::GameObject::DestroyImmediate(a->gameObject());
  EXPECT_EQ(board.pool()->GetTile(), b);
}

TEST_F(BoardPool, EffectsComeBackResetHiddenAndCapped) {
  test::SpawnerBoard board({"R"}, Empty());
  PoolingManager* pool = board.pool();
  // One row pairs a return method, held as a member pointer, with the list it fills, that list's
  // cap and whether the method resets the effect's look.
  struct Case {
    void (PoolingManager::*add)(nw::GameObject*, PoolingManager::EffectList&);
    PoolingManager::EffectList* list;
    size_t cap;
    bool resets;
  };
  // Each row uses a different list, so each starts empty and its first effect is still at the
  // front when one is taken at the end.
  for (Case c : {Case{&PoolingManager::AddShockColorToPool, &pool->List_Effect_Shock_Red, 50, true},
                 Case{&PoolingManager::AddCollectedColorToPool, &pool->List_Effect_Order_Honey, 50, false},
                 Case{&PoolingManager::AddBonusToPool, &pool->List_Effect_Boss_Cow, 20, false},
                 Case{&PoolingManager::AddBonusToPool, &pool->List_bonus_star, 20, false}}) {
    nw::GameObject* first = Effect();
    // Colour and scale are moved away from the reset values so that a reset shows: the shock case
    // must end white at scale 0.5, while the others must keep scale 2.
    first->GetComponent<nw::SpriteRenderer>()->color = nw::Color(1, 0, 0, 0.3f);
    first->SetLocalScale({2, 2, 1});
    (pool->*c.add)(first, *c.list);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->parent(), pool->effectPooling.Get());
    if (c.resets) {
      EXPECT_EQ(first->GetComponent<nw::SpriteRenderer>()->color, nw::Color::white());
      EXPECT_TRUE(nw::NearlyEqual(first->localScale(), {0.5f, 0.5f, 1}));
    } else {
      EXPECT_TRUE(nw::NearlyEqual(first->localScale(), {2, 2, 1}));
    }
    while (c.list->size() < c.cap) (pool->*c.add)(Effect(), *c.list);
    // Made once the list is at its cap, so returning it must leave the size alone and destroy the
    // object by the next frame.
    nw::Handle<nw::GameObject> extra(Effect());
    (pool->*c.add)(extra.Get(), *c.list);
    EXPECT_EQ(c.list->size(), c.cap);
    h.Frames(1);
    EXPECT_FALSE(extra);

    // Taken from the front, shown where it is wanted.
    nw::GameObject* taken = pool->GetEffectBonusFromPool(*c.list, {3, 4, 0});
    EXPECT_EQ(taken, first);
    EXPECT_TRUE(taken->activeSelf());
    EXPECT_TRUE(nw::NearlyEqual(taken->position(), {3, 4, 0}));
    EXPECT_EQ(c.list->size(), c.cap - 1);
  }
}

TEST_F(BoardPool, EffectTakenForAPieceStandsOnIt) {
  test::SpawnerBoard board({". R"}, Empty());
  PoolingManager* pool = board.pool();
  pool->AddCollectedColorToPool(Effect(), pool->List_Effect_Order_Red);
  nw::GameObject* e = pool->GetEffectCollectedColorFromPool(pool->List_Effect_Order_Red, board.TileAt(1, 0));
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(nw::NearlyEqual(e->position(), board.TileAt(1, 0)->gameObject()->position()));
  // The only effect in the list was taken above, so this take finds it empty and gives null
  // without making a new effect.
  EXPECT_EQ(pool->GetEffectShockColorFromPool(pool->List_Effect_Order_Red, board.TileAt(1, 0)), nullptr);
}

TEST_F(BoardPool, RotationEffectsComeFromTheEffectFactoryFiftyAtATime) {
  test::SpawnerBoard board({"R"}, Empty());
  PoolingManager* pool = board.pool();
  pool->InitRotationEffectPooling();  // no factory yet: nothing is made ahead
  EXPECT_TRUE(pool->rotationEffectList.empty());
  EXPECT_EQ(pool->GetRotationEffect(), nullptr);
  int made = 0;
  // The factory counts its calls through a reference to the local counter, so it may only be
  // called while this test's body is running.
  pool->rotationEffectFactory = [&] {
    ++made;
    return Effect();
  };
  pool->InitRotationEffectPooling();
  EXPECT_EQ(pool->rotationEffectList.size(), 50u);
  nw::GameObject* first = pool->rotationEffectList.front().Get();
  EXPECT_EQ(pool->GetRotationEffect(), first);
  pool->InitRotationEffectPooling();  // 49 parked: 50 more
  EXPECT_EQ(pool->rotationEffectList.size(), 99u);
  // The list goes from 99 to 100 here, which is the cap, so the next return is the one that is
  // refused.
  pool->AddRotationEffectToPool(first);
  pool->AddRotationEffectToPool(Effect());  // the 101st is destroyed
  EXPECT_EQ(pool->rotationEffectList.size(), 100u);
  // Two fills of 50 make 100 factory calls. The extra effect above was built directly and so is
  // not counted.
  EXPECT_EQ(made, 100);
}

TEST_F(BoardPool, NullsAreIgnored) {
  test::SpawnerBoard board({"R"}, Empty());
  board.pool()->AddTileToPool(nullptr);
  board.pool()->AddShockColorToPool(nullptr, board.pool()->List_Effect_Shock_Blue);
  board.pool()->AddRotationEffectToPool(nullptr);
  // A null must not be stored as an entry, or the list would count an effect or piece that does
  // not exist.
  EXPECT_TRUE(board.pool()->tileList.empty());
  EXPECT_TRUE(board.pool()->List_Effect_Shock_Blue.empty());
}

}  // namespace
