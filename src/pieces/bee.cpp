/*
 * Clears a bee in two stages: the piece shrinks to nothing, and when that tween ends its cell
 * turns to honey, in the modes that collect it, and shows the bee effect. The second stage holds a
 * Ref to the cell and does not touch the tile, so it can run after the piece is gone.
 */
#include "pieces/bee.h"

#include "board/board_tween.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/grid_data.h"
#include "board/grid_spawner.h"
#include "board/ref.h"
#include "board/tile.h"
#include "frontend/sound_controller.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"

namespace {

constexpr float SHRINK_TIME = 0.125f;
constexpr float HONEY_GROW_TIME = 0.125f;

// Only the order and boss modes collect honey.
bool LeavesHoney() {
  return GameManager::gameMode == GameManager::GameMode::order_fulfillment ||
         GameManager::gameMode == GameManager::GameMode::boss_battle;
}

void SpillHoney(Grid* grid) {
  grid->gridData.gridDynamicType = GridData::GridDynamicType::HONEY_GRID;
  nw::SpriteRenderer* r = grid->dynamicRender.Get();
  nw::GameObject* obj = r ? r->gameObject() : nullptr;
  // Zero scale is set before the honey sprite is assigned, so the honey grows in from nothing
  // instead of flashing at full size first.
  if (obj) obj->SetLocalScale({0, 0, 0});
  if (GridSpawner* gs = PieceCommon::Cells()) gs->SetGridDynamicRender(grid);
  if (obj) BoardTween::ScaleTo(obj, {1, 1, 1}, HONEY_GROW_TIME);
}

}  // namespace

void Bee::OnCreated(Tile*) {}
void Bee::OnUpgrade(Tile*) {}
void Bee::OnTurnEnded(Tile*) {}
void Bee::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
}

void Bee::OnClear(Grid* grid, Tile* tile) {
  if (!tile || !tile->gameObject()) return;
  if (SoundController* s = PieceCommon::Sound()) s->HitBee(0.25f);
  Ref<Grid> cell(grid);
  BoardTween::ScaleTo(tile->gameObject(), {0, 0, 0}, SHRINK_TIME, [cell] {
    Grid* g = cell.Get();
    if (!g) return;
    if (LeavesHoney()) SpillHoney(g);
    if (EffectController* fx = PieceCommon::Effects()) fx->CreateEffectBee(g);
  });
}
