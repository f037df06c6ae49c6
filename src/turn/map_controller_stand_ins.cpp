#include "turn/map_controller_stand_ins.h"

#include "board/grid.h"
#include "board/tile.h"
#include "turn/map_controller.h"

void CombineBoosterActive(MapController* mc, Tile* tile1, Tile* tile2) {
  if (!mc) return;
  for (Tile* t : {tile1, tile2}) {
    if (!t || !t->gameObject()) continue;
    Grid* g = t->grid.Get();
    if (!g) continue;
    if (t->isSpecialActivable) mc->ExecuteTile(t, g, false, true, 0.f);
  }
}

void CombineBoosterActiveWithNearTile(MapController* mc, Tile* tile) {
  if (!mc || !tile || !tile->gameObject()) return;
  if (Grid* g = tile->grid.Get()) {
    g->Damage(true);
    mc->AddEmptyGrid(g);
  }
}
