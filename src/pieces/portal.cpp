/*
 * Sets up one end of a portal pair: its type, pair number, sprite and sprite offset. The type and
 * number must be set on both ends before they are matched, since matching compares them.
 */
#include "pieces/portal.h"

#include "board/grid.h"

void Portal::OnCloned(const nw::CloneMap& map) {
  // The clone must draw with its own renderer; the partner and cell belong to the source, so they
  // are dropped and need setting again.
  render = map.Remap(render);
  portalMatched.Reset();
  grid.Reset();
}

void Portal::SetProperties(PortalType type, int match, const std::string& sprite) {
  SetPortalType(type);
  data = match;
  SetRender(sprite, true);
}

void Portal::SetPortalType(PortalType type) {
  portalType = type;
  if (type == PortalType::OUTLET)
    SetPositionPortal(OUTLET_POSITION);
  else if (type == PortalType::INTLET)
    SetPositionPortal(INLET_POSITION);
}

void Portal::SetPositionPortal(nw::Vec3 position) {
  if (auto* r = render.Get())
    if (r->gameObject()) r->gameObject()->SetLocalPosition(position);
}

void Portal::SetRender(const std::string& sprite, bool enable) {
  if (auto* r = render.Get()) {
    r->SetEnabled(enable);
    r->sprite = sprite;
  }
}

void Portal::SetGrid(Grid* g) {
  grid = g;
}

void Portal::SetPortalMatched(Portal* other) {
  // Accepts only the opposite type with the same number, so inlet 2 takes outlet 2. A refusal
  // keeps the former link, and only this end is linked, so the other needs its own call.
  if (!other || other->portalType == portalType || other->data != data) return;
  portalMatched = other;
}
