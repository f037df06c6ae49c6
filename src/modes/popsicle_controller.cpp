/*
 * Collects the popsicles whose cells have lost their ice and plays what follows. HandlePopsicle
 * takes the freed ones off the list and starts their flight; each landing sends "ScaleItem", which
 * lowers the count, adds points and, at zero, sends the mascot away. The win flag follows the
 * list, not the count, so it is set before the last flight lands. Delayed steps hold handles and
 * look them up again, since objects can vanish in between. PopsicleScript is a simpler counter
 * with a flight of its own.
 */
#include "modes/popsicle_controller.h"

#include <algorithm>
#include <cstdio>

#include "board/contance.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/pooling_manager.h"
#include "level/level_records.h"
#include "modes/character_script.h"
#include "modes/coin_manager.h"
#include "modes/popsicle_controller_create.h"
#include "platform/clip/skeleton.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/tween/tween.h"
#include "services/zel_debug.h"
#include "turn/map_controller.h"

void Popsicle::OnCloned(const nw::CloneMap& map) {
  // Moves the handle over to the clone's own renderer; otherwise the clone would go on drawing
  // through its source.
  render = map.Remap(render);
}

// The word must match exactly. "set_2x4" gives 2 columns and 4 rows; an unknown word returns false
// and leaves all three outputs untouched, so the caller must check the result.
bool Popsicle::ParseType(const std::string& word, PopsicleType& type, int& columns, int& rows) {
  static const struct {
    const char* word;
    PopsicleType type;
    int a, b;
  } kShapes[] = {
      {"set_1x1", PopsicleType::SET_1x1, 1, 1}, {"set_2x2", PopsicleType::SET_2x2, 2, 2},
      {"set_3x3", PopsicleType::SET_3x3, 3, 3}, {"set_4x4", PopsicleType::SET_4x4, 4, 4},
      {"set_1x2", PopsicleType::SET_1x2, 1, 2}, {"set_2x1", PopsicleType::SET_2x1, 2, 1},
      {"set_2x4", PopsicleType::SET_2x4, 2, 4}, {"set_4x2", PopsicleType::SET_4x2, 4, 2},
      {"set_3x5", PopsicleType::SET_3x5, 3, 5},
  };
  for (const auto& s : kShapes)
    if (word == s.word) {
      type = s.type;
      columns = s.a;
      rows = s.b;
      return true;
    }
  return false;
}

bool Popsicle::IsFree() const {
  // No cells means not free, or a popsicle not yet tied to its cells would be collected at once.
  if (gridList.empty()) return false;
  // One iced cell is enough to hold it: a 2x2 with three cells cleared still waits. Cells that no
  // longer exist count as cleared.
  for (const auto& g : gridList)
    if (g && g->gridData.gridDynamicType == GridData::GridDynamicType::ICE_GRID) return false;
  return true;
}

void Popsicle::SetRender(const std::string& sprite, bool enable) {
  nw::SpriteRenderer* r = render.Get();
  if (!r) return;
  r->sprite = sprite;
  r->SetEnabled(enable);
}

// This and the two setters below act on the renderer's object, in local space, and do nothing once
// the renderer is gone.
void Popsicle::SetScale(nw::Vec3 scale) {
  if (nw::SpriteRenderer* r = render.Get(); r && r->gameObject()) r->gameObject()->SetLocalScale(scale);
}

// Only z is used: the turn is in the plane of the screen.
void Popsicle::SetRotation(nw::Vec3 rotation) {
  if (nw::SpriteRenderer* r = render.Get(); r && r->gameObject())
    r->gameObject()->SetLocalRotation(rotation.z);
}

void Popsicle::SetPosition(nw::Vec3 position) {
  if (nw::SpriteRenderer* r = render.Get(); r && r->gameObject()) r->gameObject()->SetLocalPosition(position);
}

// Does not look for duplicates; RemveGridToList takes out every entry of the grid at once.
void Popsicle::AddGridToList(Grid* grid) {
  gridList.emplace_back(grid);
}

void Popsicle::RemveGridToList(Grid* grid) {
  std::erase_if(gridList, [grid](const Ref<Grid>& g) { return g.Get() == grid; });
}

Popsicle* PopsicleController::CreateNewPopsicle(const P_Popsicle& record) {
  return popsicle_build::CreateNewPopsicle(*this, record);
}

void PopsicleController::HandlePopsicle() {
  // A list that is empty from the start must not reach the last line, or a level without popsicles
  // would be won here.
  if (popsicleList.empty()) return;
  std::vector<Ref<Popsicle>> kept;
  for (auto& ref : popsicleList) {
    Popsicle* p = ref.Get();
    // An entry whose popsicle is gone drops off the list without a flight or a count.
    if (!p) continue;
    if (!p->collected && p->IsFree()) {
      p->collected = true;
      ++ZelDebug::popsicleNumber;
      // The picture's object flies when there is one, and the popsicle's own object otherwise.
      MoveObjectCollected(p->render ? p->render->gameObject() : p->gameObject());
      continue;
    }
    kept.push_back(ref);
  }
  popsicleList = std::move(kept);
  // Set as soon as the last one leaves the list. Its landing comes 0.25 + 1 + 1 = 2.25 s later,
  // and the count changes 0.05 s after that.
  if (popsicleList.empty()) Contance::GAME_WIN = true;
}

void PopsicleController::OnCloned(const nw::CloneMap& map) {
  countPopsicle = map.Remap(countPopsicle);
  item = map.Remap(item);
  ObjectPopsicle = map.Remap(ObjectPopsicle);
  finish = map.Remap(finish);
}

void PopsicleController::Awake() {
  RegisterMessage("ScaleItem", [this](const std::any& a) {
    // The payload must be exactly a Handle of GameObject; with any other type, a raw pointer
    // included, the cast gives null and the message is ignored.
    if (const auto* h = std::any_cast<nw::Handle<nw::GameObject>>(&a)) ScaleItem(h->Get());
  });
}

void PopsicleController::Start() {
  // Here the flag means that the bowl's pulse is running, unlike the flag of the same name on a
  // popsicle.
  collected = false;
  // Read once, so the level's number has to be in Contance before this component starts.
  posicleCollect = Contance::popsiclesToCollect;
  if (nw::TextRenderer* t = countPopsicle.Get()) t->text = std::to_string(posicleCollect);
}

// Three stages: a wait of 0.25 s, a swelling of 1 s with the star burst, and a flight of 1 s to
// the bowl. Each stage stops quietly if the popsicle or the controller is gone.
void PopsicleController::MoveObjectCollected(nw::GameObject* obj) {
  if (!obj) return;
  nw::Handle<nw::GameObject> h(obj);
  nw::Handle<PopsicleController> self(this);
  nw::tween::Call(0.25f, [h, self] {
    nw::GameObject* o = h.Get();
    PopsicleController* pc = self.Get();
    if (!o || !pc) return;
    pc->CreateEffectStar(o->position());
    if (auto* r = o->GetComponent<nw::SpriteRenderer>()) r->sortingLayerName = "Effect";
    const nw::Vec3 s = o->localScale();
    // Adds to the present scale instead of replacing it: 1 becomes 1.5, and a larger popsicle
    // stays larger.
    nw::tween::Scale(o, nw::Vec3(s.x + 0.5f, s.y + 0.5f, 1.2f), 1.f).Ease(nw::Ease::OutElastic);
    nw::tween::Rotate(o, 0, 0.25f);
    nw::tween::Call(1.f, [h, self] {
      nw::GameObject* p = h.Get();
      PopsicleController* c = self.Get();
      if (!p || !c) return;
      const nw::Vec3 from = p->position();
      // The path dips one unit and swerves up to one unit to either side, so popsicles freed
      // together do not fly along the same line.
      const nw::Vec3 middle(nw::Random::Range(from.x - 1.f, from.x + 1.f), from.y - 1.f, 0);
      const nw::Vec3 to = c->item ? c->item->position() : c->gameObject()->position();
      nw::Handle<nw::GameObject> controller(c->gameObject());
      nw::tween::Path(p, {middle, to}, 1.f).Ease(nw::Ease::OutSine).OnComplete([controller, h] {
        // The receiver destroys the popsicle. With the controller gone nobody would, so the
        // popsicle is then destroyed here.
        if (nw::GameObject* ctl = controller.Get())
          ctl->SendMessage("ScaleItem", std::any(h));
        else if (nw::GameObject* q = h.Get())
          nw::GameObject::Destroy(q);
      });
      nw::tween::Scale(p, nw::Vec3(1, 1, 1), 1.f);
    }).Target(o);
  }).Target(obj);
}

// Takes a burst from the pool when it holds one, else copies the template; with neither, there is
// simply no burst.
void PopsicleController::CreateEffectStar(nw::Vec3 pos) {
  PoolingManager* pool = PoolingManager::poolingManager.Get();
  nw::GameObject* burst = nullptr;
  if (pool && !pool->List_Effect_Star_Popsicle.empty()) {
    burst = pool->GetEffectBonusFromPool(pool->List_Effect_Star_Popsicle, pos);
  } else if (nw::GameObject* templ = Ef_Star_Popsicle.Get()) {
    burst = nw::GameObject::Instantiate(templ, nullptr);
    if (burst) {
      burst->SetPosition(pos);
      burst->SetRotation(0);
      burst->SetActive(true);
    }
  }
  if (!burst) return;
  nw::Handle<nw::GameObject> b(burst);
  nw::tween::Call(1.5f, [b] {
    nw::GameObject* o = b.Get();
    if (!o) return;
    // A burst copied from the template goes into the pool too, so later popsicles can reuse it.
    if (PoolingManager* p = PoolingManager::poolingManager.Get())
      p->AddBonusToPool(o, p->List_Effect_Star_Popsicle);
    else
      nw::GameObject::Destroy(o);
  });
}

void PopsicleController::ScaleItem(nw::GameObject* obj) {
  if (obj) nw::GameObject::Destroy(obj);
  // After eating, the mascot sits with 11 or more moves left and looks worried with 10 or fewer.
  AnimationStatePopsicle(ObjectPopsicle.Get(), "an kem", GameManager::MOVE > 10 ? "ngoi" : "lo lang", false);
  // A popsicle landing during the pulse does not start a second one, which would take the
  // half-scaled bowl as its resting size. The counting below runs regardless.
  if (!collected) {
    if (nw::GameObject* bowl = item.Get()) {
      collected = true;
      nw::Handle<PopsicleController> self(this);
      // Two loops of 0.2655 s, there and back: about 0.53 s in all.
      nw::tween::Scale(bowl, 0.78f, 0.2655f).Loops(2, nw::LoopType::Yoyo).OnComplete([self] {
        if (PopsicleController* p = self.Get()) p->collected = false;
      });
    }
  }
  nw::Handle<PopsicleController> self(this);
  nw::tween::Call(0.05f, [self] {
    PopsicleController* p = self.Get();
    if (!p) return;
    // The count may fall below zero when more popsicles land than the goal asks for. The text
    // stops at 0, and the points are still added.
    --p->posicleCollect;
    if (CoinManager* coins = CoinManager::coinManager.Get())
      coins->CoinCollectCrackerAndPopsicle(POPSICLE_POINTS);
    if (nw::TextRenderer* t = p->countPopsicle.Get())
      t->text = std::to_string(std::max(0, p->posicleCollect));
    if (p->posicleCollect > 0) return;
    AnimationWinOrLose(p->ObjectPopsicle.Get(), "thang", true);
    if (nw::TextRenderer* t = p->countPopsicle.Get())
      if (t->gameObject()) t->gameObject()->SetActive(false);
    if (nw::GameObject* f = p->finish.Get()) f->SetActive(true);
    // One walk-off, however many popsicles land after the last.
    if (!p->leaving_ && p->gameObject()->activeInHierarchy()) {
      // Set before the routine starts, so a landing during its first second finds it already
      // taken.
      p->leaving_ = true;
      nw::Engine::Current().scheduler().Start(p->Leave(), p->gameObject());
    }
  }).Target(gameObject());
}

nw::Sequence PopsicleController::Leave() {
  co_await nw::WaitSeconds{1.f};
  // The handles are read after the wait, because the objects may have gone during that second.
  if (nw::GameObject* bowl = item.Get()) bowl->SetActive(false);
  nw::GameObject* mascot = ObjectPopsicle.Get();
  if (!mascot) co_return;
  if (auto* s = CharacterScript::SkeletonOf(mascot)) s->SetAnimation(0, "di", true);
  // Speed based, so the 2 is units per second, not a duration: the mascot covers up to 8 units in
  // the 4 s before it is destroyed.
  nw::tween::Move(mascot, {-10, gameObject()->position().y, 0}, 2.f).SpeedBased().Ease(nw::Ease::Linear);
  nw::Handle<nw::GameObject> h(mascot);
  nw::tween::Call(4.f, [h] {
    if (nw::GameObject* o = h.Get()) nw::GameObject::Destroy(o);
  });
}

void PopsicleController::Popsicle_Lose() {
  CharacterScript::AnimationWinOrLose(ObjectPopsicle.Get(), "thua", true);
}

void PopsicleController::AnimationWinOrLose(nw::GameObject* obj, const std::string& nameAnimation,
                                            bool loop) {
  auto* s = CharacterScript::SkeletonOf(obj);
  // A clip already playing is left alone; otherwise each extra landing would restart the cheer.
  if (!s || s->CurrentName(0) == nameAnimation) return;
  // On a win the walking clip is queued behind, but only if the first clip could be set.
  if (s->SetAnimation(0, nameAnimation, loop) && Contance::GAME_WIN) s->AddAnimation(0, "di", true, 0);
}

void PopsicleController::AnimationStatePopsicle(nw::GameObject* obj, const std::string& nameAnimation,
                                                const std::string& nameAnimation2, bool loop) {
  CharacterScript::AnimationThen(obj, nameAnimation, nameAnimation2, loop);
}

// ---- PopsicleScript ----

void PopsicleScript::OnCloned(const nw::CloneMap& map) {
  countPopsicle = map.Remap(countPopsicle);
  item = map.Remap(item);
}

void PopsicleScript::Awake() {
  // Ignores the payload, so an empty one will do.
  RegisterMessage("ScaleItem", [this](const std::any&) { ScaleItem(); });
}

void PopsicleScript::Start() {
  posicleCollect = Contance::popsiclesToCollect;
  if (nw::TextRenderer* t = countPopsicle.Get()) t->text = std::to_string(posicleCollect);
}

// Turns and shrinks obj for 0.2 s, then moves it for 0.5 s, so the message goes out after 0.7 s.
// Nothing here destroys obj.
void PopsicleScript::MovePopsicleFinish(nw::GameObject* obj) {
  if (!obj) return;
  nw::tween::Rotate(obj, 0, 0.2f);
  nw::tween::Scale(obj, nw::Vec3(1, 1, 1), 0.2f);
  nw::GameObject* bowl = item.Get();
  const nw::Vec3 to = bowl ? bowl->position() : gameObject()->position();
  nw::Handle<nw::GameObject> self(gameObject());
  nw::tween::Move(obj, to, 0.5f).Delay(0.2f).Ease(nw::Ease::Linear).OnComplete([self] {
    if (nw::GameObject* o = self.Get()) o->SendMessage("ScaleItem", std::any());
  });
}

void PopsicleScript::ScaleItem() {
  AnimationStatePopsicle(gameObject(), "an kem", false);
  if (nw::GameObject* bowl = item.Get()) {
    // The second tween waits out the first's 0.3 s. Both aim at fixed scales, so the bowl comes to
    // rest at 0.5 whatever size it had.
    nw::tween::Scale(bowl, nw::Vec3(0.7f, 0.7f, 1.3f), 0.3f);
    nw::tween::Scale(bowl, nw::Vec3(0.5f, 0.5f, 1), 0.2f).Delay(0.3f);
  }
  // Lowers the count at once and without a floor, and leaves the win flag alone, unlike the
  // controller.
  --posicleCollect;
  if (nw::TextRenderer* t = countPopsicle.Get()) t->text = std::to_string(posicleCollect);
}

void PopsicleScript::AnimationStatePopsicle(nw::GameObject* obj, const std::string& nameAnimation,
                                            bool loop) {
  CharacterScript::AnimationThen(obj, nameAnimation, "ngoi", loop);
}

void PopsicleScript::AnimationWinOrLose(nw::GameObject* obj, const std::string& nameAnimation, bool loop) {
  CharacterScript::AnimationWinOrLose(obj, nameAnimation, loop);
}
