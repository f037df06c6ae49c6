/*
 * Composes the board's sprite names from prefixes, colour words and counters, and shares the
 * result as one read-only table. The position of a name in its list is what selects it, so the
 * order of the entries matters as much as their text.
 */
#include "board/sprite_names.h"

namespace {

// Same order as the colour words in tile.cpp, whose index becomes the TileColor. Reordering one
// alone would give pieces the wrong art.
const char* const kColors[] = {"blue", "green", "orange", "purple", "red", "yellow"};

std::vector<std::string> ByColor(const std::string& prefix) {
  std::vector<std::string> out;
  for (const char* c : kColors) out.push_back(prefix + c);
  return out;
}

// Names start at 1 and indices at 0, so "sugar_3" sits at index 2.
std::vector<std::string> Numbered(const std::string& prefix, int count) {
  std::vector<std::string> out;
  for (int i = 1; i <= count; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

BoardSpriteTable Make() {
  BoardSpriteTable t;
  t.mainSpriteGrid = {"cell_bg_0", "cell_bg_1"};
  t.staticSpriteGrid = {"conveyor_corner", "conveyor_line", "portal_inlet", "portal_outlet"};
  t.dynamicSpriteGrid = {"cracker_1", "cracker_2", "cracker_3", "honey", "ice_1", "ice_2", "ice_3"};
  t.colorChangerSprite = ByColor("color_changer_");
  t.matchObjectSprite = ByColor("fruit_");
  t.rowBreakerSprite = ByColor("row_breaker_");
  t.columnBreakerSprite = ByColor("column_breaker_");
  t.bombBreakerSprite = ByColor("bomb_breaker_");
  t.xBreakerSprite = ByColor("x_breaker_");
  t.sugarSprite = Numbered("sugar_", 5);
  t.muffinSprite = Numbered("muffin_", 5);
  t.honeyCombSprite = Numbered("honeycomb_", 4);
  t.browniePlate = Numbered("brownie_plate_", 9);
  // Four entries in a row for each colour: orange is colour 2, so its counter 3 is at 3 + 2 * 4 -
  // 1 = 10, "fountain_orange_3".
  for (const char* c : kColors)
    for (int i = 1; i <= 4; ++i)
      t.fountainSprite.push_back(std::string("fountain_") + c + "_" + std::to_string(i));
  t.coconutSprite = {"coconut_1", "coconut_2"};
  t.cowSprite = {"cow"};
  t.beeSprite = "bee";
  t.iceCubeSprite = "ice_cube";
  t.yogurtCupSprite = "yogurt_cup";
  t.yogurtSprite = "yogurt";
  t.rainbowSprite = "rainbow";
  t.magnetSprite = "magnet";
  t.xRainbowSprite = "x_rainbow";
  t.bombRainbowSprite = "bomb_rainbow";
  t.colorPie5Sprite = "color_pie_5";
  t.colorPieSprite = "color_pie";
  t.iceCageSprite = "ice_cage";
  return t;
}

}  // namespace

const BoardSpriteTable& DefaultBoardSprites() {
  // Built on the first call; the reference stays valid until the program shuts down.
  static const BoardSpriteTable table = Make();
  return table;
}
