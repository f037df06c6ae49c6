// The piece factory: colour words, the main sprite by kind and counter (and the piece that cannot
// be drawn), overlays and cages, the ready-match test, and the sprite names against the art.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_constants.h"
#include "board/tile_spawner.h"
#include "platform/engine/log.h"
#include "support/headless.h"
#include "support/spawner_board.h"

namespace {

using Kind = TileData::TileType;
using Color = TileData::TileColor;

// Builds small boards from text and reads the finished pieces back to check what the spawner made
// of each token. Rows are written top first, while TileAt takes a column and a row counted from
// the bottom, so the last string is row 0. Pieces exist as soon as the board is constructed; the
// redraw tests then change tileData by hand and call SetTileMainRender or SetTileEnhanceRender
// again. The table suites reuse the same fixture, and the last test compares the spawner's sprite
// fields with the art index in both directions.
class BoardPieceFactory : public ::testing::Test {
 protected:
  // Fixes the exact palette, because the colour tests depend on its size: with three colours, two
  // different random words leave one over.
  static test::SpawnerBoard::Options Colors(std::vector<std::string> colors) {
    test::SpawnerBoard::Options o;
    o.colors = std::move(colors);
    o.fillPool = false;
    return o;
  }
  static std::string Sprite(const Tile* t) { return t->mainRender->sprite; }

  // As a fixture member it is constructed before the test body and destroyed after it, so it
  // outlives every board a test declares.
  nw::test::Headless h{21};
};

// ---- colour words ----

TEST_F(BoardPieceFactory, RandomWordsTakeDistinctColoursKeptForTheLevel) {
  // The two words alternate like a chessboard, so each one appears in both rows and a colour drawn
  // anew per cell or per row would show.
  test::SpawnerBoard board({"match_object/random  match_object/random2 match_object/random",
                            "match_object/random2 match_object/random  match_object/random2"},
                           Colors({"red", "green", "blue"}));
  const Color a = board.TileAt(0, 1)->tileData.tileColor;
  const Color b = board.TileAt(1, 1)->tileData.tileColor;
  EXPECT_NE(a, b);
  for (auto [col, row] : {std::pair{2, 1}, {1, 0}}) EXPECT_EQ(board.TileAt(col, row)->tileData.tileColor, a);
  for (auto [col, row] : {std::pair{0, 0}, {2, 0}}) EXPECT_EQ(board.TileAt(col, row)->tileData.tileColor, b);
  // Each distinct word takes one colour out of the list, however often it is repeated: 3 colours -
  // 2 words = 1 left.
  EXPECT_EQ(board.spawner()->randomTileColorList.size(), 1u);
  // The spaces are trimmed before the lookup, and a known word returns its stored colour instead
  // of drawing another.
  EXPECT_EQ(board.spawner()->GetRandomTileColor(" random2 "),
            board.spawner()->randomTileColorDict.at("random2"));
}

TEST_F(BoardPieceFactory, RandomWordsBeyondTheLevelColoursGetNoneAndKeepTheRecordColour) {
  // Declared before the board because the colour words are resolved, and the message logged, while
  // the board is being constructed.
  nw::LogCapture log;
  test::SpawnerBoard board({"match_object/random match_object/random2 match_object/random3"},
                           Colors({"red", "green"}));
  EXPECT_TRUE(log.Contains("no colour left for random3"));
  // With the palette used up, a new word yields an empty string rather than reusing a colour
  // already taken.
  EXPECT_EQ(board.spawner()->GetRandomTileColor("random4"), "");
  const Color templateColour = board.tileTemplate()->GetComponent<Tile>()->tileData.tileColor;
  // Row 0 is the only row, so column 2 is the random3 piece. It is still created, with the colour
  // its template carries.
  EXPECT_EQ(board.TileAt(2, 0)->tileData.tileColor, templateColour);
  EXPECT_EQ(board.TileAt(2, 0)->tileData.tileType, Kind::match_object);
}

// Makes 2000 draws, about 1000 per colour if uniform. The spread is roughly 22, so the 850 limit
// leaves ample room for chance, while draws that followed the weights would give green only about
// 100.
TEST_F(BoardPieceFactory, AnyAndEmptyWordsDrawLevelColoursUniformlyWhateverTheWeights) {
  test::SpawnerBoard board({"R"}, Colors({"red", "green"}));
  Contance::LIST_COLOR = std::vector<P_Color>{{"red", 0.95f}, {"green", 0.05f}};
  std::map<std::string, int> seen;
  for (int i = 0; i < 1000; ++i) {
    ++seen[board.spawner()->GetRandomTileColor("any")];
    ++seen[board.spawner()->GetRandomTileColor("")];
  }
  // Must come before the two lookups below: operator[] inserts a missing key, which would hide a
  // colour that was never drawn.
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_GT(seen["green"], 850);
  EXPECT_GT(seen["red"], 850);
}

// Only the outer spaces go; the letter case stays, and an ordinary word is not entered in the
// dictionary of random words.
TEST_F(BoardPieceFactory, OrdinaryWordsAreTrimmedAndKept) {
  test::SpawnerBoard board({"R"});
  EXPECT_EQ(board.spawner()->GetRandomTileColor("  red "), "red");
  EXPECT_EQ(board.spawner()->GetRandomTileColor("Red"), "Red");
  EXPECT_TRUE(board.spawner()->randomTileColorDict.empty());
}

TEST_F(BoardPieceFactory, NoPieceForAMissingCellOrKindWord) {
  test::SpawnerBoard board({"."});
  P_Object rec;
  // Only the colour is set at first, so the null result comes from the missing kind; the next call
  // has a kind but no cell.
  rec.color_Object = "red";
  EXPECT_EQ(board.spawner()->CreateNewTile(board.At(0, 0), rec, {}), nullptr);
  rec.type_Object = "match_object";
  EXPECT_EQ(board.spawner()->CreateNewTile(nullptr, rec, {}), nullptr);
  board.spawner()->ReSetTileData(board.At(0, 0), rec);  // no piece there: nothing happens
  EXPECT_EQ(board.TileAt(0, 0), nullptr);
}

// ---- main sprite ----

struct SpriteCase {
  // Becomes the suffix of the test's name, so it must be unique within the table and hold only
  // letters, digits or underscores.
  const char* name;
  const char* token;   // a piece token of spawner_board.h ("kind/colour", "kind=counter")
  const char* sprite;  // drawn
  int counter;         // the piece's counter afterwards
};

// Uses WithParamInterface rather than TestWithParam because the fixture already derives from Test,
// and a second Test base would be ambiguous.
class BoardPieceSprites : public BoardPieceFactory, public ::testing::WithParamInterface<SpriteCase> {};

TEST_P(BoardPieceSprites, KindColourAndCounterChooseTheSprite) {
  const SpriteCase& c = GetParam();
  test::SpawnerBoard board({c.token});
  Tile* t = board.TileAt(0, 0);
  // Stops here on a null piece, since the checks below dereference it.
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Sprite(t), c.sprite);
  EXPECT_EQ(t->tileData.data, c.counter);
}

// Kinds differ in how they treat a zero counter. Sugar draws its first sprite but keeps 0, while
// fountain and honeycomb write 1 back into the piece, so the expected counter is listed apart from
// the sprite.
INSTANTIATE_TEST_SUITE_P(
    BoardSprites, BoardPieceSprites,
    ::testing::Values(SpriteCase{"PlainByColour", "P", "fruit_purple", 0},
                      SpriteCase{"BreakerByColour", "row_breaker/Y", "row_breaker_yellow", 0},
                      SpriteCase{"SugarByCounter", "sugar=3", "sugar_3", 3},
                      SpriteCase{"SugarAtZeroTakesTheFirst", "sugar=0", "sugar_1", 0},
                      SpriteCase{"FountainAtZeroIsDrawnAndKeptAsOne", "fountain=0/R", "fountain_red_1", 1},
                      SpriteCase{"FountainByColourAndCounter", "fountain=3/G", "fountain_green_3", 3},
                      SpriteCase{"HoneycombAtZeroBecomesOne", "honeycomb=0", "honeycomb_1", 1},
                      SpriteCase{"SecondCoconut", "coconut_2", "coconut_2", 0},
                      SpriteCase{"ColourPieCounterIsFilled", "color_pie_5", "color_pie_5", 1000}),
    [](const ::testing::TestParamInfo<SpriteCase>& info) { return std::string(info.param.name); });

// The fallback here is always blue, unlike a counter beyond the art, which gives a random colour.
// Kind and flags change with the sprite, so the rules treat the piece as what the player sees.
TEST_F(BoardPieceFactory, AKindWithoutALookBecomesABluePlainPieceThatBehavesLikeOne) {
  test::SpawnerBoard board({"empty"});
  Tile* t = board.TileAt(0, 0);
  EXPECT_EQ(Sprite(t), "fruit_blue");
  EXPECT_EQ(t->tileData.tileType, Kind::match_object);
  EXPECT_EQ(t->tileData.tileColor, Color::blue);
  EXPECT_TRUE(t->isColored && t->isDroppable && t->isSwappable && t->isHit && t->isDestroyable);
}

// A counter beyond the art (sugar 9 of 5 sprites) makes the piece a plain fruit of a random
// colour: with the plain piece's flags too, so that it falls, swaps and matches like the fruit it
// looks like.
TEST_F(BoardPieceFactory, APieceThatCannotBeDrawnBecomesAPlainPieceFlagsIncluded) {
  nw::LogCapture log;
  // The muffin also carries a cage, to show that the fallback drops the modifier; a modifier left
  // behind would contradict the plain flags checked below.
  test::SpawnerBoard board({"sugar=9 muffin=7+cage"});
  for (int col = 0; col < 2; ++col) {
    Tile* t = board.TileAt(col, 0);
    EXPECT_EQ(t->tileData.tileType, Kind::match_object);
    EXPECT_EQ(t->tileData.tileModifierType, TileData::TileModifierType::none);
    EXPECT_EQ(t->tileData.data, 0);
    // The colour is random, so the expected sprite is looked up from the piece's own colour. This
    // relies on matchObjectSprite being in the order of the TileColor enum.
    EXPECT_EQ(Sprite(t), board.spawner()->matchObjectSprite[static_cast<size_t>(t->tileData.tileColor)]);
    EXPECT_TRUE(t->isColored && t->isDroppable && t->isSwappable && t->isHit && t->isDestroyable);
    EXPECT_FALSE(t->isSensitive || t->isSpecialActivable);
  }
  EXPECT_TRUE(log.Contains("sugarSprite"));
}

TEST_F(BoardPieceFactory, APieceThatCannotBeDrawnFallsLikeTheFruitItShows) {
  test::SpawnerBoard column({"sugar=9", "."});
  // One empty cell below means a fall of one cell, 0.11 s; a piece that kept flags barring it from
  // dropping would return 0.
  EXPECT_NEAR(column.spawner()->ShrinkTiles(Grid::BOTTOM, false), 0.11f, 1e-5);
  // The token is read from the landed piece because its colour is random; the fixed part of the
  // check is that the upper cell is now empty.
  EXPECT_EQ(column.Rows(), (std::vector<std::string>{".", test::BoardText::TokenOf(column.At(0, 0))}));
}

TEST_F(BoardPieceFactory, RedrawingKeepsARunningMoveOfAPieceThatTurnsPlain) {
  test::SpawnerBoard board({"R", "."});
  // Moves the piece into row 0 at once in the grid, while its object is still on the way; that is
  // why the next line finds it there.
  board.spawner()->ShrinkTiles(Grid::BOTTOM, false);
  Tile* t = board.TileAt(0, 0);
  ASSERT_TRUE(t->isMoving);
  // Swapping in an undrawable counter during the fall forces the fallback on a piece in motion.
  // Resetting the move there would leave the object short of its cell.
  t->tileData = TileData(Kind::sugar, TileData::TileModifierType::none, Color::red, 9);
  board.spawner()->SetTileMainRender(t);
  EXPECT_TRUE(t->isMoving);
  EXPECT_TRUE(t->moveAction.IsRunning());
  // Landing at local zero proves that the original move ran to its end, not merely that the flags
  // stayed set.
  test::RunUntilLanded(h, {t});
  EXPECT_TRUE(nw::NearlyEqual(t->gameObject()->localPosition(), nw::Vec3::zero()));
}

TEST_F(BoardPieceFactory, BrowniePlateAtZeroKeepsItsSpriteAndPlace) {
  test::SpawnerBoard board({"brownie_plate=2"});
  Tile* t = board.TileAt(0, 0);
  EXPECT_EQ(Sprite(t), "brownie_plate_2");
  const nw::Vec3 at = t->mainRender->gameObject()->localPosition();
  // An offset of half a cell right and half a cell down means the plate's own cell is the top left
  // one of the block.
  EXPECT_TRUE(nw::NearlyEqual(at, nw::Vec3(0.5f, -0.5f, 0))) << "the centre of its 2x2 block";
  t->tileData.data = 0;
  // A marker position that no layout would produce, so a redraw that placed the sprite again would
  // be noticed.
  t->mainRender->gameObject()->SetLocalPosition({0.1f, 0.2f, 0});
  board.spawner()->SetTileMainRender(t);
  EXPECT_EQ(Sprite(t), "brownie_plate_2");
  EXPECT_TRUE(nw::NearlyEqual(t->mainRender->gameObject()->localPosition(), {0.1f, 0.2f, 0}));
}

// ---- overlays ----

TEST_F(BoardPieceFactory, OverlaysAreMadeOnceAndReshown) {
  test::SpawnerBoard board({"rainbow cow color_pie"});
  for (int col = 0; col < 3; ++col) {
    nw::GameObject* overlay = board.TileAt(col, 0)->enhanceRender->gameObject();
    // Guards the GetChild(0) calls that follow, and sets the count that must not grow when the
    // overlay is set again.
    ASSERT_EQ(overlay->childCount(), 1u) << col;
    nw::GameObject* first = overlay->GetChild(0);
    // Both levels are switched off so that the checks after the loop can tell which of them the
    // second call turned on again.
    first->GetChild(0)->SetActive(false);
    first->SetActive(false);
    // For the pie, 3 stands apart from the full 1000, so the last check shows that setting the
    // overlay refills the counter.
    board.TileAt(col, 0)->tileData.data = 3;
    board.spawner()->SetTileEnhanceRender(board.TileAt(col, 0));
    EXPECT_EQ(overlay->childCount(), 1u) << col;
  }
  // The rainbow's effect is left as it was; the cow and the pie are shown again.
  EXPECT_FALSE(board.TileAt(0, 0)->enhanceRender->gameObject()->GetChild(0)->activeSelf());
  EXPECT_TRUE(board.TileAt(1, 0)->enhanceRender->gameObject()->GetChild(0)->GetChild(0)->activeSelf());
  EXPECT_TRUE(board.TileAt(2, 0)->enhanceRender->gameObject()->GetChild(0)->activeSelf());
  EXPECT_EQ(board.TileAt(2, 0)->tileData.data, 1000);
}

TEST_F(BoardPieceFactory, ACagedPieceShowsItsCage) {
  test::SpawnerBoard board({"R+cage B"});
  nw::SpriteRenderer* cage = board.TileAt(0, 0)->enhanceRender.Get();
  EXPECT_TRUE(cage->enabled());
  EXPECT_EQ(cage->sprite, "ice_cage");
  // The plain neighbour is the counterpart: its overlay renderer must stay disabled, or every
  // piece would seem caged.
  EXPECT_FALSE(board.TileAt(1, 0)->enhanceRender->enabled());
  EXPECT_FALSE(board.TileAt(0, 0)->isDroppable);
}

// ---- ready match or no move ----

struct InitialCase {
  const char* name;
  std::vector<std::string> rows;
  // The expected result of CheckInitialMatch, which is true both for a ready match and for a board
  // without a move.
  bool rejected;
};

class BoardInitialMatch : public BoardPieceFactory, public ::testing::WithParamInterface<InitialCase> {};

TEST_P(BoardInitialMatch, ReadyMatchesAndBoardsWithoutMovesAreRejected) {
  test::SpawnerBoard board(GetParam().rows);
  EXPECT_EQ(board.spawner()->CheckInitialMatch(), GetParam().rejected);
}

// In NoMove a 2x2 board of two colours can never line up three or fill a square. In
// MoveAndNoMatch, swapping the two middle cells turns R G R over G R G into R R R over G G G.
INSTANTIATE_TEST_SUITE_P(BoardBoards, BoardInitialMatch,
                         ::testing::Values(InitialCase{"LineOfThree", {"G B G", "R R R"}, true},
                                           InitialCase{"Square", {"R R B", "R R G"}, true},
                                           InitialCase{"NoMove", {"R G", "G R"}, true},
                                           InitialCase{"MoveAndNoMatch", {"R G R", "G R G"}, false}),
                         [](const ::testing::TestParamInfo<InitialCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- the art ----

TEST_F(BoardPieceFactory, SpriteNamesMatchTheArtIndex) {
  std::ifstream in(std::string(NW_SOURCE_DIR) + "/assets/sprites/index.json");
  // Must stop the test here, because parsing a stream that failed to open would throw instead of
  // naming the file.
  ASSERT_TRUE(in) << "assets/sprites/index.json";
  const nlohmann::json index = nlohmann::json::parse(in);
  // The piece itself does not matter; the board is needed only for its spawner, whose fields the
  // maps below point into.
  test::SpawnerBoard board({"R"});
  const TileSpawner& s = *board.spawner();
  // The keys must equal the member names used in the index after the "TileSpawner." prefix. A new
  // sprite field needs an entry here or in singles, otherwise its art is reported as an unknown
  // field.
  const std::map<std::string, const std::vector<std::string>*> lists{
      {"matchObjectSprite", &s.matchObjectSprite},
      {"rowBreakerSprite", &s.rowBreakerSprite},
      {"columnBreakerSprite", &s.columnBreakerSprite},
      {"bombBreakerSprite", &s.bombBreakerSprite},
      {"xBreakerSprite", &s.xBreakerSprite},
      {"sugarSprite", &s.sugarSprite},
      {"muffinSprite", &s.muffinSprite},
      {"fountainSprite", &s.fountainSprite},
      {"honeyCombSprite", &s.honeyCombSprite},
      {"browniePlate", &s.browniePlate},
      {"coconutSprite", &s.coconutSprite},
      {"cowSprite", &s.cowSprite}};
  const std::map<std::string, const std::string*> singles{{"beeSprite", &s.beeSprite},
                                                          {"iceCubeSprite", &s.iceCubeSprite},
                                                          {"yogurtCupSprite", &s.yogurtCupSprite},
                                                          {"yogurtSprite", &s.yogurtSprite},
                                                          {"rainbowSprite", &s.rainbowSprite},
                                                          {"magnetSprite", &s.magnetSprite},
                                                          {"xRainbowSprite", &s.xRainbowSprite},
                                                          {"bombRainbowSprite", &s.bombRainbowSprite},
                                                          {"colorPie5Sprite", &s.colorPie5Sprite},
                                                          {"colorPieSprite", &s.colorPieSprite},
                                                          {"iceCageSprite", &s.iceCageSprite}};
  // Every piece of art listed for a field is where the factory looks for it...
  for (const auto& [name, e] : index.items()) {
    const std::string field = e.value("field", "");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Entries without a field, or belonging to another class, are skipped.
    if (field.rfind("TileSpawner.", 0) != 0) continue;
    // 12 is the length of "TileSpawner.", so "TileSpawner.cowSprite" leaves "cowSprite".
    const std::string member = field.substr(12);
    if (auto it = lists.find(member); it != lists.end()) {
      // A list entry without an index becomes -1 and fails the next check, before the value is
      // used as a subscript.
      const int i = e.value("index", -1);
      ASSERT_GE(i, 0) << name;
      ASSERT_LT(i, static_cast<int>(it->second->size())) << field;
      EXPECT_EQ((*it->second)[static_cast<size_t>(i)], name) << field << "[" << i << "]";
    } else if (auto one = singles.find(member); one != singles.end()) {
      EXPECT_EQ(*one->second, name) << field;
    } else {
      ADD_FAILURE() << "unknown field " << field;
    }
  }
  // ...and the factory draws nothing that has no art.
  for (const auto& [member, list] : lists)
    for (const std::string& sprite : *list) EXPECT_TRUE(index.contains(sprite)) << member << ": " << sprite;
  for (const auto& [member, sprite] : singles)
    EXPECT_TRUE(index.contains(*sprite)) << member << ": " << *sprite;
}

}  // namespace
