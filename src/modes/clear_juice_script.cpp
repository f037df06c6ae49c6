/*
 * Carries a broken cracker layer from the board to the character and ends the mode with the
 * character's exit. MoveCrackFinish lowers the count and launches a sprite, CollectCracker flies
 * it, and the landing returns as a "ScaleItem" message that scores, refreshes the label and parks
 * the sprite. The count and the win flag change at the break, while label, points and cheering
 * wait for a landing about a second later. Delayed steps hold handles and look them up again,
 * since the character or the cracker may be gone by then.
 */
#include "modes/clear_juice_script.h"

#include "board/contance.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/grid_spawner.h"
#include "board/pooling_manager.h"
#include "modes/character_script.h"
#include "modes/coin_manager.h"
#include "platform/clip/skeleton.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/tween/tween.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

namespace {

constexpr int kPoolSize = 50;

// A cracker with no character to fly to goes back to the pool.
void Park(nw::GameObject* cracker) {
  if (!cracker) return;
  // Tweens stop before the sprite is shelved, so that a spin or scale still running does not go on
  // turning or resizing it in the pool.
  nw::tween::KillAll(cracker);
  cracker->SetRotation(0);
  if (PoolingManager* p = PoolingManager::poolingManager.Get())
    p->AddCollectedColorToPool(cracker, p->List_Effect_Cracker);
  else
    nw::GameObject::Destroy(cracker);
}

nw::Vec3 CellPosition(const Grid* g) {
  return g && g->gameObject() ? g->gameObject()->position() : nw::Vec3{};
}

}  // namespace

void Clear_JuiceScript::OnCloned(const nw::CloneMap& map) {
  // The character's own parts are remapped; crackerSpaw keeps the handle it was copied with, so a
  // clone spawns from the same template.
  countCrack = map.Remap(countCrack);
  Bg_item = map.Remap(Bg_item);
  item = map.Remap(item);
  finish = map.Remap(finish);
}

void Clear_JuiceScript::Awake() {
  RegisterMessage("ScaleItem", [this](const std::any& a) {
    // The pointer form of any_cast gives null for any other payload type, so such a message is
    // ignored instead of throwing.
    if (const auto* h = std::any_cast<nw::Handle<nw::GameObject>>(&a)) ScaleItem(h->Get());
  });
}

void Clear_JuiceScript::Start() {
  collected = false;
  // CRACK is read here once; it has to hold the level's number before Start runs.
  crackToCollect = Contance::CRACK;
  if (nw::TextRenderer* t = countCrack.Get()) t->text = std::to_string(crackToCollect);
}

void Clear_JuiceScript::MoveCrackFinish(Grid* grid) {
  // Cracker layers of a level in another mode: no character to count or eat them.
  if (!gameObject() || !gameObject()->activeInHierarchy()) return;
  // The guard keeps the count from going below 0 and raises the win flag on the step from 1 to 0.
  // A break after that still sends a cracker.
  if (crackToCollect > 0) {
    --crackToCollect;
    if (crackToCollect == 0) Contance::GAME_WIN = true;
  }
  PoolingManager* pool = PoolingManager::poolingManager.Get();
  const nw::Vec3 start = CellPosition(grid);
  const nw::Vec3 end = item ? item->position() : (gameObject() ? gameObject()->position() : nw::Vec3{});
  nw::Handle<Clear_JuiceScript> self(this);
  // With the pool empty, a new sprite is made from the template and takes off after 0.1 s; a
  // pooled one below takes off after 0.1 + 0.125 s. With the 1 s flight they land about 1.1 s and
  // 1.225 s after the break.
  if (!pool || pool->List_Effect_Cracker.empty()) {
    nw::GameObject* templ = crackerSpaw.Get();
    if (!templ) return;
    nw::GameObject* cracker = nw::GameObject::Instantiate(templ, nullptr);
    if (!cracker) return;
    cracker->SetPosition(start);
    cracker->SetRotation(0);
    cracker->SetActive(true);
    nw::tween::Scale(cracker, 0.7f, 0.1f);
    nw::Handle<nw::GameObject> c(cracker);
    nw::tween::Call(0.1f, [self, c, start, end] {
      nw::GameObject* o = c.Get();
      if (!o) return;
      Clear_JuiceScript* j = self.Get();
      if (!j) return Park(o);
      nw::tween::Spin(o, 0.5f, true);
      nw::tween::Scale(o, 0.4f, 1.f);
      j->CollectCracker(o, start, end);
    }).Target(cracker);
    return;
  }
  // A pooled cracker starts at the cell: the cell may hold no piece by now.
  nw::GameObject* cracker = pool->GetEffectBonusFromPool(pool->List_Effect_Cracker, start);
  if (!cracker) return;
  nw::Handle<nw::GameObject> c(cracker);
  nw::tween::Call(0.1f, [self, c, start, end] {
    nw::GameObject* o = c.Get();
    if (!o) return;
    if (!self.Get()) return Park(o);
    nw::tween::Scale(o, 0.4f, 1.f);
    nw::tween::Call(0.125f, [self, c, start, end] {
      nw::GameObject* p = c.Get();
      if (!p) return;
      Clear_JuiceScript* j = self.Get();
      if (!j) return Park(p);
      if (auto* r = p->GetComponent<nw::SpriteRenderer>()) r->sortingLayerName = "Effect";
      j->CollectCracker(p, start, end);
      nw::tween::Spin(p, 1.f, true);
    }).Target(o);
  }).Target(cracker);
}

void Clear_JuiceScript::CollectCracker(nw::GameObject* obj, nw::Vec3 start, nw::Vec3 end) {
  if (!obj) return;
  // The bend lies within one unit of the cell sideways and between cell and goal in height: from
  // (2, -1) to a goal at y 5, x falls in 1 to 3 and y in -1 to 5. min and max keep the range in
  // order when the goal is lower.
  const nw::Vec3 middle(nw::Random::Range(start.x - 1.f, start.x + 1.f),
                        nw::Random::Range(std::min(start.y, end.y), std::max(start.y, end.y)), 0);
  nw::Handle<nw::GameObject> character(gameObject());
  nw::Handle<nw::GameObject> c(obj);
  nw::tween::Path(obj, {middle, end}, FLIGHT_TIME).Ease(nw::Ease::OutSine).OnComplete([character, c] {
    nw::GameObject* ch = character.Get();
    if (ch && !ch->IsPendingDestroy()) {
      ch->SendMessage("ScaleItem", std::any(c));
    } else {
      Park(c.Get());  // the character has gone: not eaten
    }
  });
}

void Clear_JuiceScript::ScaleItem(nw::GameObject* obj) {
  AnimationStatePopsicle(gameObject(), "an banh", GameManager::MOVE > 10 ? "ngoi" : "lo lang", false);
  // The flag lets one pulse finish (two legs of 0.2655 s, about 0.53 s) before another starts;
  // overlapping scales would fight over the bubble's size.
  if (!collected) {
    if (nw::GameObject* b = Bg_item.Get()) {
      collected = true;
      nw::Handle<Clear_JuiceScript> self(this);
      nw::tween::Scale(b, 0.68f, 0.2655f).Loops(2, nw::LoopType::Yoyo).OnComplete([self] {
        if (Clear_JuiceScript* j = self.Get()) j->collected = false;
      });
    }
  }
  if (CoinManager* coins = CoinManager::coinManager.Get())
    coins->CoinCollectCrackerAndPopsicle(CRACKER_POINTS);
  // The label shows breaks, not landings: with 5 left and two layers broken together, both
  // landings show 3.
  if (nw::TextRenderer* t = countCrack.Get()) t->text = std::to_string(crackToCollect);
  if (Contance::GAME_WIN) {
    AnimationWinOrLose(gameObject(), "thang", true);
    // One walk-off, however many crackers land after the win; a later one is cheered and the
    // walk goes on with its clip a second later.
    if (gameObject()->activeInHierarchy()) {
      // leaving_ is passed before it is set, so the first call gets false and walks, and later
      // ones get true and stop after the clip.
      nw::Engine::Current().scheduler().Start(Leave(leaving_), gameObject());
      leaving_ = true;
    }
  }
  Park(obj);
}

nw::Sequence Clear_JuiceScript::Leave(bool walking) {
  if (nw::TextRenderer* t = countCrack.Get())
    if (t->gameObject()) t->gameObject()->SetActive(false);
  if (nw::GameObject* f = finish.Get()) f->SetActive(true);
  co_await nw::WaitSeconds{1.f};
  if (nw::GameObject* b = Bg_item.Get()) b->SetActive(false);
  if (auto* s = CharacterScript::SkeletonOf(gameObject())) s->SetAnimation(0, "di", true);
  if (walking) co_return;
  nw::GameObject* obj = gameObject();
  const nw::Vec3 p = obj->position();
  // Speed-based, so 2 is units per second, not a duration. The timer below ends the walk after 4
  // s, about 8 units along, whether or not the target is reached.
  nw::tween::Move(obj, {-10, p.y - 5, 0}, 2.f).SpeedBased().Ease(nw::Ease::Linear);
  nw::Handle<nw::GameObject> h(obj);
  nw::tween::Call(4.f, [h] {
    if (nw::GameObject* o = h.Get()) nw::GameObject::Destroy(o);
  });
}

void Clear_JuiceScript::CreateCracker() {
  PoolingManager* pool = PoolingManager::poolingManager.Get();
  if (!pool || !crackerSpaw) return;
  for (int i = 0; i < kPoolSize; ++i) {
    nw::GameObject* c = nw::GameObject::Instantiate(crackerSpaw.Get(), pool->gameObject());
    pool->AddCollectedColorToPool(c, pool->List_Effect_Cracker);
  }
}

void Clear_JuiceScript::Clear_Juice_Lose() {
  AnimationWinOrLose(gameObject(), "thua", true);
}

void Clear_JuiceScript::UpdateGraphic(Grid* grid) {
  if (!grid) return;
  GamePlayController* gp = GamePlayController::Get();
  MapController* mc = gp ? gp->mapController.Get() : nullptr;
  GridData d = grid->gridData;
  // Works on a copy: strength 2 becomes 1 and keeps its type, 1 becomes 0 and turns the cell
  // normal, and a value already at 0 is held there.
  if (--d.gridDynamicData <= 0) {
    d.gridDynamicData = 0;
    d.gridDynamicType = GridData::GridDynamicType::NORMAL_GRID;
  }
  // The spawner applies the new data when there is one; otherwise the data alone is stored on the
  // cell.
  if (GridSpawner* gs = mc ? mc->gridSpawner.Get() : nullptr)
    gs->SetGridProperties(grid, d);
  else
    grid->gridData = d;
}

void Clear_JuiceScript::AnimationWinOrLose(nw::GameObject* obj, const std::string& nameAnimation, bool loop) {
  CharacterScript::AnimationWinOrLose(obj, nameAnimation, loop);
}

void Clear_JuiceScript::AnimationStatePopsicle(nw::GameObject* obj, const std::string& nameAnimation,
                                               const std::string& nameAnimation2, bool loop) {
  CharacterScript::AnimationThen(obj, nameAnimation, nameAnimation2, loop);
}
