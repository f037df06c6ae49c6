#pragma once
// The spawn decision: what each newly spawned piece is. Applies, in a fixed priority order, the
// spawner cell's own forced queue, the level's forced queue, the cell's own spawn table, the
// cell's own colour weights, the level's spawn table, and plain pieces coloured by the level's
// weights. A plain object, created by the board builder as the turn controller's tileManager.
// It also keeps the piece lists a clear updates (OnTileCleared).
#include <functional>
#include <string_view>
#include <vector>

#include "board/ref.h"
#include "board/tile_data.h"
#include "level/level_records.h"

class Grid;
class Tile;

class TileManagerMatch3 {
 public:
  TileManagerMatch3() = default;

  // ---- fields ----
  int maxGemColor = 6;
  LevelList<P_Object_18Ref> spawnerList;
  LevelList<P_SpawnTableRef> spawnTableList;
  LevelList<P_ForcedSpawnQueueRef> forcedSpawnQueueList;  // consumed from the front
  std::vector<Ref<Tile>> cascadingTiles;
  std::vector<Ref<Tile>> waitingForProcessTiles;
  std::vector<Ref<Tile>> waitingForKillTiles;
  std::vector<TileData> queuedTileList;
  std::vector<Ref<Tile>> specialEffectTiles;
  std::vector<TileData::TileType> randomTileType;

  // Random integers in [min, max) for the draws of this object; none: nw::Random::Range.
  // A seam for tests.
  std::function<int(int, int)> randomRange;

  // Copies the level's spawner records, spawn table and forced queue that have entries.
  void InitData();

  // The record of the next piece of the spawner cell grid; always a new record.
  TileData GetTileData(Grid* grid);

  // The level's record of the spawner cell, when it has one.
  bool CheckInLayer18(const Grid* grid, P_Object_18Ref& pObject18) const;

  // Fill and return tileData; none when either is none.
  TileData* GetTileDataByPQueue(const P_ForcedSpawnQueue* pQueue, TileData* tileData);
  TileData* GetTileDataBySpawnTable(const P_SpawnTable* spawnTable, TileData* tileData,
                                    const LevelList<P_Color>& colorList);

  // Weighted colour draw; blue for an empty list or all weights 0.
  TileData::TileColor GetTileColorFromSpawnTable(const LevelList<P_Color>& colorList);

  // Spawn words (pass WordText of a level word). Special kinds spawn plain once the level is won
  // or lost. A colour word other than the six draws from the level's weights (bounded; blue when
  // no draw names one of the six).
  TileData::TileType GetTileType(std::string_view type) const;
  TileData::TileColor GetTileColor(std::string_view color);

  void TileSpawn(Tile* tile, const TileData& data, bool skipQueued);
  void OnTileSpawned(Tile* tile);

  void SetMaxGemColor(int num);
  void AddQueuedTile(const TileData& data);
  void AddProcessTile(Tile* tile);
  void AddDelayedKillTile(Tile* tile);
  bool IsOnProcessTile(const Tile* tile) const;
  bool IsOnDelayedKillTile(const Tile* tile) const;
  // A piece's clear started: it leaves the cascading and waiting lists.
  void OnTileCleared(Tile* tile);

 private:
  int Range(int min, int max);
  // Index of the weighted pick, or -1 when none qualifies.
  int PickWeightedIndex(const std::vector<P_Color>& colorList);
};
