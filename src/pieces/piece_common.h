#pragma once
// Small steps shared by the piece kinds.

class Tile;
class Grid;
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
// The colour shock of the piece `delay` seconds from now (free-standing).
void ColorShockLater(Tile* tile, float delay);

}  // namespace PieceCommon
