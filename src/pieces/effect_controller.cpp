/*
 * Shows the short-lived visuals of the board: clears, beams, blasts, rockets, swirls and bonus
 * stars. A typical method takes the place and colour from a piece or cell, gets an object from a
 * pool list or by copying a template, starts its tweens, and sets a timer that pools or destroys
 * it. Delayed steps hold handles and look their targets up again, since pieces and cells can
 * vanish in between. Stars and rockets report their arrival by messages registered in Awake. Some
 * clears also pass a goal word to the running game mode.
 */
#include "pieces/effect_controller.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "board/board_tween.h"
#include "board/game_constants.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/grid_data.h"
#include "board/pooling_manager.h"
#include "board/tile.h"
#include "board/tile_data.h"
#include "modes/boss_script.h"
#include "modes/clear_juice_script.h"
#include "modes/load_mode_game.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/render.h"
#include "platform/engine/scheduler.h"
#include "platform/tween/tween.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

namespace {

using Pools = PoolingManager;
using EffectList = PoolingManager::EffectList;

constexpr float SHOCK_TIME = 0.7f;
constexpr float WHITE_SHOCK_DELAY = 0.1f;
constexpr float GROW_FADE_TIME = 0.3f;
constexpr float STAR_FLIGHT = 0.35f;
// Longer than STAR_FLIGHT by 0.1 s, so the star reaches its piece and sends its message before it
// goes back to the pool.
constexpr float STAR_BACK = 0.45f;
constexpr float ROCKET_WAIT = 0.2f;
constexpr float ROCKET_SHRINK = 0.21f;

// Can be null, so callers check it and fall back to copying a template or destroying the object.
PoolingManager* Pool() {
  return PoolingManager::poolingManager.Get();
}

nw::Vec3 PositionOf(const Tile* t) {
  return t && t->gameObject() ? t->gameObject()->position() : nw::Vec3::zero();
}

nw::Vec3 PositionOf(const Grid* g) {
  return g && g->gameObject() ? g->gameObject()->position() : nw::Vec3::zero();
}

// A list can hold handles whose objects are gone, so its size alone does not show that something
// can be reused.
bool HasObject(const EffectList& list) {
  for (const auto& h : list)
    if (h) return true;
  return false;
}

// Gives the index shared by the per-colour template arrays and ShockMember. Values outside the
// coloured range become -1, which callers must test before indexing.
int ColorIndex(TileData::TileColor c) {
  const int i = static_cast<int>(c);
  return i >= 0 && i < TileData::TILE_COLOR_COUNT ? i : -1;
}

// The order of the members must agree with the numbering of TileColor. The index is not checked
// here, so pass only a result of ColorIndex that is not negative. A pointer to member is returned
// so that the list can be found later in whichever pool exists then.
EffectList PoolingManager::*ShockMember(int color) {
  static EffectList PoolingManager::*const members[] = {
      &Pools::List_Effect_Shock_Blue,   &Pools::List_Effect_Shock_Green, &Pools::List_Effect_Shock_Orange,
      &Pools::List_Effect_Shock_Purple, &Pools::List_Effect_Shock_Red,   &Pools::List_Effect_Shock_Yellow};
  return members[color];
}

// Gives the object back to a pool list after `time`, bound to the object.
enum class Give { Shock, Collected, Bonus };
// Objects copied from a template go this way too, so the pool gains one whenever it had none to
// lend. The three ways of returning differ in the pool method they call, and a null object is
// ignored so that callers can pass on a failed spawn.
void GiveBackAfter(nw::GameObject* obj, float time, EffectList PoolingManager::*list, Give how) {
  if (!obj) return;
  nw::Handle<nw::GameObject> h(obj);
  BoardTween::Delay(obj, time, [h, list, how] {
    nw::GameObject* o = h.Get();
    PoolingManager* p = Pool();
    if (!o) return;
    // With no pool left to take it, the object is destroyed so that it does not stay in the scene.
    if (!p) {
      nw::GameObject::Destroy(o);
      return;
    }
    switch (how) {
      case Give::Shock:
        p->AddShockColorToPool(o, p->*list);
        break;
      case Give::Collected:
        p->AddCollectedColorToPool(o, p->*list);
        break;
      case Give::Bonus:
        p->AddBonusToPool(o, p->*list);
        break;
    }
  });
}

}  // namespace

void EffectController::Awake() {
  // The cast succeeds only for exactly the type named here, and a message with another argument
  // does nothing. CollectFood therefore sends a Ref<Tile>, and the rocket sends an object handle.
  RegisterMessage("CreateEff", [this](const std::any& arg) {
    if (const auto* t = std::any_cast<Ref<Tile>>(&arg)) CreateEff(t->Get());
  });
  RegisterMessage("MoveFinish", [this](const std::any& arg) {
    if (const auto* o = std::any_cast<nw::Handle<nw::GameObject>>(&arg)) MoveFinish(o->Get());
  });
}

// ---- helpers ----

nw::GameObject* EffectController::Spawn(const Template& templ, nw::Vec3 pos) {
  nw::GameObject* t = templ.Get();
  if (!t) return nullptr;
  nw::GameObject* obj = nw::GameObject::Instantiate(t, nullptr);
  if (!obj) return nullptr;
  obj->SetPosition(pos);
  obj->SetLocalRotation(0.f);
  obj->SetActive(true);
  return obj;
}

// The timer belongs to the object itself, and the handle covers the case that it is already gone
// when the time is up.
void EffectController::DestroyAfter(nw::GameObject* obj, float time) {
  if (!obj) return;
  nw::Handle<nw::GameObject> h(obj);
  BoardTween::Delay(obj, time, [h] {
    if (nw::GameObject* o = h.Get()) nw::GameObject::Destroy(o);
  });
}

void EffectController::GrowAndFade(nw::GameObject* obj) {
  if (!obj) return;
  BoardTween::ScaleTo(obj, {1.1f, 1.1f, 1.f}, GROW_FADE_TIME);
  BoardTween::FadeTo(obj->GetComponent<nw::SpriteRenderer>(), 0.f, GROW_FADE_TIME);
}

void EffectController::WhiteShock(nw::Vec3 pos) {
  PoolingManager* p = Pool();
  nw::GameObject* obj = nullptr;
  // A pooled object comes first. The fallback is entry 0 of effect_Sugar, which is kept for this
  // flash; the sugar breaks use the entries from 1 on.
  if (p && HasObject(p->List_Effect_Shock_White))
    obj = p->GetEffectBonusFromPool(p->List_Effect_Shock_White, pos);
  if (!obj && !effect_Sugar.empty()) obj = Spawn(effect_Sugar[0], pos);
  if (!obj) return;
  EffectShown("white_shock");
  GrowAndFade(obj);
  // The return is timed to the end of the fade, when the flash can no longer be seen.
  GiveBackAfter(obj, GROW_FADE_TIME, &Pools::List_Effect_Shock_White, Give::Shock);
}

// ---- goal notices ----

void EffectController::SendGoalNotice(const std::string& word, Tile* piece) {
  // Only two modes listen: order_fulfillment is told directly, while boss_battle gets a routine
  // run by the scheduler. In other modes the word is dropped. The piece can be null, as it is for
  // honey over an empty cell.
  switch (GameManager::gameMode) {
    case GameManager::GameMode::order_fulfillment:
      if (auto* m = loadModeGame.Get()) m->CheckHaveOrder(word, piece);
      break;
    case GameManager::GameMode::boss_battle:
      if (auto* b = bossScript.Get())
        if (gameObject() && gameObject()->activeInHierarchy())
          nw::Engine::Current().scheduler().Start(b->HandleEffectGoal(word, piece), gameObject());
      break;
    default:
      break;
  }
}

// ---- clear effects ----

void EffectController::CreateEffectTileColor(Tile* tile) {
  // Only a coloured piece that has been hit gets a shock, so a piece removed in another way
  // neither shows one nor counts for a goal here.
  if (!tile || !tile->isColored || !tile->isHit) return;
  const int c = ColorIndex(tile->tileData.tileColor);
  if (c < 0) return;
  const nw::Vec3 pos = PositionOf(tile);
  PoolingManager* p = Pool();
  nw::GameObject* obj = nullptr;
  if (p && HasObject(p->*ShockMember(c))) obj = p->GetEffectShockColorFromPool(p->*ShockMember(c), tile);
  if (!obj) obj = Spawn(effect_Color1[static_cast<size_t>(c)], pos);
  GiveBackAfter(obj, SHOCK_TIME, ShockMember(c), Give::Shock);
  const std::string word = ToString(tile->tileData.tileColor);
  EffectShown("color:" + word);
  // The notice goes out even when no object could be made, so goals do not depend on the artwork.
  SendGoalNotice(word, tile);
}

void EffectController::CreateEffectTileType(Tile* tile) {
  if (!tile) return;
  using T = TileData::TileType;
  const nw::Vec3 pos = PositionOf(tile);
  Ref<EffectController> self(this);
  // The flash waits 0.1 s and then reads the piece's position anew, so it follows a piece that has
  // moved; if the piece is gone by then, there is no flash.
  const auto whiteShockLater = [this, self, tile] {
    Ref<Tile> tr(tile);
    BoardTween::Delay(gameObject(), WHITE_SHOCK_DELAY, [self, tr] {
      EffectController* fx = self.Get();
      Tile* t = tr.Get();
      if (fx && t) fx->WhiteShock(PositionOf(t));
    });
  };
  switch (tile->tileData.tileType) {
    case T::sugar: {
      EffectShown("sugar");
      whiteShockLater();
      // A count of 1 or more picks the break picture of that number, while a lower count shrinks
      // the piece itself away. With four entries, a count of 2 shows entry 2 and a count of 7
      // shows entry 3.
      const int data = tile->tileData.data;
      if (data >= 1) {
        // A count beyond the array shows the last break there is.
        if (!effect_Sugar.empty()) {
          const size_t i = std::min(static_cast<size_t>(data), effect_Sugar.size() - 1);
          // With only one entry the index falls to 0, which is the flash and not a break, so
          // nothing is spawned.
          if (i >= 1) DestroyAfter(Spawn(effect_Sugar[i], pos), 0.4f);
        }
      } else if (tile->gameObject()) {
        BoardTween::ScaleTo(tile->gameObject(), {0, 0, 0}, 0.25f);
      }
      break;
    }
    case T::ice_cube:
      EffectShown("ice_cube");
      // Ice cubes are not pooled: the copy shrinks to half size while it fades, and is destroyed
      // when both end.
      if (nw::GameObject* obj = Spawn(effect_ice_cube, pos)) {
        BoardTween::ScaleTo(obj, {0.5f, 0.5f, 0.5f}, GROW_FADE_TIME);
        BoardTween::FadeTo(obj->GetComponent<nw::SpriteRenderer>(), 0.f, GROW_FADE_TIME);
        DestroyAfter(obj, GROW_FADE_TIME);
      }
      break;
    case T::muffin:
      EffectShown("muffin");
      SendGoalNotice("muffin", tile);
      whiteShockLater();
      break;
    case T::cow:
      // A cow is not cleared, so only the goal notice is sent, with no visual from here.
      SendGoalNotice("cow", tile);
      break;
    case T::coconut_2: {
      EffectShown("coconut_2");
      PoolingManager* p = Pool();
      nw::GameObject* obj = nullptr;
      if (p && HasObject(p->List_Effect_Coconut2))
        obj = p->GetEffectShockColorFromPool(p->List_Effect_Coconut2, tile);
      if (!obj) obj = Spawn(effect_coconut2, pos);
      GiveBackAfter(obj, 0.5f, &Pools::List_Effect_Coconut2, Give::Shock);
      SendGoalNotice("coconut_2", tile);
      break;
    }
    default:
      break;
  }
}

void EffectController::CreateEffectDynamic(Grid* posGrid) {
  if (!posGrid) return;
  // The layer is read from the cell's data, so call this before the cell's type is changed or the
  // wrong effect, or none, is shown.
  switch (posGrid->gridData.gridDynamicType) {
    case GridData::GridDynamicType::CRACKER_GRID:
      EffectShown("cracker");
      // The cracker's motion is handled by clear_Juice; without it only the report is made.
      if (auto* cj = clear_Juice.Get()) cj->MoveCrackFinish(posGrid);
      break;
    case GridData::GridDynamicType::ICE_GRID: {
      EffectShown("ice");
      // The shards stand where the cell's piece is, or at the cell when it holds none.
      Tile* t = posGrid->GetTile();
      const nw::Vec3 pos = t ? PositionOf(t) : PositionOf(posGrid);
      PoolingManager* p = Pool();
      nw::GameObject* obj = nullptr;
      if (p && HasObject(p->List_Effect_Ice)) obj = p->GetEffectBonusFromPool(p->List_Effect_Ice, pos);
      if (!obj) obj = Spawn(effect_ice, PositionOf(posGrid));
      GiveBackAfter(obj, SHOCK_TIME, &Pools::List_Effect_Ice, Give::Collected);
      break;
    }
    case GridData::GridDynamicType::HONEY_GRID: {
      EffectShown("honey");
      // The honey shrinks for 0.2 s and the bee appears after 0.125 s, so the two overlap for a
      // moment.
      if (auto* r = posGrid->dynamicRender.Get())
        if (r->gameObject()) BoardTween::ScaleTo(r->gameObject(), {0, 0, 0}, 0.2f);
      Ref<Grid> g(posGrid);
      Ref<EffectController> self(this);
      BoardTween::Delay(gameObject(), 0.125f, [g, self] {
        EffectController* fx = self.Get();
        Grid* cell = g.Get();
        if (!fx || !cell) return;
        fx->CreateEffectBee(cell);
        // The piece standing in the cell now; none when the cell is empty by then.
        fx->SendGoalNotice("honey", cell->GetTile());
      });
      break;
    }
    default:
      break;
  }
}

void EffectController::CreateEffectBee(Grid* posGrid) {
  if (!posGrid) return;
  EffectShown("bee");
  nw::GameObject* obj = Spawn(effect_bee, PositionOf(posGrid));
  GrowAndFade(obj);
  // Lasts 0.1 s longer than the growing and fading, so the bee is fully faded when it is
  // destroyed.
  DestroyAfter(obj, 0.4f);
}

void EffectController::CreateEffectFourtain(Tile* tile) {
  if (!tile) return;
  EffectShown("fountain");
  // No tween is started here: the copy stays in place for 0.75 s and is then removed.
  DestroyAfter(Spawn(effect_fourtain, PositionOf(tile)), 0.75f);
}

void EffectController::CreateEffectYogurt(Tile* posTile) {
  if (!posTile) return;
  EffectShown("yogurt");
  nw::GameObject* obj = Spawn(effectYogurt, PositionOf(posTile));
  GrowAndFade(obj);
  DestroyAfter(obj, 0.4f);
  // Unlike honey, yogurt sends its notice at once, while the piece passed in is still at hand.
  SendGoalNotice("yogurt", posTile);
}

// ---- end-of-level bonus star ----

void EffectController::CreateEffectStarEnd(Tile* tile) {
  if (!tile || !tile->gameObject()) return;
  // The star sets out from the marker object, or from the world origin when no marker is set.
  const nw::Vec3 start = posStartStar ? posStartStar->position() : nw::Vec3::zero();
  PoolingManager* p = Pool();
  nw::GameObject* obj = nullptr;
  if (p && HasObject(p->List_bonus_star)) obj = p->GetEffectBonusFromPool(p->List_bonus_star, start);
  if (!obj) obj = Spawn(star, start);
  EffectShown("star");
  // The piece is not changed here. That happens in CreateEff, which the star's arrival triggers
  // after 0.35 s.
  CollectFood(obj, start, PositionOf(tile), tile);
  GiveBackAfter(obj, STAR_BACK, &Pools::List_bonus_star, Give::Bonus);
}

void EffectController::CollectFood(nw::GameObject* obj, nw::Vec3 start, nw::Vec3 end, Tile* tile) {
  // Failures are logged and go no further, so the end-of-level sequence that called this carries
  // on. Without a star no message is sent, and the piece keeps its type.
  try {
    if (!obj) throw std::runtime_error("CollectFood: no star object");
    // The path dips before it rises or falls to the piece: from a start at (1, 4) the middle point
    // has y = 2 and an x between 1 and 1.5, so the stars do not all follow one line.
    const nw::Vec3 mid{nw::Random::Range(start.x, start.x + 0.5f), start.y - 2.f, 0.f};
    nw::Handle<nw::GameObject> self(gameObject());
    Ref<Tile> target(tile);
    nw::TweenRef move = nw::tween::Path(obj, {start, mid, end}, STAR_FLIGHT);
    if (!move) throw std::runtime_error("CollectFood: the star's path could not be set up");
    // The arrival goes through a message to this object's handle, so a controller destroyed during
    // the flight is simply not called.
    move.Ease(nw::Ease::Linear).OnComplete([self, target] {
      if (nw::GameObject* o = self.Get()) o->SendMessage("CreateEff", target);
    });
  } catch (const std::exception& e) {
    nw::Log::Debug(e.what());
  }
}

void EffectController::CreateEff(Tile* posTile) {
  if (!posTile || !posTile->gameObject()) return;
  const nw::Vec3 pos = PositionOf(posTile);
  PoolingManager* p = Pool();
  nw::GameObject* obj = nullptr;
  if (p && HasObject(p->List_Effect_bonus_star))
    obj = p->GetEffectBonusFromPool(p->List_Effect_bonus_star, pos);
  if (!obj) obj = Spawn(starno, pos);
  GiveBackAfter(obj, SHOCK_TIME, &Pools::List_Effect_bonus_star, Give::Bonus);
  // The piece is changed whether or not a burst could be shown, since this call carries the game's
  // effect and the burst is only decoration.
  if (GamePlayController* gp = GamePlayController::Get()) gp->RandomTileType(posTile);
}

// ---- beams and blasts ----

void EffectController::KeepOnBoard(nw::GameObject* beam) {
  GamePlayController* gp = GamePlayController::Get();
  const MapController* map = gp ? gp->mapController.Get() : nullptr;
  if (!beam || !map) return;
  bool any = false;
  nw::Vec2 lo{0, 0}, hi{0, 0};
  for (const Ref<Grid>& r : map->gridList) {
    const Grid* g = r.Get();
    if (!g || !g->gameObject()) continue;
    const nw::Vec3 p = g->gameObject()->position(), s = g->gameObject()->lossyScale();
    // A cell counts as one unit wide at scale 1, and abs keeps a mirrored cell from swapping its
    // edges. Two cells of scale 1 at x = 0 and x = 1 give the edges -0.5 and 1.5, so the area is 2
    // wide and centred on 0.5.
    const nw::Vec2 a{p.x - std::abs(s.x) / 2, p.y - std::abs(s.y) / 2},
        b{p.x + std::abs(s.x) / 2, p.y + std::abs(s.y) / 2};
    // The first cell sets the box outright; starting from the zeros would stretch it to the world
    // origin.
    lo = any ? nw::Vec2{std::min(lo.x, a.x), std::min(lo.y, a.y)} : a;
    hi = any ? nw::Vec2{std::max(hi.x, b.x), std::max(hi.y, b.y)} : b;
    any = true;
  }
  if (!any) return;
  nw::GameObject* holder = beamClip_.Get();
  // One holder serves all beams and is made again only if it has been destroyed. Its sorting layer
  // comes from the beam that caused it to be made.
  if (!holder) {
    holder = nw::GameObject::Create("BeamClip");
    auto* clip = holder->AddComponent<nw::ClipArea>();
    if (const auto* art = beam->GetComponent<nw::SpriteRenderer>())
      clip->sortingLayerName = art->sortingLayerName;
    beamClip_ = holder;
  }
  holder->SetPosition({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0});
  if (auto* clip = holder->GetComponent<nw::ClipArea>()) clip->size = {hi.x - lo.x, hi.y - lo.y};
  // The holder is placed before the beam is attached, and the beam keeps its place in the world.
  beam->SetParent(holder, true);
}

void EffectController::CreateEffectRowBreaker(Grid* posGrid, int Xcell, int Ycell, bool left) {
  // The colour comes from the piece in the cell, so the beam must be created before that piece is
  // removed; an empty or colourless cell gives no beam.
  Tile* t = posGrid ? posGrid->GetTile() : nullptr;
  const int c = t ? ColorIndex(t->tileData.tileColor) : -1;
  if (c < 0) return;
  const auto i = static_cast<size_t>(c);
  nw::GameObject* obj = Spawn(left ? effectBreakerLeft[i] : effectBreakerRight[i], PositionOf(posGrid));
  if (!obj) return;
  KeepOnBoard(obj);
  EffectShown(left ? "beam:left" : "beam:right");
  // Time grows with distance, so beams of different lengths advance at the same speed. For 5 cells
  // the x scale ends at 1.5, and the beam is removed as soon as it is fully grown.
  const float time = static_cast<float>(Xcell) * GameConstants::SPEED_LIGHTNING_PROJECTILE_PER_GRID;
  BoardTween::ScaleTo(obj, {static_cast<float>(Xcell) * 0.3f, static_cast<float>(Ycell), 1.f}, time);
  DestroyAfter(obj, time);
}

void EffectController::CreateEffectColumnBreaker(Grid* posGrid, int Xcell, int Ycell, bool top, float angle) {
  Tile* t = posGrid ? posGrid->GetTile() : nullptr;
  const int c = t ? ColorIndex(t->tileData.tileColor) : -1;
  if (c < 0) return;
  const auto i = static_cast<size_t>(c);
  // Vertical beams reuse the row artwork, left for the top and right for the bottom, and are
  // turned by the angle the caller gives.
  nw::GameObject* obj = Spawn(top ? effectBreakerLeft[i] : effectBreakerRight[i], PositionOf(posGrid));
  if (!obj) return;
  KeepOnBoard(obj);
  EffectShown(top ? "beam:top" : "beam:bottom");
  nw::tween::Rotate(obj, angle, 0.01f);
  const bool redRight = !top && t->tileData.tileColor == TileData::TileColor::red;
  // The red beam towards the bottom is stretched a little less than the others: over 4 cells it
  // reaches an x scale of 1.32 where they reach 1.4.
  const float f = redRight ? 0.33f : 0.35f;
  const float time = static_cast<float>(Xcell) * GameConstants::SPEED_LIGHTNING_PROJECTILE_PER_GRID;
  BoardTween::ScaleTo(obj, {static_cast<float>(Xcell) * f, static_cast<float>(Ycell), 1.f}, time);
  DestroyAfter(obj, time);
}

void EffectController::CreateEffectBombBreaker(Grid* posGrid, float time) {
  Tile* t = posGrid ? posGrid->GetTile() : nullptr;
  const int c = t ? ColorIndex(t->tileData.tileColor) : -1;
  if (c < 0) return;
  nw::GameObject* obj = Spawn(effectBombBreak[static_cast<size_t>(c)], PositionOf(posGrid));
  if (!obj) return;
  EffectShown("blast");
  // The caller decides how long the blast stays, and no tween is added here.
  DestroyAfter(obj, time);
}

void EffectController::CreateXRainBow(Grid* posGrid, float time) {
  // The colour is not used, but the cell must still hold a piece for the effect to appear.
  if (!posGrid || !posGrid->GetTile()) return;
  nw::GameObject* obj = Spawn(xRainbow, PositionOf(posGrid));
  if (!obj) return;
  EffectShown("x_rainbow");
  DestroyAfter(obj, time);
}

void EffectController::CreateBombRainBow(Grid* posGrid, float time, float angle) {
  if (!posGrid || !posGrid->GetTile()) return;
  // Uses the same template as CreateXRainBow; the difference is the turn to the given angle, done
  // within 0.01 s.
  nw::GameObject* obj = Spawn(xRainbow, PositionOf(posGrid));
  if (!obj) return;
  EffectShown("bomb_rainbow");
  nw::tween::Rotate(obj, angle, 0.01f);
  DestroyAfter(obj, time);
}

// ---- rocket ----

void EffectController::CreateEffectRocket(Tile* posSource, Tile* posDest, float fireTime) {
  if (!posSource) return;
  // Colour and starting point are read now, because the source piece may be cleared during the 0.2
  // s wait. The target is read only at launch, so the rocket aims at where that piece stands then.
  const TileData::TileColor color = posSource->tileData.tileColor;
  const nw::Vec3 from = PositionOf(posSource);
  Ref<EffectController> self(this);
  Ref<Tile> dest(posDest);
  BoardTween::Delay(gameObject(), ROCKET_WAIT, [self, dest, color, from, fireTime] {
    EffectController* fx = self.Get();
    if (!fx) return;
    // Half the flight time goes to each of the two scalings, so together they last exactly as long
    // as the flight.
    nw::GameObject* obj = fx->SetColorRocket(from, color, fireTime * 0.5f);
    if (!obj) return;
    Tile* d = dest.Get();
    // If the target vanished during the wait, there is nowhere to fly and the rocket just made is
    // destroyed.
    if (!d || !d->gameObject()) {
      nw::GameObject::Destroy(obj);
      return;
    }
    const nw::Vec3 to = d->gameObject()->position();
    // Turns the direction into degrees, less 90 because the artwork points up when unrotated. A
    // target straight above gives 90 - 90 = 0, and one directly to the right gives 0 - 90 = -90.
    const float angle = std::atan2(to.y - from.y, to.x - from.x) * 57.29578f - 90.f;
    obj->SetLocalRotation(angle);
    nw::Handle<nw::GameObject> rocketObj(obj);
    nw::Handle<nw::GameObject> owner(fx->gameObject());
    // The rocket arrives fireTime after launch, which is 0.2 s later than the caller might count
    // from the call.
    nw::tween::Move(obj, to, fireTime).Ease(nw::Ease::Linear).OnComplete([owner, rocketObj] {
      if (nw::GameObject* o = owner.Get()) o->SendMessage("MoveFinish", rocketObj);
    });
  });
}

nw::GameObject* EffectController::SetColorRocket(nw::Vec3 position, TileData::TileColor colorTile,
                                                 float scaleTime) {
  const int c = ColorIndex(colorTile);
  // A source without one of the six colours has no rocket, and the caller must expect null.
  if (c < 0) return nullptr;
  nw::GameObject* obj = Spawn(rocket[static_cast<size_t>(c)], position);
  if (!obj) return nullptr;
  EffectShown("rocket");
  nw::Handle<nw::GameObject> h(obj);
  // Swells to 0.75 and then settles at 0.65, each in scaleTime; the second part starts only if the
  // rocket still exists.
  BoardTween::ScaleTo(obj, {0.75f, 0.75f, 1.f}, scaleTime, [h, scaleTime] {
    if (nw::GameObject* o = h.Get()) BoardTween::ScaleTo(o, {0.65f, 0.65f, 1.f}, scaleTime);
  });
  return obj;
}

void EffectController::MoveFinish(nw::GameObject* obj) {
  if (!obj) return;
  // The arrived rocket is squashed flat in height while it narrows, and is destroyed when that
  // ends.
  BoardTween::ScaleTo(obj, {0.3f, 0.f, 1.f}, ROCKET_SHRINK);
  DestroyAfter(obj, ROCKET_SHRINK);
}

// ---- swirl ----

nw::GameObject* EffectController::GetRotationEffect(nw::Vec3 position, float time) {
  PoolingManager* p = Pool();
  nw::GameObject* obj = p ? p->GetRotationEffect() : CreateNewRotationEffect();
  if (!obj) return nullptr;
  // CreateNewRotationEffect leaves its copy switched off, so the object has to be switched on
  // before use.
  obj->SetActive(true);
  obj->SetPosition(position);
  EffectShown("swirl");
  nw::tween::RotateBy(obj, 360.f, time).Ease(nw::Ease::Linear);
  nw::SpriteRenderer* r = obj->GetComponent<nw::SpriteRenderer>();
  nw::Handle<nw::GameObject> h(obj);
  nw::Handle<nw::SpriteRenderer> rh(r);
  // Shared by all the ways the swirl can end. It looks the pool up at that moment and destroys the
  // object if there is none.
  const auto back = [h] {
    nw::GameObject* o = h.Get();
    if (!o) return;
    if (PoolingManager* pool = Pool())
      pool->AddRotationEffectToPool(o);
    else
      nw::GameObject::Destroy(o);
  };
  // Without a renderer there is no fade whose end could trigger the return, so a plain timer of
  // the same length does it.
  if (!r) {
    BoardTween::Delay(obj, time, back);
    return obj;
  }
  // The two fades fill the turn exactly: with a time of 0.9 s the swirl brightens for 0.3 s and
  // dims to half for 0.6 s. If the renderer is lost in between, the object goes back at once.
  BoardTween::FadeTo(r, 1.f, time / 3.f, [rh, time, back] {
    if (nw::SpriteRenderer* s = rh.Get())
      BoardTween::FadeTo(s, 0.5f, 2.f * time / 3.f, back);
    else
      back();
  });
  return obj;
}

// Makes a spare that stays hidden until GetRotationEffect or another user switches it on.
nw::GameObject* EffectController::CreateNewRotationEffect() {
  nw::GameObject* obj = Spawn(rotationPrefab, nw::Vec3::zero());
  if (obj) obj->SetActive(false);
  return obj;
}

// ---- pies and brownie plates ----

void EffectController::BreakPieEffect(TileData::TileColor color, nw::Vec3 position) {
  // A colour without a slice picture ends here, before anything is reported.
  const int c = ColorIndex(color);
  if (c < 0) return;
  EffectShown("pie_slice");
  DestroyAfter(Spawn(breakPieEffectPrefab[static_cast<size_t>(c)], position), GameConstants::TIME_BREAK_PIE);
}

void EffectController::ExplodeColorPieEffect(nw::Vec3 position) {
  nw::GameObject* obj = Spawn(colorPieEffectPrefab, position);
  if (!obj) return;
  EffectShown("pie_explode");
  obj->SetLocalScale(GameConstants::EXPLODE_SCALE_BEGIN);
  // Fading to 0.64 and growing take the same time, so the picture is still partly visible when it
  // is removed.
  BoardTween::FadeTo(obj->GetComponent<nw::SpriteRenderer>(), 0.64f, GameConstants::TIME_EXPLODE_COLOR_PIE);
  nw::Handle<nw::GameObject> h(obj);
  // Removal hangs on the end of the scaling instead of a separate timer, so the object cannot go
  // before it has reached full size.
  BoardTween::ScaleTo(obj, GameConstants::EXPLODE_SCALE_END, GameConstants::TIME_EXPLODE_COLOR_PIE, [h] {
    if (nw::GameObject* o = h.Get()) nw::GameObject::Destroy(o);
  });
}

void EffectController::BreakBrowniePlateEffect(nw::Vec3 position) {
  // The report comes before the spawn, so it is made even when no template is set; the beams and
  // blasts report only once they have an object.
  EffectShown("plate_break");
  DestroyAfter(Spawn(breakBrowniePlatePrefab, position), GameConstants::TIME_BREAK_BROWNIE_PLATE);
}

void EffectController::ExplodeBrowniePlateEffect(nw::Vec3 position) {
  EffectShown("plate_explode");
  DestroyAfter(Spawn(explodeBrowniePlatePrefab, position), GameConstants::TIME_EXPLODE_BROWNIE_PLATE);
}
