// The game's own level file: every level reads and holds content the board can build.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/contance.h"
#include "game_wide_state.h"
#include "level/cut_data_map.h"
#include "level/level_file.h"
#include "level/level_test_support.h"
#include "level/read_json1.h"

namespace {

using Cell = std::pair<int, int>;  // column, row

// The words a level's colour table may use. The table is held to this set, and pieces and colour
// goals are then held to the level's own table, so a misspelt colour fails at one step or the
// other.
const std::set<std::string> kColours = {"blue", "green", "orange", "purple", "red", "yellow"};

// Reads the size of the level that was read last, so it means something only after ReadDataJson.
bool OnBoard(int column, int row) {
  return column >= 0 && column < Contance::width && row >= 0 && row < Contance::height;
}

// Plain pieces of a fixed colour must not make a ready match: the start board only re-rolls
// pieces of random colour.
void ExpectNoFixedMatch(const std::string& level) {
  // Pieces without a colour of their own are left out of the map and so can't take part in a match
  // here.
  std::map<Cell, std::string> fixed;
  for (const auto& o : Entries(Contance::LIST_OBJECT))
    if (o.type_Object == "match_object" && o.color_Object)
      fixed[{o.col_Object, o.row_Object}] = *o.color_Object;
  // A cell with no fixed piece gives an empty text, which equals no colour word. Runs that would
  // pass the edge of the board therefore need no bounds test.
  auto colour = [&](int c, int r) {
    auto it = fixed.find({c, r});
    return it == fixed.end() ? std::string() : it->second;
  };
  // Each piece is tried as the left or lower end of a run and as the lower left corner of a
  // square, so looking right and up is enough. A row of four equal pieces is reported twice, from
  // its first and its second piece.
  for (const auto& [cell, word] : fixed) {
    const auto [c, r] = cell;
    const bool row3 = colour(c + 1, r) == word && colour(c + 2, r) == word;
    const bool column3 = colour(c, r + 1) == word && colour(c, r + 2) == word;
    const bool square = colour(c + 1, r) == word && colour(c, r + 1) == word && colour(c + 1, r + 1) == word;
    EXPECT_FALSE(row3 || column3 || square)
        << level << ": ready match of " << word << " at " << c << "_" << r;
  }
}

// Each conveyor passes its piece to one cell. If that cell is a conveyor every time and every
// conveyor is fed exactly once, the belts can only form closed loops: no piece is pushed off and
// no two land in one cell.
void ExpectClosedBelts(const std::string& level) {
  std::map<Cell, std::string> direction;
  for (const auto& c : Entries(Contance::LIST_OBJECT_CONVEYOR))
    direction[{c.column_Conveyor, c.row_Conveyor}] = WordText(c.data_Conveyor);
  std::map<Cell, Cell> link;
  // A belt link replaces the step that the direction word gives, so a belt can jump from its last
  // cell back to its first.
  for (const auto& l : Entries(Contance::LIST_CONVEYOR_BELT))
    link[{l.from_column, l.from_row}] = {l.to_column, l.to_row};
  std::map<Cell, int> fed;
  for (const auto& [cell, word] : direction) {
    auto [c, r] = cell;
    // Rows grow upwards, so "up" adds one to the row. A word other than up, down and left counts
    // as right.
    Cell dest = word == "up"     ? Cell{c, r + 1}
                : word == "down" ? Cell{c, r - 1}
                : word == "left" ? Cell{c - 1, r}
                                 : Cell{c + 1, r};
    if (auto it = link.find(cell); it != link.end()) dest = it->second;
    EXPECT_TRUE(direction.count(dest)) << level << ": belt leaves the conveyor at " << c << "_" << r;
    ++fed[dest];
  }
  // A conveyor that nothing feeds has no entry yet; fed[cell] then makes one with 0, and the check
  // fails.
  for (const auto& [cell, word] : direction)
    EXPECT_EQ(fed[cell], 1) << level << ": conveyor " << cell.first << "_" << cell.second;
}

// The popsicle's cell is its top left corner. A set_2x3 at column 1, row 5 gives a = 2 and b = 3
// and covers columns 1 to 2 and rows 3 to 5. Both sizes are read as single digits at fixed places
// in the word.
void ExpectPopsiclesUnderIce(const std::string& level) {
  std::set<Cell> ice;
  for (const auto& o : Entries(Contance::LIST_OBJECT_ICE)) ice.insert({o.col_Object, o.row_Object});
  for (const auto& p : Entries(Contance::LIST_POPSICLE)) {
    const std::string& shape = WordText(p.data_Popsicle);  // set_AxB, A columns, B rows
    const int a = shape[4] - '0', b = shape[6] - '0';
    for (int i = 0; i < a; ++i)
      for (int r = p.row_Popsicle - b + 1; r <= p.row_Popsicle; ++r)
        EXPECT_TRUE(ice.count({p.col_Popsicle + i, r}))
            << level << ": popsicle cell " << p.col_Popsicle + i << "_" << r << " has no ice";
  }
}

TEST_F(LevelStateTest, ShippedLevelsReadAndBuildable) {
  CutDataMap store;
  const int count = LevelFile::LoadStore(store, std::string(NW_SOURCE_DIR) + "/assets/levels/levels.json");
  ASSERT_GE(count, 6);

  for (int n = 1; n <= count; ++n) {
    const std::string level = fmt::format("level {}", n);
    ResetGameWideState();  // each level as the first of a run
    // Level numbers start at 1 and the store's texts at 0.
    ASSERT_NO_THROW(ReadJson1::ReadDataJson(store.LevelText(n - 1))) << level;

    EXPECT_EQ(Contance::TITLE, fmt::format("Level {}", n));
    EXPECT_TRUE(Contance::width >= 7 && Contance::width <= 9) << level;
    EXPECT_TRUE(Contance::height >= 7 && Contance::height <= 8) << level;
    EXPECT_EQ(EntryCount(Contance::LIST_OBJECT), Contance::width * Contance::height) << level;
    EXPECT_TRUE(Contance::LIMIT >= 10 && Contance::LIMIT <= 60) << level;
    const auto& s = *Contance::SCORES;
    EXPECT_TRUE(0 < s[0] && s[0] < s[1] && s[1] < s[2]) << level;

    std::set<std::string> colours;
    // The level's colours are gathered before the pieces and goals below are checked against them.
    // A colour listed twice counts once towards the four needed.
    for (const auto& c : Entries(Contance::LIST_COLOR)) {
      EXPECT_TRUE(kColours.count(WordText(c.color))) << level;
      EXPECT_GT(c.value, 0.f) << level;
      colours.insert(WordText(c.color));
    }
    EXPECT_GE(colours.size(), 4u) << level;

    std::set<Cell> cells;
    for (const auto& o : Entries(Contance::LIST_OBJECT)) {
      EXPECT_TRUE(OnBoard(o.col_Object, o.row_Object)) << level;
      cells.insert({o.col_Object, o.row_Object});
      if (o.color_Object) {
        EXPECT_TRUE(colours.count(*o.color_Object)) << level;
      }
    }
    // No two pieces share a cell. Together with the count of width times height and the bounds
    // check, this means every cell holds exactly one: a 9x8 level has 72 entries on 72 different
    // cells.
    EXPECT_EQ(cells.size(), Entries(Contance::LIST_OBJECT).size()) << level;
    for (const auto* layer :
         {&Contance::LIST_OBJECT_ICE, &Contance::LIST_OBJECT_CRACKER, &Contance::LIST_OBJECT_HONEY})
      for (const auto& o : Entries(*layer)) EXPECT_TRUE(OnBoard(o.col_Object, o.row_Object)) << level;
    for (const auto& p : Entries(Contance::LIST_PORTAL_INFO_18)) EXPECT_TRUE(OnBoard(p.colum, p.row));
    for (const auto& sp : Entries(Contance::LIST_OBJECT_18)) EXPECT_TRUE(OnBoard(sp->column, sp->row));
    for (const auto& b : Entries(Contance::LIST_INDEX_BLOCKER)) EXPECT_TRUE(OnBoard(b.col, b.row));

    ExpectNoFixedMatch(level);
    ExpectClosedBelts(level);
    ExpectPopsiclesUnderIce(level);

    // Every inlet has an outlet of its pair number.
    std::map<int, int> inlets, outlets;
    // Both maps count ends by pair number. Two inlets of pair 3 with one outlet give 2 against 1
    // and fail, as does an outlet alone.
    for (const auto& p : Entries(Contance::LIST_PORTAL_INFO_18))
      ++(p.type == "portal_inlet" ? inlets : outlets)[p.data];
    EXPECT_EQ(inlets, outlets) << level;

    // Goals of the mode's form.
    const auto& goals = Entries(Contance::LIST_GOAL_OBJECT);
    for (const auto& g : goals) {
      if (g.object_type_Goal_Object == "match_object") {
        EXPECT_TRUE(colours.count(WordText(g.color_Goal_Object))) << level;
      }
    }
    if (Contance::MODE == "order_fulfillment") {
      EXPECT_GE(goals.size(), 4u) << level;
    } else if (Contance::MODE == "boss_battle") {
      EXPECT_GT(Contance::bossMaxHealth, 0.f) << level;
      EXPECT_GT(Contance::bossScripts.spawn_time_B, 0) << level;
      EXPECT_FALSE(goals.empty()) << level;
    } else if (Contance::MODE == "popsicle") {
      // What is left must be clear_juice, so an unknown mode word fails here.
      EXPECT_GT(Contance::popsiclesToCollect, 0) << level;
    } else {
      EXPECT_EQ(Contance::MODE, "clear_juice") << level;
      EXPECT_GT(Contance::CRACK, 0) << level;
    }

    if (n == 1) {
      // The game starts here: a plain order level of fruit.
      EXPECT_EQ(Contance::MODE, "order_fulfillment");
      for (const auto& o : Entries(Contance::LIST_OBJECT)) EXPECT_EQ(o.type_Object, "match_object");
      // These lists must be absent; one that is present but empty fails too.
      EXPECT_FALSE(Contance::LIST_OBJECT_ICE || Contance::LIST_OBJECT_18 || Contance::LIST_OBJECT_CONVEYOR ||
                   Contance::LIST_SPAWNTABLE);
    }
  }
}

// Brownie plates and belts that turn are met first on an easy level and come back after it. A
// plate is a 2x2 block: the cell holding the count has plate cells to its right and below.
TEST_F(LevelStateTest, ShippedBrowniePlatesAndTurningBeltsComeBackAfterTheirFirstLevel) {
  CutDataMap store;
  const int count = LevelFile::LoadStore(store, std::string(NW_SOURCE_DIR) + "/assets/levels/levels.json");
  std::vector<int> plates, turns;
  for (int n = 1; n <= count; ++n) {
    const std::string level = fmt::format("level {}", n);
    ResetGameWideState();
    ASSERT_NO_THROW(ReadJson1::ReadDataJson(store.LevelText(n - 1))) << level;
    std::map<Cell, int> plate;  // cell -> its count
    for (const auto& o : Entries(Contance::LIST_OBJECT))
      if (o.type_Object == "brownie_plate") plate[{o.col_Object, o.row_Object}] = o.data_Object;
    int masters = 0;
    // A count above 0 marks the top left cell of a plate; its other three cells hold 0. The count
    // test comes before plate[part], so the lookup never adds a cell to the map being walked.
    for (const auto& [cell, data] : plate) {
      if (data <= 0) continue;
      ++masters;
      const auto [c, r] = cell;
      for (const Cell& part : {Cell{c + 1, r}, Cell{c, r - 1}, Cell{c + 1, r - 1}})
        EXPECT_TRUE(plate.count(part) && plate[part] == 0) << level << ": plate at " << c << "_" << r;
    }
    // Catches stray cells holding 0 and plates that overlap: two plates sharing a corner cell make
    // 7 cells, not 8.
    EXPECT_EQ(plate.size(), static_cast<size_t>(4 * masters)) << level << ": a plate cell of no plate";
    if (masters > 0) plates.push_back(n);
    std::set<std::string> ways;
    for (const auto& c : Entries(Contance::LIST_OBJECT_CONVEYOR)) ways.insert(WordText(c.data_Conveyor));
    // Judged over the whole level, so one belt across and a separate one along also count as
    // turning.
    const bool across = ways.count("left") || ways.count("right");
    const bool along = ways.count("up") || ways.count("down");
    if (across && along) turns.push_back(n);
  }
  // Levels were walked in rising order, so front() is the first level with the feature.
  for (const auto* levels : {&plates, &turns}) {
    ASSERT_FALSE(levels->empty());
    EXPECT_GT(levels->front(), 9) << "not in a tutorial level";
    EXPECT_GE(levels->size(), 5u) << "they come back after level " << levels->front();
  }
}

}  // namespace
