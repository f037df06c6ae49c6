#include "turn/map_controller_stand_ins.h"

#include "pieces/combine_booster.h"

void CombineBoosterActiveWithNearTile(MapController* mc, Tile* tile) {
  CombineBooster::ActiveWithNearTile(mc, tile);
}
