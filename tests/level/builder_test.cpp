// The board builder run as in play: the "GamePlay" scene built headless with a level text, the
// board read back from the scene after its first frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/contance.h"
#include "board/grid.h"
#include "board/grid_spawner.h"
#include "board/tile.h"
#include "board/tile_spawner.h"
#include "frontend/scenes/game_play_scene.h"
#include "game_wide_state.h"
#include "level/cut_data_map.h"
#include "level/level_file.h"
#include "level/map_building.h"
#include "modes/popsicle_controller.h"
#include "pieces/color_changer.h"
#include "pieces/conveyor.h"
#include "pieces/conveyor_belt_controller.h"
#include "pieces/portal.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "support/board_text.h"
#include "support/headless.h"
#include "turn/map_condition_checker.h"
#include "turn/map_controller.h"

namespace {

using Json = nlohmann::ordered_json;
using GT = GridData::GridType;
using GST = GridData::GridStaticType;
using GDT = GridData::GridDynamicType;
using Color = TileData::TileColor;

// Column comes first, then row, with row 0 at the bottom. The result is both the key of a cell's
// record in the level text and the cell name used in expected sets, so the two compare as plain
// strings: column 2, row 0 gives "2_0".
std::string Key(int column, int row) {
  return std::to_string(column) + "_" + std::to_string(row);
}

// Turns a colour letter into the word used in level records. Level handles ?, # and - before it
// gets here; a letter outside the six gives an empty word.
const char* ColorWord(char c) {
  switch (c) {
    case 'R':
      return "red";
    case 'G':
      return "green";
    case 'B':
      return "blue";
    case 'Y':
      return "yellow";
    case 'O':
      return "orange";
    case 'P':
      return "purple";
    default:
      return "";
  }
}

// A level whose pieces are given as rows, top row first: R G B Y O P a plain piece of that fixed
// colour, ? a plain piece of a random colour, # a hole, - no record. Colours red, green, blue,
// yellow unless given (as letters, in the level's order). The size is the rows' unless given.
Json Level(const std::vector<std::string>& rowsTopFirst, int width = -1, int height = -1,
           const std::string& colors = "RGBY") {
  // With no rows both sizes are 0 and the first row is not touched, which lets the size tests ask
  // for a board without records. Otherwise the first row sets the width, so the other rows must be
  // at least as long.
  const int h = static_cast<int>(rowsTopFirst.size());
  const int w = h ? static_cast<int>(rowsTopFirst[0].size()) : 0;
  // The JSON type keeps keys in the order they are added. Objects are added here before a test
  // adds its layers, so the dumped text holds the pieces first; the read error test depends on
  // that.
  Json level = {
      {"title", "Level 1"},       {"width", width < 0 ? w : width}, {"height", height < 0 ? h : height},
      {"colors", Json::object()}, {"mode", "order_fulfillment"},    {"objects", Json::object()}};
  // The colours share the weight equally: four letters give 0.25 each. They are added in the order
  // of the letters, which is what lets a test turn a drawn index back into a colour.
  for (char c : colors) level["colors"][ColorWord(c)] = 1.0 / static_cast<double>(colors.size());
  // Records are written from the bottom row up and left to right within a row. Tests that predict
  // draws walk the board in this same order.
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      // The text has the top row first while row 0 is the bottom one, so the index is flipped:
      // with three rows, r = 0 reads the third string.
      const char ch = rowsTopFirst[static_cast<size_t>(h - 1 - r)][static_cast<size_t>(c)];
      if (ch == '-') continue;
      if (ch == '#')
        level["objects"][Key(c, r)] = {{"type", "empty"}};
      else if (ch == '?')
        level["objects"][Key(c, r)] = {{"type", "match_object"}, {"color", "any"}};
      else
        level["objects"][Key(c, r)] = {{"type", "match_object"}, {"color", ColorWord(ch)}};
    }
  return level;
}

// A fixed 3x3 board with no ready match and a move.
const std::vector<std::string> kFixed3x3 = {"RGB", "GBR", "RGG"};

// Fixture that turns level texts into a running scene and reads the board back. A test makes a
// level, passes it to Build, and then looks at cells through At, TileAt and Colors or at the
// controllers in o_. The helpers read o_ and the static board size in Contance, so they have a
// meaning only after a build.
class LevelBuild : public ::testing::Test {
 protected:
  // BuildTexts loads the scene by its name, so the scene has to be registered before the first
  // build of the test.
  void SetUp() override { RegisterGamePlayScene(); }
  void TearDown() override {
    h_.reset();
    log_.reset();
  }

  // Builds the scene with these texts in the store and level `number` chosen, then runs its first
  // frame, in which the board is built.
  GamePlayScene::Objects BuildTexts(std::vector<std::string> texts, int number, std::uint32_t seed = 1) {
    // The old run goes first, then its log, so nothing from an earlier build is still running when
    // the new capture starts. A test that builds twice therefore counts log lines of the latest
    // build alone.
    h_.reset();
    log_.emplace();
    h_ = std::make_unique<nw::test::Headless>(seed);
    GamePlayScene::SetLevelSource(GamePlayScene::TextsSource(std::move(texts)));
    // Level numbers start at 1, so number 1 picks the first text. It has to be set before the
    // frame below runs, because the board is built in that frame.
    Contance::NUMBER_LEVEL = number;
    EXPECT_TRUE(nw::SceneManager::LoadScene(GamePlayScene::NAME));
    h_->Frames(1);
    o_ = GamePlayScene::Find();
    // These are EXPECT and not ASSERT because an ASSERT returns without a value, which a function
    // with a result cannot do. After a failure here the test carries on with what was found.
    EXPECT_NE(o_.mapController, nullptr);
    EXPECT_NE(o_.mapBuilding, nullptr);
    return o_;
  }
  GamePlayScene::Objects Build(const Json& level, std::uint32_t seed = 1) {
    return BuildTexts({level.dump()}, 1, seed);
  }

  // Cells lie row by row in one list, from the bottom: on a 3x3 board column 1, row 2 is entry 1 +
  // 2 * 3 = 7. The bounds check comes first because column 3 would otherwise give an entry of the
  // next row instead of null.
  Grid* At(int column, int row) const {
    const int w = Contance::width;
    if (column < 0 || row < 0 || column >= w || row >= Contance::height) return nullptr;
    return o_.mapController->gridList[static_cast<size_t>(column + row * w)].Get();
  }
  // Null means either no cell or a cell without a piece. Tests that need to tell these apart look
  // at the cell through At.
  Tile* TileAt(int column, int row) const {
    Grid* g = At(column, row);
    return g ? g->GetTile() : nullptr;
  }
  bool Logged(std::string_view part) const { return log_ && log_->Contains(part); }
  // Counts lines, not occurrences: a line holding the text twice adds one. It reads the capture
  // directly, so a build must have come before it.
  int LoggedCount(std::string_view part) const {
    int n = 0;
    for (const auto& line : log_->Lines())
      if (line.text.find(part) != std::string::npos) ++n;
    return n;
  }
  // Asks both checkers, the general one and the one for 2x2 squares, about each cell. The board
  // counts as free of matches when neither reports a hit anywhere.
  bool AnyReadyMatch() const {
    MapController* mc = o_.mapController;
    for (const auto& g : mc->gridList)
      if (g && (mc->mapConditionChecker->CheckHitInGrid(g.Get()) ||
                mc->mapConditionCheckerMatch2x2->CheckHitInGrid(g.Get())))
        return true;
    return false;
  }
  // The pieces as colour letters, top row first ('.' no piece, '#' hole).
  std::string Colors() const {
    // The rows come out in the order Level takes them, each ended by a line break, so a fixed
    // board can be compared with its own source: the 3x3 board gives "RGB\nGBR\nRGG\n".
    std::string out;
    for (int r = Contance::height - 1; r >= 0; --r) {
      for (int c = 0; c < Contance::width; ++c) {
        const Grid* g = At(c, r);
        const Tile* t = g ? g->GetTile() : nullptr;
        // The order of the tests matters: a missing cell has no data to read, and a hole must show
        // as # and not as a cell that merely has no piece. A '?' here means a missing cell, unlike
        // in Level, where it asks for a random colour.
        out += !g                                      ? '?'
               : g->gridData.gridType == GT::NULL_GRID ? '#'
               : !t                                    ? '.'
                                                       : nw::test::LetterOf(t->tileData.tileColor);
      }
      out += '\n';
    }
    return out;
  }

  // Declared before h_ so that it is destroyed after it, the same order TearDown follows; lines
  // logged while the run shuts down still have a capture to go to.
  std::optional<nw::LogCapture> log_;
  std::unique_ptr<nw::test::Headless> h_;
  // Found again on each build. Its pointers belong to the scene of that build, so a test must not
  // carry them over to the next one.
  GamePlayScene::Objects o_;
};

// ---- cells ----

struct SizeCase {
  int width, height;   // the level's
  int builtW, builtH;  // the board's
};

class LevelBuildSize : public LevelBuild, public ::testing::WithParamInterface<SizeCase> {};

// The level has a size but no records, so what the cells show comes from the builder alone:
// clamped size, position, background and links to neighbours.
TEST_P(LevelBuildSize, ClampsCentresAndChecksTheBackgrounds) {
  const SizeCase k = GetParam();
  Build(Level({}, k.width, k.height));
  ASSERT_EQ(Contance::width, k.builtW);
  ASSERT_EQ(Contance::height, k.builtH);
  // The loops below look up each cell by its index, so a wrong list length stops the test here.
  ASSERT_EQ(o_.mapController->gridList.size(), static_cast<size_t>(k.builtW * k.builtH));
  const auto& backgrounds = o_.gridSpawner->mainSpriteGrid;
  for (int r = 0; r < k.builtH; ++r)
    for (int c = 0; c < k.builtW; ++c) {
      SCOPED_TRACE(Key(c, r));
      Grid* g = At(c, r);
      ASSERT_NE(g, nullptr);
      EXPECT_EQ(g->gridPosition, GridPosition(r, c));
      const nw::Vec3 p = g->gameObject()->localPosition();
      // Cells are one unit apart and the board is centred on its parent's origin. With four
      // columns the offset is 1.5, so column 0 sits at -1.5 and column 3 at 1.5; nine columns run
      // from -4 to 4.
      EXPECT_FLOAT_EQ(p.x, c - (k.builtW - 1) * 0.5f);
      EXPECT_FLOAT_EQ(p.y, r - (k.builtH - 1) * 0.5f);
      // The two backgrounds alternate like a chessboard: cell 0_0 has sum 0 and takes the first,
      // its neighbours 1_0 and 0_1 have sum 1 and take the second.
      EXPECT_EQ(g->mainRender->sprite, backgrounds[static_cast<size_t>((r + c) % 2)]);
      // a cell no record names keeps the template's data
      EXPECT_EQ(g->gridData.gridType, GT::NORMAL_GRID);
      EXPECT_EQ(g->GetTile(), nullptr);
    }
  // neighbours are linked across the whole board
  EXPECT_EQ(At(0, 0)->GetGridInDir(Grid::TOP), At(0, 1));
  // The top right corner has nothing beyond it, so a link past the edge must be null and not wrap
  // round to another row.
  EXPECT_EQ(At(k.builtW - 1, k.builtH - 1)->GetGridInDir(Grid::TOP_RIGHT), nullptr);
}

// Width is held to 9 and height to 8, each on its own: 9x9 loses a row and keeps its columns. A
// size of 0 gives the full 9x8 board, while smaller positive sizes stay as they are.
INSTANTIATE_TEST_SUITE_P(LevelBuildSizeCases, LevelBuildSize,
                         ::testing::Values(SizeCase{10, 12, 9, 8}, SizeCase{4, 3, 4, 3}, SizeCase{5, 2, 5, 2},
                                           SizeCase{9, 9, 9, 8}, SizeCase{0, 0, 9, 8}));

struct HoleCase {
  const char* name;
  Json record;
  bool hole;
};

class LevelBuildHoles : public LevelBuild, public ::testing::WithParamInterface<HoleCase> {};

// Puts the case's record and an ice record of strength 2 on the centre cell. A hole must refuse
// both piece and ice; a normal cell must take both, which shows that the ice record itself is
// valid.
TEST_P(LevelBuildHoles, HolesTakeNoPieceAndNoLayer) {
  Json level = Level(kFixed3x3);
  // Replaces the blue centre piece of the fixed board, so the cell's kind depends on this record
  // alone.
  level["objects"]["1_1"] = GetParam().record;
  level["layers"]["8"]["1_1"] = {{"type", "ice"}, {"data", 2}};
  Build(level);
  Grid* g = At(1, 1);
  if (GetParam().hole) {
    EXPECT_EQ(g->gridData.gridType, GT::NULL_GRID);
    EXPECT_EQ(g->GetTile(), nullptr);
    EXPECT_EQ(g->gridData.gridDynamicType, GDT::NORMAL_GRID);  // the ice record is ignored
  } else {
    EXPECT_EQ(g->gridData.gridType, GT::NORMAL_GRID);
    EXPECT_NE(g->GetTile(), nullptr);
    EXPECT_EQ(g->gridData.gridDynamicType, GDT::ICE_GRID);
  }
}

// Blanks around the word are trimmed, and a missing or empty type also makes a hole. Case counts:
// "Empty" is not the hole word, so that cell gets a piece.
INSTANTIATE_TEST_SUITE_P(LevelBuildHolesCases, LevelBuildHoles,
                         ::testing::Values(HoleCase{"Empty", {{"type", "empty"}}, true},
                                           HoleCase{"EmptyWithBlanks", {{"type", "  empty "}}, true},
                                           HoleCase{"NoType", {{"color", "red"}}, true},
                                           HoleCase{"EmptyText", {{"type", ""}}, true},
                                           HoleCase{"InvisibleBrick", {{"type", "invisible_brick"}}, true},
                                           HoleCase{
                                               "Piece", {{"type", "match_object"}, {"color", "blue"}}, false},
                                           HoleCase{"CapitalEmptyIsNoHole", {{"type", "Empty"}}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- layers ----

struct LayerCase {
  const char* name;
  Json layers;
  GDT type;
  // Expected strength after the build, not the number in the record. It is not compared when no
  // layer is expected, so the 0 in those cases is a filler.
  int strength;
};

class LevelBuildLayers : public LevelBuild, public ::testing::WithParamInterface<LayerCase> {};

// One cell shows one layer even when several lists name it. The test checks which one wins, the
// strength it ends with and the sprite that goes with them.
TEST_P(LevelBuildLayers, HoneyOverCrackerOverIce) {
  Json level = Level(kFixed3x3);
  level["layers"] = GetParam().layers;
  Build(level);
  Grid* g = At(1, 1);
  EXPECT_EQ(g->gridData.gridType, GT::NORMAL_GRID);
  EXPECT_EQ(g->gridData.gridDynamicType, GetParam().type);
  if (GetParam().type != GDT::NORMAL_GRID) {
    EXPECT_EQ(g->gridData.gridDynamicData, GetParam().strength);
  }
  // the layer sprite shows the layer and its strength
  const auto& sprites = o_.gridSpawner->dynamicSpriteGrid;
  // Strength starts at 1 while the sprites of a kind start at its 1X entry, hence the minus one:
  // ice of strength 3 uses the entry two after ICE_1X. Honey has a single sprite whatever its
  // strength.
  const int s = GetParam().strength;
  switch (GetParam().type) {
    case GDT::ICE_GRID:
      EXPECT_EQ(g->dynamicRender->sprite, sprites[GridSpawner::ICE_1X + s - 1]);
      break;
    case GDT::CRACKER_GRID:
      EXPECT_EQ(g->dynamicRender->sprite, sprites[GridSpawner::CRACKER_1X + s - 1]);
      break;
    case GDT::HONEY_GRID:
      EXPECT_EQ(g->dynamicRender->sprite, sprites[GridSpawner::HONEY]);
      break;
    case GDT::NORMAL_GRID:
      EXPECT_FALSE(g->dynamicRender->enabled());
      break;
  }
  // the other cells have no layer
  EXPECT_EQ(At(0, 0)->gridData.gridDynamicType, GDT::NORMAL_GRID);
}

// A layer list with one record on the centre cell, the cell the test reads.
Json Cell(const char* type, int data) {
  return {{"1_1", {{"type", type}, {"data", data}}}};
}

// Ice is read from list "8", cracker from "10" and honey from "12"; another list's word is
// ignored. Data below 1 counts as 1 for ice and cracker. Cracker replaces the ice and its
// strength: ice 2 under cracker 0 gives cracker 1. Honey takes over the kind but leaves the
// strength found beneath it, so with ice 1, cracker 3 and honey 1 the result is honey 3.
INSTANTIATE_TEST_SUITE_P(
    LevelBuildLayersCases, LevelBuildLayers,
    ::testing::Values(
        LayerCase{"IceZeroIsOne", {{"8", Cell("ice", 0)}}, GDT::ICE_GRID, 1},
        LayerCase{"IceNegativeIsOne", {{"8", Cell("ice", -3)}}, GDT::ICE_GRID, 1},
        LayerCase{"IceThree", {{"8", Cell("ice", 3)}}, GDT::ICE_GRID, 3},
        LayerCase{"IceWordTrimmed", {{"8", Cell(" ice ", 2)}}, GDT::ICE_GRID, 2},
        LayerCase{"IceWordCaseMatters", {{"8", Cell("Ice", 2)}}, GDT::NORMAL_GRID, 0},
        LayerCase{"WrongWordInList", {{"8", Cell("cracker", 2)}}, GDT::NORMAL_GRID, 0},
        LayerCase{
            "CrackerOverIce", {{"8", Cell("ice", 2)}, {"10", Cell("cracker", 0)}}, GDT::CRACKER_GRID, 1},
        LayerCase{
            "HoneyKeepsTheStrength", {{"8", Cell("ice", 2)}, {"12", Cell("honey", 0)}}, GDT::HONEY_GRID, 2},
        LayerCase{"HoneyOverAll",
                  {{"8", Cell("ice", 1)}, {"10", Cell("cracker", 3)}, {"12", Cell("honey", 1)}},
                  GDT::HONEY_GRID,
                  3}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- portals ----

struct PortalCase {
  const char* name;
  std::vector<std::pair<std::string, const char*>> portals;  // cell key, word, in record order
  std::vector<int> matched;                                  // index of each one's partner, -1 none
};

class LevelBuildPortals : public LevelBuild, public ::testing::WithParamInterface<PortalCase> {};

// The portals of a case all carry the number 1, so pairing depends on their kind and on the order
// of the records. The controller's list is expected in record order, which is why one index serves
// for the list, the case's portals and the partners.
TEST_P(LevelBuildPortals, PairsAsListed) {
  Json level = Level({"???", "???", "???", "???"});
  for (const auto& [key, word] : GetParam().portals)
    level["layers"]["18"][key] = {{"type", word}, {"data", 1}};
  Build(level);
  const auto& list = o_.portalController->portalList;
  ASSERT_EQ(list.size(), GetParam().portals.size());
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    const Portal* p = list[i].Get();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->grid->gridData.gridStaticType, GST::PORTAL_GRID);
    // The link between cell and portal has to hold both ways: the portal knows its cell and the
    // cell points back to that same portal.
    EXPECT_EQ(p->grid->portal.Get(), p);
    EXPECT_EQ(p->portalType, std::string(GetParam().portals[i].second) == "portal_inlet"
                                 ? Portal::PortalType::INTLET
                                 : Portal::PortalType::OUTLET);
    const int m = GetParam().matched[i];
    EXPECT_EQ(p->portalMatched.Get(), m < 0 ? nullptr : list[static_cast<size_t>(m)].Get());
  }
}

// Partners need not be mutual. With two inlets before the outlet, both inlets lead to the outlet,
// entry 2, while the outlet keeps the later inlet, entry 1. With the outlet first, it ends up
// paired with the last inlet, entry 2, and the inlet between them, entry 1, has no partner.
INSTANTIATE_TEST_SUITE_P(
    LevelBuildPortalsCases, LevelBuildPortals,
    ::testing::Values(PortalCase{"OutletInlet", {{"0_1", "portal_outlet"}, {"0_3", "portal_inlet"}}, {1, 0}},
                      PortalCase{"InletInletOutlet",
                                 {{"0_3", "portal_inlet"}, {"1_3", "portal_inlet"}, {"2_0", "portal_outlet"}},
                                 {2, 2, 1}},
                      PortalCase{"OutletInletInlet",
                                 {{"2_0", "portal_outlet"}, {"0_3", "portal_inlet"}, {"1_3", "portal_inlet"}},
                                 {2, -1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- spawners ----

struct SpawnerCase {
  const char* name;
  std::vector<std::string> rows;
  Json layer18;  // null: no layer "18"
  std::set<std::string> spawners;
};

class LevelBuildSpawners : public LevelBuild, public ::testing::WithParamInterface<SpawnerCase> {};

TEST_P(LevelBuildSpawners, SpawnerCells) {
  Json level = Level(GetParam().rows);
  // Without this check a null list would be written into the level, which is not the same text as
  // one that has no such list.
  if (!GetParam().layer18.is_null()) level["layers"]["18"] = GetParam().layer18;
  Build(level);
  // Collected as a set of keys, so the comparison does not depend on the order of the cells and
  // catches both missing and extra spawners.
  std::set<std::string> spawners;
  for (const auto& g : o_.mapController->gridList)
    if (g && g->gridData.gridStaticType == GST::SPAWNER_GRID)
      spawners.insert(Key(g->gridPosition.Column(), g->gridPosition.Row()));
  EXPECT_EQ(spawners, GetParam().spawners);
}

// With no spawner listed, the top cell of each column that is not a hole becomes one: under a hole
// at 0_2 it is 0_1. A portal on the top cell leaves that column with none rather than moving the
// spawner down. A listed spawner turns the default off for the whole board, so when the one listed
// cell is a hole the board has no spawner at all.
INSTANTIATE_TEST_SUITE_P(
    LevelBuildSpawnersCases, LevelBuildSpawners,
    ::testing::Values(SpawnerCase{"TopRowByDefault", {"???", "???", "???"}, nullptr, {"0_2", "1_2", "2_2"}},
                      SpawnerCase{"BelowAHole", {"#??", "???", "???"}, nullptr, {"0_1", "1_2", "2_2"}},
                      SpawnerCase{"NotOnAPortal",
                                  {"???", "???", "???"},
                                  {{"2_2", {{"type", "portal_outlet"}, {"data", 1}}},
                                   {"2_0", {{"type", "portal_inlet"}, {"data", 1}}}},
                                  {"0_2", "1_2"}},
                      SpawnerCase{"OnlyTheListed",
                                  {"???", "???", "???"},
                                  {{"1_1", {{"type", "spawner"}, {"data", {{"name", "empty"}}}}}},
                                  {"1_1"}},
                      SpawnerCase{"AListedHoleIsNone",
                                  {"???", "?#?", "???"},
                                  {{"1_1", {{"type", "spawner"}, {"data", {{"name", "empty"}}}}}},
                                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the starting pieces ----

TEST_F(LevelBuild, AReadyMatchInFixedColoursRunsOutOfReset) {
  // The fixed red line stays whatever the random piece (column 3, row 0) becomes.
  const std::vector<std::string> rows = {"GBYG", "BYGB", "RRR?"};
  // Everything up to the random piece: 4 + 1 + 4 + 1 + 3 = 13 characters, so the random piece is
  // character 13 of the board's text.
  const std::string before = "GBYG\nBYGB\nRRR";
  // Under the seed, the scene's background takes the first draw; then the random piece is drawn
  // once when placed and once per attempt: it ends with the colour of the 203rd draw, which
  // differs from the 202nd.
  const char* kLevelColors = "RGBY";  // the level's colour order
  std::uint32_t seed = 1;
  char expected = 0;
  for (;; ++seed) {
    // Replays the draws of a run started with this seed. Build starts a new run with the same seed
    // afterwards, so the draws used up here do not shift the real ones.
    nw::Random::Seed(seed);
    int draws[204] = {};
    nw::Random::Range(0, 2);
    // The index is the number of the draw, counted from 1, and draw 1 went to the background. Draw
    // 2 places the piece, and draws 3 to 203 are its 201 re-rolls.
    for (int i = 2; i <= 203; ++i) draws[i] = nw::Random::Range(0, 4);
    // If the last two draws were equal, a build that stopped one attempt early would end with the
    // same colour and go unnoticed.
    if (draws[202] != draws[203]) {
      expected = kLevelColors[draws[203]];
      break;
    }
  }
  Build(Level(rows), seed);
  EXPECT_TRUE(o_.mapBuilding->outOfReset);
  EXPECT_EQ(LoggedCount("Out of reset"), 1);
  const std::string colors = Colors();
  EXPECT_EQ(colors.substr(0, before.size()), before);  // the fixed colours are unchanged
  EXPECT_EQ(colors[before.size()], expected);
}

TEST_F(LevelBuild, ARandomStartIsRerolledToNoMatch) {
  // fixed red pieces among random ones of six colours
  const std::vector<std::string> rows = {"R??R??", "??????", "??R??R", "??????", "R??R??"};
  const std::string colors = "RGBYOP";
  // A seed whose first fill (one draw per random piece, in record order) has a line of three.
  auto firstFill = [&](std::uint32_t seed) {
    nw::Random::Seed(seed);
    std::vector<std::string> board = rows;  // top row first
    // Filled from the bottom row up, as Level writes its records; the text has the top row first,
    // so r = 0 is board[4].
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 6; ++c) {
        char& cell = board[static_cast<size_t>(4 - r)][static_cast<size_t>(c)];
        if (cell == '?') cell = colors[static_cast<size_t>(nw::Random::Range(0, 6))];
      }
    return board;
  };
  // Looks for three equal letters to the right of or below each cell. The length checks come first
  // and keep the reads inside the text. Squares of 2x2 are not looked for.
  auto hasLine = [](const std::vector<std::string>& b) {
    for (size_t r = 0; r < b.size(); ++r)
      for (size_t c = 0; c < b[r].size(); ++c) {
        if (c + 2 < b[r].size() && b[r][c] == b[r][c + 1] && b[r][c] == b[r][c + 2]) return true;
        if (r + 2 < b.size() && b[r][c] == b[r + 1][c] && b[r][c] == b[r + 2][c]) return true;
      }
    return false;
  };
  std::uint32_t seed = 1;
  while (!hasLine(firstFill(seed))) ++seed;
  std::string first;
  for (const auto& row : firstFill(seed)) first += row + "\n";

  Build(Level(rows, -1, -1, colors), seed);
  EXPECT_FALSE(o_.mapBuilding->outOfReset);
  EXPECT_FALSE(Logged("Out of reset"));
  // The two conditions of a good start: nothing matches yet and the player has at least one move.
  // The lines above make sure this was reached without running out of attempts.
  EXPECT_FALSE(AnyReadyMatch());
  EXPECT_TRUE(o_.mapController->AnyMove());
  const std::string built = Colors();
  EXPECT_NE(built, first);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 6; ++c)
      if (rows[static_cast<size_t>(4 - r)][static_cast<size_t>(c)] == 'R') {
        EXPECT_EQ(TileAt(c, r)->tileData.tileColor, Color::red);
      }

  // the same seed builds the same board
  Build(Level(rows, -1, -1, colors), seed);
  EXPECT_EQ(Colors(), built);
}

// ---- popsicles ----

struct PopsicleCase {
  const char* name;
  // The top left cell of the shape, which extends right and down from it: "3_6" with a 2x4 shape
  // covers columns 3 and 4, rows 3 to 6.
  const char* key;
  const char* data;
  // The bottom left cell of the shape, whose object the popsicle hangs under. For "3_6" and a
  // height of 4 that is row 6 - 4 + 1 = 3.
  int anchorColumn, anchorRow;  // -1: not on a cell
  std::set<std::string> cells;
  nw::Vec3 scale;
  float rotation;
  // From the anchor cell to the middle of the shape, in cells: a 2x4 shape gives (2 - 1) / 2 = 0.5
  // across and (4 - 1) / 2 = 1.5 up.
  nw::Vec3 offset;
};

class LevelBuildPopsicles : public LevelBuild, public ::testing::WithParamInterface<PopsicleCase> {};

TEST_P(LevelBuildPopsicles, ShapeAndAnchor) {
  const PopsicleCase& k = GetParam();
  // The board has its largest size, 9x8, so a shape that passes the edge is off any board and not
  // merely past a small level.
  Json level = Level(std::vector<std::string>(8, "?????????"), -1, -1, "RGBYOP");
  level["mode"] = "popsicle";
  level["layers"]["4"][k.key] = {{"type", "popsicle"}, {"data", k.data}};
  Build(level);
  const auto& list = o_.popsicleController->popsicleList;
  ASSERT_EQ(list.size(), 1u);
  const Popsicle* p = list[0].Get();
  std::set<std::string> cells;
  for (const auto& g : p->gridList) cells.insert(Key(g->gridPosition.Column(), g->gridPosition.Row()));
  EXPECT_EQ(cells, k.cells);
  const nw::GameObject* parent = p->gameObject()->parent();
  // When the anchor itself is off the board, the popsicle still exists with the cells that remain,
  // but it must not hang under some other cell, and the log must say so.
  if (k.anchorColumn < 0) {
    EXPECT_TRUE(parent == nullptr || parent->GetComponent<Grid>() == nullptr);
    EXPECT_TRUE(Logged("off the 9x8 board"));
  } else {
    EXPECT_EQ(parent, At(k.anchorColumn, k.anchorRow)->gameObject());
  }
  const nw::GameObject* sprite = p->render->gameObject();
  EXPECT_EQ(sprite->localScale(), k.scale);
  EXPECT_FLOAT_EQ(sprite->localRotation(), k.rotation);
  EXPECT_EQ(sprite->localPosition(), k.offset);
}

// Blanks and the word before the underscore do not matter, the size after it does. The lying 2x1
// shape is the upright picture turned by 270 degrees. From 8_0 a 1x2 shape has its anchor at row
// -1, so it keeps cell 8_0 and has no anchor. From 8_7 a 2x2 shape loses column 9 but its anchor
// 8_6 is on the board.
INSTANTIATE_TEST_SUITE_P(
    LevelBuildPopsiclesCases, LevelBuildPopsicles,
    ::testing::Values(
        PopsicleCase{"Tall2x4",
                     "3_6",
                     "set_2x4",
                     3,
                     3,
                     {"3_3", "3_4", "3_5", "3_6", "4_3", "4_4", "4_5", "4_6"},
                     {2, 2, 1},
                     0,
                     {0.5f, 1.5f, 0}},
        PopsicleCase{"FirstPartIgnored",
                     "0_7",
                     " popsicle_3x3 ",
                     0,
                     5,
                     {"0_5", "0_6", "0_7", "1_5", "1_6", "1_7", "2_5", "2_6", "2_7"},
                     {3, 3, 1},
                     0,
                     {1, 1, 0}},
        PopsicleCase{"Wide2x1", "7_0", "set_2x1", 7, 0, {"7_0", "8_0"}, {1, 1, 1}, 270, {0.5f, 0, 0}},
        PopsicleCase{"OffTheBottom", "8_0", "set_1x2", -1, -1, {"8_0"}, {1, 1, 1}, 0, {0, 0.5f, 0}},
        PopsicleCase{"OffTheRight", "8_7", "set_2x2", 8, 6, {"8_6", "8_7"}, {2, 2, 1}, 0, {0.5f, 0.5f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A shape that is not known is logged and dropped without stopping the list: the valid 1x1 record
// after it still makes its popsicle, on its own cell.
TEST_F(LevelBuild, AnUnknownPopsicleShapeMakesNoPopsicle) {
  Json level = Level(std::vector<std::string>(4, "????"));
  level["layers"]["4"]["0_3"] = {{"type", "popsicle"}, {"data", "set_5x5"}};
  level["layers"]["4"]["1_3"] = {{"type", "popsicle"}, {"data", "set_1x1"}};
  Build(level);
  ASSERT_EQ(o_.popsicleController->popsicleList.size(), 1u);
  EXPECT_EQ(o_.popsicleController->popsicleList[0]->gameObject()->parent(), At(1, 3)->gameObject());
  EXPECT_TRUE(Logged("no popsicle shape"));
}

// ---- devices ----

TEST_F(LevelBuild, ConveyorsLinksColourChangersAndPlates) {
  Json level = Level({"????", "????", "????", "????"});
  // a closed loop around the bottom-left 2x2 square, and a record without a direction
  level["layers"]["2"] = {{"0_0", {{"type", "conveyor_belt"}, {"data", "up"}}},
                          {"0_1", {{"type", "conveyor_belt"}, {"data", " right "}}},
                          {"1_1", {{"type", "conveyor_belt"}, {"data", "down"}}},
                          {"1_0", {{"type", "conveyor_belt"}, {"data", "left"}}},
                          {"3_3", {{"type", "conveyor_belt"}}}};
  // The first link joins the ends of the loop, 1_0 back to 0_0. The second starts at 3_3, whose
  // conveyor record has no direction, so it is expected to make no link.
  level["data"] = Json::array({{{"from_column", 1}, {"from_row", 0}, {"to_column", 0}, {"to_row", 0}},
                               {{"from_column", 3}, {"from_row", 3}, {"to_column", 0}, {"to_row", 0}}});
  level["layers"]["11"] = {{"3_0", {{"type", "color_changer"}, {"color", "red"}}}};
  // Four plates fill the top right 2x2 square. The one with data is the main plate; the three
  // without it are expected to depend on it.
  level["objects"]["2_3"] = {{"type", "brownie_plate"}, {"data", 1}};
  level["objects"]["3_3"] = {{"type", "brownie_plate"}};
  level["objects"]["2_2"] = {{"type", "brownie_plate"}};
  level["objects"]["3_2"] = {{"type", "brownie_plate"}};
  Build(level);

  ConveyorBeltController* belts = o_.conveyorBeltController;
  EXPECT_TRUE(belts->hasConveyor);
  // Five records but four conveyors, since the one without a direction makes none. The list keeps
  // record order, so it can be compared index by index.
  ASSERT_EQ(belts->conveyorList.size(), 4u);
  const std::vector<std::pair<Grid*, ConveyorDirection>> expected = {{At(0, 0), ConveyorDirection::UP},
                                                                     {At(0, 1), ConveyorDirection::RIGHT},
                                                                     {At(1, 1), ConveyorDirection::DOWN},
                                                                     {At(1, 0), ConveyorDirection::LEFT}};
  for (size_t i = 0; i < expected.size(); ++i) {
    const Conveyor* c = belts->conveyorList[i].Get();
    EXPECT_EQ(c->grid.Get(), expected[i].first);
    EXPECT_EQ(c->conveyorDirection, expected[i].second);
    EXPECT_NE(c->conveyorType, ConveyorType::NONE);  // each segment got its shape
    EXPECT_TRUE(expected[i].first->hasConveyor);
  }
  EXPECT_FALSE(At(3, 3)->hasConveyor);
  EXPECT_GE(belts->newTileList.capacity(), 5u);  // sized by the record count
  ASSERT_EQ(belts->conveyorBeltList.size(), 1u);
  EXPECT_EQ(belts->conveyorBeltList[0].fromConveyor.Get(), At(1, 0)->conveyor.Get());
  EXPECT_EQ(belts->conveyorBeltList[0].toConveyor.Get(), At(0, 0)->conveyor.Get());
  Conveyor* to = nullptr;
  EXPECT_TRUE(belts->CheckConveyorInBelt(At(1, 0)->conveyor.Get(), to));
  EXPECT_EQ(to, At(0, 0)->conveyor.Get());
  // The lookup goes from the start of a link to its end, not back. On a miss it also clears the
  // result: the variable still held the conveyor of 0_0 from the call before.
  EXPECT_FALSE(belts->CheckConveyorInBelt(At(0, 0)->conveyor.Get(), to));
  EXPECT_EQ(to, nullptr);

  EXPECT_TRUE(At(3, 0)->hasColorChanger);
  ASSERT_NE(At(3, 0)->colorChanger.Get(), nullptr);
  EXPECT_EQ(At(3, 0)->colorChanger->color, Color::red);

  Tile* plate = TileAt(2, 3);
  for (const auto& [c, r] : std::vector<std::pair<int, int>>{{3, 3}, {2, 2}, {3, 2}})
    EXPECT_EQ(TileAt(c, r)->dependOnTile.Get(), plate) << Key(c, r);
  // The main plate stands for itself, so the chain of dependence ends there.
  EXPECT_EQ(plate->dependOnTile.Get(), nullptr);
}

// ---- faults mended ----

TEST_F(LevelBuild, RecordsOffTheBoardAreSkippedWithALogLine) {
  Json level = Level(kFixed3x3);
  // each of these would otherwise land on another cell, or outside the list
  level["objects"]["3_0"] = {{"type", "match_object"}, {"color", "yellow"}};  // column = width: cell 0_1
  // With the plain index column + row * 3, this key would give 2, the cell 2_0. The next ones
  // would give 9, one past the nine cells, then 4, the centre cell, and -3.
  level["objects"]["-1_1"] = {{"type", "match_object"}, {"color", "yellow"}};
  level["objects"]["0_3"] = {{"type", "empty"}};
  level["layers"]["8"]["4_0"] = {{"type", "ice"}, {"data", 1}};
  level["layers"]["18"]["0_-1"] = {{"type", "spawner"}, {"data", {{"name", "empty"}}}};
  Build(level);
  EXPECT_EQ(Colors(), "RGB\nGBR\nRGG\n");
  for (const auto& g : o_.mapController->gridList) {
    EXPECT_EQ(g->gridData.gridDynamicType, GDT::NORMAL_GRID);
    EXPECT_NE(g->gridData.gridStaticType, GST::SPAWNER_GRID);
  }
  // One line for each of the five records, whether it is a piece, a hole, an ice layer or a
  // spawner.
  EXPECT_EQ(LoggedCount("is off the 3x3 board; skipped"), 5);
  EXPECT_TRUE(Logged("objects record at column 3, row 0"));
}

// Each fault in a piece record is one error line naming its cell, also when the board is
// re-rolled for a ready match; the piece is still placed as a plain piece.
TEST_F(LevelBuild, FaultsInPieceRecordsAreLoggedOnceWithTheirCell) {
  struct Case {
    const char* name;
    Json record;
    const char* line;
  };
  const Case cases[] = {
      {"unknown kind",
       {{"type", "strawberry"}, {"color", "red"}},
       "level data: piece at column 1, row 2 has the unknown kind \"strawberry\""},
      {"counter past the sprites",
       {{"type", "sugar"}, {"data", 9}},
       "level data: sugar piece at column 1, row 2 has no sprite 8 in sugarSprite"},
      {"no colour left",
       {{"type", "match_object"}, {"color", "random9"}},
       "level data: piece at column 1, row 2 finds no colour left for random9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One colour and a ready match in the bottom row: the build re-rolls the random words.
    Json level = Level({"RGB", "GBR", "RRR"}, -1, -1, "R");
    // With red as the single colour, the random word can become nothing but red, so the bottom row
    // stays a ready match and each new attempt goes through the records again.
    level["objects"]["0_0"] = {{"type", "match_object"}, {"color", "random1"}};
    // The faulty record takes the place of the middle piece in the top row, the cell that the
    // expected lines name.
    level["objects"]["1_2"] = c.record;
    Build(level);
    EXPECT_EQ(LoggedCount(c.line), 1);
    ASSERT_NE(TileAt(1, 2), nullptr);
    // The fallback is the same for the three faults: the cell is not left empty and the piece is
    // of the plain kind.
    EXPECT_EQ(TileAt(1, 2)->tileData.tileType, TileData::TileType::match_object);
  }
}

TEST_F(LevelBuild, AClampedLevelPlacesRecordsByTheBoardsWidth) {
  Json level = Level({}, 10, 8);
  // The board is cut from 10 columns to 9, and the index must use 9: 0 + 1 * 9 is cell 0_1. Using
  // the level's 10 would put the piece in 1_1, which is checked to be empty below.
  level["objects"]["0_1"] = {{"type", "match_object"}, {"color", "yellow"}};
  // Its index would be 9 as well, so if it were not skipped it would turn the yellow piece at 0_1
  // red.
  level["objects"]["9_0"] = {{"type", "match_object"}, {"color", "red"}};
  Build(level);
  ASSERT_EQ(Contance::width, 9);
  ASSERT_NE(TileAt(0, 1), nullptr);
  EXPECT_EQ(TileAt(0, 1)->tileData.tileColor, Color::yellow);
  EXPECT_EQ(TileAt(0, 0), nullptr);  // 9_0 is off the board, not the next row's first cell
  EXPECT_EQ(TileAt(1, 1), nullptr);
  EXPECT_TRUE(Logged("column 9, row 0 is off the 9x8 board"));
}

struct StoreCase {
  const char* name;
  int number;
  const char* message;
};

class LevelBuildStore : public LevelBuild, public ::testing::WithParamInterface<StoreCase> {};

// The store holds one 3x3 text, and the chosen number has none. The error has to appear both in
// the builder's field and in the log, and the board falls back to the full 9x8 size without
// pieces.
TEST_P(LevelBuildStore, ALevelWithoutTextIsReportedAndAnEmptyBoardBuilt) {
  BuildTexts({Level(kFixed3x3).dump()}, GetParam().number);
  EXPECT_NE(o_.mapBuilding->levelError.find(GetParam().message), std::string::npos)
      << o_.mapBuilding->levelError;
  EXPECT_TRUE(Logged(GetParam().message));
  EXPECT_EQ(Contance::width, 9);
  EXPECT_EQ(Contance::height, 8);
  for (const auto& g : o_.mapController->gridList) EXPECT_EQ(g->GetTile(), nullptr);
  h_->Seconds(1);  // the scene goes on
}

// Two ways to have no text: a number past the store's end, 201 being the first such number, and a
// number inside the store whose entry was not filled, as level 3 here.
INSTANTIATE_TEST_SUITE_P(LevelBuildStoreCases, LevelBuildStore,
                         ::testing::Values(StoreCase{"Past200", 201, "level 201 is past the level store"},
                                           StoreCase{"FarPast", 100000, "is past the level store"},
                                           StoreCase{"EmptyEntry", 3, "level 3 has no text"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two levels differ in colours and in height, so a wrong entry cannot pass. The builder keeps
// the index from 0: level number 2 is entry 1.
TEST_F(LevelBuild, PicksTheStoreEntryOfTheChosenLevel) {
  const std::string one = Level({"RGB", "GBR", "RGG"}).dump();
  const std::string two = Level({"GRB", "BGR", "GRR", "BGB"}).dump();
  BuildTexts({one, two}, 2);
  EXPECT_EQ(o_.mapBuilding->level, 1);
  EXPECT_EQ(o_.mapBuilding->levelError, "");
  EXPECT_EQ(Colors(), "GRB\nBGR\nGRR\nBGB\n");
}

TEST_F(LevelBuild, AReadErrorBuildsWhatWasRead) {
  Json level = Level(kFixed3x3);
  // the read stops at the second ice cell: the pieces and the first ice cell are read, honey not
  level["layers"]["8"] = {{"1_1", {{"type", "ice"}, {"data", 2}}}, {"22", {{"type", "ice"}, {"data", 1}}}};
  // Added after list "8", so it comes later in the text, behind the key "22" that has no
  // underscore to part column from row. Cell 0_0 must therefore stay without honey.
  level["layers"]["12"] = {{"0_0", {{"type", "honey"}}}};
  Build(level);
  EXPECT_FALSE(o_.mapBuilding->levelError.empty());
  EXPECT_TRUE(Logged("MapBuilding::ReadMapData: level 1:"));
  EXPECT_EQ(Colors(), "RGB\nGBR\nRGG\n");
  EXPECT_EQ(At(1, 1)->gridData.gridDynamicType, GDT::ICE_GRID);
  EXPECT_EQ(At(0, 0)->gridData.gridDynamicType, GDT::NORMAL_GRID);
  h_->Seconds(1);
}

// ---- the game's levels ----

TEST_F(LevelBuild, EveryShippedLevelStartsWithoutErrorMatchOrDeadlock) {
  // the scene's own default: the store filled from the game's level file
  int levels = 0;
  {
    // Loaded just to learn how many levels there are. The block ends the store's life before the
    // scenes run, and each scene then gets its level by its own way.
    CutDataMap store;
    levels = LevelFile::TryLoadStore(store, LevelFile::DefaultPath());
  }
  // Without this, a level file that is missing or empty would skip the loop and the test would
  // pass having checked nothing.
  ASSERT_GT(levels, 0);
  for (int n = 1; n <= levels; ++n) {
    SCOPED_TRACE(n);
    // The previous scene is taken down before the shared state is reset, so nothing of it can
    // write to that state afterwards.
    h_.reset();
    ResetGameWideState();  // each level on a fresh run
    log_.emplace();
    h_ = std::make_unique<nw::test::Headless>(1);
    Contance::NUMBER_LEVEL = n;
    ASSERT_TRUE(nw::SceneManager::LoadScene(GamePlayScene::NAME));
    h_->Frames(1);
    o_ = GamePlayScene::Find();
    EXPECT_EQ(o_.mapBuilding->levelError, "");
    EXPECT_FALSE(o_.mapBuilding->outOfReset);
    EXPECT_FALSE(AnyReadyMatch());
    EXPECT_TRUE(o_.mapController->AnyMove());
    // Covers what was logged up to and including the frame that builds the board; the two seconds
    // below come after the check.
    for (const auto& line : log_->Lines()) EXPECT_NE(line.level, nw::LogLevel::Error) << line.text;
    h_->Seconds(2);  // the intro plays and the board settles
  }
}

// ---- the tool ----

std::string RunTool(const std::string& args, int& status) {
  // Standard error is joined to standard output, so the tests find error lines and the printed
  // board in one text.
  const std::string command = std::string(NW_BINARY_DIR) + "/nectarwhirl-level " + args + " 2>&1";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  // The status keeps the caller's value when the tool cannot be started, which is why callers set
  // it to -1 first.
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int raw = pclose(pipe);
  // The value from pclose is a wait status, not the exit code. A tool ended by a signal has no
  // exit code and gives -1, so it cannot be taken for success or for the expected failure.
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

// Ends with a slash, so a file name can be added directly.
const std::string kFixtures = std::string(NW_SOURCE_DIR) + "/tests/level/fixtures/";

TEST(LevelBuildTool, PrintsTheStartingBoard) {
  int status = -1;
  const std::string out = RunTool("build " + kFixtures + "build_board.json --seed 3", status);
  EXPECT_EQ(status, 0) << out;
  // The grid has the top row first, with the row number in front and the column numbers above. The
  // lines below it list links between cells: the portals at 3_2 and 4_1 lead to each other, and
  // the belt runs from 3_0 to 2_0.
  const std::string board =
      "level 1 \"Level 1\": 5x4 popsicle, seed 3\n"
      "    0      1      2      3      4\n"
      " 3  R*     G*     #      rowR+* B*\n"
      " 2  B@i2&  Y@h    B      G[1    Y\n"
      " 1  G@c1   R%Y    Y>     Bv     B]1\n"
      " 0  R      #      G^     R<     B\n"
      "portals: 3_2[1->4_1 4_1]1->3_2\n"
      "belt links: 3_0->2_0\n"
      "popsicles: [1 cells on 0_2]\n";
  // Compares just the start of the output, so the legend after the board can change its wording
  // without breaking the test.
  EXPECT_EQ(out.substr(0, board.size()), board) << out;
  EXPECT_NE(out.find("legend:"), std::string::npos);
}

// A read error must give exit code 1 and name its cause, yet the board is still printed with the
// part read before the stop.
TEST(LevelBuildTool, FailsOnAReadError) {
  int status = -1;
  const std::string out = RunTool("build " + kFixtures + "build_read_error.json", status);
  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(out.find("build: MapBuilding::ReadMapData: level 1:"), std::string::npos) << out;
  EXPECT_NE(out.find(" 1  G*    R@i1* G*"), std::string::npos) << out;  // the board as far as it was read
}

}  // namespace
