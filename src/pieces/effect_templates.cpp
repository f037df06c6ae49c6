/*
 * Builds the inactive sprite objects that serve as the effect controller's templates and connects
 * the rotation pool to that controller. SetUpEffectController describes each picture as a Look,
 * turns it into an object through Make or MakeTintedChild, and stores the result in the matching
 * template field. Per-colour templates take their tint from kTints, indexed by the colour's enum
 * value. SetUpRotationPool is separate: it gives the pool a factory that asks the controller for a
 * new swirl when the pool calls it.
 */
#include "pieces/effect_templates.h"

#include <string>

#include "board/pooling_manager.h"
#include "board/ref.h"
#include "board/tile_data.h"
#include "pieces/effect_controller.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"

namespace {

constexpr const char* kLayer = "Effect";
// Where the bonus stars start: above the board, by the moves counter.
constexpr nw::Vec3 kStarStart{-2.6f, 6.2f, 0.f};

// The tints of the white effect art, by colour (blue .. yellow).
const nw::Color kTints[TileData::TILE_COLOR_COUNT] = {{0.35f, 0.6f, 1.f, 1.f},  {0.45f, 0.9f, 0.35f, 1.f},
                                                      {1.f, 0.62f, 0.18f, 1.f}, {0.72f, 0.42f, 1.f, 1.f},
                                                      {1.f, 0.32f, 0.32f, 1.f}, {1.f, 0.9f, 0.25f, 1.f}};

// Filled by position in the braces below (sprite, size, order, color, scale, flipX), so a new
// field belongs at the end, or the values of the existing initialisers shift.
struct Look {
  const char* sprite;
  nw::Vec2 size;
  int order = 0;
  nw::Color color = nw::Color::white();
  nw::Vec3 scale{1, 1, 1};
  bool flipX = false;
};

// Copies the whole look except scale, which belongs to the object; the callers set that
// themselves.
nw::SpriteRenderer* AddRenderer(nw::GameObject* obj, const Look& look) {
  auto* r = obj->AddComponent<nw::SpriteRenderer>();
  r->sprite = look.sprite;
  r->size = look.size;
  r->sortingLayerName = kLayer;
  r->sortingOrder = look.order;
  r->color = look.color;
  r->flipX = look.flipX;
  return r;
}

nw::GameObject* Make(nw::GameObject* parent, const std::string& name, const Look& look) {
  nw::GameObject* obj = nw::GameObject::Create(name, parent);
  obj->SetActive(false);
  obj->SetLocalScale(look.scale);
  AddRenderer(obj, look);
  return obj;
}

// The colour shock keeps its tint on a child: its pool gives it back white at the root.
nw::GameObject* MakeTintedChild(nw::GameObject* parent, const std::string& name, const Look& look) {
  // The scale goes on the root and the renderer on the "Art" child, so a search for a sprite
  // renderer on the root itself finds none.
  nw::GameObject* obj = nw::GameObject::Create(name, parent);
  obj->SetActive(false);
  obj->SetLocalScale(look.scale);
  nw::GameObject* art = nw::GameObject::Create("Art", obj);
  AddRenderer(art, look);
  return obj;
}

}  // namespace

void SetUpEffectController(EffectController& fx, nw::GameObject* templatesParent) {
  nw::GameObject* p = templatesParent;
  const Look white{"effect_shock", {1.3f, 1.3f}, 2};
  // Emptied first because the position in this vector carries meaning: without it, a second call
  // would append after the old entries.
  fx.effect_Sugar.clear();
  fx.effect_Sugar.emplace_back(Make(p, "Effect_Shock_White", white));
  // The white shock already holds index 0, so the template for n layers left lands at index n:
  // three layers left is effect_Sugar[3], named "Effect_Sugar_3".
  for (int n = 1; n <= 5; ++n)
    fx.effect_Sugar.emplace_back(
        Make(p, "Effect_Sugar_" + std::to_string(n), {"effect_crumbs", {1.2f, 1.2f}, 3}));

  // The loop number serves as array index, as colour for the name and as index into kTints, so the
  // table must keep the order of the TileColor values.
  for (int c = 0; c < TileData::TILE_COLOR_COUNT; ++c) {
    const auto i = static_cast<size_t>(c);
    const std::string color = ToString(static_cast<TileData::TileColor>(c));
    const nw::Color tint = kTints[c];
    fx.effect_Color1[i] =
        MakeTintedChild(p, "Effect_Shock_" + color, {"effect_shock", {1.3f, 1.3f}, 2, tint});
    // Beams start thin and grow out of the cell; the left (and top) beam is the mirrored art.
    const Look beam{"effect_beam", {6.667f, 1.f}, 5, tint, {0.1f, 1.f, 1.f}};
    // At the starting scale the beam is 6.667 * 0.1 = 0.667 wide and already its full 1 high.
    Look left = beam;
    left.flipX = true;
    fx.effectBreakerLeft[i] = Make(p, "Effect_Beam_Left_" + color, left);
    fx.effectBreakerRight[i] = Make(p, "Effect_Beam_Right_" + color, beam);
    fx.effectBombBreak[i] = Make(p, "Effect_Blast_" + color, {"effect_blast_ring", {5.f, 5.f}, 4, tint});
    // Order 8 draws the rocket over beams (5) and blast rings (4), but under the bonus star and
    // its burst (9).
    fx.rocket[i] =
        Make(p, "Effect_Rocket_" + color, {"effect_rocket", {1.f, 1.f}, 8, tint, {0.3f, 0.3f, 1.f}});
    fx.breakPieEffectPrefab[i] =
        Make(p, "Effect_Pie_Slice_" + color, {"effect_crumbs", {1.2f, 1.2f}, 3, tint});
  }
  fx.effect_ice_cube = Make(p, "Effect_Ice_Cube", {"effect_shards", {1.2f, 1.2f}, 3});
  fx.effect_ice = Make(p, "Effect_Ice", {"effect_shards", {1.2f, 1.2f}, 3});
  fx.effect_coconut2 = Make(p, "Effect_Coconut2", {"effect_crumbs", {1.2f, 1.2f}, 3});
  fx.effect_fourtain = Make(p, "Effect_Fountain", {"effect_splash", {1.2f, 1.2f}, 3, kTints[0]});
  fx.effect_bee = Make(p, "Effect_Bee", {"effect_honey_burst", {1.2f, 1.2f}, 3});
  fx.effectYogurt = Make(p, "Effect_Yogurt", {"effect_splash", {1.2f, 1.2f}, 3});
  fx.xRainbow = Make(p, "Effect_X_Rainbow", {"effect_x_rainbow", {3.f, 3.f}, 4});
  fx.star = Make(p, "Effect_Bonus_Star", {"effect_star", {0.8f, 0.8f}, 9});
  fx.starno = Make(p, "Effect_Star_Burst", {"effect_star_burst", {1.2f, 1.2f}, 9});
  // Order 1 is the lowest of these templates, which keeps the swirl beneath the other effects.
  Look swirl{"effect_swirl", {1.2f, 1.2f}, 1};
  swirl.color.a = 0.f;  // fades in when shown
  fx.rotationPrefab = Make(p, "Effect_Swirl", swirl);
  fx.colorPieEffectPrefab = Make(p, "Effect_Pie_Explode", {"effect_blast_ring", {1.f, 1.f}, 4});
  fx.breakBrowniePlatePrefab = Make(p, "Effect_Plate_Break", {"effect_crumbs", {1.2f, 1.2f}, 3});
  fx.explodeBrowniePlatePrefab = Make(p, "Effect_Plate_Explode", {"effect_crumbs", {2.f, 2.f}, 3});

  // A controller without an object gets no start point, and posStartStar keeps its former value.
  // The position is local, so the point follows the controller's object.
  if (nw::GameObject* own = fx.gameObject()) {
    nw::GameObject* start = nw::GameObject::Create("StarStart", own);
    start->SetLocalPosition(kStarStart);
    fx.posStartStar = start;
  }
}

void SetUpRotationPool(PoolingManager& pool, EffectController& fx) {
  Ref<EffectController> h(&fx);
  // The factory keeps a Ref instead of a bare pointer and resolves it at each call, so it returns
  // null once the controller is gone.
  pool.rotationEffectFactory = [h]() -> nw::GameObject* {
    EffectController* e = h.Get();
    return e ? e->CreateNewRotationEffect() : nullptr;
  };
}
