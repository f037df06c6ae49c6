#pragma once
// The parts of a colour pie's overlay: the slices (one ColorPieRender each) and the pie that owns
// them with its light (ColorPieEComponents, on the overlay's first child). Scene components whose
// fields the pie templates set.
#include <string>
#include <vector>

#include "board/tile_data.h"
#include "platform/engine/animator.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"

class ColorPieRender : public nw::Component {
 public:
  ColorPieRender() = default;
  ColorPieRender(const ColorPieRender&) = default;
  void OnCloned(const nw::CloneMap& map) override;

  nw::Handle<nw::SpriteRenderer> render;
  TileData::TileColor color = TileData::TileColor::blue;
  bool isBreaked = false;

  // Takes the slice off the pie with its break effect; false when it was already gone.
  bool BreakPie();
  void SetMainRender(const std::string& sprite);
};

class ColorPieEComponents : public nw::Component {
 public:
  enum class ColorPieType { COLOR_PIE_5 = 0, COLOR_PIE = 1 };

  ColorPieEComponents() = default;
  ColorPieEComponents(const ColorPieEComponents&) = default;
  void OnCloned(const nw::CloneMap& map) override;

  ColorPieType colorPieType = ColorPieType::COLOR_PIE_5;
  std::vector<nw::Handle<ColorPieRender>> colorPieRenders;  // template order
  nw::Handle<nw::Animator> lightAnimatior;
  std::string isLightParamName = "isLight";

  // Breaks the first slice of the colour; lights the pie once one slice or none is left.
  bool BreakPies(TileData::TileColor colorBreak);
  bool CheckIsBreakAll() const;
  int CountPies() const;
  void SetColorPieRenders(const std::vector<std::string>& sprites);
};

// Shows the pie's light while its animator's flag is on: a slow glow.
class ColorPieLight : public nw::Component {
 public:
  ColorPieLight() = default;
  ColorPieLight(const ColorPieLight&) = default;
  void OnCloned(const nw::CloneMap& map) override;
  void Update() override;

  nw::Handle<nw::Animator> animator;
  nw::Handle<nw::SpriteRenderer> glow;
  std::string paramName = "isLight";

 private:
  float phase_ = 0;
};
