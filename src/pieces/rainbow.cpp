/*
 * Handles the look of a rainbow piece: an endless wobble of its main sprite while it stands, and a
 * shrink with the overlay's effect hidden when it is cleared. Clearing and redrawing switch the
 * same effect object off and on, so a piece that is used again needs the redraw to get its overlay
 * back.
 */
#include "pieces/rainbow.h"

#include "board/board_tween.h"
#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "board/tile_spawner.h"
#include "frontend/sound_controller.h"
#include "pieces/piece_common.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "platform/tween/tween.h"

namespace {

// Gives null for a missing piece or main sprite, and callers then skip the wobble steps.
nw::GameObject* MainSpriteObject(Tile* tile) {
  nw::SpriteRenderer* r = tile ? tile->mainRender.Get() : nullptr;
  return r ? r->gameObject() : nullptr;
}

// The overlay's effect object (the overlay's first child) when it carries its animation (that
// child's first child); none otherwise, with why in `missing`.
nw::GameObject* AnimatedOverlay(Tile* tile, const char** missing = nullptr) {
  nw::SpriteRenderer* r = tile ? tile->enhanceRender.Get() : nullptr;
  nw::GameObject* overlay = r ? r->gameObject() : nullptr;
  nw::GameObject* effect = overlay ? overlay->GetChild(0) : nullptr;
  if (effect && effect->GetChild(0)) return effect;
  if (missing) *missing = overlay ? "the overlay has no animation" : "the piece has no overlay";
  return nullptr;
}

}  // namespace

void Rainbow::OnCreated(Tile*) {}
void Rainbow::OnUpgrade(Tile*) {}
void Rainbow::OnTurnEnded(Tile*) {}
void Rainbow::Activate(Grid*) {}

float Rainbow::TransformProcess(Tile*) {
  return GameConstants::TIME_TRANSFORM_PROCESS;
}

float Rainbow::ClearMagic(Tile* tile) {
  PieceCommon::Shrink(tile, GameConstants::TIME_CLEAR_TILE);
  const char* missing = "";
  if (nw::GameObject* effect = AnimatedOverlay(tile, &missing)) {
    // The effect may be destroyed before the delay ends, so the callback looks it up again through
    // the handle and does nothing if it is gone.
    nw::Handle<nw::GameObject> h(effect);
    BoardTween::Delay(tile->gameObject(), 0.24f, [h] {
      if (nw::GameObject* e = h.Get()) e->SetActive(false);
    });
  } else {
    nw::Log::Debug(missing);
  }
  return GameConstants::TIME_CLEAR_TILE;
}

// The overlay is set before the lookup, because the lookup starts from the piece's overlay
// renderer.
void Rainbow::ShowMagic(Tile* tile) {
  PieceCommon::Redraw(tile);
  if (TileSpawner* s = TileSpawner::Current()) s->SetTileEnhanceRender(tile);
  // A piece that was a rainbow or magnet before shows its overlay again.
  if (nw::GameObject* effect = AnimatedOverlay(tile)) effect->SetActive(true);
}

float Rainbow::OnClear(Tile* tile) {
  if (nw::GameObject* main = MainSpriteObject(tile)) {
    // The wobble loops forever and must be stopped here. Killing it can leave the sprite
    // stretched, so its scale is put back to 1 before the shrink starts.
    BoardTween::KillAll(main);
    main->SetLocalScale({1, 1, 1});
  }
  const float t = ClearMagic(tile);
  if (SoundController* s = PieceCommon::Sound()) s->ExplodeRainbow(0.25f);
  return t;
}

void Rainbow::UpdateGraphic(Tile* tile) {
  ShowMagic(tile);
  if (nw::GameObject* main = MainSpriteObject(tile)) {
    // Without this, each further redraw would add another endless loop on the same sprite.
    BoardTween::KillAll(main);
    // Starts wide and flat, becomes narrow and tall after 1 s, then returns, so a full cycle takes
    // 2 s.
    main->SetLocalScale({1.05f, 0.95f, 1.f});
    nw::tween::Scale(main, nw::Vec3(0.95f, 1.05f, 1.f), 1.f).Loops(-1, nw::LoopType::Yoyo);
  }
}
