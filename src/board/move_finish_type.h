#pragma once
// What a finished piece movement triggers (Tile::MoveFinishType).
enum class TileMoveFinishType { NO_ACTION = 0, NO_ACTION_DIAGONAL = 1, SWAP = 2, BOUNCE = 3, GROW = 4 };
