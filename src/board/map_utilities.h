#pragma once
// Static board queries: the bottoms of the columns and the processing order of the gravity
// passes, random target cells for pieces that drop something on the board, and neighbour search.
// A list that may be left out is passed empty.
#include <vector>

#include "board/grid.h"
#include "board/ref.h"
#include "board/tile_data.h"
#include "platform/engine/math.h"

class Tile;

class MapUtilities {
 public:
  MapUtilities() = delete;

  using GridList = std::vector<Ref<Grid>>;
  using ColorList = std::vector<TileData::TileColor>;

  // ---- column order for gravity ----

  // Indices (column + row * width) of the bottom cells, in gridList order; empty for an empty list.
  static std::vector<int> GetStartedIndexList(const GridList& gridList, Grid::Direction direction);
  // For each bottom cell, its column upwards (through portal pairs), at most MAX_SIZE_ON_PORTAL
  // cells per column; the plain order when either list is empty.
  static std::vector<int> GetIndexListFromStartedIndex(const GridList& gridList,
                                                       const std::vector<int>& startedIndexList,
                                                       Grid::Direction direction);
  // 0 .. width * height - 1 (width outside 1..9 is 9, height outside 1..8 is 8).
  static std::vector<int> GetIndexList(int width, int height, Grid::Direction direction);
  // Full 9 x 8 board tables, cells numbered column * 8 + row.
  static std::vector<int> GetIDList(Grid::Direction direction);
  static std::vector<int> GetGroupStartIDList(Grid::Direction direction);

  // ---- random picks: up to MAX_RESET draws from containsList ----

  // A free plain piece that can match (of tileColor when sameColor); none after the draws.
  static Tile* GetRandomTileFromList(const GridList& containsList, TileData::TileColor tileColor,
                                     const GridList& exceptList, bool sameColor);
  // An empty cell or a free plain piece of an allowed colour; falls back to the last free plain
  // piece of an excluded colour.
  static Grid* GetGridForDropFruitFountain(const GridList& containsList, const GridList& exceptList,
                                           const ColorList& exceptColorList);
  // A free plain piece off honey; falls back to the last plain piece on honey.
  static Grid* GetGridForDropHoneyComb(const GridList& containsList, const GridList& exceptList);
  // A free plain piece; falls back to the last empty cell or swappable non-special piece.
  static Grid* GetRandomGridBossDrop(const GridList& containsList, const GridList& exceptList);

  // ---- neighbour search ----

  // The first neighbour (keypad order) of the cells of containsList, in order, that is empty or
  // holds a free plain piece whose colour is not excluded.
  static Grid* FindNearGridInList(const GridList& containsList, const GridList& exceptList,
                                  const ColorList& exceptColorList);

  // BOTTOM/TOP: LEFT, RIGHT; LEFT/RIGHT: TOP, BOTTOM; others: none.
  static std::vector<Grid::Direction> GetPossibleMoveDirections(Grid::Direction dir);
  // Moves the piece's local position to zero over time (ease-out sine), then hides it.
  static void FakeDropTileInPortal(Tile* tile, nw::Vec3 position, float time);
};
