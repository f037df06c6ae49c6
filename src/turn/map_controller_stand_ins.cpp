#include "turn/map_controller_stand_ins.h"

#include "board/grid.h"
#include "board/tile.h"
#include "pieces/combine_booster.h"

void CombineBoosterActiveWithNearTile(MapController* mc, Tile* tile) {
  if (CombineBooster::ActiveWithNearTile(mc, tile)) return;
  // No plain neighbour to pair with: it clears on its own, so that nothing waits on it for ever.
  if (Grid* g = tile ? tile->grid.Get() : nullptr) g->Damage(true);
}
