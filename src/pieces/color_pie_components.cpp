/*
 * Keeps the state of a colour pie's slices and drives its light. BreakPies finds a slice by colour
 * and has it break itself, then counts what remains and raises an animator flag when the pie is
 * nearly gone. ColorPieLight reads its own animator's flag each frame and pulses the glow while it
 * is set.
 */
#include "pieces/color_pie_components.h"

#include <cmath>

#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"
#include "platform/engine/time.h"

void ColorPieRender::OnCloned(const nw::CloneMap& map) {
  render = map.Remap(render);
}

bool ColorPieRender::BreakPie() {
  if (isBreaked) return false;
  nw::SpriteRenderer* r = render.Get();
  // Clearing the sprite hides the slice but keeps its object, whose transform still places the
  // effect below.
  if (r) r->sprite.clear();
  isBreaked = true;
  // The break shows on the slice's own sector: its art stands above the pie's centre.
  constexpr nw::Vec3 kSliceMiddle{0, 0.22f, 0};
  // TransformPoint applies the slice's rotation, so one local offset lands on the right sector for
  // each slice.
  const nw::Vec3 pos = r && r->gameObject() ? r->gameObject()->TransformPoint(kSliceMiddle)
                       : gameObject()       ? gameObject()->TransformPoint(kSliceMiddle)
                                            : nw::Vec3::zero();
  if (EffectController* fx = PieceCommon::Effects()) fx->BreakPieEffect(color, pos);
  return true;
}

void ColorPieRender::SetMainRender(const std::string& sprite) {
  if (nw::SpriteRenderer* r = render.Get()) r->sprite = sprite;
}

void ColorPieEComponents::OnCloned(const nw::CloneMap& map) {
  for (auto& r : colorPieRenders) r = map.Remap(r);
  lightAnimatior = map.Remap(lightAnimatior);
}

bool ColorPieEComponents::BreakPies(TileData::TileColor colorBreak) {
  for (const auto& h : colorPieRenders) {
    ColorPieRender* slice = h.Get();
    if (!slice || slice->color != colorBreak) continue;
    if (!slice->BreakPie()) return false;
    // The slice just broken is already out of the count. With five slices, the fourth break leaves
    // 1 and sets the flag.
    if (CountPies() <= 1)
      if (nw::Animator* a = lightAnimatior.Get()) a->SetBool(isLightParamName, true);
    return true;
  }
  return false;
}

bool ColorPieEComponents::CheckIsBreakAll() const {
  return CountPies() == 0;
}

// Slices whose handle no longer resolves count as gone, so an empty list gives 0 and passes
// CheckIsBreakAll.
int ColorPieEComponents::CountPies() const {
  int n = 0;
  for (const auto& h : colorPieRenders)
    if (const ColorPieRender* slice = h.Get()) n += !slice->isBreaked;
  return n;
}

void ColorPieEComponents::SetColorPieRenders(const std::vector<std::string>&) {}

void ColorPieLight::OnCloned(const nw::CloneMap& map) {
  animator = map.Remap(animator);
  glow = map.Remap(glow);
}

void ColorPieLight::Update() {
  nw::SpriteRenderer* g = glow.Get();
  if (!g) return;
  const nw::Animator* a = animator.Get();
  const bool on = a && a->GetBool(paramName);
  g->SetEnabled(on);
  if (!on) return;
  // The phase advances only while lit, so the glow resumes where it stopped. Alpha swings between
  // 0.1 and 1.0, about once a second (2π / 6 ≈ 1.05 s).
  phase_ += nw::Time::deltaTime();
  g->color.a = 0.55f + 0.45f * std::sin(phase_ * 6.f);
}
