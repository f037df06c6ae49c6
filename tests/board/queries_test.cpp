// Board queries: random target picks (at most 200 draws, fallbacks), neighbour search, and the
// bottoms and processing order of the gravity passes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/contance.h"
#include "board/game_constants.h"
#include "board/map_utilities.h"
#include "pieces/portal.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "support/board_text.h"
#include "support/headless.h"

namespace {

using GridList = MapUtilities::GridList;
using Cell = std::pair<int, int>;  // column, row
using Color = TileData::TileColor;

class BoardQueries : public ::testing::Test {
 protected:
  static std::optional<Cell> CellOf(const Grid* g) {
    if (!g) return std::nullopt;
    return Cell{g->gridPosition.Column(), g->gridPosition.Row()};
  }
  static GridList Cells(const test::BoardText& b, const std::vector<Cell>& cells) {
    GridList out;
    for (auto [c, r] : cells) out.emplace_back(b.At(c, r));
    return out;
  }

  nw::test::Headless headless{5};
};

// ---- random picks ----

enum class Pick { Tile, Fountain, HoneyComb, Boss };

struct PickCase {
  const char* name;
  Pick pick;
  std::vector<std::string> rows;
  std::vector<Cell> moving;  // pieces that are moving
  std::vector<Color> exceptColors;
  std::vector<Cell> allowed;  // acceptable answers; empty: none expected
  bool logs;
};

// Boards on which no draw suits, so every pick uses all its draws.
const PickCase kExhaustedPicks[] = {
    {"TileAllMoving", Pick::Tile, {"R R R"}, {{0, 0}, {1, 0}, {2, 0}}, {}, {}, false},
    {"TileNoneOfTheColour", Pick::Tile, {"G B bee"}, {}, {}, {}, false},
    {"FountainEveryPlainExcluded",
     Pick::Fountain,
     {"R G bee"},
     {},
     {Color::red, Color::green},
     {{0, 0}, {1, 0}},
     true},
    {"HoneyCombOnlyHoneyOrEmpty", Pick::HoneyComb, {". R@honey . G@honey"}, {}, {}, {{1, 0}, {3, 0}}, true},
    {"HoneyCombNothing", Pick::HoneyComb, {". # bee"}, {}, {}, {}, true},
    {"BossNoFreePlain", Pick::Boss, {". bee rainbow R"}, {{3, 0}}, {}, {{0, 0}, {1, 0}, {3, 0}}, true},
};

class BoardQueriesExhausted : public BoardQueries, public ::testing::WithParamInterface<PickCase> {};

TEST_P(BoardQueriesExhausted, GivesUpAfterMaxResetDrawsWithTheFallback) {
  const PickCase& c = GetParam();
  test::BoardText board(c.rows);
  for (auto [col, row] : c.moving) board.TileAt(col, row)->isMoving = true;
  const GridList all = board.gridList();

  nw::LogCapture log;
  constexpr std::uint32_t kSeed = 77;
  nw::Random::Seed(kSeed);
  const Grid* answer = nullptr;
  switch (c.pick) {
    case Pick::Tile: {
      const Tile* t = MapUtilities::GetRandomTileFromList(all, Color::red, {}, true);
      answer = t ? t->grid.Get() : nullptr;
      break;
    }
    case Pick::Fountain:
      answer = MapUtilities::GetGridForDropFruitFountain(all, {}, c.exceptColors);
      break;
    case Pick::HoneyComb:
      answer = MapUtilities::GetGridForDropHoneyComb(all, {});
      break;
    case Pick::Boss:
      answer = MapUtilities::GetRandomGridBossDrop(all, {});
      break;
  }
  const int after = nw::Random::Range(0, 1 << 30);

  // Exactly 200 draws were made: the random stream continues where 200 draws leave it.
  nw::Random::Seed(kSeed);
  for (int i = 0; i < 200; ++i) nw::Random::Range(0, static_cast<int>(all.size()));
  EXPECT_EQ(after, nw::Random::Range(0, 1 << 30));

  if (c.allowed.empty()) {
    EXPECT_EQ(answer, nullptr);
  } else {
    ASSERT_NE(answer, nullptr);
    EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), *CellOf(answer)), c.allowed.end())
        << answer->gridPosition.Column() << "," << answer->gridPosition.Row();
  }
  EXPECT_EQ(log.Contains("GameConstants.MAX_RESET: 200"), c.logs);
}

INSTANTIATE_TEST_SUITE_P(BoardPicks, BoardQueriesExhausted, ::testing::ValuesIn(kExhaustedPicks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardQueries, EmptyListGivesNoneAtOnce) {
  nw::LogCapture log;
  EXPECT_EQ(MapUtilities::GetRandomTileFromList({}, Color::red, {}, false), nullptr);
  EXPECT_EQ(MapUtilities::GetGridForDropFruitFountain({}, {}, {}), nullptr);
  EXPECT_EQ(MapUtilities::GetGridForDropHoneyComb({}, {}), nullptr);
  EXPECT_EQ(MapUtilities::GetRandomGridBossDrop({}, {}), nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(BoardQueries, PicksTakeOnlySuitableCells) {
  // Red pieces at 0 and 2 (0 excluded), a caged red at 3, a rainbow at 4, an empty cell at 5,
  // a red on honey at 6.
  test::BoardText board({"R G R R+cage rainbow . R@honey"});
  const GridList all = board.gridList();
  const GridList except = Cells(board, {{0, 0}});
  for (int i = 0; i < 50; ++i) {
    nw::Random::Seed(100 + i);
    // Plain, red, free and not excluded: columns 2, 3 (a cage does not stop a match) and 6.
    const Tile* t = MapUtilities::GetRandomTileFromList(all, Color::red, except, true);
    ASSERT_NE(t, nullptr);
    const int col = t->grid->gridPosition.Column();
    EXPECT_TRUE(col == 2 || col == 3 || col == 6) << col;

    // The boss prefers a free plain piece; never the rainbow, nor the excluded cell.
    const Grid* boss = MapUtilities::GetRandomGridBossDrop(all, except);
    ASSERT_NE(boss, nullptr);
    EXPECT_NE(boss->GetTile(), nullptr);
    EXPECT_EQ(boss->GetTile()->tileData.tileType, TileData::TileType::match_object);
    EXPECT_NE(boss->gridPosition.Column(), 0);

    // The honeycomb never takes the empty cell nor a red on honey while free ones are drawn.
    const Grid* honey = MapUtilities::GetGridForDropHoneyComb(all, except);
    ASSERT_NE(honey, nullptr);
    EXPECT_NE(honey->gridData.gridDynamicType, GridData::GridDynamicType::HONEY_GRID);
    EXPECT_NE(honey->GetTile(), nullptr);
  }
}

TEST_F(BoardQueries, FountainTakesAnEmptyCellOrAnAllowedColour) {
  test::BoardText board({"R . G bee"});
  for (int i = 0; i < 30; ++i) {
    nw::Random::Seed(300 + i);
    const Grid* g = MapUtilities::GetGridForDropFruitFountain(board.gridList(), {}, {Color::red});
    ASSERT_NE(g, nullptr);
    const int col = g->gridPosition.Column();
    EXPECT_TRUE(col == 1 || col == 2) << col;
  }
}

// ---- neighbour search ----

struct NearCase {
  const char* name;
  std::vector<std::string> rows;  // 3 x 3 around the centre cell (1, 1)
  std::vector<Cell> except;
  std::vector<Color> exceptColors;
  std::vector<Cell> moving;
  std::optional<Cell> expected;
};

const NearCase kNearCases[] = {
    {"BottomLeftEmptyFirst", {"R R R", "R R R", ". R R"}, {}, {}, {}, Cell{0, 0}},
    {"BottomLeftPlainBeforeBottom", {"R R R", "R R R", "G . R"}, {}, {}, {}, Cell{0, 0}},
    {"HoleAndExceptPassedOver", {"R R R", "R R R", "# R R"}, {{1, 0}}, {}, {}, Cell{2, 0}},
    {"ExcludedColourAndMovingPassedOver",
     {"R G R", "bee . R", "R R bee"},
     {},
     {Color::red},
     {{0, 0}},
     Cell{1, 2}},
    {"CentreItselfIsNotANeighbour", {"bee bee bee", "bee . bee", "bee bee bee"}, {}, {}, {}, std::nullopt},
    {"NothingSuitable", {"R R R", "R G R", "R R R"}, {}, {Color::red}, {}, std::nullopt},
};

class BoardQueriesNear : public BoardQueries, public ::testing::WithParamInterface<NearCase> {};

TEST_P(BoardQueriesNear, KeypadOrderFirstSuitableNeighbour) {
  const NearCase& c = GetParam();
  test::BoardText board(c.rows);
  for (auto [col, row] : c.moving) board.TileAt(col, row)->isMoving = true;
  const Grid* g =
      MapUtilities::FindNearGridInList(Cells(board, {{1, 1}}), Cells(board, c.except), c.exceptColors);
  EXPECT_EQ(CellOf(g), c.expected) << board.ToText();
}

INSTANTIATE_TEST_SUITE_P(BoardNeighbours, BoardQueriesNear, ::testing::ValuesIn(kNearCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardQueries, NeighbourSearchGoesThroughTheListInOrder) {
  test::BoardText board({
      "R R R R",
      "R . R bee",
      "R R R R",
  });
  // The first cell's neighbours come first: (3, 1)'s bottom-left, although (1, 1) lies earlier
  // on the board.
  const Grid* g = MapUtilities::FindNearGridInList(Cells(board, {{3, 1}, {1, 1}}), {}, {});
  EXPECT_EQ(CellOf(g), (Cell{2, 0}));
}

// ---- gravity order ----

class BoardGravityOrder : public BoardQueries {
 protected:
  // Portal pair: a piece falling into the inlet comes out above the outlet.
  Portal* AddPortal(Grid* g, Portal::PortalType type) {
    nw::GameObject* obj = nw::GameObject::Create("Portal", g->gameObject());
    Portal* p = obj->AddComponent<Portal>();
    p->portalType = type;
    p->grid = g;
    g->portal = p;
    g->gridData.gridStaticType = GridData::GridStaticType::PORTAL_GRID;
    return p;
  }
  void Pair(Grid* inlet, Grid* outlet) {
    Portal* in = AddPortal(inlet, Portal::PortalType::INTLET);
    Portal* out = AddPortal(outlet, Portal::PortalType::OUTLET);
    in->portalMatched = out;
    out->portalMatched = in;
  }
  static std::vector<int> Order(const test::BoardText& b, std::vector<int>* starts = nullptr) {
    const std::vector<int> s = MapUtilities::GetStartedIndexList(b.gridList(), Grid::BOTTOM);
    for (int i : s) b.gridList()[i]->isBottom = true;
    if (starts) *starts = s;
    return MapUtilities::GetIndexListFromStartedIndex(b.gridList(), s, Grid::BOTTOM);
  }
};

TEST_F(BoardGravityOrder, HolesSplitColumnsOnlyAboveSpawners) {
  // Column 0: a part above holes over a plain cell joins the column below.
  // Column 1: a spawner under a hole; column 2: a part above a spawner-topped part stands alone.
  test::BoardText board({
      "R R R",
      "# S #",
      "R # S",
      "R R R",
  });
  std::vector<int> starts;
  const std::vector<int> order = Order(board, &starts);
  EXPECT_EQ(starts, (std::vector<int>{0, 1, 2, 11}));
  EXPECT_EQ(order, (std::vector<int>{0, 3, 9, 1, 7, 10, 2, 5, 11}));
}

TEST_F(BoardGravityOrder, PortalChainLongerThanMaxSizeIsCut) {
  std::vector<std::string> rows(8, "R R R R R R R R R");
  test::BoardText board(rows);
  // The top of column c leads into the bottom of column c + 1, for columns 0 to 3.
  for (int c = 0; c < 4; ++c) Pair(board.At(c + 1, 0), board.At(c, 7));
  nw::LogCapture log;
  std::vector<int> starts;
  const std::vector<int> order = Order(board, &starts);
  EXPECT_EQ(starts, (std::vector<int>{0, 5, 6, 7, 8}));  // inlet cells are no bottoms
  ASSERT_EQ(order.size(), 32u + 4u * 8u);
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(order[i], (i / 8) + (i % 8) * 9) << i;  // columns 0..3 bottom-up
  }
  EXPECT_EQ(order[32], 5);
  EXPECT_TRUE(log.Contains("GetIndexListFromStartedIndex: Out of check"));
}

TEST_F(BoardGravityOrder, PortalLoopEndsAtMaxSize) {
  // The outlet at row 5 leads back into the inlet at row 3 of the same column: walking up, the
  // column would go round for ever.
  test::BoardText board({
      "R",
      "R",
      "R",
      "R",
      "R",
      "R",
      "R",
      "R",
  });
  Pair(board.At(0, 3), board.At(0, 5));
  nw::LogCapture log;
  const std::vector<int> order = Order(board);
  ASSERT_EQ(order.size(), 32u) << "a column's order stops at 32 cells";
  EXPECT_EQ((std::vector<int>(order.begin(), order.begin() + 9)),
            (std::vector<int>{0, 1, 2, 3, 4, 5, 3, 4, 5}));
  EXPECT_TRUE(log.Contains("GetIndexListFromStartedIndex: Out of check"));
}

TEST_F(BoardGravityOrder, EmptyListsGiveThePlainOrder) {
  Contance::width = 3;
  Contance::height = 2;
  EXPECT_EQ(MapUtilities::GetStartedIndexList({}, Grid::BOTTOM), std::vector<int>{});
  EXPECT_EQ(MapUtilities::GetIndexListFromStartedIndex({}, {0}, Grid::BOTTOM),
            (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(MapUtilities::GetIndexList(0, 12, Grid::BOTTOM).size(), 72u);  // 9 x 8 for bad sizes
}

TEST_F(BoardQueries, FakeDropMovesThePieceIntoTheCellThenHidesIt) {
  test::BoardText board({"R"});
  Tile* t = board.TileAt(0, 0);
  t->gameObject()->SetLocalPosition({0.f, 2.f, 0.f});
  MapUtilities::FakeDropTileInPortal(t, {5.f, 5.f, 0.f}, 0.2f);
  headless.Seconds(0.1);
  EXPECT_TRUE(t->gameObject()->activeSelf());
  EXPECT_GT(t->gameObject()->localPosition().y, 0.f);
  headless.Seconds(0.2);
  EXPECT_FALSE(t->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(t->gameObject()->localPosition().y, 0.f);
}

}  // namespace
