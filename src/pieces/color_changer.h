#pragma once
// A colour changer on a cell: at a finished turn end it gives the idle coloured piece on its cell
// its own colour.
#include <string>
#include <vector>

#include "board/ref.h"
#include "board/tile_data.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"

class Grid;
class Tile;
struct P_Color_Changer;

class ColorChanger : public nw::Component {
 public:
  ColorChanger() = default;
  ColorChanger(const ColorChanger&) = default;
  void OnCloned(const nw::CloneMap& map) override;

  Ref<Grid> grid;
  nw::Handle<nw::SpriteRenderer> render;
  TileData::TileColor color = TileData::TileColor::blue;
  nw::Handle<nw::GameObject> changeColorAnimator;
  std::string changeColorParamName;

  // Colour from the record's colour word, and the sprite of that colour.
  void SetColorChangerProperties(const P_Color_Changer& pColorChanger,
                                 const std::vector<std::string>& sprites);
  void SetRender(const std::string& sprite);
  // Recolours the piece; false when nothing changed. timeWork receives the animation's time.
  bool ChangeColorFruit(Tile* tile, float& timeWork);
};
