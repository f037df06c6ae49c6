#pragma once
// Stand-ins for the turn-end and combination steps whose devices are not built yet. Each does the
// least that keeps a turn sound; the turn controller and the flow controller call them where
// the real operations will go.
class MapController;
class Tile;

// Two swapped specials (or a rainbow or magnet with a coloured piece): each fires on its own cell
// as a blast would fire it; the combinations themselves are not built yet.
void CombineBoosterActive(MapController* mc, Tile* tile1, Tile* tile2);

// A rainbow or magnet fired alone (a blast, the win bonus): its cell is damaged, so it clears with
// its own sound; pairing it with a neighbour is the combinations' work.
void CombineBoosterActiveWithNearTile(MapController* mc, Tile* tile);
