#pragma once
// The game scene's piece factory and refill component (held by the turn controller as
// tileSpawner):
//   - makes piece objects from the piece template, resolves the level's colour words and draws a
//     piece's main sprite and overlay (tile_spawner.cpp);
//   - the gravity passes: the straight pull of every empty cell and the diagonal slide, with the
//     column bottoms and processing order fixed once per level (tile_spawner_gravity.cpp);
//   - the spawner streams that refill the emptied column tops (tile_spawner_streams.cpp);
//   - the reshuffle of a board without moves (tile_spawner_reshuffle.cpp).
// Gravity always points to BOTTOM. Every animating operation returns its duration in seconds.
#include <map>
#include <string>
#include <vector>

#include "board/grid.h"
#include "board/ref.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

class Tile;
enum class SpriteList;
class MapController;
struct P_Object;

class TileSpawner : public nw::Component {
 public:
  TileSpawner() = default;
  TileSpawner(const TileSpawner&) = default;

  // ---- set on the scene object ----
  Ref<MapController> mapController;
  Ref<Tile> tilePrefab;
  // Per-level colour words: the colours not yet taken by a word starting with "random", and
  // which colour each such word took. Filled by the board builder.
  std::vector<std::string> randomTileColorList;
  std::map<std::string, std::string> randomTileColorDict;
  // Sprite names (LoadDefaultSprites fills them from the board's sprite table).
  std::vector<std::string> matchObjectSprite, rowBreakerSprite, columnBreakerSprite, bombBreakerSprite,
      xBreakerSprite;                                                                 // by colour
  std::vector<std::string> sugarSprite, muffinSprite, honeyCombSprite, browniePlate;  // by counter - 1
  std::vector<std::string> fountainSprite;  // counter + colour * 4 - 1
  std::vector<std::string> coconutSprite;   // coconut_1, coconut_2
  std::vector<std::string> cowSprite;       // [0] the cow
  std::string beeSprite, iceCubeSprite, yogurtCupSprite, yogurtSprite, rainbowSprite, magnetSprite,
      xRainbowSprite, bombRainbowSprite, colorPie5Sprite, colorPieSprite, iceCageSprite;
  // Overlay templates, copied under a piece's overlay renderer.
  nw::Handle<nw::GameObject> cowPrefab, rainbowEffectPrefab, browniePlateTransformsPrefab, colorPie5Prefab,
      colorPiePrefab;

  // ---- gravity and refill state ----
  Grid::Direction gravitationDirection = Grid::BOTTOM;
  std::vector<int> startedIndexList;  // gridList indices of the column bottoms, in gridList order
  std::vector<int> indexList;         // processing order: each bottom's column upwards
  std::vector<Ref<Grid>> processingGroup;
  std::vector<Ref<Grid>> ignoredGrids;
  std::vector<Ref<Grid>> predefinedGrids;

  // Fills the sprite fields from the board's sprite table.
  void LoadDefaultSprites();
  // The scene's piece factory, reached through the flow controller's turn controller.
  static TileSpawner* Current();

  // ---- piece factory ----
  // A new piece object copied from the template at the world origin; none without a template.
  Tile* CreateNewTile();
  // A level piece for a cell (made under the cell's dynamic container but not put into its
  // slot); none for a missing cell or an empty type word.
  Tile* CreateNewTile(Grid* grid, const P_Object& pObject, nw::Vec3 position);
  // New data from the record for the piece already in the cell, redrawn.
  void ReSetTileData(Grid* grid, const P_Object& pObject);
  // "" and "any": a level colour drawn uniformly; words starting with "random": a level colour
  // drawn without replacement and kept for the level; other words unchanged; "" on failure.
  std::string GetRandomTileColor(const std::string& randomName);
  void SetTileMainRender(Tile* tile);
  void SetTileEnhanceRender(Tile* tile);
  // True when the board holds a ready match or neither rule set finds a move.
  bool CheckInitialMatch();
  void SetShowTileSelector(Tile*) {}

  // ---- gravity ----
  void InitProcessData();
  void ConfigureIndexLists();
  void SetStartedGrids(const std::vector<int>& idList);
  // One pass over indexList: straight (returns the longest fall started) or diagonal (returns 0).
  float ShrinkTiles(Grid::Direction direction, bool diagonalDrop);
  // Pulls the nearest free droppable piece above into the empty cell rootGrid.
  float ShrinkTileAtGrid(Grid* rootGrid, Grid::Direction direction, bool& hasDropPortal);
  float ShrinkTileAtGrid(Grid* rootGrid, Grid::Direction direction) {
    bool hasDropPortal = false;
    return ShrinkTileAtGrid(rootGrid, direction, hasDropPortal);
  }
  // Slides the piece of rootGrid down-left or down-right into an empty cell; returns 0.
  float ShrinkTileAtGridDiagonal(Grid* rootGrid, Grid::Direction direction);

  // ---- spawner streams ----
  // Refills every column from its spawner; returns the time until the last piece has landed.
  float SpawnTiles(Grid::Direction direction);
  float SpawnTileAtGridPatch(Grid* rootGrid, Grid::Direction direction, bool skipQueued);

  // ---- reshuffle ----
  void ResetBoard(const std::vector<Ref<Grid>>& swappableGrids);
  void RandomSwapTiles(const std::vector<Ref<Grid>>& swappableGrids);

 private:
  Grid* GridAt(int index) const;
  // The record's piece data, colour word resolved, drawn; placing, its faults are logged.
  void SetUpFromRecord(Tile* tile, const Grid* cell, const P_Object& pObject, bool placing);
  // A colour word resolved as GetRandomTileColor does; on failure "" and `problem` says why.
  std::string ResolveColorWord(const std::string& randomName, std::string& problem);
  void DrawMainSprite(Tile* tile, const Grid* cell, bool logFault);
  // One of the sprite fields: a list (with its field name) or, for a kind of one sprite, single.
  const std::vector<std::string>* SpritesOf(SpriteList list, const std::string*& single,
                                            const char*& name) const;
  void MakeOverlay(Tile* tile, const nw::Handle<nw::GameObject>& prefab);
};
