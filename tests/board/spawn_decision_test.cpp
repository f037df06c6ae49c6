// The spawn decision: priorities of queues, tables and colour weights, table rolls, weighted
// colours, and what spawns once the level has ended.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_constants.h"
#include "board/tile_manager_match3.h"
#include "platform/engine/log.h"
#include "support/board_text.h"
#include "support/headless.h"

namespace {

using Kind = TileData::TileType;
using Color = TileData::TileColor;

// Kind and colour are passed as the words a level uses, so a test with this entry also covers
// turning words into enum values.
P_ForcedSpawnQueueRef Queued(const char* kind, const char* color) {
  auto q = std::make_shared<P_ForcedSpawnQueue>();
  q->Type_ForcedSpawnQueue(kind);
  q->Value_ForcedSpawnQueue(color);
  return q;
}

// The chance is a fraction from 0 to 1. The counter defaults to 0, which a successful roll turns
// into 1.
P_SpawnTableRef TableEntry(const char* kind, float chance, const char* color, int data = 0) {
  auto e = std::make_shared<P_SpawnTable>();
  e->Type_SpawnTable(kind);
  e->Value_SpawnTable(chance);
  e->Color(color);
  e->Data(data);
  return e;
}

// Random draws answered from a script; once the script is used up every draw gives min.
// Records each draw's bounds.
struct ScriptedRandom {
  // Answers are used from front to back, so a script must list them in the order the code draws:
  // for a table spawn the entry first, then the chance roll, then any colour.
  std::deque<int> script;
  // Kept as lower and upper bound. The upper one is exclusive, so a choice between two entries is
  // recorded as 0 and 2.
  std::vector<std::pair<int, int>> calls;
  // The returned function points back to this object, so the object must stay in place and alive
  // for as long as a manager draws through it.
  std::function<int(int, int)> Source() {
    return [this](int min, int max) {
      calls.emplace_back(min, max);
      // With bounds starting at 0 this picks the first table entry and passes a chance of 1, so
      // tests that need no special draw can leave the script empty.
      if (script.empty()) return min;
      const int v = script.front();
      script.pop_front();
      return v;
    };
  }
};

class BoardSpawnDecision : public ::testing::Test {
 protected:
  // A manager over the level lists set so far, with scripted draws.
  TileManagerMatch3& Manager() {
    // The manager takes its own copy of the level's forced queue here, so a test must set that
    // list before calling Manager().
    manager.InitData();
    // Installed after InitData so that the draws made by the calls under test come from the
    // script.
    manager.randomRange = random.Source();
    return manager;
  }

  // Members are built in the order they are declared and destroyed in reverse, so the engine is up
  // before the board is made and goes down after it.
  nw::test::Headless headless{3};
  test::BoardText board{{"S S S"}};  // spawners at columns 0, 1, 2 of row 0
  TileManagerMatch3 manager;
  ScriptedRandom random;
};

// ---- priorities ----

struct PriorityCase {
  const char* name;
  // The first flag says whether the record lies on the spawning cell; the others switch on one
  // source each, from the highest priority to the lowest. Level colours have no flag because they
  // are always present.
  bool cellHasRecord, ownQueue, levelQueue, ownTable, ownColors, levelTable;
  Kind kind;
  Color color;
};

// Every source gives a piece that tells where it came from.
//   own queue: bee green        level queue: coconut_1 orange     own table: row_breaker purple
//   own colours: red            level table: muffin yellow        level colours: green
const PriorityCase kPriorityCases[] = {
    {"OwnQueueFirst", true, true, true, true, true, true, Kind::bee, Color::green},
    {"LevelQueueBeforeOwnTable", true, false, true, true, true, true, Kind::coconut_1, Color::orange},
    {"OwnTableBeforeOwnColours", true, false, false, true, true, true, Kind::row_breaker, Color::purple},
    {"OwnColoursBeforeLevelTable", true, false, false, false, true, true, Kind::match_object, Color::red},
    {"LevelTableForOwnRecordWithNothing", true, false, false, false, false, true, Kind::muffin,
     Color::yellow},
    {"PlainFromLevelColoursLast", true, false, false, false, false, false, Kind::match_object, Color::green},
    {"NoRecordLevelQueue", false, true, true, true, true, true, Kind::coconut_1, Color::orange},
    {"NoRecordLevelTable", false, true, false, true, true, true, Kind::muffin, Color::yellow},
    {"NoRecordPlain", false, true, false, true, true, false, Kind::match_object, Color::green},
};

// Joins the scripted manager and board with the table of cases; each case gets a fresh fixture.
class BoardSpawnPriority : public BoardSpawnDecision, public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(BoardSpawnPriority, FirstApplicableSourceWins) {
  const PriorityCase& c = GetParam();
  // The record is registered in every case, even when it lies on another column. The cases without
  // a record thus prove that a neighbour's queue, table and colours are ignored.
  auto record = std::make_shared<P_Object_18>();
  record->row = 0;
  record->column = c.cellHasRecord ? 1 : 2;  // the spawn happens at column 1
  // A source that is switched off is left unset, so the decision has to cope with missing lists
  // and move on to the next source.
  if (c.ownQueue) record->listForcedSpawn = std::vector{Queued("bee", "green")};
  // Chance 1 makes the table yield whatever the roll, so the outcome depends only on which source
  // is asked.
  if (c.ownTable) record->listSpawnTable = std::vector{TableEntry("row_breaker", 1.f, "purple")};
  if (c.ownColors) record->listColor = std::vector{P_Color("red", 1.f)};
  Contance::LIST_OBJECT_18 = std::vector{record};
  if (c.levelQueue) Contance::LIST_FORCEDSPAWNQUEUE = std::vector{Queued("coconut_1", "orange")};
  if (c.levelTable) Contance::LIST_SPAWNTABLE = std::vector{TableEntry("muffin", 1.f, "yellow")};
  Contance::LIST_COLOR = std::vector{P_Color("green", 1.f)};

  const TileData data = Manager().GetTileData(board.At(1, 0));
  EXPECT_EQ(data.tileType, c.kind) << ToString(data.tileType);
  EXPECT_EQ(data.tileColor, c.color) << ToString(data.tileColor);
  EXPECT_EQ(data.tileModifierType, TileData::TileModifierType::none);
}

// The case name becomes part of the test's name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(BoardSources, BoardSpawnPriority, ::testing::ValuesIn(kPriorityCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardSpawnDecision, QueuesAreUsedUpInSpawnOrderAcrossSpawners) {
  auto own = std::make_shared<P_Object_18>();
  own->row = 0;
  own->column = 0;
  own->listForcedSpawn = std::vector{Queued("bee", "red")};
  Contance::LIST_OBJECT_18 = std::vector{own};
  Contance::LIST_FORCEDSPAWNQUEUE = std::vector{Queued("coconut_1", "blue"), Queued("ice_cube", "blue")};
  Contance::LIST_COLOR = std::vector{P_Color("yellow", 1.f)};
  TileManagerMatch3& m = Manager();

  // Column 0 has its own queue, column 1 only the level's.
  const Kind expected[] = {Kind::bee, Kind::coconut_1, Kind::ice_cube, Kind::match_object,
                           Kind::match_object};
  // Column 0 first uses its own bee. Column 1 takes the coconut from the level's queue, and column
  // 0, now out of its own entries, takes the ice cube from that same queue. With both queues
  // empty, the last two spawns are plain.
  const int column[] = {0, 1, 0, 1, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(m.GetTileData(board.At(column[i], 0)).tileType, expected[i]) << "spawn " << i;
  }
  // The records themselves are consumed: the level state sees the same, now empty, lists.
  EXPECT_TRUE(own->listForcedSpawn->empty());
  EXPECT_EQ(Contance::LIST_FORCEDSPAWNQUEUE->size(), 2u);  // the level's list was copied
  // The manager's copy is drained while the level's list keeps both entries, so a new manager can
  // start from the full queue.
  EXPECT_TRUE(m.forcedSpawnQueueList->empty());
}

TEST_F(BoardSpawnDecision, OwnTableIsChosenUniformlyAndRolledWithLevelColoursWithoutOwnColours) {
  // Row and column keep their defaults, which match cell (0, 0), so the spawn there finds this
  // record.
  auto own = std::make_shared<P_Object_18>();
  own->listSpawnTable = std::vector{TableEntry("bee", 0.f, "red"), TableEntry("muffin", 1.f, "red")};
  Contance::LIST_OBJECT_18 = std::vector{own};
  Contance::LIST_COLOR = std::vector{P_Color("orange", 1.f)};
  random.script = {0, 99, 0};  // entry 0 (bee, chance 0), roll 99 fails, colour draw 0
  const TileData data = Manager().GetTileData(board.At(0, 0));
  // A failed roll ends in a plain piece. The second entry is not tried, although its chance of 1
  // would have passed.
  EXPECT_EQ(data.tileType, Kind::match_object);
  // The record has no colours of its own, so the plain piece takes its colour from the level's
  // weights and not from the red of the failed entry.
  EXPECT_EQ(data.tileColor, Color::orange);
  ASSERT_GE(random.calls.size(), 2u);
  EXPECT_EQ(random.calls[0], std::make_pair(0, 2));    // one of the two entries
  EXPECT_EQ(random.calls[1], std::make_pair(0, 100));  // the chance roll
}

// ---- table rolls ----

struct RollCase {
  float chance;
  // The answer to the chance roll, from 0 to 99. The entry yields when it is below the chance
  // times 100, so at 0.25 a 24 passes and a 25 fails.
  int roll;
  int data;
  bool yieldsKind;
  // A yielded piece has a counter of at least 1: 0 and -2 become 1, while 3 stays 3. A plain piece
  // gets 0 whatever the entry says, so 5 is dropped.
  int expectedData;
};

const RollCase kRollCases[] = {
    {1.f, 99, 0, true, 1},     // chance 1 always; counter 0 becomes 1
    {0.f, 0, 5, false, 0},     // chance 0 never
    {0.25f, 24, 3, true, 3},   // below the chance
    {0.25f, 25, 3, false, 0},  // at the chance: plain
    {0.5f, 49, -2, true, 1},   // a negative counter becomes 1
};

class BoardSpawnRoll : public BoardSpawnDecision, public ::testing::WithParamInterface<RollCase> {};

TEST_P(BoardSpawnRoll, ChanceDecidesKindOrPlain) {
  const RollCase& c = GetParam();
  const P_SpawnTableRef entry = TableEntry("bee", c.chance, "red", c.data);
  Contance::LIST_COLOR = std::vector{P_Color("purple", 1.f)};
  // The entry is passed in directly, so no draw is spent on choosing it and the first answer is
  // the chance roll. A colour draw after a failed roll finds the script empty and gets the lower
  // bound.
  random.script = {c.roll};
  // Starts with a kind and colour that no case expects, so a field left unwritten would show.
  TileData data(Kind::empty, Color::blue);
  TileData* out = Manager().GetTileDataBySpawnTable(entry.get(), &data, Contance::LIST_COLOR);
  // The result is written into the caller's object and the same pointer is returned; null is kept
  // for missing input.
  ASSERT_EQ(out, &data);
  EXPECT_EQ(data.tileType, c.yieldsKind ? Kind::bee : Kind::match_object);
  EXPECT_EQ(data.tileColor, c.yieldsKind ? Color::red : Color::purple);
  EXPECT_EQ(data.data, c.expectedData);
}

INSTANTIATE_TEST_SUITE_P(BoardChances, BoardSpawnRoll, ::testing::ValuesIn(kRollCases));

TEST_F(BoardSpawnDecision, ChanceOneAndZeroHoldOverManySeededSpawns) {
  Contance::LIST_SPAWNTABLE = std::vector{TableEntry("coconut_2", 1.f, "red"), TableEntry("bee", 0.f, "red")};
  Contance::LIST_COLOR = std::vector{P_Color("green", 1.f)};
  manager.InitData();  // the game's own random source, seeded by the harness
  int coconuts = 0;
  for (int i = 0; i < 400; ++i) {
    const TileData d = manager.GetTileData(board.At(0, 0));
    ASSERT_NE(d.tileType, Kind::bee);
    if (d.tileType == Kind::coconut_2) {
      ++coconuts;
      EXPECT_EQ(d.data, 1);
    }
  }
  // Entry 0 is chosen about half the time and then always yields.
  EXPECT_GT(coconuts, 150);
  // The expected count is 200 with a standard deviation of 10, since the root of 400 x 0.5 x 0.5
  // is 10. The limits lie five deviations away, so chance alone hardly ever crosses them.
  EXPECT_LT(coconuts, 250);
}

TEST_F(BoardSpawnDecision, ForcedPiecesKeepCounterZeroAndNoneGivesNone) {
  // The spaces around the word check that kinds in the queue are trimmed before they are compared.
  const P_ForcedSpawnQueueRef q = Queued(" bee ", "red");
  TileData data(Kind::empty, TileData::TileModifierType::none, Color::blue, 0);
  ASSERT_EQ(manager.GetTileDataByPQueue(q.get(), &data), &data);
  EXPECT_EQ(data.tileType, Kind::bee);
  EXPECT_EQ(data.tileColor, Color::red);
  // Unlike a table entry, whose counter of 0 is raised to 1, a forced piece keeps 0.
  EXPECT_EQ(data.data, 0);
  EXPECT_EQ(manager.GetTileDataByPQueue(nullptr, &data), nullptr);
  EXPECT_EQ(manager.GetTileDataBySpawnTable(nullptr, &data, Contance::LIST_COLOR), nullptr);
  // A missing target is refused just like a missing entry, so callers have to check the result
  // before using it.
  EXPECT_EQ(manager.GetTileDataByPQueue(q.get(), nullptr), nullptr);
}

// ---- weighted colours ----

struct WeightCase {
  const char* name;
  std::vector<P_Color> weights;
  int roll;
  // This is the sum of the weights in hundredths: 0.5 and 0.5 give 100. Weights as small as 0.004
  // and 0.005 add nothing, so the bound is 0.
  int expectedBound;  // the draw's upper bound
  Color color;
};

// The colour is the first whose running sum is above the draw. With two halves the sums are 50 and
// 100: a draw of 49 is below 50 and gives red, while 50 is not, so it goes on to blue. When the
// bound is 0 no sum can exceed the draw, and the first weight above zero is taken instead.
const WeightCase kWeightCases[] = {
    {"FirstHalfLow", {{"red", 0.5f}, {"blue", 0.5f}}, 0, 100, Color::red},
    {"FirstHalfTop", {{"red", 0.5f}, {"blue", 0.5f}}, 49, 100, Color::red},
    {"SecondHalfStart", {{"red", 0.5f}, {"blue", 0.5f}}, 50, 100, Color::blue},
    {"SecondHalfTop", {{"red", 0.5f}, {"blue", 0.5f}}, 99, 100, Color::blue},
    {"TinyWeightsTakeFirstPositive",
     {{"green", 0.f}, {"yellow", 0.004f}, {"red", 0.005f}},
     0,
     0,
     Color::yellow},
    {"AllZeroGivesBlue", {{"green", 0.f}, {"red", 0.f}}, 0, 0, Color::blue},
};

class BoardSpawnWeights : public BoardSpawnDecision, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(BoardSpawnWeights, RunningSumAboveTheDrawGivesTheColour) {
  const WeightCase& c = GetParam();
  random.script = {c.roll};
  TileManagerMatch3& m = Manager();
  EXPECT_EQ(m.GetTileColorFromSpawnTable(LevelList<P_Color>(c.weights)), c.color);
  ASSERT_FALSE(random.calls.empty());
  // Even a bound of 0 is drawn with, so a list of tiny or zero weights still uses up one random
  // number.
  EXPECT_EQ(random.calls[0].second, c.expectedBound);
}

INSTANTIATE_TEST_SUITE_P(BoardBoundaries, BoardSpawnWeights, ::testing::ValuesIn(kWeightCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardSpawnDecision, EmptyOrMissingWeightsGiveBlueWithoutDrawing) {
  TileManagerMatch3& m = Manager();
  EXPECT_EQ(m.GetTileColorFromSpawnTable(std::nullopt), Color::blue);
  EXPECT_EQ(m.GetTileColorFromSpawnTable(std::vector<P_Color>{}), Color::blue);
  // A missing list and an empty one both return before drawing, so they leave the random sequence
  // where it was.
  EXPECT_TRUE(random.calls.empty());
}

// ---- colour words ----

TEST_F(BoardSpawnDecision, OtherColourWordDrawsAgainUntilOneOfTheSix) {
  // The word "any" can be drawn like a colour but names none, so it takes half the draws and
  // forces another one each time.
  Contance::LIST_COLOR = std::vector{P_Color("any", 0.5f), P_Color("green", 0.5f)};
  random.script = {10, 20, 70};  // "any", "any", then green
  EXPECT_EQ(Manager().GetTileColor("random"), Color::green);
  // Each retry costs exactly one draw, and drawing stops at the first real colour.
  EXPECT_EQ(random.calls.size(), 3u);
}

TEST_F(BoardSpawnDecision, LevelColoursNamingNoneOfTheSixEndInBlueAfterBoundedDraws) {
  Contance::LIST_COLOR = std::vector{P_Color("any", 0.6f), P_Color("random", 0.4f)};
  nw::LogCapture log;
  EXPECT_EQ(Manager().GetTileColor("random2"), Color::blue);
  // The script is empty, so each draw gives 0 and lands on "any". Without the limit of 200 the
  // search would never end.
  EXPECT_EQ(random.calls.size(), 200u);
  EXPECT_TRUE(log.Contains("blue taken"));

  // The same through a whole spawn: a table entry coloured "any".
  Contance::LIST_SPAWNTABLE = std::vector{TableEntry("bee", 1.f, "any")};
  // A second manager is initialised after the table is set, so it starts from the new list. It
  // also uses the game's own random source, so blue does not depend on the script.
  TileManagerMatch3 other;
  other.InitData();
  EXPECT_EQ(other.GetTileData(board.At(0, 0)).tileColor, Color::blue);
}

TEST_F(BoardSpawnDecision, ColourWordsAreTrimmedAndExact) {
  TileManagerMatch3& m = Manager();
  EXPECT_EQ(m.GetTileColor(" yellow "), Color::yellow);
  EXPECT_EQ(m.GetTileColor(""), Color::blue);
  // Set after the manager was initialised and still used below: the level's colours are read when
  // a colour is drawn, not copied beforehand like the queue.
  Contance::LIST_COLOR = std::vector{P_Color("purple", 1.f)};
  EXPECT_EQ(m.GetTileColor("Red"), Color::purple);  // not one of the six: drawn
}

// ---- kinds ----

TEST_F(BoardSpawnDecision, KindWords) {
  struct {
    const char* word;
    Kind kind;
  } const cases[] = {
      {" muffs ", Kind::muffin},     {"coconut_2", Kind::coconut_2}, {"Rainbow", Kind::match_object},
      {"sugar", Kind::match_object}, {"", Kind::match_object},       {"x_breaker", Kind::x_breaker},
  };
  // Words are trimmed but must match in case, so "Rainbow" is plain here while "rainbow" is a
  // special below. An unknown word gives a plain piece, not an error, and "muffs" is accepted for
  // the muffin.
  for (const auto& c : cases) EXPECT_EQ(manager.GetTileType(c.word), c.kind) << "'" << c.word << "'";
}

TEST_F(BoardSpawnDecision, SpecialsSpawnPlainOnceTheLevelHasEnded) {
  struct {
    bool win, lose;
    const char* word;
    Kind kind;
  } const cases[] = {
      {false, false, "rainbow", Kind::rainbow},
      {true, false, "rainbow", Kind::match_object},
      {false, true, "magnet", Kind::match_object},
      {true, false, "bomb_breaker", Kind::match_object},
      {false, true, "bee", Kind::bee},
  };
  for (const auto& c : cases) {
    // Both flags are static and outlast a pass of the loop, so each case writes both; otherwise a
    // win from one case would still hold in the next.
    Contance::GAME_WIN = c.win;
    Contance::GAME_LOSE = c.lose;
    // With chance 1 the named kind would always appear, so a plain piece can only come from the
    // level having ended. The bee shows that ordinary kinds still spawn after a loss.
    Contance::LIST_SPAWNTABLE = std::vector{TableEntry(c.word, 1.f, "red")};
    TileManagerMatch3 m;
    m.InitData();
    EXPECT_EQ(m.GetTileData(board.At(0, 0)).tileType, c.kind)
        << c.word << " win " << c.win << " lose " << c.lose;
  }
}

TEST_F(BoardSpawnDecision, HoleOrMissingCellHasNoOwnRecord) {
  auto own = std::make_shared<P_Object_18>();
  // The bee would be spawned if the record were found, so a plain piece proves that the lookup was
  // refused.
  own->listForcedSpawn = std::vector{Queued("bee", "red")};
  Contance::LIST_OBJECT_18 = std::vector{own};
  TileManagerMatch3& m = Manager();
  P_Object_18Ref found;
  EXPECT_FALSE(m.CheckInLayer18(nullptr, found));
  // The record still lies on this position. Only the cell's type changes, which shows that the
  // type is checked as well as row and column.
  board.At(0, 0)->gridData.gridType = GridData::GridType::NULL_GRID;
  EXPECT_FALSE(m.CheckInLayer18(board.At(0, 0), found));
  EXPECT_EQ(m.GetTileData(board.At(0, 0)).tileType, Kind::match_object);
  EXPECT_EQ(m.GetTileData(nullptr).tileType, Kind::match_object);
  // Neither spawn may use up the forced piece, so the entry is still waiting in the record's
  // queue.
  EXPECT_EQ(own->listForcedSpawn->size(), 1u);
}

}  // namespace
