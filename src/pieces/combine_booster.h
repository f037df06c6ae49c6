#pragma once
// Two specials swapped together, a rainbow or magnet swapped with a plain piece, and a rainbow or
// magnet fired alone: the pair's combination. Static operations only; the one state kept between
// turns is the magnet's list of searched cells.
//
// A combination that animates holds the flow (the interceptor counter) until its last step; the
// ones that act at once leave that to the breakers they fire. Every piece a combination fires
// goes through MapController::ExecuteTile. The magnet's four are in magnet_combinations.cpp.
#include <vector>

#include "board/ref.h"
#include "board/tile_data.h"

class MapController;
class Tile;
class Grid;

class CombineBooster {
 public:
  CombineBooster() = delete;

  static constexpr const char* tileLayerName = "Tile";
  static constexpr const char* effectLayerName = "Effect";

  // Cells the magnet's target search has reached, in the order reached (room for 16). Emptied at
  // the start of each magnet combination and left filled at its end.
  static std::vector<Ref<Grid>> nearMagnetGridList;

  // The combinations, in the order the pair tests run.
  enum class Combination {
    none,
    MagicXMagic,
    RainbowXNormal,
    RainbowXRowColumnBreaker,
    RainbowXBombBreaker,
    RainbowXXBreaker,
    MagnetXNormal,
    MagnetXRowColumnBreaker,
    MagnetXBombBreaker,
    MagnetXXBreaker,
    BombXRowColumnBreaker,
    BombXBomb,
    CombineRowColumnBreaker,
    XBreakerXBreaker,
  };
  // A pair's combination with the two pieces in the roles it takes them in (none: no pieces).
  struct Pairing {
    Combination combination = Combination::none;
    Tile* first = nullptr;
    Tile* second = nullptr;
  };
  // Which combination the pair makes, whichever order the pieces come in.
  static Pairing Pair(Tile* tile1, Tile* tile2);

  // Runs the pair's combination; false when the pair makes none (the swap stands all the same).
  static bool Active(MapController* mapController, Tile* tile1, Tile* tile2);
  // A lone rainbow or magnet: combined with its first idle plain neighbour (top, bottom, left,
  // right). False, and the piece stays, when there is none.
  static bool ActiveWithNearTile(MapController* mapController, Tile* tile);

  // ---- the combinations (each does nothing when a piece is missing) ----
  static void MagicXMagic(MapController* mapController, Tile* magic1, Tile* magic2);
  static void RainbowXNormal(MapController* mapController, Tile* rainbow, Tile* normal);
  static void RainbowXRowColumnBreaker(MapController* mapController, Tile* rainbow, Tile* thunder);
  static void RainbowXBombBreaker(MapController* mapController, Tile* rainbow, Tile* bomb);
  static void RainbowXXBreaker(MapController* mapController, Tile* rainbow, Tile* xBreaker);
  static void BombXRowColumnBreaker(MapController* mapController, Tile* bomb, Tile* thunder);
  static void BombXBomb(MapController* mapController, Tile* bomb1, Tile* bomb2);
  static void CombineRowColumnBreaker(MapController* mapController, Tile* thunder1, Tile* thunder2);
  static void XBreakerXBreaker(MapController* mapController, Tile* xBreaker1, Tile* xBreaker2);

  static void MagnetXNormal(MapController* mapController, Tile* magnet, Tile* normal);
  static void MagnetXRowColumnBreaker(MapController* mapController, Tile* magnet, Tile* thunder);
  static void MagnetXBombBreaker(MapController* mapController, Tile* magnet, Tile* bomb);
  static void MagnetXXBreaker(MapController* mapController, Tile* magnet, Tile* xBreaker);

  // The cell a gathered piece of targetTile's colour is pulled to: breadth-first from the magnet
  // over eight directions, through idle movable pieces, the first plain piece of another colour
  // not listed yet. None when there is none.
  static Grid* GetGridNearMagnet(Tile* rootTile, Tile* targetTile);

 private:
  // The conversion of the colour-taking combinations: what a taken piece becomes.
  enum class Conversion { line, bombRainbow, xRainbow };
  // The kind a taken piece turns into; a line is a row or a column at random.
  static TileData::TileType ConvertedKind(Conversion conversion);
  static void RainbowXSpecial(MapController* mapController, Tile* rainbow, Tile* partner,
                              Conversion conversion);
  static void MagnetXSpecial(MapController* mapController, Tile* magnet, Tile* partner,
                             Conversion conversion);
  // The target cell of a gathered piece, pulling it there when it is not next to the magnet.
  static Grid* Gather(Tile* magnet, Tile* partner, Tile* piece, Grid* cell);
};
