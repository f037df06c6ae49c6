#pragma once
// Stand-ins for the turn-end and combination steps whose devices are not built yet. Each does the
// least that keeps a turn sound; the turn controller and the flow controller call them where
// the real operations will go.
class MapController;
class ConveyorBeltController;
class Tile;

// The conveyors' once-per-turn move: out c its duration; true when they moved. The belts do not
// move yet: it marks the turn's step as done and answers false.
bool ConveyorsHandleConvey(ConveyorBeltController* controller, float& c);

// Two swapped specials (or a rainbow or magnet with a coloured piece): each fires on its own cell
// as a blast would fire it; the combinations themselves are not built yet.
void CombineBoosterActive(MapController* mc, Tile* tile1, Tile* tile2);

// A rainbow or magnet fired alone (a blast, the win bonus): its cell is damaged, so it clears with
// its own sound; pairing it with a neighbour is the combinations' work.
void CombineBoosterActiveWithNearTile(MapController* mc, Tile* tile);
