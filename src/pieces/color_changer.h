#pragma once
// A colour changer on a cell: at a finished turn end it gives the idle coloured piece on its cell
// its own colour.
#include <string>
#include <vector>

#include "board/ref.h"
#include "board/tile_data.h"
#include "platform/engine/animator.h"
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
  // Shows the changing swirl while the animator's flag is set.
  void Awake() override;

  Ref<Grid> grid;
  nw::Handle<nw::SpriteRenderer> render;
  TileData::TileColor color = TileData::TileColor::blue;
  nw::Handle<nw::Animator> changeColorAnimator;
  std::string changeColorParamName;
  nw::Handle<nw::GameObject> changingEffect;  // the swirl the animation shows

  // Colour from the record's colour word, and the sprite of that colour.
  void SetColorChangerProperties(const P_Color_Changer& pColorChanger,
                                 const std::vector<std::string>& sprites);
  void SetRender(const std::string& sprite);
  // Recolours the piece 0.178 s into a 0.267 s animation; false, with nothing done, for a piece that
  // is busy, uncoloured, not hittable or of the changer's colour. timeWork receives the time. A
  // piece cleared or parked before the recolour keeps its colour; the animation ends regardless.
  bool ChangeColorFruit(Tile* tile, float& timeWork);
};
