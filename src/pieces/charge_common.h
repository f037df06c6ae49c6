#pragma once
// What the fountain and the honeycomb share: the charge a hit adds, the pulse that shows it, the
// queue of full pieces, the turn-end firing and the cells a firing holds until its flights end.
#include <vector>

#include "board/ref.h"
#include "board/tile_data.h"

class Tile;
class Grid;
class CharacterScript;

namespace ChargeCommon {

constexpr int STATE_NUMBER = 4;           // the full charge
constexpr float PULSE_TIME = 0.21f;       // each way
constexpr float FLIGHT_PER_CELL = 0.33f;  // seconds per cell of distance

using Queue = std::vector<Ref<Tile>>;
using Cells = std::vector<Ref<Grid>>;
using Fire = float (*)(Grid*);

// One step of charge with the pulse and the charge effect; a full piece joins the queue once.
void Charge(Tile* tile, Queue& queue, void (*pulse)(Tile*));
// Scale up and back over 0.42 s, then the sprite of the charge; transforming meanwhile.
void Pulse(Tile* tile);
// Fires a full piece at the turn's end and takes it off the queue when it fired.
float TurnEnded(Tile* tile, Queue& queue, Fire fire);
// Fires every queued piece that still exists; `active` tells whether the queue held any.
float FireQueue(bool& active, Queue& queue, Fire fire);
// The piece on a cell that may fire now: a charged piece on a real cell.
Tile* Firing(Grid* grid);
// Distance between two cells, in cells.
float CellDistance(const Grid* a, const Grid* b);
// After `time`, bound to the piece: the piece is free again and its targets leave `reserved`.
void ReleaseAfter(Tile* piece, float time, Cells& reserved, const Cells& targets);
// A customer's wanted plain-fruit colour, if it wants one.
bool WantedColor(const CharacterScript* c, TileData::TileColor& out);

}  // namespace ChargeCommon
