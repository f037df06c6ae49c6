#pragma once
// The game scene's object pools: parked pieces, rotation effects and effect objects by colour and
// kind. Every list is first-in first-out (returned at the back, taken from the front) and capped;
// an object returned to a full list is destroyed. The scene's instance is published as
// PoolingManager::poolingManager when its object is created.
#include <deque>
#include <functional>

#include "board/ref.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

class Tile;

class PoolingManager : public nw::Component {
 public:
  using EffectList = std::deque<nw::Handle<nw::GameObject>>;

  static constexpr int TILE_POOL_CAP = 200;
  static constexpr int ROTATION_EFFECT_POOL_CAP = 100;
  static constexpr int ROTATION_EFFECT_FILL = 50;
  static constexpr int SHOCK_POOL_CAP = 50;
  static constexpr int COLLECTED_POOL_CAP = 50;
  static constexpr int BONUS_POOL_CAP = 20;

  PoolingManager() = default;
  PoolingManager(const PoolingManager&) = default;
  void Awake() override;
  void OnDestroy() override;

  static inline Ref<PoolingManager> poolingManager;

  // ---- set on the scene object ----
  nw::Handle<nw::GameObject> tilePooling;    // parent of parked pieces (kept out of sight)
  nw::Handle<nw::GameObject> effectPooling;  // parent of parked effects
  // Makes one rotation effect (the effect controller's CreateNewRotationEffect); none: no
  // rotation effects are made ahead and GetRotationEffect answers none on an empty list.
  std::function<nw::GameObject*()> rotationEffectFactory;

  // ---- pools ----
  std::deque<Ref<Tile>> tileList;
  EffectList rotationEffectList;
  EffectList List_Effect_Shock_Blue, List_Effect_Shock_Green, List_Effect_Shock_Orange,
      List_Effect_Shock_Purple, List_Effect_Shock_Red, List_Effect_Shock_Yellow, List_Effect_Shock_White,
      List_Effect_Coconut2;
  EffectList List_Effect_Ice;
  EffectList List_Effect_bonus_star, List_bonus_star;
  EffectList List_Effect_Order_Blue, List_Effect_Order_Green, List_Effect_Order_Orange,
      List_Effect_Order_Purple, List_Effect_Order_Red, List_Effect_Order_Yellow, List_Effect_Order_White,
      List_Effect_Order_Muffin, List_Effect_Order_Honey, List_Effect_Order_milk;
  EffectList List_Effect_Boss_Blue, List_Effect_Boss_Green, List_Effect_Boss_Orange, List_Effect_Boss_Purple,
      List_Effect_Boss_Red, List_Effect_Boss_Yellow, List_Effect_Boss_White, List_Effect_Boss_Cow;
  EffectList List_Effect_Cracker;
  EffectList List_Effect_Star_Popsicle;
  EffectList List_Effect_Sugar;

  // ---- pieces ----
  // Fills the piece and rotation-effect pools; in the clear-juice mode also parks the crackers.
  void InitPool();
  // Makes TILE_POOLING_NUMBER pieces when fewer than that are parked.
  void InitTilePooling();
  // Parks a piece at the back; a full pool (200) destroys it. Its data is kept.
  void AddTileToPool(Tile* tile);
  // The piece parked longest, or a new one when the pool is empty.
  Tile* GetTile();

  // ---- rotation effects ----
  void InitRotationEffectPooling();
  void AddRotationEffectToPool(nw::GameObject* effect);
  nw::GameObject* GetRotationEffect();

  // ---- effect lists ----
  // Cap 50; comes back white, at half scale and inactive.
  void AddShockColorToPool(nw::GameObject* effect, EffectList& list);
  // Cap 50; parked inactive.
  void AddCollectedColorToPool(nw::GameObject* effect, EffectList& list);
  // Cap 20; parked inactive.
  void AddBonusToPool(nw::GameObject* effect, EffectList& list);
  // Take the front object, active, at the piece's (or the given) world position. The caller
  // tests the list first; an empty list (or one holding only destroyed objects) gives none.
  nw::GameObject* GetEffectShockColorFromPool(EffectList& list, const Tile* tile);
  nw::GameObject* GetEffectCollectedColorFromPool(EffectList& list, const Tile* tile);
  nw::GameObject* GetEffectBonusFromPool(EffectList& list, nw::Vec3 pos);
  void InitEffectPooling() {}

 private:
  bool Park(nw::GameObject* effect, EffectList& list, int cap);
  static nw::GameObject* TakeFront(EffectList& list, nw::Vec3 pos);
};
