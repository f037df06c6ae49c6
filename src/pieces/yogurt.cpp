#include "pieces/yogurt.h"

#include "board/board_tween.h"
#include "board/game_constants.h"
#include "board/grid.h"
#include "board/grid_data.h"
#include "board/tile.h"
#include "board/tile_data.h"
#include "board/tile_spawner.h"
#include "frontend/sound_controller.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"

namespace {

constexpr float SPREAD_TIME = 0.315f;
constexpr float POP_TIME = 0.21f;
constexpr float SPLASH_DELAY = 0.1875f;

// A piece the yogurt can take: coloured, hittable and free to swap (so not caged), and at rest.
// A piece still on its way (a fountain's fruit thrown in the same sweep) is left alone: the new
// yogurt's pop cancels its tweens, which would stop it mid-way and never report its arrival.
bool Takeable(const Tile* t) {
  return t && t->isColored && t->isHit && t->isSwappable && t->IsFree();
}

}  // namespace

void Yogurt::OnCreated(Tile*) {}
void Yogurt::OnUpgrade(Tile*) {}

float Yogurt::OnTurnEnded(Tile* tile) {
  if (!tile || !tile->grid || convertedThisTurn) return 0;
  Activate(tile->grid.Get());
  return SPREAD_TIME;
}

void Yogurt::Activate(Grid* grid) {
  if (convertedThisTurn || !grid) return;
  for (Grid::Direction d : GameConstants::DIRECTIONS_TILE_CLEAR_AFFECTING) {
    Grid* n = grid->GetGridInDir(d);
    if (!n || n->gridData.gridType == GridData::GridType::NULL_GRID) continue;
    Tile* t = n->GetTile();
    if (!Takeable(t)) continue;
    t->TransformInto(
        TileData(TileData::TileType::yogurt, TileData::TileModifierType::none, TileData::TileColor::blue, 0));
    convertedThisTurn = true;
    return;
  }
}

float Yogurt::TransformProcess(Tile*) {
  return 0.105f;
}

void Yogurt::UpdateGraphic(Tile* tile) {
  nw::GameObject* obj = tile ? tile->gameObject() : nullptr;
  if (!obj) return;
  obj->SetLocalScale({0, 0, 0});
  if (TileSpawner* s = TileSpawner::Current()) s->SetTileMainRender(tile);
  // Nothing of the fruit's idle looks stays on the new yogurt.
  BoardTween::KillAll(obj);
  obj->SetLocalRotation(0);
  if (nw::SpriteRenderer* r = tile->mainRender.Get()) {
    if (nw::GameObject* art = r->gameObject(); art && art != obj) {
      BoardTween::KillAll(art);
      art->SetLocalPosition({0, 0, 0});
    }
  }
  BoardTween::ScaleTo(obj, {1, 1, 1}, POP_TIME);
  if (SoundController* s = PieceCommon::Sound()) s->CreateYogurt();
}

float Yogurt::OnClear(Tile* tile) {
  convertedThisTurn = true;
  if (!tile || !tile->isDestroyable || !tile->gameObject()) return 0;  // the cup stays as it is
  BoardTween::KillAll(tile->gameObject());
  PieceCommon::Shrink(tile, GameConstants::TIME_CLEAR_TILE);
  TileLife life(tile);
  BoardTween::Delay(nullptr, SPLASH_DELAY, [life] {
    Tile* t = life.Get();
    EffectController* fx = PieceCommon::Effects();
    if (t && fx) fx->CreateEffectYogurt(t);
  });
  return GameConstants::TIME_CLEAR_TILE;
}
