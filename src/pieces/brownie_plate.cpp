/*
 * Handles hits on a plate made of several linked pieces, where the piece without a dependOnTile is
 * the master. OnUpgrade locks the piece that was hit, redraws it if brownies remain, and passes
 * the damage on to the master. tileData.data is both the number of brownies left and the index of
 * the one just eaten. OnClear fades the piece and breaks the last brownie.
 */
#include "pieces/brownie_plate.h"

#include <exception>
#include <stdexcept>

#include "board/board_tween.h"
#include "board/game_constants.h"
#include "board/grid.h"
#include "board/ref.h"
#include "board/tile.h"
#include "board/tile_data.h"
#include "board/tile_spawner.h"
#include "frontend/sound_controller.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"

namespace {

constexpr float LOCK_TIME = 0.21f;
constexpr float FADE_TIME = 0.125f;

// Brownie number `index` of the plate's overlay (the children of its first child).
nw::GameObject* Brownie(const Tile* tile, int index) {
  nw::SpriteRenderer* r = tile->enhanceRender.Get();
  nw::GameObject* overlay = r ? r->gameObject() : nullptr;
  nw::GameObject* pieces = overlay ? overlay->GetChild(0) : nullptr;
  if (!pieces) throw std::runtime_error("BrowniePlate: the plate has no brownies on its overlay");
  nw::GameObject* b = index >= 0 ? pieces->GetChild(static_cast<size_t>(index)) : nullptr;
  if (!b) throw std::runtime_error("BrowniePlate: the plate has no brownie " + std::to_string(index));
  return b;
}

// Brownie throws when the overlay or the child is missing. Catching it here means a badly built
// plate loses only its crumbs effect, and the hit or clear goes on.
void BreakBrownie(const Tile* tile, int index) {
  try {
    nw::GameObject* b = Brownie(tile, index);
    if (EffectController* fx = PieceCommon::Effects()) fx->BreakBrowniePlateEffect(b->position());
  } catch (const std::exception& e) {
    nw::Log::Debug(e.what());
  }
}

}  // namespace

void BrowniePlate::OnCreated(Tile*) {}
void BrowniePlate::OnTurnEnded(Tile*) {}
void BrowniePlate::Activate(Grid*, Tile*) {}
float BrowniePlate::TransformProcess(Tile*) {
  return GameConstants::TIME_TRANSFORM_PROCESS;
}

void BrowniePlate::OnUpgrade(Tile* tile) {
  if (!tile || tile->isTransforming) return;
  // Locks the piece for 0.21 s, so further hits in that time are ignored. It is set before the
  // master is damaged, so a call that comes back to this piece stops at the check above.
  tile->isTransforming = true;
  if (tile->tileData.data > 0) UpdateGraphic(tile);
  // Null on the master itself, which then has nothing to pass on. A master already clearing or
  // locked is skipped, so one hit does not count twice.
  Tile* master = tile->dependOnTile.Get();
  if (master && !master->isOnClearingProcess && !master->isTransforming) master->Damage();
  Ref<Tile> self(tile);
  BoardTween::Delay(tile->gameObject(), LOCK_TIME, [self] {
    if (Tile* t = self.Get()) t->isTransforming = false;
  });
  if (SoundController* s = PieceCommon::Sound()) s->CollectFood(0.25f);
}

void BrowniePlate::UpdateGraphic(Tile* tile) {
  if (!tile || !tile->gameObject()) return;
  tile->gameObject()->SetLocalScale({1, 1, 1});
  // The sprite is refreshed before the effect. With data at 3, child 3 breaks and children 0 to 2
  // are the ones left.
  if (TileSpawner* s = TileSpawner::Current()) s->SetTileMainRender(tile);
  // With n brownies left, brownie n is the one just eaten.
  BreakBrownie(tile, tile->tileData.data);
}

float BrowniePlate::OnClear(Tile* tile) {
  if (!tile) return GameConstants::TIME_CLEAR_TILE;
  BoardTween::FadeTo(tile->mainRender.Get(), 0.f, FADE_TIME);
  // Linked pieces skip this, so the plate breaks its last brownie once and not once for each
  // piece.
  if (!tile->dependOnTile) BreakBrownie(tile, 0);  // the last brownie
  if (EffectController* fx = PieceCommon::Effects())
    if (tile->gameObject()) fx->ExplodeBrowniePlateEffect(tile->gameObject()->position());
  if (SoundController* s = PieceCommon::Sound()) s->BreakIce(0.25f);
  return GameConstants::TIME_CLEAR_TILE;
}
