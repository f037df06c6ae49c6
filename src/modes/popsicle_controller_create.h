#pragma once
// Making the popsicles of a level when the board is built: the shape table, the size read from a
// shape word such as "set_2x4", and the anchor and covered cells of a popsicle record.
//
// A record names the popsicle's top-left cell; the popsicle object sits on its bottom-left cell
// (the anchor) and its sprite child is scaled, turned and offset so that it covers the rectangle.
#include <string>
#include <string_view>
#include <vector>

#include "modes/popsicle_controller.h"
#include "platform/engine/math.h"

struct P_Popsicle;

namespace popsicle_build {

// Index into the popsicle sprites.
enum PopsicleSpriteIndex { SQUARE = 0, RECTANGLE = 1 };

struct PopsicleShape {
  const char* word;  // "set_AxB"
  Popsicle::PopsicleType type;
  int columns, rows;
  PopsicleSpriteIndex sprite;
  nw::Vec3 scale;     // local scale of the sprite child
  nw::Vec3 rotation;  // local Euler angles of the sprite child (degrees)
  nw::Vec3 position;  // local position of the sprite child, in cells
};

// The nine shapes in the order of Popsicle::PopsicleType.
const std::vector<PopsicleShape>& Shapes();
const PopsicleShape* FindShape(std::string_view word);
const PopsicleShape* ShapeOf(Popsicle::PopsicleType type);

// The sprite names of the popsicle art, by PopsicleSpriteIndex.
const std::vector<std::string>& DefaultSprites();

// A popsicle template: a Popsicle with its sprite child on the "Tile" layer, inactive under parent.
nw::GameObject* MakePopsicleTemplate(nw::GameObject* parent);

// A and B of a data word "..._AxB" into width and height, which start at 1. An empty word leaves
// them; a part that is not a whole number is logged and what was read before it stays.
void GetPopsicleSize(std::string_view data, int& width, int& height);

// Stores the shape, shows the sprite and gives the sprite child the shape's scale, rotation and
// offset; starts an empty cell list.
void SetProperties(Popsicle& popsicle, Popsicle::PopsicleType type, const std::string& sprite);

// One popsicle of a level record, placed on its anchor cell of the controller's board, with the
// cells it covers; none when the type or data word is empty, the template has no Popsicle, or
// the shape word is none of the nine. Without a template the default one's shape is made. Cells
// off the board are skipped with a log line.
Popsicle* CreateNewPopsicle(PopsicleController& controller, const P_Popsicle& pPopsicle,
                            const std::vector<std::string>& popsicleSprites = DefaultSprites());

}  // namespace popsicle_build
