/*
 * Runs the boss fight on two clocks: the health that decides the win and the health the player
 * sees. HandleEffectGoal takes a goal piece's value off Contance::bossMaxHealth at once, launches
 * a flyer, and after HIT_DELAY lets HandleHealth change the bar, the label and finally the defeat.
 * BossDropObstacle_Blocker is the other path: it raises the controller's gameInterceptorCount,
 * puts obstacles into their cells while they are still flying, and leaves EndThrow to lower the
 * count and ask for a cascade check. Start must run before either path, because it copies the
 * goals and names the icons that hits are matched against. Delayed steps hold handles and test
 * them again, since a piece or the boss may be gone by then.
 */
#include "modes/boss_script.h"

#include <algorithm>
#include <cmath>

#include "board/contance.h"
#include "board/game_constants.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/map_utilities.h"
#include "board/pooling_manager.h"
#include "board/tile.h"
#include "board/tile_spawner.h"
#include "frontend/sound_controller.h"
#include "modes/character_script.h"
#include "pieces/fountain.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/tween/tween.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

namespace {

using List = PoolingManager::EffectList;
// Animation names handed to the skeleton, so they must match its data exactly. kIdle is only
// compared against here; the other three are played.
constexpr const char* kIdle = "ngoi";
constexpr const char* kHit = "trung nuoc qua";
constexpr const char* kDefeat = "thua";
constexpr const char* kThrow = "tung vat can";
// Obstacles fly above the board.
constexpr const char* kFlightLayer = "Item";

// An effect list filled too short on the scene object gives null here. StartFlyer then shows no
// flyer unless the pool has one, and the hit itself still counts.
nw::GameObject* At(const std::vector<nw::Handle<nw::GameObject>>& list, size_t i) {
  return i < list.size() ? list[i].Get() : nullptr;
}

// Takes the first object of the pool (shown at `at`) or makes a copy of the template there.
nw::GameObject* TakeOrMake(List* pool, nw::GameObject* templ, nw::Vec3 at) {
  // The pool comes first; the template is needed only when the pool is missing or empty. Null
  // comes back when there is neither, and callers must expect it.
  PoolingManager* p = PoolingManager::poolingManager.Get();
  if (p && pool && !pool->empty()) return p->GetEffectBonusFromPool(*pool, at);
  if (!templ) return nullptr;
  nw::GameObject* obj = nw::GameObject::Instantiate(templ, nullptr);
  if (!obj) return nullptr;
  obj->SetPosition(at);
  obj->SetRotation(0);
  obj->SetActive(true);
  return obj;
}

// `splash` selects which of the manager's two return routines is used. An object without a manager
// or pool to go back to is destroyed, so template copies do not pile up.
void GiveBack(nw::GameObject* obj, List* pool, bool splash) {
  if (!obj) return;
  PoolingManager* p = PoolingManager::poolingManager.Get();
  if (!p || !pool) {
    nw::GameObject::Destroy(obj);
    return;
  }
  if (splash)
    p->AddBonusToPool(obj, *pool);
  else
    p->AddCollectedColorToPool(obj, *pool);
}

GamePlayController* Flow() {
  return GamePlayController::Get();
}

}  // namespace

// Points the copied handles at the clone's own label, bar and panels. The effect template lists
// are not remapped and stay as copied.
void BossScript::OnCloned(const nw::CloneMap& map) {
  textPercent = map.Remap(textPercent);
  healthBar = map.Remap(healthBar);
  forground_healthBar = map.Remap(forground_healthBar);
  Goal_Boss = map.Remap(Goal_Boss);
  HealthbarBoss = map.Remap(HealthbarBoss);
  goalBoss = map.Remap(goalBoss);
}

// FinishMoveBlock is accepted only when the argument holds exactly a Ref<Tile>, which is what
// MoveObstruction sends; any_cast yields null for another type, even a plain Tile*, and the
// message is dropped.
void BossScript::Awake() {
  RegisterMessage("HitBoss", [this](const std::any&) { HitBoss(); });
  RegisterMessage("FinishMoveBlock", [this](const std::any& a) {
    if (const auto* t = std::any_cast<Ref<Tile>>(&a)) FinishMoveBlock(t->Get());
  });
}

// Relies on the level state being filled already, which MapBuilding does in its Awake. listGoal
// and Goal_Boss must be set before the last two calls, which read them. The full health is copied
// here because Contance::bossMaxHealth shrinks with every later hit.
void BossScript::Start() {
  listGoal = Entries(Contance::LIST_GOAL_OBJECT);
  if (!Goal_Boss) Goal_Boss = nw::GameObject::Create("Goal_Boss", gameObject());
  if (nw::GameObject* o = healthBar.Get()) o->SetActive(true);
  if (nw::GameObject* o = Goal_Boss.Get()) o->SetActive(true);
  maxHealth = currentHealth = Contance::bossMaxHealth;
  GetModeBossItem();
  AddColorOfGoal();
}

float BossScript::FillAmount() const {
  nw::GameObject* f = forground_healthBar.Get();
  return f ? f->localScale().x : 0.f;
}

// This word order is that of spriteColor and differs from the blue-first order of the effect
// lists, so the indexes cannot be exchanged. An unknown word or a list that is too short gives an
// empty name.
std::string BossScript::GetSpriteColor(const std::string& colorGoal) const {
  static const char* const kWords[] = {"red", "yellow", "green", "blue", "orange", "purple"};
  for (size_t i = 0; i < std::size(kWords); ++i)
    if (colorGoal == kWords[i]) return i < spriteColor.size() ? spriteColor[i] : std::string();
  return {};
}

std::string BossScript::GetSpriteObject(const std::string& objectGoal) const {
  static const char* const kWords[] = {"honey", "muffin", "cow", "coconut_2", "yogurt"};
  for (size_t i = 0; i < std::size(kWords); ++i)
    if (objectGoal == kWords[i]) return i < spriteObject.size() ? spriteObject[i] : std::string();
  return {};
}

void BossScript::GetModeBossItem() {
  nw::GameObject* icons = Goal_Boss.Get();
  if (!icons) return;
  // A goal beyond the panel's icons has no icon: it is shown nowhere and never hit.
  for (size_t i = 0; i < listGoal.size() && i < icons->childCount(); ++i) {
    nw::GameObject* icon = icons->GetChild(i);
    icon->SetActive(true);
    const P_Goal_Object& g = listGoal[i];
    const std::string& type = WordText(g.object_type_Goal_Object);
    const bool colour = type == "match_object";
    const std::string word = colour ? WordText(g.color_Goal_Object) : type;
    // The name is the key by which HandleEffectGoal finds the goal. A match_object goal of colour
    // red with value 5 gets the name "red" and the count "-5"; a muffin goal is named "muffin".
    icon->SetName(word);
    if (auto* r = icon->GetComponent<nw::SpriteRenderer>())
      r->sprite = colour ? GetSpriteColor(word) : GetSpriteObject(word);
    // Its count: the health one piece of it takes off the boss.
    if (nw::GameObject* count = icon->FindChild("Count"))
      if (auto* t = count->GetComponent<nw::TextRenderer>())
        t->text = "-" + std::to_string(g.value_Goal_Object);
  }
}

void BossScript::HandleEffect() {
  nw::GameObject* icons = Goal_Boss.Get();
  if (!icons) return;
  for (size_t i = 0; i < icons->childCount(); ++i) (void)icons->GetChild(i);
}

nw::Sequence BossScript::BossHit_HoaQua() {
  co_await nw::WaitSeconds{0.8f};
}

// Only match_object goals carry a colour to exclude. A colour word that does not parse adds
// nothing.
void BossScript::AddColorOfGoal() {
  for (const auto& g : listGoal) {
    if (TrimLevelWord(WordText(g.object_type_Goal_Object)) != "match_object") continue;
    TileData::TileColor c;
    if (Tile::TryParseTileColor(TrimLevelWord(WordText(g.color_Goal_Object)), c))
      Fountain::exceptColorList.push_back(c);
  }
}

// `type` is taken by value because the sequence outlives the call that started it. The boss and
// the piece are held by handles, as either may disappear during the wait.
nw::Sequence BossScript::HandleEffectGoal(std::string type, Tile* tile) {
  nw::Handle<BossScript> self(this);
  nw::GameObject* icons = Goal_Boss.Get();
  if (!icons) co_return;
  Ref<Tile> piece(tile);
  for (size_t i = 0; i < listGoal.size() && i < icons->childCount(); ++i) {
    // Once the level is won or the health is used up, every goal is passed over and the notice
    // ends without a hit or a wait.
    if (Contance::GAME_WIN || Contance::bossMaxHealth <= 0) continue;
    nw::GameObject* icon = icons->GetChild(i);
    if (!icon || icon->name().find(type) == std::string::npos) continue;
    // Taken off before the wait, so a second notice within the same second already sees the
    // reduced health. With 5 left and a value of 10 the rest becomes -5, GAME_WIN is set, and
    // later notices do nothing.
    Contance::bossMaxHealth -= static_cast<float>(listGoal[i].value_Goal_Object);
    if (Contance::bossMaxHealth <= 0) Contance::GAME_WIN = true;
    PoolingManager* p = PoolingManager::poolingManager.Get();
    // A honey notice for a cell left empty has no piece to fly from: the hit still shows.
    if (Tile* t = piece.Get(); t && t->gameObject()) {
      const nw::Vec3 at = t->gameObject()->position();
      // Honey and yogurt are told apart by the notice's type, because CreateEffectColor goes by
      // the piece's own type and has no case for either. Indexes 2 and 3 are the orange and purple
      // entries of both lists.
      if (type == "honey")
        StartFlyer(At(effect_Move_Color, 2), p ? &p->List_Effect_Order_Orange : nullptr,
                   At(effectHitBossColor, 2), p ? &p->List_Effect_Boss_Orange : nullptr, at);
      else if (type == "yogurt")
        StartFlyer(At(effect_Move_Color, 3), p ? &p->List_Effect_Order_Purple : nullptr,
                   At(effectHitBossColor, 3), p ? &p->List_Effect_Boss_Purple : nullptr, at);
      else
        CreateEffectColor(t);
    }
    co_await nw::WaitSeconds{HIT_DELAY};
    // From here on only `b` may be used, not `this`. The goal index is checked again because the
    // list could have changed during the wait.
    BossScript* b = self.Get();
    if (!b) co_return;
    if (i < b->listGoal.size()) b->HandleHealth(b->listGoal[i].value_Goal_Object);
    if (nw::GameObject* g = b->Goal_Boss.Get())
      if (nw::GameObject* ic = g->GetChild(i)) b->ScaleItem(ic);
    // One notice scores one goal: the first icon whose name contains the type ends the search,
    // even if a later one would match too.
    co_return;
  }
}

void BossScript::CreateEffectColor(Tile* tile) {
  if (!tile || !tile->gameObject()) return;
  PoolingManager* p = PoolingManager::poolingManager.Get();
  using T = TileData::TileType;
  const nw::Vec3 at = tile->gameObject()->position();
  switch (tile->tileData.tileType) {
    case T::match_object: {
      static List PoolingManager::*const kFlyers[] = {
          &PoolingManager::List_Effect_Order_Blue,   &PoolingManager::List_Effect_Order_Green,
          &PoolingManager::List_Effect_Order_Orange, &PoolingManager::List_Effect_Order_Purple,
          &PoolingManager::List_Effect_Order_Red,    &PoolingManager::List_Effect_Order_Yellow};
      static List PoolingManager::*const kSplashes[] = {
          &PoolingManager::List_Effect_Boss_Blue,   &PoolingManager::List_Effect_Boss_Green,
          &PoolingManager::List_Effect_Boss_Orange, &PoolingManager::List_Effect_Boss_Purple,
          &PoolingManager::List_Effect_Boss_Red,    &PoolingManager::List_Effect_Boss_Yellow};
      // The colour's numeric value indexes both pool tables and both template lists, so all four
      // must keep the same order as the enum. A value outside the six colours leaves without an
      // effect.
      const size_t c = static_cast<size_t>(tile->tileData.tileColor);
      if (c >= std::size(kFlyers)) return;
      StartFlyer(At(effect_Move_Color, c), p ? &(p->*kFlyers[c]) : nullptr, At(effectHitBossColor, c),
                 p ? &(p->*kSplashes[c]) : nullptr, at);
      break;
    }
    case T::muffin:
      // Neither a splash template nor a splash pool is passed, so a muffin's flyer is simply
      // returned at the end of its delay.
      StartFlyer(At(effectHitBossType, 0), p ? &p->List_Effect_Order_Muffin : nullptr, nullptr, nullptr, at);
      break;
    case T::cow:
      StartFlyer(At(effectHitBossType, 1), p ? &p->List_Effect_Boss_Cow : nullptr, At(effectHitBossColor, 6),
                 p ? &p->List_Effect_Boss_White : nullptr, at);
      break;
    case T::coconut_2:
      StartFlyer(At(effectHitBossType, 2), p ? &p->List_Effect_Order_White : nullptr,
                 At(effectHitBossColor, 6), p ? &p->List_Effect_Boss_White : nullptr, at);
      break;
    default:
      break;  // a special piece of a goal colour: the hit counts without a flyer
  }
}

void BossScript::StartFlyer(nw::GameObject* flyerTemplate, List* flyerPool, nw::GameObject* splashTemplate,
                            List* splashPool, nw::Vec3 at) {
  nw::GameObject* flyer = TakeOrMake(flyerPool, flyerTemplate, at);
  if (!flyer) return;
  const nw::Vec3 boss = gameObject()->position();
  // The flight ends at a random point over the boss. For a boss at (0, 5) that is x from -0.5 to
  // 0.5 and y from 6 to 6.5.
  const nw::Vec3 end(nw::Random::Range(boss.x - 0.5f, boss.x + 0.5f),
                     nw::Random::Range(boss.y + 1.f, boss.y + 1.5f), 0);
  CollectFood(flyer, at, end);
  nw::Handle<nw::GameObject> f(flyer);
  nw::Handle<nw::GameObject> splashT(splashTemplate);
  // The flight takes 0.9 s, so the flyer rests for 0.1 s before the splash replaces it, at the
  // moment the bar changes. The splash takes its position from the flyer, so the flyer is given
  // back last.
  nw::tween::Call(HIT_DELAY, [f, flyerPool, splashT, splashPool] {
    nw::GameObject* o = f.Get();
    if (!o) return;
    if (splashT || (splashPool && !splashPool->empty())) {
      if (nw::GameObject* s = TakeOrMake(splashPool, splashT.Get(), o->position())) {
        nw::Handle<nw::GameObject> sh(s);
        nw::tween::Call(SPLASH_TIME, [sh, splashPool] { GiveBack(sh.Get(), splashPool, true); }).Target(s);
      }
    }
    GiveBack(o, flyerPool, false);
  }).Target(flyer);
}

void BossScript::CollectFood(nw::GameObject* obj, nw::Vec3 start, nw::Vec3 end) {
  if (!obj) return;
  const nw::Vec3 middle(nw::Random::Range(-1.5f, 1.5f), nw::Random::Range(start.y + 0.5f, end.y), 0);
  nw::Handle<nw::GameObject> boss(gameObject());
  nw::tween::Path(obj, {middle, end}, FLIGHT_TIME).Ease(nw::Ease::Linear).OnComplete([boss] {
    if (nw::GameObject* b = boss.Get()) b->SendMessage("HitBoss");
  });
}

// Changes only what is displayed; the win was decided earlier in HandleEffectGoal. With maxHealth
// 115 a hit of 5 lowers the percentage by about 4.35, so the label goes from 100% to 96% and the
// bar's x scale from 1 to about 0.957.
void BossScript::HandleHealth(int value) {
  const float v = static_cast<float>(value);
  if (currentHealth > 0) {
    const int spawn = Contance::bossScripts.spawn_time_B;
    // With spawn_time_B at 0 the hit sound always plays. Otherwise it stops just before a throw:
    // for a value of 5, SPAW_TIME 3 still plays it (4 < 5) and SPAW_TIME 4 does not (5 < 5).
    if (spawn == 0 || (GameManager::SPAW_TIME + 1 < spawn && !Contance::GAME_WIN))
      if (SoundController* s = SoundController::sound.Get()) s->AttackedBoss(0.25f);
    currentHealth -= v;
    if (maxHealth != 0) currentPercent -= v / maxHealth * 100.f;
    if (nw::TextRenderer* t = textPercent.Get()) {
      // "0%" is kept for a beaten boss: while health remains, anything below one percent shows as
      // "1%".
      if (currentHealth <= 0)
        t->text = "0%";
      else if (currentPercent < 1)
        t->text = "1%";
      else
        t->text = std::to_string(static_cast<int>(std::nearbyint(currentPercent))) + "%";
    }
    if (nw::GameObject* f = forground_healthBar.Get(); f && maxHealth != 0) {
      nw::Vec3 s = f->localScale();
      s.x = std::clamp(s.x - v / maxHealth, 0.f, 1.f);
      f->SetLocalScale(s);
    }
  }
  if (currentHealth > 0) {
    auto* skeleton = CharacterScript::SkeletonOf(gameObject());
    // The hit animation starts only from idle, so it does not cut off a throw or a hit that is
    // still playing.
    if (skeleton && skeleton->CurrentName(0) == kIdle) AnimationHitBoss(gameObject(), kHit, false);
  } else if (!dead_) {
    dead_ = true;
    nw::Handle<BossScript> self(this);
    nw::tween::Call(0.1f, [self] {
      if (BossScript* b = self.Get()) b->Die();
    }).Target(gameObject());
  }
}

void BossScript::Die() {
  if (SoundController* s = SoundController::sound.Get()) s->BossDied();
  AnimationWinOrLose(gameObject(), kDefeat, false);
  nw::GameObject* bar = HealthbarBoss.Get();
  // The bar's height is read before the bar starts to move, since the goal panel's target depends
  // on it: a bar at y 3 sends the panel to y -2. Without a bar the height counts as 0.
  float barY = 0;
  if (bar) {
    barY = bar->position().y;
    nw::tween::Rotate(bar, -45, 0.3f);
    nw::tween::Move(bar, {2, -5, bar->position().z}, 1.f);
    nw::Handle<nw::GameObject> h(bar);
    nw::tween::Call(1.f, [h] {
      if (nw::GameObject* o = h.Get()) nw::GameObject::Destroy(o);
    });
  }
  if (nw::GameObject* panel = goalBoss.Get()) {
    nw::tween::Move(panel, {5, barY - 5, panel->position().z}, 1.f);
    nw::Handle<nw::GameObject> h(panel);
    nw::tween::Call(1.f, [h] {
      if (nw::GameObject* o = h.Get()) nw::GameObject::Destroy(o);
    });
  }
}

// The second tween is delayed by exactly the length of the first, so the icon grows for 0.4 s and
// then settles for 0.3 s. It ends at (1, 1, 0.6) whatever scale it had before.
void BossScript::ScaleItem(nw::GameObject* obj) {
  if (!obj) return;
  nw::tween::Scale(obj, nw::Vec3(1.3f, 1.3f, 0.7f), 0.4f).Ease(nw::Ease::InBack);
  nw::tween::Scale(obj, nw::Vec3(1, 1, 0.6f), 0.3f).Delay(0.4f).Ease(nw::Ease::OutBack);
}

void BossScript::AnimationHitBoss(nw::GameObject* obj, const std::string& nameAnimation, bool loop) {
  CharacterScript::AnimationHit(obj, nameAnimation, loop);
}

void BossScript::AnimationWinOrLose(nw::GameObject* obj, const std::string& nameAnimation, bool loop) {
  CharacterScript::AnimationWinOrLose(obj, nameAnimation, loop);
}

// ---- obstacle drops ----

TileData::TileColor BossScript::getRandomTileColor() {
  // The upper bound is excluded, as the list pick in GetRandomGrid also requires, so the result is
  // a valid colour index.
  return static_cast<TileData::TileColor>(nw::Random::Range(0, TileData::TILE_COLOR_COUNT));
}

void BossScript::RandomColorTile(Tile* tile) {
  if (tile) tile->tileData.tileColor = getRandomTileColor();
}

// An ice_cage is a modifier on an ordinary match piece, so it needs a colour and both renderers;
// the other three words are tile types of their own. Renderers are set last, after the data they
// show. Any other word leaves the tile unchanged.
void BossScript::SetDataTile(Tile* tile, const std::string& objType) {
  if (!tile) return;
  GamePlayController* gp = Flow();
  MapController* mc = gp ? gp->mapController.Get() : nullptr;
  TileSpawner* spawner = mc ? mc->tileSpawner.Get() : nullptr;
  if (objType == "ice_cage") {
    tile->SetTileType(TileData::TileType::match_object);
    tile->SetTileModifierType(objType);
    tile->SetData(Contance::bossScripts.data_B);
    RandomColorTile(tile);
    if (spawner) {
      spawner->SetTileMainRender(tile);
      spawner->SetTileEnhanceRender(tile);
    }
  } else if (objType == "sugar" || objType == "muffin" || objType == "yogurt") {
    tile->SetTileType(std::string_view(objType));
    tile->SetData(Contance::bossScripts.data_B);
    if (spawner) spawner->SetTileMainRender(tile);
  }
}

// Draws at random up to MAX_RESET times rather than scanning, so null can come back even though a
// usable cell exists. The chosen cell goes into listGridTemp, which keeps a second obstacle of the
// same throw off it.
Grid* BossScript::GetRandomGrid(const std::vector<Index>& list) {
  GamePlayController* gp = Flow();
  MapController* mc = gp ? gp->mapController.Get() : nullptr;
  if (list.empty() || !mc) return nullptr;
  for (int tries = 0; tries < GameConstants::MAX_RESET; ++tries) {
    const Index& at = list[static_cast<size_t>(nw::Random::Range(0, static_cast<int>(list.size())))];
    const long i = static_cast<long>(at.col) + static_cast<long>(at.row) * Contance::width;
    // The column needs its own test because a bad one can still give a valid index: with width 9,
    // column 9 of row 0 gives 9, which is column 0 of row 1.
    if (at.col < 0 || at.col >= Contance::width || i < 0 || static_cast<size_t>(i) >= mc->gridList.size())
      continue;
    Grid* g = mc->gridList[static_cast<size_t>(i)].Get();
    if (!g || g->gridData.gridType == GridData::GridType::NULL_GRID) continue;
    if (std::any_of(listGridTemp.begin(), listGridTemp.end(),
                    [g](const Ref<Grid>& r) { return r.Get() == g; }))
      continue;
    const Tile* t = g->GetTile();
    if (!t || t->tileData.tileType != TileData::TileType::match_object ||
        t->tileData.tileModifierType != TileData::TileModifierType::none)
      continue;
    listGridTemp.emplace_back(g);
    return g;
  }
  return nullptr;
}

void BossScript::BossDropObstacle_Blocker() {
  GamePlayController* gp = Flow();
  if (Contance::bossScripts.quantity_B < 1 || GameManager::MOVE < 1 || Contance::GAME_WIN || !gp) {
    // Nothing thrown: the pending drop is over, or the move check would stay off.
    Contance::BOSS_DROP_BLOCK = false;
    return;
  }
  MapController* mc = gp->mapController.Get();
  PoolingManager* pool = PoolingManager::poolingManager.Get();
  // Holds the board until EndThrow lowers the count again. EndThrow is scheduled below even if no
  // obstacle finds a target, so the two stay balanced.
  ++gp->gameInterceptorCount;
  if (SoundController* s = SoundController::sound.Get()) s->BossDropItem();
  AnimationHitBoss(gameObject(), kThrow, false);
  listGridTemp.clear();
  const float bossY = gameObject()->position().y;
  const std::string word = WordText(Contance::bossScripts.object_type_B);
  for (int n = 0; n < Contance::bossScripts.quantity_B; ++n) {
    Grid* cell = nullptr;
    if (HasEntries(Contance::LIST_INDEX_BLOCKER)) {
      cell = GetRandomGrid(Entries(Contance::LIST_INDEX_BLOCKER));
    } else if (mc) {
      cell = MapUtilities::GetRandomGridBossDrop(mc->gridList, listGridTemp);
      // This picker is given the used cells but the new one is recorded here, whereas
      // GetRandomGrid records its own choice.
      if (cell) listGridTemp.emplace_back(cell);
    }
    // No target left for this obstacle: it is not thrown; the throw still ends as planned.
    if (!cell || !pool) continue;
    // Must be read before SetTile, after which the cell holds the obstacle. The old piece loses
    // its link to the cell but stays in place until the obstacle has landed on it, and only then
    // goes to the pool.
    Tile* old = cell->GetTile();
    Tile* obstacle = pool->GetTile();
    if (!obstacle || !obstacle->gameObject()) continue;
    if (auto* r = obstacle->mainRender.Get()) r->sortingLayerName = kFlightLayer;
    if (auto* r = obstacle->enhanceRender.Get()) r->sortingLayerName = kFlightLayer;
    SetDataTile(obstacle, word);
    cell->SetTile(obstacle, false);
    if (old) old->grid.Reset();
    obstacle->gameObject()->SetPosition({0, bossY + 0.5f, -9});
    if (auto* r = obstacle->mainRender.Get())
      nw::tween::Tint(r, nw::Color(220 / 255.f, 220 / 255.f, 220 / 255.f, 1), 0.01f);
    // An empty cell is the target itself.
    const nw::Vec3 end =
        old && old->gameObject() ? old->gameObject()->position() : cell->gameObject()->position();
    MoveObstruction(obstacle, {0, bossY + 0.8f, -9}, end);
    Ref<Tile> o(obstacle);
    Ref<Tile> oldRef(old);
    nw::tween::Call(THROW_TIME, [o, oldRef] {
      Tile* was = oldRef.Get();
      if (!was) return;
      if (Tile* ob = o.Get(); ob && ob->gameObject()) ob->gameObject()->SetLocalPosition({0, 0, 0});
      if (PoolingManager* p = PoolingManager::poolingManager.Get())
        p->AddTileToPool(was);
      else if (was->gameObject())
        nw::GameObject::Destroy(was->gameObject());
    });
  }
  nw::Handle<BossScript> self(this);
  nw::tween::Call(THROW_TIME, [self] {
    if (BossScript* b = self.Get()) b->EndThrow();
  });
  listGridTemp.clear();
}

void BossScript::EndThrow() {
  GamePlayController* gp = Flow();
  if (gp) {
    // The count is never taken below zero, should something else have reset it during the throw.
    if (gp->gameInterceptorCount > 0) --gp->gameInterceptorCount;
    if (MapController* mc = gp->mapController.Get()) {
      mc->HideHelp();
      mc->isProcessing = true;
    }
    gp->helpDelay = GameConstants::TIME_DELAY_BEFORE_SHOWING_HELP;
    gp->cascadeFlag = true;
  }
  // Cleared even without a controller, because a flag left set would keep the move check off.
  Contance::BOSS_DROP_BLOCK = false;
}

void BossScript::MoveObstruction(Tile* obj, nw::Vec3 start, nw::Vec3 end) {
  if (!obj || !obj->gameObject()) return;
  // The bounds are sorted so that the random height gets a valid range whether the target lies
  // above or below the start. The middle depth of -4.5 is half of the starting -9.
  const float lo = std::min(start.y, end.y), hi = std::max(start.y, end.y);
  const nw::Vec3 middle(nw::Random::Range(-1.f, 1.f), nw::Random::Range(lo, hi), -4.5f);
  nw::Handle<nw::GameObject> boss(gameObject());
  Ref<Tile> o(obj);
  obj->gameObject()->SetPosition(start);
  nw::tween::Path(obj->gameObject(), {middle, end}, OBSTACLE_FLIGHT)
      .Ease(nw::Ease::Linear)
      .OnComplete([boss, o] {
        if (nw::GameObject* b = boss.Get()) b->SendMessage("FinishMoveBlock", std::any(o));
      });
}

void BossScript::FinishMoveBlock(Tile* obj) {
  // Reached when the 1 s flight ends, just before EndThrow at 1.01 s; until then the interceptor
  // count still holds the board.
  Contance::BOSS_DROP_BLOCK = false;
  if (!obj || !obj->gameObject()) return;
  Ref<Tile> o(obj);
  nw::tween::Call(0.2f, [o] {
    Tile* t = o.Get();
    if (!t || !t->gameObject()) return;
    nw::tween::Scale(t->gameObject(), nw::Vec3(1.3f, 1.3f, 1), 0.2f);
    // Starts 0.02 s before the growth ends. Tint and sorting layer, changed for the flight, go
    // back to normal here, and the piece is at its usual size about 0.48 s after landing.
    nw::tween::Call(0.18f, [o] {
      Tile* u = o.Get();
      if (!u || !u->gameObject()) return;
      if (auto* r = u->mainRender.Get()) {
        nw::tween::Tint(r, nw::Color::white(), 0.01f);
        r->sortingLayerName = "Tile";
      }
      if (auto* r = u->enhanceRender.Get()) r->sortingLayerName = "Tile";
      nw::tween::Scale(u->gameObject(), nw::Vec3(1, 1, 1), 0.1f);
    }).Target(t->gameObject());
  }).Target(obj->gameObject());
}
