/*
 * Recycles pieces and effect objects. Returned objects are moved under a holder object and
 * appended to a deque; requests pop from the front and skip entries whose object has been
 * destroyed in the meantime. The piece and rotation-effect pools, which InitPool fills ahead, make
 * a new object when they run dry, while the colour and bonus lists hand out only what was put into
 * them. The deques hold checked links, so an entry can go dead while it is parked.
 */
#include "board/pooling_manager.h"

#include <algorithm>

#include "board/game_constants.h"
#include "board/game_manager.h"
#include "board/tile.h"
#include "board/tile_spawner.h"
#include "modes/clear_juice_script.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "turn/game_play_controller.h"

void PoolingManager::Awake() {
  poolingManager = this;
}

void PoolingManager::OnDestroy() {
  // Clears the shared link only when it still points here, so an instance that has published
  // itself since then stays reachable.
  if (poolingManager == this) poolingManager.Reset();
}

// ---- pieces ----

void PoolingManager::InitPool() {
  InitTilePooling();
  InitRotationEffectPooling();
  if (GameManager::gameMode == GameManager::GameMode::clear_juice) {
    GamePlayController* gp = GamePlayController::Get();
    if (gp && gp->clearJuice) gp->clearJuice->CreateCracker();
  }
}

void PoolingManager::InitTilePooling() {
  // The fill is a whole batch, not a top-up: a pool even one short of TILE_POOLING_NUMBER gets
  // that many more, and AddTileToPool destroys what goes over its cap.
  if (static_cast<int>(tileList.size()) >= GameConstants::TILE_POOLING_NUMBER) return;
  TileSpawner* spawner = TileSpawner::Current();
  if (!spawner) {
    nw::Log::Error("PoolingManager::InitTilePooling: no tile spawner in the scene");
    return;
  }
  for (int i = 0; i < GameConstants::TILE_POOLING_NUMBER; ++i) AddTileToPool(spawner->CreateNewTile());
}

void PoolingManager::AddTileToPool(Tile* tile) {
  if (!tile || !tile->gameObject()) return;
  // A piece listed twice would be handed to two callers of GetTile. This test comes before the cap
  // test, so a piece that is already parked is not destroyed when the pool is full.
  if (std::find(tileList.begin(), tileList.end(), tile) != tileList.end()) {
    nw::Log::Debug("PoolingManager::AddTileToPool: the piece is parked already");
    return;
  }
  nw::GameObject* obj = tile->gameObject();
  if (static_cast<int>(tileList.size()) >= TILE_POOL_CAP) {
    nw::GameObject::Destroy(obj);
    return;
  }
  nw::GameObject* parent = tilePooling ? tilePooling.Get() : gameObject();
  obj->SetParent(parent, true);
  obj->SetLocalPosition(nw::Vec3::zero());
  obj->SetLocalRotation(0.f);
  // Goes up at each parking, so a value noted before differs from the piece's value once it has
  // been recycled.
  ++tile->life;
  tileList.emplace_back(tile);
}

// The piece comes back as it was parked, still under the holder and with its old data; placing it
// and setting it up is left to the caller.
Tile* PoolingManager::GetTile() {
  while (!tileList.empty()) {
    Tile* t = tileList.front().Get();
    tileList.pop_front();
    if (t) return t;  // a parked piece destroyed meanwhile is dropped
  }
  TileSpawner* spawner = TileSpawner::Current();
  if (!spawner) {
    nw::Log::Error("PoolingManager::GetTile: no tile spawner in the scene");
    return nullptr;
  }
  return spawner->CreateNewTile();
}

// ---- rotation effects ----

void PoolingManager::InitRotationEffectPooling() {
  // With 60 effects parked the loop still makes 50: 40 fill the list to 100 and the other 10 are
  // destroyed on return.
  if (static_cast<int>(rotationEffectList.size()) >= ROTATION_EFFECT_POOL_CAP) return;
  if (!rotationEffectFactory) return;
  for (int i = 0; i < ROTATION_EFFECT_FILL; ++i) AddRotationEffectToPool(rotationEffectFactory());
}

void PoolingManager::AddRotationEffectToPool(nw::GameObject* effect) {
  if (!effect) return;
  if (static_cast<int>(rotationEffectList.size()) >= ROTATION_EFFECT_POOL_CAP) {
    nw::GameObject::Destroy(effect);
    return;
  }
  effect->SetParent(effectPooling ? effectPooling.Get() : gameObject(), true);
  effect->SetLocalPosition(nw::Vec3::zero());
  rotationEffectList.emplace_back(effect);
}

nw::GameObject* PoolingManager::GetRotationEffect() {
  while (!rotationEffectList.empty()) {
    nw::GameObject* e = rotationEffectList.front().Get();
    rotationEffectList.pop_front();
    if (e) return e;
  }
  return rotationEffectFactory ? rotationEffectFactory() : nullptr;
}

// ---- effect lists ----

bool PoolingManager::Park(nw::GameObject* effect, EffectList& list, int cap) {
  // True means the effect is now in the list. After false the caller must not touch it, as it was
  // null or has just been destroyed.
  if (!effect) return false;
  if (static_cast<int>(list.size()) >= cap) {
    nw::GameObject::Destroy(effect);
    return false;
  }
  effect->SetParent(effectPooling ? effectPooling.Get() : gameObject(), true);
  effect->SetLocalPosition(nw::Vec3::zero());
  list.emplace_back(effect);
  return true;
}

void PoolingManager::AddShockColorToPool(nw::GameObject* effect, EffectList& list) {
  if (!Park(effect, list, SHOCK_POOL_CAP)) return;
  // Scale and colour are put back here because TakeFront sets only the active state and the
  // position.
  effect->SetLocalScale({0.5f, 0.5f, 1.f});
  if (auto* r = effect->GetComponent<nw::SpriteRenderer>()) r->color = nw::Color::white();
  effect->SetActive(false);
}

void PoolingManager::AddCollectedColorToPool(nw::GameObject* effect, EffectList& list) {
  if (Park(effect, list, COLLECTED_POOL_CAP)) effect->SetActive(false);
}

void PoolingManager::AddBonusToPool(nw::GameObject* effect, EffectList& list) {
  if (Park(effect, list, BONUS_POOL_CAP)) effect->SetActive(false);
}

nw::GameObject* PoolingManager::TakeFront(EffectList& list, nw::Vec3 pos) {
  while (!list.empty()) {
    nw::GameObject* e = list.front().Get();
    list.pop_front();
    if (!e) continue;
    e->SetActive(true);
    e->SetPosition(pos);
    return e;
  }
  nw::Log::Error("PoolingManager: an effect was taken from an empty list");
  return nullptr;
}

nw::GameObject* PoolingManager::GetEffectShockColorFromPool(EffectList& list, const Tile* tile) {
  // Without a piece, or with one that has no object, the effect appears at the world origin.
  nw::Vec3 pos = tile && tile->gameObject() ? tile->gameObject()->position() : nw::Vec3::zero();
  return TakeFront(list, pos);
}

nw::GameObject* PoolingManager::GetEffectCollectedColorFromPool(EffectList& list, const Tile* tile) {
  return GetEffectShockColorFromPool(list, tile);
}

nw::GameObject* PoolingManager::GetEffectBonusFromPool(EffectList& list, nw::Vec3 pos) {
  return TakeFront(list, pos);
}
