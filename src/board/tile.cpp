/*
 * Runs a board piece from its set-up out of level words or data, through damage and
 * transformation, to its removal. What differs between kinds is looked up with KindOf, which gives
 * the capability flags and optional hooks; a kind without a hook gets the default written here.
 * Removal has two stages: Clear announces it and starts the animation, then FinishClear runs after
 * a delay, empties the cell and parks or destroys the object. The flags isOnClearingProcess and
 * isTransforming cover the time between such stages.
 */
#include "board/tile.h"

#include "board/board_tween.h"
#include "board/game_constants.h"
#include "board/grid.h"
#include "board/pooling_manager.h"
#include "board/tile_kind.h"
#include "board/tile_manager_match3.h"
#include "level/level_records.h"
#include "modes/coin_manager.h"
#include "pieces/effect_controller.h"
#include "pieces/ice_cage.h"
#include "platform/engine/math.h"
#include "platform/engine/random.h"
#include "services/zel_debug.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

namespace {

using T = TileData::TileType;

CoinManager* Coins() {
  return CoinManager::coinManager.Get();
}

const char* const kColorWords[] = {"blue", "green", "orange", "purple", "red", "yellow"};

}  // namespace

const char* ToString(TileData::TileType type) {
  const int i = static_cast<int>(type);
  return i >= 0 && i < TileData::TILE_TYPE_COUNT ? KindOf(type).word : "unknown";
}

const char* ToString(TileData::TileColor color) {
  int i = static_cast<int>(color);
  return i >= 0 && i < TileData::TILE_COLOR_COUNT ? kColorWords[i] : "unknown";
}

Tile::Tile(const Tile& o) = default;

void Tile::OnCloned(const nw::CloneMap& map) {
  // The copy must draw with its own renderers, not the template's. Links to a cell, to other
  // pieces and to a movement belong to the source piece, so they are dropped; Reset, unlike Kill,
  // leaves the source's tween running.
  mainRender = map.Remap(mainRender);
  enhanceRender = map.Remap(enhanceRender);
  moveAction.Reset();
  grid.Reset();
  combinedTarget.Reset();
  dependOnTile.Reset();
}

// ---- level words ----

bool Tile::TryParseTileType(std::string_view word, TileData::TileType& out) {
  const std::string w = TrimLevelWord(word);
  for (const TileKind& k : TileKinds()) {
    // Kinds not marked as level words cannot be named by a level. When nothing matches, out is
    // left untouched.
    if (!k.levelWord) continue;
    bool named = w == k.word;
    for (const char* other : k.otherWords) named = named || (other && w == other);
    if (named) {
      out = k.type;
      return true;
    }
  }
  return false;
}

bool Tile::TryParseTileColor(std::string_view word, TileData::TileColor& out) {
  const std::string w = TrimLevelWord(word);
  for (int i = 0; i < TileData::TILE_COLOR_COUNT; ++i)
    if (w == kColorWords[i]) {
      out = static_cast<TileData::TileColor>(i);
      return true;
    }
  return false;
}

// ---- setting up ----

void Tile::ResetState() {
  // Type, colour, counter, modifier and cell link survive this; only flags and passing state are
  // cleared. All capabilities are off afterwards, so a piece that stays in play needs
  // SetFlagsOfKind next.
  combinedTarget.Reset();
  isColored = isDroppable = isSwappable = isHit = isDestroyable = isSensitive = isSpecialActivable = false;
  isMoving = false;
  isOnClearingProcess = false;
  isTransforming = false;
  moveAction.Reset();
}

void Tile::SetFlagsOfKind(TileData::TileType type) {
  const TileCaps& f = KindOf(type).caps;
  isColored = f.colored;
  isDroppable = f.droppable;
  isSwappable = f.swappable;
  isHit = f.hit;
  isDestroyable = f.destroyable;
  isSensitive = f.sensitive;
  isSpecialActivable = f.specialActivable;
}

void Tile::SetTileType(TileData::TileType tileType) {
  tileData.tileType = tileType;
  ResetState();
  SetFlagsOfKind(tileType);
}

void Tile::SetTileType(std::string_view tileType) {
  ResetState();
  TileData::TileType kind;
  // An empty or unknown word keeps the old type but leaves every capability flag off.
  if (tileType.empty() || !TryParseTileType(tileType, kind)) return;
  tileData.tileType = kind;
  SetFlagsOfKind(kind);
}

void Tile::SetTileModifierType(std::string_view modifierType) {
  if (modifierType.empty() || TrimLevelWord(modifierType) != GameConstants::ice_cage_tile_modifier_type)
    return;
  tileData.tileModifierType = TileData::TileModifierType::ice_cage;
  // A caged piece neither falls nor swaps, whatever its kind allows.
  isDroppable = false;
  isSwappable = false;
}

void Tile::SetTileColor(std::string_view tileColor) {
  TileData::TileColor c;
  if (!tileColor.empty() && TryParseTileColor(tileColor, c)) tileData.tileColor = c;
}

void Tile::SetTileData(const TileData* data) {
  if (data) {
    tileData = *data;
  } else {
    // Without data the piece becomes a plain one of random colour, with no modifier and counter 0.
    tileData = TileData(T::match_object, TileData::TileModifierType::none,
                        static_cast<TileData::TileColor>(nw::Random::Range(0, 6)), 0);
  }
  // Copying the data does not touch the capability flags, so they are rebuilt from the new type.
  SetTileType(tileData.tileType);
}

void Tile::SetTileData(const P_Object& pObject) {
  // The type has to come before the modifier: SetTileType rewrites isDroppable and isSwappable,
  // which the ice cage then turns off.
  SetTileType(WordText(pObject.type_Object));
  SetTileModifierType(WordText(pObject.modifierType_Object));
  SetTileColor(WordText(pObject.color_Object));
  SetData(pObject.data_Object);
}

void Tile::SetData(int data) {
  tileData.data = data;
}

void Tile::SetProperties(TileData::TileType tileType, TileData::TileColor tileColor, int data) {
  SetTileType(tileType);
  tileData.tileColor = tileColor;
  tileData.data = data;
  // Redrawn last, so that the kind's redraw hook sees the new colour and counter.
  UpdateTileDisplay();
}

void Tile::ResetProperties() {
  ResetState();
}

// ---- sprites ----

void Tile::SetMainRender(const std::string& sprite) {
  if (auto* r = mainRender.Get()) r->sprite = sprite;
}

void Tile::SetEnhanceRender(const std::string& sprite, bool enabled) {
  if (auto* r = enhanceRender.Get()) {
    r->SetEnabled(enabled);
    r->sprite = sprite;
  }
}

void Tile::SetEnableSpriteRender(nw::SpriteRenderer* render, bool enableb) {
  if (render) render->SetEnabled(enableb);
}

void Tile::SetMainRender(nw::SpriteRenderer* render) {
  mainRender = render;
}

void Tile::SetEnhanceRender(nw::SpriteRenderer* render, bool enabled) {
  if (auto* r = enhanceRender.Get()) r->SetEnabled(enabled);
  enhanceRender = render;
}

void Tile::SetTileActive(bool enableb) {
  if (auto* r = mainRender.Get()) r->SetEnabled(enableb);
  if (auto* r = enhanceRender.Get()) r->SetEnabled(enableb);
}

// ---- comparisons ----

bool Tile::CheckSameColor(const Tile* tdata1, const Tile* tdata2, const Tile* tdata3) {
  return CheckSameColor(tdata1, tdata2) && CheckSameColor(tdata1, tdata3);
}

bool Tile::CheckSameHit(const Tile* tile1, const Tile* tile2, const Tile* tile3) {
  return CheckSameHit(tile1, tile2) && CheckSameHit(tile2, tile3);
}

bool Tile::CheckSameHit(const Tile* tile1, const Tile* tile2, const Tile* tile3, const Tile* tile4) {
  return CheckSameHit(tile1, tile2) && CheckSameHit(tile1, tile3) && CheckSameHit(tile1, tile4);
}

// ---- life cycle ----

bool Tile::Damage() {
  if (isDestroyable) {
    --tileData.data;
    // A counter of 2 drops to 1 on the first hit, which upgrades and redraws the piece and answers
    // false; the second hit brings it to 0, clears it and answers true. While dependOnTile is set,
    // the piece stays even at 0 or below.
    if (tileData.data <= 0 && !dependOnTile) {
      Clear();
      return true;
    }
    OnUpgrade();
    UpdateTileDisplay();
    return false;
  }
  if (auto damaged = KindOf(tileData.tileType).damagedWhole) damaged(this);
  return false;
}

void Tile::OnUpgrade() {
  if (CoinManager* c = Coins()) c->CoinUpgradeTile(this);
  if (auto upgraded = KindOf(tileData.tileType).upgraded) upgraded(this);
  // The cage is a modifier on top of the kind, so its step runs in addition to the kind's own
  // hook.
  if (tileData.tileModifierType == TileData::TileModifierType::ice_cage) IceCage::OnUpgrade(this);
}

void Tile::Clear() {
  // The piece stays on the board during the delay and can be hit again. Without this test the
  // managers would be told and the item counted twice, and a second FinishClear would be
  // scheduled.
  if (isOnClearingProcess) return;
  isOnClearingProcess = true;
  GamePlayController* gp = GamePlayController::Get();
  MapController* mc = gp ? gp->mapController.Get() : nullptr;
  if (mc && mc->tileManager) mc->tileManager->OnTileCleared(this);
  ZelDebug::ItemCounter(this);
  if (CoinManager* c = Coins()) c->CoinClearTile(this);

  float delay;
  // A piece merging into another slides to it, and the delay equals the 0.22 s of the slide, so it
  // is removed on arrival. Other pieces take their timing from their kind.
  if (Tile* target = combinedTarget.Get()) {
    if (EffectController* fx = gp ? gp->effectControll.Get() : nullptr) fx->CreateEffectTileColor(this);
    if (target->gameObject()) BoardTween::Move(gameObject(), target->gameObject()->position(), 0.22f);
    delay = 0.22f;
  } else {
    delay = ClearByKind();
  }
  // The piece may be destroyed during the wait, so the callback keeps a checked link in place of a
  // bare this.
  Ref<Tile> self(this);
  BoardTween::Delay(gameObject(), delay, [self] {
    if (Tile* t = self.Get()) t->FinishClear();
  });
}

// Answers the seconds until FinishClear. A timedClear hook sets its own duration; otherwise the
// kind's clearDelay applies, with its clearEffect or, when it has none, a shrink to nothing over
// that time.
float Tile::ClearByKind() {
  const TileKind& k = KindOf(tileData.tileType);
  if (k.timedClear) return k.timedClear(this);
  if (k.clearEffect)
    k.clearEffect(this);
  else
    BoardTween::ScaleTo(gameObject(), {0, 0, 0}, k.clearDelay);
  return k.clearDelay;
}

void Tile::FinishClear() {
  isOnClearingProcess = false;
  if (Grid* g = grid.Get()) {
    // A cell that holds another piece by now keeps it.
    if (g->GetTile() == this || !g->GetTile()) g->SetTile(nullptr, false);
  }
  grid.Reset();
  nw::GameObject* obj = gameObject();
  // Reported after the cell has been emptied but before parking, because AddTileToPool moves the
  // object and its position would be lost.
  if (GamePlayController* gp = GamePlayController::Get())
    gp->OnTileCleared(obj ? obj->position() : nw::Vec3{});
  // A tween left running would go on moving or scaling the piece after the pool hands it out
  // again.
  BoardTween::KillAll(obj);
  if (!KindOf(tileData.tileType).pooled) {
    nw::Handle<nw::GameObject> h(obj);
    // The timer is tied to no object, and the handle is checked when it fires in case the object
    // is gone by then.
    BoardTween::Delay(nullptr, 0.01f, [h] {
      if (auto* o = h.Get()) nw::GameObject::Destroy(o);
    });
    return;
  }
  if (PoolingManager* pool = PoolingManager::poolingManager.Get())
    pool->AddTileToPool(this);
  else if (obj)
    nw::GameObject::Destroy(obj);
}

void Tile::OnNearbyTileCleared(Tile* tileHandle) {
  // Coins are told about every neighbour, including pieces that do not react themselves.
  if (CoinManager* c = Coins()) c->CoinNearTile(this);
  if (!isSensitive || isTransforming) return;
  if (tileData.tileModifierType == TileData::TileModifierType::ice_cage) {
    OnUpgrade();
    // The cage's step may have started a transformation; if so, the kind's own reaction is skipped
    // for this clear.
    if (isTransforming) return;
  }
  if (auto react = KindOf(tileData.tileType).nearbyCleared)
    react(this, tileHandle);
  else
    Damage();
}

void Tile::TransformInto(const TileData& newData) {
  // Counted before the data is replaced, so the counter sees the old kind. The transform hook
  // below is looked up afterwards and belongs to the new one.
  ZelDebug::ItemCounter(this);
  tileData = newData;
  auto transform = KindOf(tileData.tileType).transform;
  const float delay = transform ? transform(this) : 0.f;
  if (delay <= 0) return;
  // During the delay the piece already carries the new data, and OnNearbyTileCleared ignores it.
  // SetProperties then rebuilds the flags and redraws from the data as it stands at that moment.
  isTransforming = true;
  Ref<Tile> self(this);
  BoardTween::Delay(gameObject(), delay, [self] {
    Tile* t = self.Get();
    if (!t) return;
    t->SetProperties(t->tileData.tileType, t->tileData.tileColor, t->tileData.data);
    t->isTransforming = false;
  });
}

bool Tile::OnTurnEnded(float& timeRef, bool isFinishTurn) {
  // The hook decides both the time and the answer; a kind without one reports 0 and false.
  if (auto turnEnded = KindOf(tileData.tileType).turnEnded) return turnEnded(this, timeRef, isFinishTurn);
  timeRef = 0;
  return false;
}

void Tile::UpdateTileDisplay() {
  // Kinds without a redraw hook keep their current sprites.
  if (auto redraw = KindOf(tileData.tileType).redraw) redraw(this);
}
