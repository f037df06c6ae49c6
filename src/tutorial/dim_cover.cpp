/*
 * Turns a list of rectangular holes into sprite pieces that tile what is left of the cover. A
 * stamp goes through AddHole, which stores it in holes_ in the cover's local space, and Rebuild
 * then lays the pieces again from that list. StampAll reaches the covers through a shared list
 * that Awake joins and OnDestroy leaves. Covers and WorldHoles answer from holes_ rather than from
 * the pieces, so they see the edges as Rebuild last joined them.
 */
#include "tutorial/dim_cover.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/engine/render.h"

namespace {

std::vector<nw::Handle<DimCover>>& Live() {
  static std::vector<nw::Handle<DimCover>> live;
  return live;
}

}  // namespace

void DimCover::Awake() {
  auto& live = Live();
  live.erase(std::remove_if(live.begin(), live.end(), [](const nw::Handle<DimCover>& h) { return !h; }),
             live.end());
  live.push_back(this);
  Rebuild();
}

void DimCover::OnDestroy() {
  auto& live = Live();
  live.erase(std::remove_if(live.begin(), live.end(),
                            [this](const nw::Handle<DimCover>& h) { return !h || h.Get() == this; }),
             live.end());
}

void DimCover::StampAll(nw::Vec2 world, nw::Vec2 holeSize, float angle) {
  // A copy is walked, so a cover that joins or leaves the list during a stamp cannot invalidate
  // the loop.
  const auto live = Live();
  for (const nw::Handle<DimCover>& h : live)
    if (DimCover* c = h.Get()) c->Stamp(world, holeSize, angle);
}

void DimCover::Stamp(nw::Vec2 world, nw::Vec2 holeSize, float angle) {
  if (!indestructible && AddHole(world, holeSize, angle)) Rebuild();
}

void DimCover::StampMany(const std::vector<nw::Vec2>& worlds, nw::Vec2 holeSize, float angle) {
  if (indestructible) return;
  bool any = false;
  // AddHole stands left of the ||, so it runs for each point; with any first, the loop would cut
  // nothing after the first success.
  for (nw::Vec2 world : worlds) any = AddHole(world, holeSize, angle) || any;
  if (any) Rebuild();
}

bool DimCover::AddHole(nw::Vec2 world, nw::Vec2 holeSize, float angle) {
  nw::GameObject* obj = gameObject();
  if (!obj) return false;
  const nw::Vec3 scale = obj->lossyScale();
  if (scale.x == 0 || scale.y == 0) return false;
  // The stamp's bounding box when turned.
  const float a = angle * 3.14159265f / 180.f;
  // A 1 by 0.5 stamp turned 90 degrees becomes about 0.5 by 1; turned 45 degrees, about 1.06 by
  // 1.06.
  const float c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
  const float w = holeSize.x * c + holeSize.y * s, h = holeSize.x * s + holeSize.y * c;
  const nw::Vec3 local = obj->InverseTransformPoint({world.x, world.y, 0});
  // World size to local half size: 0.96 wide on a cover scaled by 2 gives 0.24. The absolute value
  // keeps x0 below x1 on a mirrored cover.
  const float hw = std::fabs(w / scale.x) / 2, hh = std::fabs(h / scale.y) / 2;
  // A NaN edge would break the ordering that the sorts in Rebuild rely on.
  if (!std::isfinite(local.x) || !std::isfinite(local.y) || !std::isfinite(hw) || !std::isfinite(hh))
    return false;
  holes_.push_back({local.x - hw, local.y - hh, local.x + hw, local.y + hh});
  return true;
}

void DimCover::Restore() {
  holes_.clear();
  Rebuild();
}

bool DimCover::Covers(nw::Vec2 world) const {
  nw::GameObject* obj = gameObject();
  if (!obj || !obj->activeInHierarchy()) return false;
  const nw::Vec3 p = obj->InverseTransformPoint({world.x, world.y, 0});
  // Points on the cover's outer edge count as covered, and so do points on a hole's edge, since
  // the hole test below is strict.
  if (std::fabs(p.x) > size.x / 2 || std::fabs(p.y) > size.y / 2) return false;
  for (const Rect& r : holes_)
    if (p.x > r.x0 && p.x < r.x1 && p.y > r.y0 && p.y < r.y1) return false;
  return true;
}

namespace {

// Each value replaced by the first of its run of values less than `join` apart; `keep` values
// (the cover's own edges) stand for their run wherever they fall in it.
void JoinEdges(std::vector<float*> values, float join, std::initializer_list<float> keep) {
  // Pointers are sorted, not values, so the joined value is written straight back into the holes.
  std::sort(values.begin(), values.end(), [](const float* a, const float* b) { return *a < *b; });
  size_t i = 0;
  while (i < values.size()) {
    // Each value is compared with the one before it, not with the run's first: with join 0.02, the
    // values 0, 0.015 and 0.03 form one run and become 0.
    size_t end = i + 1;
    while (end < values.size() && *values[end] - *values[end - 1] < join) ++end;
    float rep = *values[i];
    for (float k : keep)
      if (k >= *values[i] - join && k <= *values[end - 1] + join) rep = k;
    for (size_t j = i; j < end; ++j) *values[j] = rep;
    i = end;
  }
}

}  // namespace

std::vector<DimCover::WorldBox> DimCover::WorldHoles() const {
  std::vector<WorldBox> out;
  nw::GameObject* obj = gameObject();
  if (!obj) return out;
  for (const Rect& r : holes_) {
    const nw::Vec3 a = obj->TransformPoint({r.x0, r.y0, 0}), b = obj->TransformPoint({r.x1, r.y1, 0});
    out.push_back({{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}});
  }
  return out;
}

// The cover's rectangle cut along every hole edge into a grid; each grid cell outside every hole
// is one tinted piece (runs along a row are merged).
void DimCover::Rebuild() {
  nw::GameObject* obj = gameObject();
  if (!obj) return;
  const float X0 = -size.x / 2, X1 = size.x / 2, Y0 = -size.y / 2, Y1 = size.y / 2;
  {
    // These point into holes_, which must not grow while they are in use.
    std::vector<float*> hx, hy;
    for (Rect& r : holes_) {
      hx.insert(hx.end(), {&r.x0, &r.x1});
      hy.insert(hy.end(), {&r.y0, &r.y1});
    }
    JoinEdges(hx, kJoin, {X0, X1});
    JoinEdges(hy, kJoin, {Y0, Y1});
  }
  // Hole edges on or beyond the cover's border add no cut, which clips holes that hang over it. A
  // 12 by 20 cover with one 1 by 1 hole in the middle gets xs -6, -0.5, 0.5, 6 and ends as four
  // pieces: one below, two beside, one above.
  std::vector<float> xs{X0, X1}, ys{Y0, Y1};
  for (const Rect& r : holes_) {
    for (float x : {r.x0, r.x1})
      if (x > X0 && x < X1) xs.push_back(x);
    for (float y : {r.y0, r.y1})
      if (y > Y0 && y < Y1) ys.push_back(y);
  }
  auto unique = [](std::vector<float>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
  };
  unique(xs);
  unique(ys);
  auto inHole = [this](float x, float y) {
    for (const Rect& r : holes_)
      if (x > r.x0 && x < r.x1 && y > r.y0 && y < r.y1) return true;
    return false;
  };
  std::vector<Rect> pieces;
  for (size_t j = 0; j + 1 < ys.size(); ++j) {
    const float cy = (ys[j] + ys[j + 1]) / 2;
    size_t i = 0;
    while (i + 1 < xs.size()) {
      // No hole edge runs through the inside of a grid cell, so its midpoint decides for the whole
      // cell.
      if (inHole((xs[i] + xs[i + 1]) / 2, cy)) {
        ++i;
        continue;
      }
      size_t end = i + 1;
      while (end + 1 < xs.size() && !inHole((xs[end] + xs[end + 1]) / 2, cy)) ++end;
      pieces.push_back({xs[i], ys[j], xs[end], ys[j + 1]});
      i = end;
    }
  }
  // Reuse the piece objects; the spare ones are switched off.
  for (size_t k = 0; k < pieces.size(); ++k) {
    nw::GameObject* p = k < pieces_.size() ? pieces_[k].Get() : nullptr;
    if (!p) {
      p = nw::GameObject::Create("Dim", obj);
      p->AddComponent<nw::SpriteRenderer>();
      if (k < pieces_.size())
        pieces_[k] = p;
      else
        pieces_.push_back(p);
    }
    const Rect& r = pieces[k];
    auto* sr = p->GetComponent<nw::SpriteRenderer>();
    sr->sprite = sprite;
    sr->color = color;
    sr->sortingLayerName = sortingLayerName;
    sr->sortingOrder = sortingOrder;
    // At size 1 by 1 the local scale below is the piece's width and height.
    sr->size = {1, 1};
    p->SetLocalPosition({(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2, 0});
    p->SetLocalScale({r.x1 - r.x0, r.y1 - r.y0, 1});
    p->SetActive(true);
  }
  for (size_t k = pieces.size(); k < pieces_.size(); ++k)
    if (nw::GameObject* p = pieces_[k].Get()) p->SetActive(false);
}
