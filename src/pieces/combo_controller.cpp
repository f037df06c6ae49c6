/*
 * Carries a booster from the tap that picks it to the moment it fires. Selecting turns board input
 * off, shrinks the icon selected before and grows the new one. Firing checks the cell, sends the
 * icon there, plays the clip and, halfway through it, executes the piece and starts the row or
 * column sweep; then the booster is put down and input comes back. The selection is static, so all
 * bars share it, and the callbacks that end a grow or shrink read it afresh when they run.
 */
#include "pieces/combo_controller.h"

#include "board/board_tween.h"
#include "board/cell_queries.h"
#include "board/grid.h"
#include "board/tile.h"
#include "board/tile_data.h"
#include "frontend/inventory_manager.h"
#include "frontend/sound_controller.h"
#include "pieces/column_breaker.h"
#include "pieces/row_breaker.h"
#include "platform/clip/skeleton.h"
#include "platform/engine/engine.h"
#include "services/zel_lib.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

namespace {

using Type = Booster::BoosterType;

// Only x and y are scaled: (1, 1, 1) by 1.25 gives (1.25, 1.25, 1).
nw::Vec3 Scaled(nw::Vec3 v, float s) {
  return {v.x * s, v.y * s, v.z};
}

// The clip on the skeleton: shown and restarted, or stopped and hidden.
void PlayClip(const nw::Handle<nw::SkeletonAnimation>& skeleton, bool on) {
  // Resolved at the time of the call, since this runs from delayed callbacks and the skeleton may
  // have gone by then.
  nw::SkeletonAnimation* s = skeleton.Get();
  if (!s || !s->gameObject()) return;
  if (on) {
    s->gameObject()->SetActive(true);
    s->SetAnimation(0, ComboController::animationName, false);
  } else {
    s->ClearTrack(0);
    s->gameObject()->SetActive(false);
  }
}

// The common road of the three kinds: refused cells, the icon's flight and clip, the fire at the
// middle of the clip and the clip's end. Returns false with nothing done for a refused cell.
bool Fire(Type kind, float clipTime, Grid* grid, nw::SkeletonAnimation* skeleton, float& time) {
  // Every refusal comes before anything is scheduled, so a refused cell leaves time unwritten and
  // the booster still selected.
  Tile* t = IsReal(grid) ? grid->GetTile() : nullptr;
  if (!t || !t->isDestroyable || t->isMoving || t->isOnClearingProcess) return false;
  // Only the single-cell breaker refuses the two pies; a row or column breaker may be aimed at
  // one.
  if (kind == Type::BREAKER && (t->tileData.tileType == TileData::TileType::color_pie ||
                                t->tileData.tileType == TileData::TileType::color_pie_5))
    return false;
  Booster* booster = ComboController::boosterSelected.Get();

  // The icon flies to the cell; its clip starts when it arrives. The times below hold whether or
  // not there is an icon or a clip.
  nw::Handle<nw::SkeletonAnimation> clip(skeleton);
  if (nw::GameObject* icon = booster ? booster->itemSprite.Get() : nullptr) {
    // Tweens still running on the icon end here, so none works against the flight.
    BoardTween::KillAll(icon);
    BoardTween::Move(icon, grid->gameObject()->position(), ComboController::timeMoveBooster,
                     BoardTween::Ease::Linear, [clip] { PlayClip(clip, true); });
  } else {
    nw::Engine::Current().scheduler().DelayedCall(ComboController::timeMoveBooster,
                                                  [clip] { PlayClip(clip, true); });
  }
  time = ComboController::timeMoveBooster;

  Ref<Grid> cell(grid);
  // Counted from the tap, the breaker fires at 0.36 + 0.25 = 0.61 s. The cell is held as a Ref and
  // looked up again then.
  nw::Engine::Current().scheduler().DelayedCall(
      clipTime * 0.5f + ComboController::timeMoveBooster, [cell, kind, clipTime, clip] {
        Grid* g = cell.Get();
        GamePlayController* gp = GamePlayController::Get();
        MapController* mc = gp ? gp->mapController.Get() : nullptr;
        // The piece is read from the cell at fire time, so whatever lies there now is executed,
        // not the piece checked at the tap. This comes first for all three kinds, before the row
        // or column sweep.
        if (g && mc) mc->ExecuteTile(g->GetTile(), g, false, false, 0.f);
        if (g) {
          switch (kind) {
            case Type::BREAKER:
              if (SoundController* s = SoundController::sound.Get()) s->Hammer();
              break;
            case Type::COLUMN_BREAKER:
              ColumnBreaker::Activate(g, true, 1);
              break;
            case Type::ROW_BREAKER:
              RowBreaker::Activate(g, true, 1);
              break;
          }
        }
        // Counted from the fire, not from the tap: the breaker's clip is hidden 0.5 + 0.25 = 0.75
        // s after it.
        if (clip)
          nw::Engine::Current().scheduler().DelayedCall(clipTime + ComboController::AFTER_CLIP,
                                                        [clip] { PlayClip(clip, false); });
        // Outside the cell test, so the booster is put down and input returns even when the cell
        // has gone.
        ComboController::DeSelectBooster();
      });
  // Breaker: 0.36 + 0.5 + 0.25 = 1.11 s; column: 1.31 s; row: 0.95 s.
  time += clipTime + ComboController::AFTER_CLIP;
  return true;
}

}  // namespace

// The copied handles still point at the source's objects; each is turned into its counterpart in
// the clone.
void ComboController::OnCloned(const nw::CloneMap& map) {
  hasAds = map.Remap(hasAds);
  noAds = map.Remap(noAds);
  for (Ref<UsableItem>& r : boosterList) r = r.Remapped(map);
}

void ComboController::Start() {
  // Static state outlives a bar, so a new one must clear what an earlier one left selected.
  boosterSelected.Reset();
  boosterLoading = false;
  LoadItemCounter();
}

void ComboController::LoadItemCounter() {
  for (const Ref<UsableItem>& r : boosterList) {
    auto* b = dynamic_cast<Booster*>(r.Get());
    // The list holds UsableItem entries; those that are not boosters are passed over.
    if (!b) continue;
    // Without an inventory the counter keeps its value and is still redrawn.
    if (InventoryManager* inv = InventoryManager::Instance.Get()) b->counter = inv->GetItemCount(b->type);
    b->UpdateDisplay();
  }
}

void ComboController::SetPositionOfBottom() {
  nw::GameObject* marker = ZelLib::enabledBanner ? hasAds.Get() : noAds.Get();
  if (marker && gameObject()) gameObject()->SetPosition(marker->position());
}

namespace {
// The new booster's icon grows; selected when the grow ends.
void Grow(Booster* booster) {
  // Set at the start of the grow, while isSelected follows 0.15 s later. ActiveCombo goes by this
  // reference, not by the flag.
  ComboController::boosterSelected = booster;
  nw::GameObject* icon = booster->itemSprite.Get();
  Ref<Booster> b(booster);
  auto done = [b] {
    if (Booster* s = ComboController::boosterSelected.Get()) s->isSelected = true;
    ComboController::boosterLoading = false;
    (void)b;
  };
  // Without an icon the same delay runs, so the selection takes equally long.
  if (!icon) {
    nw::Engine::Current().scheduler().DelayedCall(ComboController::timeToScale, done);
    return;
  }
  // The target is taken from the booster's resting scale, not the current one, so repeated
  // selecting does not add up.
  BoardTween::ScaleTo(icon, Scaled(booster->scale, ComboController::scaleWhenSelect),
                      ComboController::timeToScale, done);
}
}  // namespace

void ComboController::SelectBooster(Booster* booster) {
  if (!booster) return;
  // Input stays off until DeSelectBooster turns it on again.
  if (GamePlayController* gp = GamePlayController::Get()) gp->isReceivingInput = false;
  Booster* old = boosterSelected.Get();
  nw::GameObject* oldIcon = old ? old->itemSprite.Get() : nullptr;
  if (!old) {
    Grow(booster);
    return;
  }
  // Shrink and grow run one after the other, so a change of booster takes 0.15 + 0.15 = 0.3 s.
  // Both boosters are looked up again when the shrink ends.
  Ref<Booster> prev(old), next(booster);
  auto swap = [prev, next] {
    if (Booster* p = prev.Get()) p->isSelected = false;
    if (Booster* n = next.Get()) Grow(n);
  };
  if (oldIcon)
    BoardTween::ScaleTo(oldIcon, old->scale, timeToScale, swap);
  else
    nw::Engine::Current().scheduler().DelayedCall(timeToScale, swap);
}

void ComboController::DeSelectBooster() {
  // Done before the selection test, so a call with nothing selected still unlocks the board.
  if (GamePlayController* gp = GamePlayController::Get()) gp->isReceivingInput = true;
  Booster* b = boosterSelected.Get();
  if (!b) return;
  // The selection is cleared only when the shrink ends; until then boosterSelected still names
  // this booster.
  auto done = [] {
    if (Booster* s = boosterSelected.Get()) s->isSelected = false;
    boosterSelected.Reset();
    boosterLoading = false;
  };
  if (nw::GameObject* icon = b->itemSprite.Get())
    BoardTween::ScaleTo(icon, b->scale, timeToScale, done);
  else
    nw::Engine::Current().scheduler().DelayedCall(timeToScale, done);
}

bool ComboController::ActiveCombo(Booster::BoosterType, Grid* grid, nw::SkeletonAnimation* skeleton,
                                  float& time) {
  Booster* b = boosterSelected.Get();
  if (!b) return false;
  // The kind comes from the selected booster; the type passed in is not read.
  switch (b->type) {
    case Type::BREAKER:
      return ActiveBreakerCombo(grid, skeleton, time);
    case Type::COLUMN_BREAKER:
      return ActiveColumnBreakerCombo(grid, skeleton, time);
    case Type::ROW_BREAKER:
      return ActiveRowBreakerCombo(grid, skeleton, time);
  }
  return false;
}

bool ComboController::ActiveBreakerCombo(Grid* grid, nw::SkeletonAnimation* skeleton, float& time) {
  return Fire(Type::BREAKER, breakerAniamationTime, grid, skeleton, time);
}

bool ComboController::ActiveColumnBreakerCombo(Grid* grid, nw::SkeletonAnimation* skeleton, float& time) {
  return Fire(Type::COLUMN_BREAKER, columnBreakerAniamationTime, grid, skeleton, time);
}

bool ComboController::ActiveRowBreakerCombo(Grid* grid, nw::SkeletonAnimation* skeleton, float& time) {
  return Fire(Type::ROW_BREAKER, rowBreakerlAniamationTime, grid, skeleton, time);
}
