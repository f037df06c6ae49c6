/*
 * Follows an outlet portal through its matched portal to that portal's cell, giving null at the
 * first missing link. The cell passed in must not be null.
 */
#include "board/cell_queries.h"

#include "pieces/portal.h"

Grid* InletOfOutlet(const Grid* g) {
  const Portal* p = g->portal.Get();
  if (!p || p->portalType != Portal::PortalType::OUTLET) return nullptr;
  const Portal* m = p->portalMatched.Get();
  return m ? m->grid.Get() : nullptr;
}

Grid* InletOfOutletCell(const Grid* g) {
  // Checked first because the portal handle alone does not show that the cell's type has changed.
  if (g->gridData.gridStaticType != GridData::GridStaticType::PORTAL_GRID) return nullptr;
  return InletOfOutlet(g);
}

bool HoldsInlet(const Grid* g) {
  const Portal* p = g->portal.Get();
  return p && p->portalType == Portal::PortalType::INTLET;
}
