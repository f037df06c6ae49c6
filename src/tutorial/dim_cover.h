#pragma once
// A dark cover with holes cut in it: the tutorial's overlay, and any picture that must show the
// cells through it. The cover is a rectangle of `size` centred on its object; each Stamp cuts an
// axis-aligned rectangular hole (a rotated stamp cuts its bounding box). It is drawn as plain tinted
// pieces, children of its object, that tile the cover around the holes. Hole edges closer than
// kJoin are one edge: the holes of neighbouring cells meet, and no sliver piece too thin to draw
// leaves a light line between the pieces on either side of it.
//
//   DimCover::StampAll(cell->position(), {1, 1});  // every cover that is not indestructible
//   cover->Restore();                               // whole again
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

class DimCover : public nw::Component {
 public:
  DimCover() = default;
  DimCover(const DimCover&) = default;
  void Awake() override;
  void OnDestroy() override;

  static constexpr float kJoin = 0.02f;  // local units

  nw::Vec2 size{12, 20};  // world units at scale 1
  nw::Color color{0, 0, 0, 0.72f};
  std::string sortingLayerName = "Popup";
  int sortingOrder = 0;
  std::string sprite = "fade";
  // Stamps leave the cover untouched while set.
  bool indestructible = false;

  // Cuts a hole of `holeSize` world units at a world point.
  void Stamp(nw::Vec2 world, nw::Vec2 holeSize, float angle = 0);
  // Cuts a hole of `holeSize` at each world point, the pieces laid once for all of them (the
  // same pieces as stamping them one by one).
  void StampMany(const std::vector<nw::Vec2>& worlds, nw::Vec2 holeSize, float angle = 0);
  // All holes closed.
  void Restore();
  // Cuts the hole out of every live cover that is not indestructible.
  static void StampAll(nw::Vec2 world, nw::Vec2 holeSize, float angle = 0);

  // Whether the cover darkens the world point (inside it and in no hole).
  bool Covers(nw::Vec2 world) const;
  size_t holeCount() const { return holes_.size(); }
  // The holes as world rectangles (lower-left and upper-right corners).
  struct WorldBox {
    nw::Vec2 min, max;
  };
  std::vector<WorldBox> WorldHoles() const;

 private:
  struct Rect {
    float x0, y0, x1, y1;  // local units
  };
  void Rebuild();
  bool AddHole(nw::Vec2 world, nw::Vec2 holeSize, float angle);
  std::vector<Rect> holes_;
  std::vector<nw::Handle<nw::GameObject>> pieces_;
};
