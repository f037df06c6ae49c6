#pragma once
// Questions about one cell shared by the gravity passes, the spawner streams, the board queries,
// the board builder and the turn: holes, spawners and the step through a portal pair.
#include "board/grid.h"

// A hole: a place of the board's rectangle without a cell floor (NULL_GRID). The cell must exist.
inline bool IsHole(const Grid* g) {
  return g->gridData.gridType == GridData::GridType::NULL_GRID;
}

// A cell that exists and is not a hole.
inline bool IsReal(const Grid* g) {
  return g && !IsHole(g);
}

inline bool IsSpawner(const Grid* g) {
  return g->gridData.gridStaticType == GridData::GridStaticType::SPAWNER_GRID;
}

// The cell of the inlet portal paired with g's outlet portal: where a walk up the board goes on
// after g. None unless g holds an outlet whose pair and the pair's cell exist.
Grid* InletOfOutlet(const Grid* g);
// The same, and only while g is still a portal cell (a spawner record can turn it into a
// spawner cell that keeps its portal).
Grid* InletOfOutletCell(const Grid* g);
// g holds an inlet portal.
bool HoldsInlet(const Grid* g);
