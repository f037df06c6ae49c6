/*
 * A pie keeps its slices in a component on its overlay, which is looked up afresh on each call.
 * UpdateGraphic breaks a slice for a cleared neighbour's colour, and CheckToClear reports when
 * none is left. OnClear repeats that check, then fades the pie and runs a blast over the whole
 * board through MapController::ExecuteTile.
 */
#include "pieces/color_pie.h"

#include <exception>

#include "board/board_tween.h"
#include "board/game_constants.h"
#include "board/grid.h"
#include "board/grid_data.h"
#include "board/tile.h"
#include "frontend/sound_controller.h"
#include "pieces/color_pie_components.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

namespace {

// The pie's slices, on the first child of its overlay; none when the overlay has none.
ColorPieEComponents* Slices(const Tile* tile) {
  nw::SpriteRenderer* r = tile ? tile->enhanceRender.Get() : nullptr;
  nw::GameObject* overlay = r ? r->gameObject() : nullptr;
  nw::GameObject* pie = overlay ? overlay->GetChild(0) : nullptr;
  return pie ? pie->GetComponent<ColorPieEComponents>() : nullptr;
}

// What the pie's blast leaves alone: the pies and the colourless specials.
bool SparedByTheBlast(const Tile* t) {
  using T = TileData::TileType;
  // Reads t unchecked, so callers test for null first, as OnClear does.
  const T k = t->tileData.tileType;
  return k == T::rainbow || k == T::magnet || k == T::color_pie_5 || k == T::color_pie;
}

}  // namespace

void ColorPie::OnCreated(Tile*) {}
void ColorPie::OnUpgrade(Tile*) {}
void ColorPie::OnTurnEnded(Tile*) {}
void ColorPie::Activate(Grid*, Tile*) {}
float ColorPie::TransformProcess(Tile*) {
  return GameConstants::TIME_TRANSFORM_PROCESS;
}

bool ColorPie::UpdateGraphic(Tile* tile, TileData::TileColor color) {
  if (!tile || !tile->gameObject()) return false;
  // An exception while breaking a slice is logged and reported as no slice broken.
  try {
    tile->gameObject()->SetLocalScale({1, 1, 1});
    ColorPieEComponents* pie = Slices(tile);
    if (!pie) return false;
    if (pie->BreakPies(color)) {
      if (SoundController* s = PieceCommon::Sound()) s->BreakSugar(0.25f);
      return true;
    }
    ++tile->tileData.data;
  } catch (const std::exception& e) {
    nw::Log::Debug(e.what());
  }
  return false;
}

bool ColorPie::CheckToClear(Tile* tile) {
  const ColorPieEComponents* pie = Slices(tile);
  // Without a slices component the answer is false, so such a pie does not count as finished.
  return pie && pie->CheckIsBreakAll();
}

float ColorPie::OnClear(Tile* tile) {
  // Zero time means nothing was cleared: a pie with slices left stays as it is.
  if (!CheckToClear(tile)) return 0;
  BoardTween::FadeTo(tile->mainRender.Get(), 0.f, GameConstants::TIME_CLEAR_TILE);
  if (EffectController* fx = PieceCommon::Effects())
    if (tile->gameObject()) fx->ExplodeColorPieEffect(tile->gameObject()->position());
  GamePlayController* gp = GamePlayController::Get();
  // Without a controller or map the blast is skipped, while the fade, the sound and the returned
  // time stay the same.
  if (MapController* mc = gp ? gp->mapController.Get() : nullptr) {
    for (const Ref<Grid>& ref : mc->gridList) {
      Grid* g = ref.Get();
      if (!g || g->gridData.gridType == GridData::GridType::NULL_GRID) continue;
      Tile* t = g->GetTile();
      // Pieces already moving or clearing are left to finish. Sparing pies also keeps this pie
      // from being executed by its own blast.
      if (!t || !t->isDestroyable || t->isMoving || t->isOnClearingProcess || SparedByTheBlast(t)) continue;
      mc->ExecuteTile(t, g, false, false, 0);
    }
  }
  if (SoundController* s = PieceCommon::Sound()) s->ExplodeRainbow(0.25f);
  return GameConstants::TIME_CLEAR_TILE;
}
