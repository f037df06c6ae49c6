/*
 * Reacts to a hit on a cow. Activate first asks the effect controller for the piece's effect,
 * which for a cow only sends the goal notice, then restarts the skeleton clip, and plays the sound
 * only if the clip could be set. The remaining operations do nothing, return a fixed time or pass
 * drawing on to the shared redraw.
 */
#include "pieces/cow.h"

#include <exception>

#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/sound_controller.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"
#include "platform/clip/skeleton.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"

namespace {

// The skeleton on the first child of the overlay's first child, or none.
nw::SkeletonAnimation* CowSkeleton(const Tile* tile) {
  // Each link is tested before the next is followed, so a null anywhere ends the walk with none.
  nw::SpriteRenderer* r = tile->enhanceRender.Get();
  nw::GameObject* overlay = r ? r->gameObject() : nullptr;
  nw::GameObject* first = overlay ? overlay->GetChild(0) : nullptr;
  nw::GameObject* anim = first ? first->GetChild(0) : nullptr;
  return anim ? anim->GetComponent<nw::SkeletonAnimation>() : nullptr;
}

}  // namespace

void Cow::OnCreated(Tile*) {}
void Cow::OnUpgrade(Tile*) {}
void Cow::OnTurnEnded(Tile*) {}
float Cow::TransformProcess(Tile*) {
  return GameConstants::TIME_TRANSFORM_PROCESS;
}
float Cow::OnClear(Tile*) {
  return GameConstants::TIME_CLEAR_TILE;
}
void Cow::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
}

void Cow::Activate(Grid* grid) {
  Tile* tile = grid ? grid->GetTile() : nullptr;
  if (!tile) return;
  // Comes before the skeleton lookup, so the goal notice goes out even when there is no clip to
  // play.
  if (EffectController* fx = PieceCommon::Effects()) fx->CreateEffectTileType(tile);
  try {
    nw::SkeletonAnimation* skeleton = CowSkeleton(tile);
    if (!skeleton) return;
    // Setting the clip again starts it from its first pose.
    if (!skeleton->SetAnimation(0, ANIMATION_NAME, false)) return;
    if (SoundController* s = PieceCommon::Sound()) s->ActiveCow(0.25f);
  } catch (const std::exception& e) {
    nw::Log::Debug(e.what());
  }
}
