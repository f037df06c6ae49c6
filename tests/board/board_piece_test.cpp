/*
 * Pieces come from the fixture's pool and get their kind, cage, colour and counter through the
 * Tile setters; the tests then check what follows: the behaviour flags, falling and swapping,
 * colour and hit comparison, and the main sprite. Setting a kind writes the flags afresh and
 * leaves the cage in place, while setting a cage only takes two flags away, so the order of these
 * calls decides the result. Flags are compared as one seven-character string, so an unexpected
 * change in any of the seven shows up.
 */
#include <gtest/gtest.h>

#include <set>

#include "level/level_records.h"
#include "platform/engine/log.h"
#include "support/board_fixture.h"
#include "turn/map_condition_checker.h"

using namespace nw;
using T = TileData::TileType;
using C = TileData::TileColor;

namespace {

class BoardPiece : public ::testing::Test {
 protected:
  // The piece belongs to no cell yet. It starts as a plain fruit, so a test begins from known
  // flags.
  Tile* Piece() {
    Tile* t = b.pool->GetTile();
    t->SetTileType(T::match_object);
    return t;
  }
  test::BoardFixture b;
};

// colored, droppable, swappable, hit, destroyable, sensitive, special
std::string FlagsOf(const Tile* t) {
  std::string s;
  // The order of this list gives each place in the string its meaning. The cage test blanks places
  // 1 and 2, and literals such as "xxxxx--" are spelled against it, so a reordered list would
  // break both.
  for (bool f : {t->isColored, t->isDroppable, t->isSwappable, t->isHit, t->isDestroyable, t->isSensitive,
                 t->isSpecialActivable})
    s += f ? 'x' : '-';
  return s;
}

TEST_F(BoardPiece, ACageTakesFallingAndSwappingFromEveryKindAndTheKindGivesThemBack) {
  Tile* t = Piece();
  // The cast below relies on the kinds being numbered from 0 without gaps; a new kind is then
  // covered without touching the test.
  for (int k = 0; k < TileData::TILE_TYPE_COUNT; ++k) {
    const T kind = static_cast<T>(k);
    SCOPED_TRACE(ToString(kind));
    // The three passing states are switched on by hand, so that the kind setter has something to
    // reset.
    t->isMoving = t->isOnClearingProcess = t->isTransforming = true;
    // The cage of the previous round is still on, because setting a kind does not remove it. It is
    // taken off here so that the cage seen later was put on in this round.
    t->tileData.tileModifierType = TileData::TileModifierType::none;
    t->SetTileType(kind);
    const std::string flags = FlagsOf(t);
    EXPECT_FALSE(t->isMoving || t->isOnClearingProcess || t->isTransforming);
    t->SetTileModifierType("ice_cage");
    std::string caged = flags;
    // Place 1 is droppable and place 2 swappable; the other five must survive the cage. A fruit
    // goes from "xxxxx--" to "x--xx--".
    caged[1] = caged[2] = '-';
    EXPECT_EQ(FlagsOf(t), caged);
    // Setting the kind again gives them back although the cage stays.
    t->SetTileType(kind);
    EXPECT_EQ(FlagsOf(t), flags);
    EXPECT_EQ(t->tileData.tileModifierType, TileData::TileModifierType::ice_cage);
  }
}

// Pieces of these kinds fall into an empty cell below and can be swapped; no other kind can, nor
// any piece in a cage.
TEST_F(BoardPiece, WhatFallsAndWhatSwapsByKindAndNothingCaged) {
  // This set is the rule under test: a kind left out of it is expected to stay put and refuse a
  // swap, so a new kind that moves has to be added here.
  const std::set<T> movers = {T::match_object, T::bee,         T::ice_cube,    T::muffin,
                              T::coconut_1,    T::coconut_2,   T::row_breaker, T::column_breaker,
                              T::bomb_breaker, T::rainbow,     T::x_breaker,   T::magnet,
                              T::x_rainbow,    T::bomb_rainbow};
  for (int k = 0; k < TileData::TILE_TYPE_COUNT; ++k) {
    const T kind = static_cast<T>(k);
    for (bool caged : {false, true}) {
      SCOPED_TRACE(std::string(ToString(kind)) + (caged ? " caged" : ""));
      const bool moves = movers.count(kind) && !caged;
      // A fresh board for each round, since the shrink below may have moved pieces on the last
      // one.
      b.Build({". .", ". ."});
      Tile* piece = b.Put(0, 1, kind);
      piece->SetTileType(kind);
      // The cage goes on last, because setting the kind afterwards would give falling and swapping
      // back.
      if (caged) piece->SetTileModifierType("ice_cage");
      // With the right column full, (0, 0) under the piece is the only empty cell. Row 0 is the
      // bottom row.
      b.Put(1, 1, T::match_object, C::blue);
      b.Put(1, 0, T::match_object, C::green);
      MapConditionCheckerMatch3 rules(b.mc);
      // The swap is asked before the shrink, which may carry the piece out of (0, 1).
      EXPECT_EQ(rules.CheckSwappable(b.At(0, 1), b.At(1, 1)), moves);
      b.mc->tileManager->InitData();
      b.ts->InitProcessData();
      b.ts->ShrinkTiles(Grid::BOTTOM, false);
      EXPECT_EQ(b.At(0, 0)->GetTile() == piece, moves);
    }
  }
}

// For a word that is not known, the kind is only a filler and is not compared.
struct WordCase {
  const char* word;
  bool known;
  T kind;
};

TEST_F(BoardPiece, LevelWordsOfKindsAreTrimmedAndCaseKept) {
  // Muff, muffin and muffins all name one kind, also with an s after the short form. The kinds
  // x_rainbow and bomb_rainbow exist but no level word gives them, and ice_cage is a word for the
  // modifier, not for a kind.
  const WordCase cases[] = {
      {"empty", true, T::empty},
      {"invisible_brick", true, T::invisible_brick},
      {"match_object", true, T::match_object},
      {"sugar", true, T::sugar},
      {"bee", true, T::bee},
      {"ice_cube", true, T::ice_cube},
      {"cow", true, T::cow},
      {"fountain", true, T::fountain},
      {"coconut_1", true, T::coconut_1},
      {"coconut_2", true, T::coconut_2},
      {"yogurt_cup", true, T::yogurt_cup},
      {"yogurt", true, T::yogurt},
      {"row_breaker", true, T::row_breaker},
      {"column_breaker", true, T::column_breaker},
      {"bomb_breaker", true, T::bomb_breaker},
      {"x_breaker", true, T::x_breaker},
      {"rainbow", true, T::rainbow},
      {"magnet", true, T::magnet},
      {"honeycomb", true, T::honeycomb},
      {"brownie_plate", true, T::brownie_plate},
      {"color_pie_5", true, T::color_pie_5},
      {"color_pie", true, T::color_pie},
      {"muffin", true, T::muffin},
      {"muffins", true, T::muffin},
      {"muff", true, T::muffin},
      {" \tmuffs \n", true, T::muffin},
      {"Sugar", false, T::empty},
      {"x_rainbow", false, T::empty},
      {"bomb_rainbow", false, T::empty},
      {"ice_cage", false, T::empty},
      {"", false, T::empty},
      {"   ", false, T::empty},
  };
  Tile* t = Piece();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.word << "'");
    t->SetTileType(T::coconut_2);  // a known state to compare with
    t->SetTileType(std::string_view(c.word));
    if (c.known) {
      EXPECT_EQ(t->tileData.tileType, c.kind);
      // The reference gets the same kind by its enum value, so both ways of setting a kind must
      // lead to the same flags.
      Tile* ref = Piece();
      ref->SetTileType(c.kind);
      EXPECT_EQ(FlagsOf(t), FlagsOf(ref));
    } else {
      EXPECT_EQ(t->tileData.tileType, T::coconut_2);  // unchanged
      EXPECT_EQ(FlagsOf(t), "-------");               // and every flag cleared
    }
  }
}

TEST_F(BoardPiece, LevelWordsOfColoursAndTheModifier) {
  // The colour beside an unknown word is a filler; the piece must keep the purple it had before
  // the call.
  struct ColourCase {
    const char* word;
    bool known;
    C colour;
  };
  const ColourCase cases[] = {{"blue", true, C::blue},      {"green", true, C::green},
                              {" orange", true, C::orange}, {"purple ", true, C::purple},
                              {"red", true, C::red},        {"yellow", true, C::yellow},
                              {"Red", false, C::blue},      {"any", false, C::blue},
                              {"random2", false, C::blue},  {"", false, C::blue}};
  Tile* t = Piece();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    t->tileData.tileColor = C::purple;
    t->SetTileColor(c.word);
    EXPECT_EQ(t->tileData.tileColor, c.known ? c.colour : C::purple);
  }
  // A bee can fall, so a cage accepted from the miscased word would show in the droppable flag as
  // well as in the modifier.
  t->SetTileType(T::bee);
  t->SetTileModifierType("Ice_cage");
  EXPECT_EQ(t->tileData.tileModifierType, TileData::TileModifierType::none);
  EXPECT_TRUE(t->isDroppable);
  t->SetTileModifierType(" ice_cage ");
  EXPECT_EQ(t->tileData.tileModifierType, TileData::TileModifierType::ice_cage);
  t->SetTileModifierType("");  // never un-cages
  EXPECT_EQ(t->tileData.tileModifierType, TileData::TileModifierType::ice_cage);
}

TEST_F(BoardPiece, LevelObjectSetsKindThenCageThenColourThenCounter) {
  P_Object o;
  o.type_Object = "bee";
  o.modifierType_Object = "ice_cage";
  o.color_Object = "red";
  o.data_Object = 2;
  o.row_Object = 5;
  Tile* t = Piece();
  // The cage has to follow the kind: if the kind came last, the bee would be droppable again and
  // the second place of the string would hold an x.
  t->SetTileData(o);
  EXPECT_EQ(t->tileData.tileType, T::bee);
  EXPECT_EQ(t->tileData.tileModifierType, TileData::TileModifierType::ice_cage);
  EXPECT_EQ(t->tileData.tileColor, C::red);
  EXPECT_EQ(t->tileData.data, 2);
  // The first place is blank although the piece is red: a bee carries a colour without counting as
  // coloured.
  EXPECT_EQ(FlagsOf(t), "---xx--");
}

TEST_F(BoardPiece, NoRecordGivesAPlainPieceOfARandomColour) {
  Tile* t = Piece();
  std::set<C> seen;
  for (int i = 0; i < 60; ++i) {
    // The same piece is used throughout, so each call must also overwrite what the last one left.
    t->SetTileData(nullptr);
    EXPECT_EQ(t->tileData.tileType, T::match_object);
    EXPECT_EQ(t->tileData.data, 0);
    EXPECT_EQ(FlagsOf(t), "xxxxx--");
    seen.insert(t->tileData.tileColor);
  }
  // If the six colours are equally likely, a given one is missed in 60 draws with a chance of
  // (5/6)^60, about 0.00002.
  EXPECT_EQ(seen.size(), 6u);
}

TEST_F(BoardPiece, SameColourAndSameHit) {
  auto make = [&](T kind, C colour) {
    Tile* t = Piece();
    t->SetTileType(kind);
    t->tileData.tileColor = colour;
    return t;
  };
  struct Case {
    T k1;
    C c1;
    T k2;
    C c2;
    bool sameColour, sameHit;
  };
  // The rows separate the two questions. Two bees of different colours hit together, a green
  // fountain shares its colour with a green fruit but not the hit, and two rainbows of one stored
  // colour match in neither way.
  const Case cases[] = {
      {T::row_breaker, C::red, T::match_object, C::red, true, true},
      {T::match_object, C::red, T::match_object, C::blue, false, false},
      {T::rainbow, C::red, T::rainbow, C::red, false, false},
      {T::bee, C::red, T::bee, C::blue, false, true},
      {T::coconut_1, C::red, T::coconut_2, C::red, false, false},
      {T::fountain, C::green, T::match_object, C::green, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << ToString(c.k1) << "/" << ToString(c.k2));
    Tile* a = make(c.k1, c.c1);
    Tile* d = make(c.k2, c.c2);
    EXPECT_EQ(Tile::CheckSameColor(a, d), c.sameColour);
    EXPECT_EQ(Tile::CheckSameHit(a, d), c.sameHit);
  }
  Tile* r1 = make(T::match_object, C::red);
  Tile* r2 = make(T::match_object, C::red);
  Tile* r3 = make(T::match_object, C::red);
  Tile* b1 = make(T::match_object, C::blue);
  EXPECT_TRUE(Tile::CheckSameHit(r1, r2, r3));
  EXPECT_TRUE(Tile::CheckSameHit(r1, r2, r3, r1));
  // The odd piece stands last, so the first three agree and only a check that reaches the fourth
  // argument can fail.
  EXPECT_FALSE(Tile::CheckSameHit(r1, r2, r3, b1));
  EXPECT_FALSE(Tile::CheckSameColor(r1, r2, b1));
  EXPECT_FALSE(Tile::CheckSameHit(r1, nullptr));
  EXPECT_FALSE(Tile::CheckSameColor(nullptr, r1));
}

TEST_F(BoardPiece, MainSpriteFollowsKindColourAndCounter) {
  Tile* t = Piece();
  struct Case {
    T kind;
    C colour;
    int data;
    const char* sprite;
    int dataAfter;
  };
  // Setting the properties may change the counter: fountain and honeycomb turn 0 into 1, the
  // number in their sprite names, while coconut_2 keeps 0 because its name has no counter.
  const Case cases[] = {
      {T::match_object, C::yellow, 0, "fruit_yellow", 0},
      {T::sugar, C::blue, 2, "sugar_2", 2},
      {T::fountain, C::green, 0, "fountain_green_1", 1},
      {T::honeycomb, C::blue, 0, "honeycomb_1", 1},
      {T::coconut_2, C::blue, 0, "coconut_2", 0},
      {T::row_breaker, C::purple, 0, "row_breaker_purple", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.kind));
    t->SetProperties(c.kind, c.colour, c.data);
    EXPECT_EQ(t->mainRender->sprite, c.sprite);
    EXPECT_EQ(t->tileData.data, c.dataAfter);
  }
  // An empty piece is drawn as a blue fruit and becomes one.
  t->SetTileType(T::empty);
  b.ts->SetTileMainRender(t);
  EXPECT_EQ(t->tileData.tileType, T::match_object);
  EXPECT_EQ(t->mainRender->sprite, "fruit_blue");
  // A counter outside its sprites: logged, a plain piece of a random colour.
  LogCapture logs;
  t->SetTileType(T::sugar);
  // Written straight into the data, so nothing looks at the number until the sprite is chosen.
  t->tileData.data = 40;
  b.ts->SetTileMainRender(t);
  EXPECT_EQ(t->tileData.tileType, T::match_object);
  // The colour is random, so only the start of the name is fixed; rfind from position 0 tests for
  // that prefix.
  EXPECT_EQ(t->mainRender->sprite.rfind("fruit_", 0), 0u);
  EXPECT_TRUE(logs.Contains("sugarSprite"));
}

}  // namespace
