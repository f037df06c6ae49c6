#pragma once
// The sprite names the board draws with, in one table, so the art can be aligned in one place.
// Each name is a file assets/sprites/<name>.svg.
#include <string>
#include <vector>

struct BoardSpriteTable {
  // Cells.
  std::vector<std::string> mainSpriteGrid;      // checkerboard 0, 1
  std::vector<std::string> staticSpriteGrid;    // conveyor corner, conveyor line, portal inlet, portal outlet
  std::vector<std::string> dynamicSpriteGrid;   // cracker 1-3, honey, ice 1-3
  std::vector<std::string> colorChangerSprite;  // by colour
  // Pieces.
  std::vector<std::string> matchObjectSprite, rowBreakerSprite, columnBreakerSprite, bombBreakerSprite,
      xBreakerSprite;                                                                 // by colour
  std::vector<std::string> sugarSprite, muffinSprite, honeyCombSprite, browniePlate;  // by counter - 1
  std::vector<std::string> fountainSprite;  // counter + colour * 4 - 1
  std::vector<std::string> coconutSprite;   // coconut_1, coconut_2
  std::vector<std::string> cowSprite;
  std::string beeSprite, iceCubeSprite, yogurtCupSprite, yogurtSprite, rainbowSprite, magnetSprite,
      xRainbowSprite, bombRainbowSprite, colorPie5Sprite, colorPieSprite, iceCageSprite;
};

const BoardSpriteTable& DefaultBoardSprites();
