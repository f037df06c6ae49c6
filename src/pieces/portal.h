#pragma once
// One end of a portal pair. How gravity passes through a pair is the spawner's.
#include <string>

#include "board/ref.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"

class Grid;

class Portal : public nw::Component {
 public:
  enum class PortalType { INTLET = 0, OUTLET = 1 };

  static constexpr nw::Vec3 INLET_POSITION{0.f, -0.36f, 0.f};
  static constexpr nw::Vec3 OUTLET_POSITION{0.f, 0.36f, 0.f};

  Portal() = default;
  Portal(const Portal&) = default;
  void OnCloned(const nw::CloneMap& map) override;

  PortalType portalType = PortalType::INTLET;
  int data = 0;  // pair number
  nw::Handle<nw::SpriteRenderer> render;
  Ref<Portal> portalMatched;
  Ref<Grid> grid;

  void SetProperties(PortalType type, int match, const std::string& sprite);
  void SetPortalType(PortalType type);
  void SetPositionPortal(nw::Vec3 position);
  void SetRender(const std::string& sprite, bool enable);
  void SetData(int match) { data = match; }
  void SetGrid(Grid* g);
  void SetPortalMatched(Portal* other);
};

// Every portal of the level in record order.
class PortalController : public nw::Component {
 public:
  PortalController() = default;
  PortalController(const PortalController&) = default;
  std::vector<Ref<Portal>> portalList;
};
