#pragma once
// Stand-ins kept while callers move to the real operations.
class MapController;
class Tile;

// A rainbow or magnet fired alone, for callers not yet moved to
// CombineBooster::ActiveWithNearTile: forwards to it; with no plain neighbour its cell is damaged.
void CombineBoosterActiveWithNearTile(MapController* mc, Tile* tile);
