/*
 * A plain value with no pointers and no ownership, so copying one takes a snapshot that outlives
 * the piece it came from. The kind doubles as the index into the row table in tile_kind.cpp, so
 * the enumerators' numbers and that table's order have to change together.
 */
#pragma once
// A piece's record: kind, modifier, colour and the kind's counter.

class TileData {
 public:
  enum class TileType {
    empty = 0,
    invisible_brick = 1,
    match_object = 2,
    sugar = 3,
    bee = 4,
    ice_cube = 5,
    muffin = 6,
    cow = 7,
    fountain = 8,
    coconut_1 = 9,
    coconut_2 = 10,
    yogurt_cup = 11,
    yogurt = 12,
    row_breaker = 13,
    column_breaker = 14,
    bomb_breaker = 15,
    rainbow = 16,
    x_breaker = 17,
    magnet = 18,
    x_rainbow = 19,
    bomb_rainbow = 20,
    honeycomb = 21,
    brownie_plate = 22,
    color_pie_5 = 23,
    color_pie = 24,
  };
  // One past the last enumerator, color_pie = 24. It sizes the kind table and bounds KindOf, so it
  // grows with the enum.
  static constexpr int TILE_TYPE_COUNT = 25;

  enum class TileColor { blue = 0, green = 1, orange = 2, purple = 3, red = 4, yellow = 5 };
  static constexpr int TILE_COLOR_COUNT = 6;

  enum class TileModifierType { none = 0, ice_cage = 1 };

  TileData() = default;
  TileData(TileType type, TileModifierType modifier, TileColor color, int data)
      : tileType(type), tileModifierType(modifier), tileColor(color), data(data) {}
  // Leaves the modifier at none and the counter at 0.
  TileData(TileType type, TileColor color) : tileType(type), tileColor(color) {}

  TileType tileType = TileType::empty;
  TileModifierType tileModifierType = TileModifierType::none;
  TileColor tileColor = TileColor::blue;
  int data = 0;  // hits left, or whatever the kind keeps here
};

// Names of the values, for logs and tests.
const char* ToString(TileData::TileType type);
const char* ToString(TileData::TileColor color);
