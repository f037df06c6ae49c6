#pragma once
// The template objects the board's factories copy: cells, pieces and devices. The game scene and
// the tests build boards from these same templates. Every template is made inactive under
// `parent`; copies are switched on by the factories.
#include "platform/engine/object.h"

class Grid;
class Tile;
class GridSpawner;
class TileSpawner;

// A cell: background, static layer and layer sprites, the static and dynamic containers (the
// layer sprite first in the dynamic one), the frame container and the touch area.
Grid* MakeGridTemplate(nw::GameObject* parent);
// A piece: main and overlay renderers on the "Tile" layer.
Tile* MakeTileTemplate(nw::GameObject* parent);
nw::GameObject* MakeConveyorTemplate(nw::GameObject* parent);
nw::GameObject* MakePortalTemplate(nw::GameObject* parent);
nw::GameObject* MakeColorChangerTemplate(nw::GameObject* parent);

// Gives the cell factory its templates (made under templatesParent) and its sprites.
void SetUpGridSpawner(GridSpawner& spawner, nw::GameObject* templatesParent);
// Gives the piece factory its template and the obstacles' overlays (made under templatesParent) and
// its sprites.
void SetUpTileSpawner(TileSpawner& spawner, nw::GameObject* templatesParent);
