/*
 * Takes only the nearest diagonal neighbours, all without delay, then plays one effect and a
 * sound. As nothing is staggered, no count of cells is needed to time a release.
 */
#include "pieces/x_rainbow.h"

#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/sound_controller.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"

void XRainbow::OnCreated(Tile*) {}
void XRainbow::OnUpgrade(Tile*) {}
void XRainbow::OnTurnEnded(Tile*) {}

// The neighbours' free pieces at once; the flow is not held.
void XRainbow::Activate(Grid* grid) {
  if (!grid) return;
  // A neighbour beyond the board's edge comes back null, which Take ignores along with holes and
  // busy pieces.
  for (Grid::Direction d : GameConstants::DIRECTIONS_TILE_CLEAR_X)
    PieceCommon::Take(grid->GetGridInDir(d), 0.f);
  if (EffectController* fx = PieceCommon::Effects()) fx->CreateXRainBow(grid, 0.4f);
  if (SoundController* s = PieceCommon::Sound()) s->ExplodeX(0.25f);
}

float XRainbow::TransformProcess(Tile*) {
  return GameConstants::TIME_TRANSFORM_PROCESS;
}

float XRainbow::OnClear(Tile* tile) {
  PieceCommon::Shrink(tile, GameConstants::TIME_CLEAR_TILE);
  return GameConstants::TIME_CLEAR_TILE;
}

void XRainbow::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
  // Must follow the redraw, so that the overlay sprite is off whatever the piece showed before.
  if (tile) tile->SetEnableSpriteRender(tile->enhanceRender.Get(), false);
}
