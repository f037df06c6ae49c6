// Which combination two pieces make, in either order, and the roles the pieces take in it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pieces/combine_booster.h"
#include "support/board_fixture.h"

namespace {

using T = TileData::TileType;
using C = CombineBooster::Combination;

// Checks CombineBooster::Pair against a table of expected results, with each row standing for both
// orders of its two kinds. The first test expands the rows into a lookup by ordered pair, then
// tries every ordered pair of the listed kinds, so a pair absent from the table must give none.
// The second test covers a null piece on either side.
struct Row {
  T a, b;  // a takes the first role, unless the pair is symmetric
  C combination;
};

// Every pair that makes a combination; every other pair of the kinds below makes none.
const Row kTable[] = {
    {T::rainbow, T::rainbow, C::MagicXMagic},
    {T::rainbow, T::magnet, C::MagicXMagic},
    {T::magnet, T::magnet, C::MagicXMagic},
    {T::rainbow, T::match_object, C::RainbowXNormal},
    {T::rainbow, T::row_breaker, C::RainbowXRowColumnBreaker},
    {T::rainbow, T::column_breaker, C::RainbowXRowColumnBreaker},
    {T::rainbow, T::bomb_breaker, C::RainbowXBombBreaker},
    {T::rainbow, T::x_breaker, C::RainbowXXBreaker},
    {T::magnet, T::match_object, C::MagnetXNormal},
    {T::magnet, T::row_breaker, C::MagnetXRowColumnBreaker},
    {T::magnet, T::column_breaker, C::MagnetXRowColumnBreaker},
    {T::magnet, T::bomb_breaker, C::MagnetXBombBreaker},
    {T::magnet, T::x_breaker, C::MagnetXXBreaker},
    {T::bomb_breaker, T::row_breaker, C::BombXRowColumnBreaker},
    {T::bomb_breaker, T::column_breaker, C::BombXRowColumnBreaker},
    {T::bomb_breaker, T::bomb_breaker, C::BombXBomb},
    {T::row_breaker, T::row_breaker, C::CombineRowColumnBreaker},
    {T::row_breaker, T::column_breaker, C::CombineRowColumnBreaker},
    {T::column_breaker, T::column_breaker, C::CombineRowColumnBreaker},
    {T::x_breaker, T::x_breaker, C::XBreakerXBreaker},
    {T::x_breaker, T::row_breaker, C::XBreakerXBreaker},
    {T::x_breaker, T::column_breaker, C::XBreakerXBreaker},
    {T::x_breaker, T::bomb_breaker, C::XBreakerXBreaker},
    {T::x_breaker, T::x_rainbow, C::XBreakerXBreaker},
    {T::x_breaker, T::bomb_rainbow, C::XBreakerXBreaker},
};

// Symmetric combinations keep the pieces in the order they were given.
bool Symmetric(C c) {
  // XBreakerXBreaker is left out because x_breaker takes the first role when its partner is
  // another kind; two x_breakers are covered by the row.a == row.b check in the test.
  return c == C::MagicXMagic || c == C::BombXBomb || c == C::CombineRowColumnBreaker;
}

TEST(CombinePair, EveryPairInBothOrdersMakesItsCombinationWithItsRolesOrNone) {
  const std::vector<T> kinds = {T::match_object, T::row_breaker, T::column_breaker, T::bomb_breaker,
                                T::rainbow,      T::x_breaker,   T::magnet,         T::x_rainbow,
                                T::bomb_rainbow, T::sugar,       T::honeycomb};
  std::map<std::pair<T, T>, Row> expected;
  for (const Row& r : kTable) {
    // Both keys hold the same Row, so row.a still names the first role when the pieces come
    // reversed. A row of one kind writes a single key twice.
    expected[{r.a, r.b}] = r;
    expected[{r.b, r.a}] = r;
  }
  nw::test::BoardFixture b;
  b.Build({". ."});
  int combinations = 0;
  for (T k1 : kinds)
    for (T k2 : kinds) {
      SCOPED_TRACE(std::string(ToString(k1)) + " with " + ToString(k2));
      Tile* t1 = b.Put(0, 0, k1);
      Tile* t2 = b.Put(1, 0, k2);
      const CombineBooster::Pairing p = CombineBooster::Pair(t1, t2);
      const auto it = expected.find({k1, k2});
      if (it == expected.end()) {
        EXPECT_EQ(p.combination, C::none);
        continue;
      }
      ++combinations;
      const Row& row = it->second;
      // A wrong combination ends the test here, before the roles are read through p.first and
      // p.second.
      ASSERT_EQ(p.combination, row.combination);
      if (Symmetric(row.combination) || row.a == row.b) {
        EXPECT_EQ(p.first, t1);
        EXPECT_EQ(p.second, t2);
      } else {
        // Roles are compared by kind because either piece may hold them: for row_breaker with
        // rainbow, the row is rainbow first, so p.first has to be t2.
        EXPECT_EQ(p.first->tileData.tileType, row.a);
        EXPECT_EQ(p.second->tileData.tileType, row.b);
        EXPECT_NE(p.first, p.second);
      }
    }
  // The table has 25 rows, 6 of them of one kind, so 44 of the 121 ordered pairs combine. A table
  // kind missing from kinds would lower the count.
  EXPECT_EQ(combinations, 2 * 25 - 6) << "each pair of two kinds in both orders, pairs of one kind once";
}

TEST(CombinePair, AMissingPieceMakesNoCombination) {
  nw::test::BoardFixture b;
  b.Build({"."});
  Tile* rainbow = b.Put(0, 0, T::rainbow);
  // A rainbow combines with many kinds, itself included, so none here comes from the missing
  // partner.
  EXPECT_EQ(CombineBooster::Pair(rainbow, nullptr).combination, C::none);
  EXPECT_EQ(CombineBooster::Pair(nullptr, rainbow).combination, C::none);
  EXPECT_FALSE(CombineBooster::Active(b.mc, rainbow, nullptr));
}

}  // namespace
