/*
 * Takes one strength off a cell's ice: 2 becomes 1 and the layer is redrawn, 1 becomes 0 and the
 * cell turns normal.
 */
#include "pieces/ice.h"

#include "board/grid.h"
#include "board/grid_data.h"
#include "board/grid_spawner.h"
#include "frontend/sound_controller.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"

void Ice::UpdateGraphic(Grid* grid) {
  if (!grid || grid->gridData.gridDynamicData <= 0) return;
  --grid->gridData.gridDynamicData;
  // Shown while the cell's type is still ice; further down it may already be NORMAL_GRID, and the
  // effect depends on the layer.
  if (EffectController* fx = PieceCommon::Effects()) fx->CreateEffectDynamic(grid);
  if (grid->gridData.gridDynamicData > 0) {
    if (GridSpawner* gs = PieceCommon::Cells()) gs->SetGridProperties(grid, grid->gridData);
    if (SoundController* s = PieceCommon::Sound()) s->BreakIceApart(0.25f);
  } else {
    grid->gridData.gridDynamicType = GridData::GridDynamicType::NORMAL_GRID;
    if (auto* r = grid->dynamicRender.Get()) r->sprite.clear();
    if (SoundController* s = PieceCommon::Sound()) s->BreakIce(0.25f);
  }
}
