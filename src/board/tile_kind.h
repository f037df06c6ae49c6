#pragma once
// One row per piece kind: its level words, its capability flags, how its main sprite and overlay
// are picked, and what its piece-kind class (src/pieces/) does when a piece of the kind is cleared,
// transformed, redrawn, damaged, upgraded, touched by a neighbour's clear, reaches the end of a
// turn or is fired by the turn controller. Tile and the turn controller read the row; adding a
// kind is one row here and one class in src/pieces/.
#include <array>
#include <vector>

#include "board/tile_data.h"

class Tile;
class Grid;
class SoundController;
class TileSpawner;
namespace nw {
class GameObject;
template <class T>
class Handle;
}  // namespace nw

// The capability flags a piece takes with its kind.
struct TileCaps {
  bool colored = false;
  bool droppable = false;
  bool swappable = false;
  bool hit = false;
  bool destroyable = false;
  bool sensitive = false;
  bool specialActivable = false;
};

// Which of the piece factory's sprite lists holds the kind's main sprite.
enum class SpriteList {
  none,
  matchObject,
  rowBreaker,
  columnBreaker,
  bombBreaker,
  xBreaker,
  sugar,
  muffin,
  honeyComb,
  browniePlate,
  fountain,
  coconut,
  cow,
  bee,
  iceCube,
  yogurtCup,
  yogurt,
  rainbow,
  magnet,
  xRainbow,
  bombRainbow,
  colorPie5,
  colorPie,
};

// How the index into that list is found.
enum class SpriteRule {
  plain,           // no look of its own: drawn as a blue plain piece and becomes one
  byColor,         // list[colour]
  byCounter,       // list[counter - 1]; a counter of 0 or less as it is
  byCounterFrom1,  // the counter raised to 1 first, then list[counter - 1]
  fountain,        // the counter raised to 1 first, then list[counter + colour * 4 - 1]
  plate,           // a counter of 0 or less draws nothing; else list[counter - 1], placed as a plate
  first,           // list[0]
  second,          // list[1]
  single,          // the kind's one sprite
};

// What the piece factory puts over a kind's main sprite (TileSpawner::SetTileEnhanceRender): a copy
// of one of its overlay templates under the piece's overlay renderer, and how a piece that has
// that copy already is redrawn.
struct OverlayRule {
  nw::Handle<nw::GameObject> TileSpawner::*from = nullptr;  // the template; none: no overlay
  bool heldByAnimation = false;  // a copy is found by its animation, else as the overlay's first child
  bool showAgain = false;        // a copy found is switched on again, else left as it is
  int fromCounter = 0;           // a counter below this draws no overlay (0: any counter)
  int setCounter = -1;           // the counter the overlay gives the piece (-1: left as it is)
};

// What the turn controller does with a piece it fires (MapController::ExecuteTile).
enum class FireRule {
  damage,                 // its cell is damaged
  fireAtCell,             // its cell is damaged, then fireAt runs at the effect cell
  combineWithNear,        // rainbow and magnet: combined with a neighbouring piece
  upgradeUnlessCombined,  // upgraded in place, unless it is flying into a combination
};

struct TileKind {
  TileData::TileType type = TileData::TileType::empty;
  const char* word = "";                       // the level word, and the kind's name in logs
  std::array<const char*, 3> otherWords = {};  // more level words for the kind
  bool levelWord = true;                       // a level may name the kind by its words
  TileCaps caps;
  SpriteList sprites = SpriteList::none;
  SpriteRule spriteRule = SpriteRule::plain;
  OverlayRule overlay = {};
  // Cleared: timedClear returns how long the piece stays; else clearEffect runs and the piece
  // stays clearDelay seconds; with neither it shrinks to nothing in clearDelay.
  float (*timedClear)(Tile*) = nullptr;
  void (*clearEffect)(Tile*) = nullptr;
  float clearDelay = 0.25f;
  bool pooled = true;                             // a cleared piece goes back to the pool
  float (*transform)(Tile*) = nullptr;            // turned into this kind: the animation's length
  void (*redraw)(Tile*) = nullptr;                // UpdateTileDisplay
  void (*damagedWhole)(Tile*) = nullptr;          // damaged while not destroyable
  void (*upgraded)(Tile*) = nullptr;              // a layer or stage lost
  void (*nearbyCleared)(Tile*, Tile*) = nullptr;  // a neighbour cleared; none: Damage
  bool (*turnEnded)(Tile*, float& time, bool isFinishTurn) = nullptr;
  FireRule fire = FireRule::damage;
  void (*fireAt)(Grid*) = nullptr;
  // At the centre of a match (MapController::UpgradeTile): the piece becomes the special the
  // match's shape makes, or centreUpgrade runs with the matched cells; with neither the match
  // makes nothing there.
  bool makesSpecial = false;
  void (SoundController::*createdSound)() = nullptr;  // played when a match makes a piece of the kind
  void (*centreUpgrade)(Tile*, const std::vector<Grid*>& matched) = nullptr;
};

// The row of a kind; a value outside the enum gets the empty kind's row.
const TileKind& KindOf(TileData::TileType type);
// All rows, in the enum's order.
const std::array<TileKind, TileData::TILE_TYPE_COUNT>& TileKinds();
