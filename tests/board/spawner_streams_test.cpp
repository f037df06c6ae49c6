// Spawner streams: when each new piece shows up above its spawner and when it lands, an occupied
// spawner, columns without a spawner, holes in the run, the portal feed; and a whole refill: pieces
// cleared from a board, the straight drop with its spawn, everything landing on time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/tile_spawner.h"
#include "support/headless.h"
#include "support/spawner_board.h"

namespace {

// Fine frames; a leg that follows a wait or another leg starts on the frame the previous one ends,
// so a piece may land up to two frames after its nominal time.
constexpr double kDt = 1.0 / 1000;
constexpr double kTol = 2 * kDt + 1e-4;

// Per cell: when its new piece shows up at the spawn point and when it lands.
struct Expect {
  int column, row;
  double shows, lands;
};

struct StreamCase {
  const char* name;
  std::vector<std::string> rows;
  float time;  // returned by SpawnTiles
  std::vector<Expect> pieces;
};

class BoardSpawnerStreams : public ::testing::TestWithParam<StreamCase> {
 protected:
  nw::test::Headless h{11};
};

bool AtParking(const Tile* t) {
  return nw::NearlyEqual(t->gameObject()->position(), test::SpawnerBoard::kParking, 1e-3f);
}

TEST_P(BoardSpawnerStreams, PiecesShowUpAboveTheSpawnerAndLandOnTime) {
  const StreamCase& c = GetParam();
  test::SpawnerBoard board(c.rows);
  const std::vector<std::string> before = board.Rows();
  const float t = board.spawner()->SpawnTiles(Grid::BOTTOM);
  EXPECT_NEAR(t, c.time, 1e-5);

  std::vector<Tile*> pieces;
  for (const Expect& e : c.pieces) {
    Tile* p = board.TileAt(e.column, e.row);
    ASSERT_NE(p, nullptr) << "no piece spawned into " << e.column << "_" << e.row;
    if (e.shows > 0) {
      EXPECT_TRUE(AtParking(p)) << "a new piece waits out of sight";
    }
    pieces.push_back(p);
  }
  if (c.pieces.empty()) {
    EXPECT_EQ(board.Rows(), before);
    return;
  }

  // Frame by frame: the first frame a piece leaves the parking place, it stands just above the
  // spawner (the group's top cell).
  const Grid* spawnerCell = board.spawner()->processingGroup.back().Get();
  const nw::Vec3 spawnPoint = spawnerCell->gameObject()->position() + nw::Vec3(0, 1, 0);
  std::vector<double> shows(pieces.size(), -1);
  std::vector<double> lands(pieces.size(), -1);
  std::vector<bool> moved(pieces.size(), false);
  const double start = h.engine().time;
  for (double clock = 0; clock < 2; clock += kDt) {
    for (size_t i = 0; i < pieces.size(); ++i) {
      Tile* p = pieces[i];
      const double now = h.engine().time - start;
      if (shows[i] < 0 && !AtParking(p)) {
        shows[i] = now;
        EXPECT_LT(nw::Vec3::Distance(p->gameObject()->position(), spawnPoint), 0.1f)
            << c.name << " piece " << i;
      }
      if (p->isMoving) moved[i] = true;
      // Landed: no longer moving and at the cell's centre.
      if (lands[i] < 0 && moved[i] && !p->isMoving &&
          nw::NearlyEqual(p->gameObject()->localPosition(), nw::Vec3::zero()))
        lands[i] = now;
    }
    if (std::all_of(lands.begin(), lands.end(), [](double v) { return v >= 0; })) break;
    h.engine().Step(kDt);
  }
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Expect& e = c.pieces[i];
    EXPECT_NEAR(shows[i], e.shows, kTol) << "cell " << e.column << "_" << e.row;
    EXPECT_NEAR(lands[i], e.lands, kTol) << "cell " << e.column << "_" << e.row;
    EXPECT_EQ(board.TileAt(e.column, e.row), pieces[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    BoardStreams, BoardSpawnerStreams,
    ::testing::Values(
        // Three pieces wait 0, 0.11 and 0.22 s, fall 3, 2 and 1 cells and land together.
        StreamCase{"TopThreeOfAColumn",
                   {"S", ".", ".", "R", "G", "B", "O", "P"},
                   0.33f,
                   {{0, 5, 0, 0.33}, {0, 6, 0.11, 0.33}, {0, 7, 0.22, 0.33}}},
        StreamCase{"LoneEmptySpawner", {"S", "R"}, 0.11f, {{0, 1, 0, 0.11}}},
        // The spawner still holds its piece: the empty cells below wait for the straight pass.
        StreamCase{"OccupiedSpawner", {"R:S", ".", "."}, 0.f, {}},
        StreamCase{"TopIsNotASpawner", {".", "R"}, 0.f, {}},
        // The hole counts in the run: the piece above it lands 0.11 s earlier.
        StreamCase{"HoleInTheRun", {"S", "#", "."}, 0.33f, {{0, 0, 0, 0.33}, {0, 2, 0.11, 0.22}}},
        // The lower part (rows 0-2, outlet at row 2) is fed through the inlet at row 5 of the
        // spawner's column: its pieces land at 7 x 0.11 s, the straight ones at 6 x 0.11 s.
        StreamCase{"PortalFeed",
                   {"# S", "# .", "# .:in1", "# #", "# #", ".:out1 #", ". #", ". #"},
                   0.77f,
                   {{0, 0, 0, 0.77},
                    {0, 1, 0.11, 0.77},
                    {0, 2, 0.22, 0.77},
                    {1, 5, 0.33, 0.66},
                    {1, 6, 0.44, 0.66},
                    {1, 7, 0.55, 0.66}}}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

class BoardRefill : public ::testing::Test {
 protected:
  nw::test::Headless h{5};
};

TEST_F(BoardRefill, ClearedPiecesAreReplacedByTheFallAndTheSpawnOnTime) {
  test::SpawnerBoard board({"R:S G:S B:S", "G   B   R", "B   R   G", "R   G   B", "G   B   R", "B   R   G",
                            "R   G   B", "G   B   R"});
  // Clear the three bottom pieces of the middle column.
  std::vector<Tile*> above;
  for (int row = 3; row < 8; ++row) above.push_back(board.TileAt(1, row));
  for (int row = 0; row < 3; ++row) board.TileAt(1, row)->Clear();
  ASSERT_TRUE(h.Until([&] { return !board.TileAt(1, 0) && !board.TileAt(1, 1) && !board.TileAt(1, 2); }, 1));

  // The turn controller's straight drop: the pass, then the spawn; it waits for the longer.
  const float fall = board.spawner()->ShrinkTiles(Grid::BOTTOM, false);
  const float spawn = board.spawner()->SpawnTiles(Grid::BOTTOM);
  EXPECT_NEAR(fall, 0.33f, 1e-5);
  EXPECT_NEAR(spawn, 0.33f, 1e-5);

  // The five pieces above moved down three cells; three new ones fill rows 5 to 7.
  std::vector<Tile*> column;
  for (int row = 0; row < 8; ++row) column.push_back(board.TileAt(1, row));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(column[static_cast<size_t>(i)], above[static_cast<size_t>(i)]);
  for (int row = 5; row < 8; ++row) EXPECT_TRUE(AtParking(column[static_cast<size_t>(row)]));

  const std::vector<test::Landing> landed = test::RunUntilLanded(h, column, 2, kDt);
  for (size_t row = 0; row < landed.size(); ++row) {
    EXPECT_NEAR(landed[row].time, 0.33, kTol) << "row " << row;
    EXPECT_TRUE(landed[row].centred) << "row " << row << " at "
                                     << column[row]->gameObject()->localPosition().x << ", "
                                     << column[row]->gameObject()->localPosition().y;
  }
  for (const Ref<Grid>& g : board.map()->gridList) {
    ASSERT_NE(g->GetTile(), nullptr);
    EXPECT_EQ(g->GetTile()->grid.Get(), g.Get());
  }
  // Nothing more falls or spawns on the settled board.
  EXPECT_EQ(board.spawner()->ShrinkTiles(Grid::BOTTOM, false), 0.f);
  EXPECT_EQ(board.spawner()->SpawnTiles(Grid::BOTTOM), 0.f);
}

TEST_F(BoardRefill, APortalCellEmptiedBeforeItsDelayGetsNoMove) {
  test::SpawnerBoard board({"# S", "# .", "# .:in1", "# #", "# #", ".:out1 #", ". #", ". #"});
  board.spawner()->SpawnTiles(Grid::BOTTOM);
  Tile* late = board.TileAt(0, 2);  // enters after 0.22 s
  board.Remove(0, 2);
  h.Seconds(1);
  EXPECT_EQ(board.TileAt(0, 2), nullptr);
  EXPECT_FALSE(late->isMoving);
  EXPECT_TRUE(AtParking(late));
}

}  // namespace
