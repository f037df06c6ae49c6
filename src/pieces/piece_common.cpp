#include "pieces/piece_common.h"

#include "board/board_tween.h"
#include "board/grid_spawner.h"
#include "board/ref.h"
#include "board/tile.h"
#include "board/tile_spawner.h"
#include "frontend/sound_controller.h"
#include "pieces/effect_controller.h"
#include "platform/engine/object.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

namespace PieceCommon {

void Shrink(Tile* tile, float time) {
  if (tile && tile->gameObject()) BoardTween::ScaleTo(tile->gameObject(), {0, 0, 0}, time);
}

void Redraw(Tile* tile) {
  if (!tile || !tile->gameObject()) return;
  tile->gameObject()->SetLocalScale({1, 1, 1});
  if (TileSpawner* s = TileSpawner::Current()) s->SetTileMainRender(tile);
}

EffectController* Effects() {
  GamePlayController* gp = GamePlayController::Get();
  return gp ? gp->effectControll.Get() : nullptr;
}

SoundController* Sound() {
  return SoundController::sound.Get();
}

GridSpawner* Cells() {
  GamePlayController* gp = GamePlayController::Get();
  MapController* mc = gp ? gp->mapController.Get() : nullptr;
  return mc ? mc->gridSpawner.Get() : nullptr;
}

void ColorShockLater(Tile* tile, float delay) {
  Ref<Tile> tr(tile);
  BoardTween::Delay(nullptr, delay, [tr] {
    Tile* t = tr.Get();
    EffectController* fx = Effects();
    if (t && fx) fx->CreateEffectTileColor(t);
  });
}

}  // namespace PieceCommon
