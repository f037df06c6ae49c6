#pragma once
// The pieces folder (src/pieces/): one class per piece kind (what it does when hit, cleared,
// transformed or redrawn), the cell devices (portal, conveyor, colour changer) and the effect
// controller.
// Calls out of the folder: board/ (the piece's cell and neighbours, the piece factory's sprites,
// tweens); turn/ (the flow and turn controllers, reached as the GamePlayController singleton, to
// fire pieces and hold the flow while an effect runs); modes/ (the mode scripts that count the
// goals a piece fulfils); frontend/ (the sound player); level/ (the level's records).
//
// Small steps shared by the piece kinds.
#include <vector>

#include "board/grid.h"

class Tile;
class EffectController;
class SoundController;
class GridSpawner;

namespace PieceCommon {

// Scales the piece to nothing over `time` seconds.
void Shrink(Tile* tile, float time);
// Full size again and the main sprite chosen anew by the piece factory.
void Redraw(Tile* tile);
// The scene's effect controller, sound player and cell factory, or none.
EffectController* Effects();
SoundController* Sound();
GridSpawner* Cells();
// The colour shock of the piece `delay` seconds from now (free-standing); skipped when the piece
// is gone or parked by then.
void ColorShockLater(Tile* tile, float delay);

// ---- firing ----
// Raises the interceptor counter; ReleaseFlowAfter lowers it `after` seconds later by a
// free-standing call, which no piece's clear can cancel.
void HoldFlow();
void ReleaseFlowAfter(float after);
// Executes the cell's piece `delay` seconds from now when the cell is not a hole and the piece is
// free now.
void Take(Grid* cell, float delay);
// Walks from the neighbour of `grid` in each direction to the board's edge, taking every free
// piece with i x step seconds of delay for the i-th cell (holes count as steps), at most 11 cells
// a direction. Returns the largest count of cells walked.
int Travel(Grid* grid, const std::vector<Grid::Direction>& directions, float step);

}  // namespace PieceCommon
