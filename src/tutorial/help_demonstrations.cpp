// The tutorial's moving pictures: each dialog lesson plays its move over and over in the dialog
// (pieces slide, burst, specials and effects appear, the picture resets), and level 13 throws two
// blockers from the boss onto the board. A demonstration is a chain of delayed calls bound to the
// tutorial object; a stage that checks goes on only while the lesson is at its first step, so the
// chain restores the pictures and stops by itself once the lesson has moved on.
#include <algorithm>
#include <any>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "board/contance.h"
#include "platform/clip/skeleton.h"
#include "platform/engine/random.h"
#include "platform/engine/render.h"
#include "platform/tween/tween.h"
#include "tutorial/help_game.h"

namespace {

using nw::GameObject;
using nw::Vec3;

constexpr nw::Vec2 kUp{0, 1}, kDown{0, -1}, kLeft{-1, 0}, kRight{1, 0};
constexpr float kBurstLife = 0.75f;
constexpr float kBlastLife = 0.5f;
constexpr float kBlockerLife = 0.85f;
constexpr float kRadToDeg = 57.29578f;
constexpr const char* kEffectLayer = "Dialog";
constexpr int kEffectOrder = 20;

// Null entries are skipped, so a stage can list pictures that the dialog does not have.
void On(std::initializer_list<GameObject*> objs, bool on) {
  for (GameObject* o : objs)
    if (o) o->SetActive(on);
}

void SetX(GameObject* o, float x) {
  if (o) o->SetLocalPosition({x, o->localPosition().y, o->localPosition().z});
}
void SetY(GameObject* o, float y) {
  if (o) o->SetLocalPosition({o->localPosition().x, y, o->localPosition().z});
}
// Coordinates here and in SetX and SetY are local to the parent, whereas Slide works in world
// units. The stages use these setters after a slide to put the picture on its exact place.
void SetAt(GameObject* o, float x, float y) {
  if (o) o->SetLocalPosition({x, y, o->localPosition().z});
}
void MoveBy(GameObject* o, float dx, float dy) {
  if (o) SetAt(o, o->localPosition().x + dx, o->localPosition().y + dy);
}

void ShowPicture(GameObject* o, const std::string& sprite) {
  if (nw::SpriteRenderer* r = o ? o->GetComponent<nw::SpriteRenderer>() : nullptr) r->sprite = sprite;
}

void DestroyAfter(GameObject* o, float seconds) {
  if (!o) return;
  // The timer holds a handle and not the pointer, because the object may be destroyed by other
  // code before the time is up.
  nw::Handle<GameObject> h(o);
  nw::tween::Call(seconds, [h] {
    if (GameObject* g = h.Get()) GameObject::Destroy(g);
  }).Target(o);
}

nw::SkeletonAnimation* Skeleton(GameObject* o) {
  return o ? o->GetComponentInChildren<nw::SkeletonAnimation>(true) : nullptr;
}

GameObject* Child(const nw::Handle<GameObject>& group, size_t i) {
  GameObject* g = group.Get();
  return g ? g->GetChild(i) : nullptr;
}

}  // namespace

// ---- building blocks ----

void HelpGame::RegisterDemonstrationMessages() {
  // The pointer form of any_cast gives null for a payload of another type, so such a message is
  // ignored instead of throwing.
  RegisterMessage("MoveFinish", [this](const std::any& a) {
    if (auto* h = std::any_cast<nw::Handle<GameObject>>(&a)) MoveFinish(h->Get());
  });
  // A blocker that lands is done with.
  RegisterMessage("FinishMoveBlock", [](const std::any& a) {
    if (auto* h = std::any_cast<nw::Handle<GameObject>>(&a))
      if (GameObject* o = h->Get()) GameObject::Destroy(o);
  });
}

// Runs a stage after a delay. The stage receives the tutorial as its argument, looked up through a
// handle when the time comes, so stages should use that argument and not capture this. Nothing is
// scheduled when the component has no object.
void HelpGame::Later(float seconds, std::function<void(HelpGame&)> stage) {
  GameObject* self = gameObject();
  if (!self) return;
  nw::Handle<HelpGame> h(this);
  nw::tween::Call(seconds, [h, stage = std::move(stage)] {
    if (HelpGame* g = h.Get()) stage(*g);
  }).Target(self);
}

// The slide takes 0.25 s and ends at z = 0. A stage that corrects the picture's position must come
// later than that; the ones here wait 0.5 s.
void HelpGame::Slide(GameObject* obj, nw::Vec2 direction, float distance) {
  if (!obj) return;
  const Vec3 p = obj->position();
  nw::tween::Move(obj, {p.x + direction.x * distance, p.y + direction.y * distance, 0}, 0.25f)
      .Ease(nw::Ease::Linear);
}

// Makes a copy of the template under tf, where Btn_Continue clears it. A life of 0 sets no timer,
// so the caller has to end the effect itself, as the rocket does through MoveFinish.
GameObject* HelpGame::Effect(GameObject* templ, Vec3 at, float life) {
  if (!templ) return nullptr;
  GameObject* e = GameObject::Instantiate(templ, tf.Get());
  e->SetPosition(at);
  e->SetActive(true);
  if (auto* r = e->GetComponent<nw::SpriteRenderer>()) {
    r->sortingLayerName = kEffectLayer;
    r->sortingOrder = kEffectOrder;
  }
  if (life > 0) DestroyAfter(e, life);
  return e;
}

// The picture is switched off and not destroyed, because the reset stage of the same demonstration
// switches it on again.
void HelpGame::Burst(GameObject* at) {
  if (!at) return;
  Effect(Effect_Food.Get(), at->position(), kBurstLife);
  at->SetActive(false);
}

void HelpGame::CreateEffectRocket(GameObject* posSource, GameObject* posDest, float fireTime) {
  if (!posSource || !posDest) return;
  const Vec3 from = posSource->position(), to = posDest->position();
  GameObject* rocket = Effect(Rocket.Get(), from, 0);
  if (!rocket) return;
  // At rotation 0 the rocket's picture points up, while atan2 counts from the right. A target
  // straight above gives 90 - 90 = 0, and one straight to the right gives 0 - 90 = -90.
  rocket->SetRotation(std::atan2(to.y - from.y, to.x - from.x) * kRadToDeg - 90.f);
  // The rocket swells to 0.75 and, after the 0.2 s this takes, settles at 0.65 while it is still
  // flying.
  nw::tween::Scale(rocket, {0.75f, 0.75f, 1}, 0.2f);
  nw::tween::Scale(rocket, {0.65f, 0.65f, 1}, 0.2f).Delay(0.2f);
  nw::Handle<HelpGame> self(this);
  nw::Handle<GameObject> r(rocket);
  // Bound to the rocket: one destroyed on the way (Continue clears tf) never arrives.
  nw::tween::Move(rocket, to, fireTime).Ease(nw::Ease::Linear).OnComplete([self, r] {
    HelpGame* g = self.Get();
    if (GameObject* o = g ? g->gameObject() : nullptr) o->SendMessage("MoveFinish", r);
  });
}

// The end of the rocket's flight, reached by the message of the same name. The rocket is squashed
// and removed within 0.21 s, and obj5 spins for one second before it takes its new picture.
void HelpGame::MoveFinish(GameObject* obj) {
  if (obj) {
    nw::tween::Scale(obj, {0.3f, 0, 1}, 0.21f);
    DestroyAfter(obj, 0.21f);
  }
  GameObject* target = obj5.Get();
  if (!target) return;
  nw::TweenRef spin = nw::tween::Spin(target, 0.5f, true);
  // The spin is stopped before the rotation is set to 0, since a running spin would turn the
  // target again. The lambda is mutable because Kill is called on its own copy of the reference.
  Later(1.f, [spin](HelpGame& g) mutable {
    spin.Kill();
    if (GameObject* o = g.obj5.Get()) {
      o->SetLocalRotation(0);
      ShowPicture(o, g.ColumBreak_Obj5);
    }
  });
}

void HelpGame::MoveObstruction(GameObject* obj, Vec3 start, Vec3 end) {
  if (!obj) return;
  // Range gets its bounds in rising order whichever end is higher. From y = 4 down to y = 0 the
  // middle point falls between 0 and 4, and its x within 1 of the centre, so two throws with the
  // same ends take different paths.
  const float low = std::min(start.y, end.y), high = std::max(start.y, end.y);
  const Vec3 middle{nw::Random::Range(-1.f, 1.f), nw::Random::Range(low, high), -4.5f};
  obj->SetPosition(start);
  nw::Handle<HelpGame> self(this);
  nw::Handle<GameObject> o(obj);
  // The path is the blocker's own: destroyed before it lands (it always is), the tween dies with
  // it and no landing is reported; a landing goes only to a live tutorial.
  nw::tween::Path(obj, {start, middle, end}, 1.f).Ease(nw::Ease::Linear).OnComplete([self, o] {
    HelpGame* g = self.Get();
    if (GameObject* t = g ? g->gameObject() : nullptr) t->SendMessage("FinishMoveBlock", o);
  });
  DestroyAfter(obj, kBlockerLife);
}

// ---- start and end ----

void HelpGame::StartDemonstration(int level) {
  // Lays out the pictures for the first round. The later rounds do not come back here: the last
  // stage of each chain restores the layout itself, so a position changed here must be changed
  // there too.
  GameObject* canvas = obj2 ? obj2->parent() : nullptr;
  // Neighbouring pictures stand 47.5 local units apart, as in the heights 55.5, 103 and 150.5. An
  // offset of (0, 47.5) is therefore one place up and (95, 0) two places to the right.
  auto copyOfObj2 = [&](float dx, float dy) -> GameObject* {
    GameObject* src = obj2.Get();
    if (!src) return nullptr;
    GameObject* c = GameObject::Instantiate(src, canvas);
    c->SetLocalPosition(src->localPosition() + Vec3{dx, dy, 0});
    nw::tween::Scale(c, {1, 1, 1}, 0.01f);
    return c;
  };
  switch (level) {
    case 2:
      MoveObjLevel_2();
      break;
    case 3:
      On({obj_move.Get(), obj4.Get(), obj5.Get()}, false);
      ShowPicture(obj2.Get(), RowBreak_Obj);
      ShowPicture(obj3.Get(), ColumBreak_Obj5);
      MoveObjLevel_3();
      break;
    case 5: {
      // The copies are made first and turned into bees afterwards, so obj2 keeps its own picture.
      // obj5 then goes directly above copy b.
      GameObject* a = copyOfObj2(0, 47.5f);
      GameObject* b = copyOfObj2(95, 0);
      ShowPicture(a, bee);
      ShowPicture(b, bee);
      ShowPicture(obj3.Get(), bee);
      if (obj2 && obj5) obj5->SetLocalPosition(obj2->localPosition() + Vec3{95, 47.5f, 0});
      MoveObjLevel_5(a, b);
      break;
    }
    case 7:
      On({obj5.Get(), obj2.Get()}, false);
      MoveBy(obj3.Get(), 47.5f, 47.5f);
      MoveObjLevel_7();
      break;
    case 8:
      // obj_move starts one place above the gap: dropping 47.5 from 103 brings it to (23.5, 55.5),
      // right beside obj4 at 71 and obj5 at 118.5.
      SetAt(obj4.Get(), 71, 55.5f);
      SetAt(obj5.Get(), 118.5f, 55.5f);
      SetAt(obj_move.Get(), 23.5f, 103);
      MoveObjLevel_8();
      break;
    case 13:
      if (nw::SkeletonAnimation* s = Skeleton(Boss.Get()))
        s->SetAnimation(0, std::string(Contance::HAPPY), true);
      MoveObjLevel_13();
      break;
    case 14:
      // Children 1 to 9 of the group become crackers. Child 0, which level 7 uses as the popsicle,
      // is hidden.
      for (size_t i = 1; i <= 9; ++i) ShowPicture(Child(modepopsicle, i), cracker);
      On({Child(modepopsicle, 0), obj_move.Get(), obj5.Get()}, false);
      SetAt(obj3.Get(), 23.5f, 55.5f);
      MoveObjLevel_14();
      break;
    case 16: {
      // obj2 gets the muffin picture before it is copied below, so the copy shows a muffin as
      // well.
      ShowPicture(obj2.Get(), muffin);
      ShowPicture(obj_move.Get(), muffin);
      MoveBy(obj_move.Get(), 47.5f, 0);
      MoveBy(obj5.Get(), -95, 0);
      MoveObjLevel_16(copyOfObj2(0, 47.5f));
      break;
    }
    case 161:
      On({obj2.Get(), obj5.Get()}, false);
      On({color_Pie.Get()}, true);
      MoveObjLevel_161();
      break;
    case 181:
      On({obj2.Get(), obj5.Get(), obj_move.Get()}, false);
      ShowPicture(obj3.Get(), color_changer);
      MoveObjLevel_181();
      break;
    default:
      break;
  }
}

// Level 13 alone needs work at its end: blockers may still be in flight and the boss is still
// playing its throwing animations. A blocker that has already gone leaves an empty handle and is
// skipped.
void HelpGame::EndDemonstration(int level) {
  if (level != 13) return;
  for (GameObject* b : {blocker1.Get(), blocker2.Get()})
    if (b) GameObject::Destroy(b);
  if (nw::SkeletonAnimation* s = Skeleton(Boss.Get())) s->SetAnimation(0, std::string(Contance::NGOI), true);
}

// ---- the levels ----

void HelpGame::MoveObjLevel_2() {
  Later(1, [](HelpGame& g) {
    // This test stops the loop: once the lesson has left step 0, no further stage is scheduled.
    // The other level chains begin their rounds with the same test.
    if (g.step != 0) return;
    g.Slide(g.obj_move.Get(), kDown);
    g.Later(0.5f, [](HelpGame& g) {
      GameObject* m = g.obj_move.Get();
      SetY(m, 103);
      if (g.step != 0) return;
      if (m) {
        const Vec3 p = m->position();
        // The rocket and the bursts below read the position in this same stage, before the 0.01 s
        // move has lifted the picture by 0.475. The lift prepares the next round while the picture
        // is hidden.
        nw::tween::Move(m, {p.x, p.y + 0.475f, 0}, 0.01f).Ease(nw::Ease::Linear);
      }
      g.CreateEffectRocket(m, g.obj5.Get(), 0.5f);
      for (GameObject* o : {m, g.obj2.Get(), g.obj3.Get(), g.obj4.Get()}) g.Burst(o);
      // The reset must come after the rocket's whole show: 0.5 s of flight plus 1 s of spin is 1.5
      // s, well within these 3 s. A shorter wait would let MoveFinish change obj5 after it was
      // reset.
      g.Later(3, [](HelpGame& g) {
        On({g.obj_move.Get(), g.obj2.Get(), g.obj3.Get(), g.obj4.Get()}, true);
        ShowPicture(g.obj5.Get(), g.Match_Obj5);
        g.MoveObjLevel_2();
      });
    });
  });
}

void HelpGame::MoveObjLevel_3() {
  Later(1, [](HelpGame& g) {
    if (g.step != 0) return;
    g.Slide(g.obj2.Get(), kRight);
    g.Later(0.5f, [](HelpGame& g) {
      // -24 is where the slide ends. If the round goes on, the picture returns to its start at
      // -71.5, one place to the left, before it is hidden.
      SetX(g.obj2.Get(), -24);
      if (g.step != 0) return;
      SetX(g.obj2.Get(), -71.5f);
      if (GameObject* at = g.obj3.Get()) {
        const Vec3 p = at->position();
        for (GameObject* t : {g.rowLeftBreak.Get(), g.rowRightBreak.Get()})
          if (GameObject* e = g.Effect(t, p, kBlastLife)) nw::tween::Scale(e, {0.9f, 1, 1}, kBlastLife);
        // The column blasts are turned by 90 degrees to run up and down, and stretch for the same
        // time as the row ones.
        for (GameObject* t : {g.columnLeftBreak.Get(), g.columnRightBreak.Get()})
          if (GameObject* e = g.Effect(t, p, kBlastLife)) {
            nw::tween::RotateLocal(e, 90, 0.01f);
            nw::tween::Scale(e, {0.9f, 1, 1}, kBlastLife);
          }
      }
      On({g.obj2.Get(), g.obj3.Get()}, false);
      g.Later(3, [](HelpGame& g) {
        On({g.obj2.Get(), g.obj3.Get()}, true);
        g.MoveObjLevel_3();
      });
    });
  });
}

void HelpGame::MoveObjLevel_5(GameObject* rtObj6, GameObject* rtObj7) {
  // Both copies travel through the chain as handles and are passed on to the next round, so the
  // rounds reuse one pair instead of making new ones.
  const nw::Handle<GameObject> a(rtObj6), b(rtObj7);
  Later(1, [a, b](HelpGame& g) {
    if (g.step != 0) return;
    g.Slide(a.Get(), kDown);
    g.Slide(g.obj2.Get(), kUp);
    g.Later(0.5f, [a, b](HelpGame& g) {
      // The two have swapped places: the bee copy now completes the lower row at 55.5, and obj2
      // has gone up to 103.
      SetY(a.Get(), 55.5f);
      SetY(g.obj2.Get(), 103);
      if (g.step != 0) return;
      for (GameObject* o : {a.Get(), g.obj3.Get(), b.Get()})
        if (o) nw::tween::Scale(o, {0.5f, 0.5f, 1}, 0.125f);
      // The three bees turn to honey under the pieces that fall onto them.
      g.Later(0.125f, [a, b](HelpGame& g) {
        for (GameObject* o : {a.Get(), b.Get(), g.obj3.Get()}) {
          if (!o) continue;
          ShowPicture(o, g.honey);
          nw::tween::Scale(o, {1, 1, 1}, 0.125f);
          o->SetAsFirstSibling();
        }
        for (GameObject* o : {g.obj2.Get(), g.obj4.Get(), g.obj5.Get(), g.obj_move.Get()}) g.Slide(o, kDown);
        // The slide is over by now, so the fallen pieces are set to the exact row height before
        // they burst there together with the honey.
        g.Later(0.5f, [a, b](HelpGame& g) {
          for (GameObject* o : {g.obj2.Get(), g.obj4.Get(), g.obj5.Get()}) SetY(o, 55.5f);
          SetY(g.obj_move.Get(), 103);
          for (GameObject* o : {g.obj2.Get(), g.obj4.Get(), g.obj5.Get()}) g.Burst(o);
          On({a.Get(), g.obj3.Get(), b.Get()}, false);
          g.Later(0.25f, [](HelpGame& g) { g.Slide(g.obj_move.Get(), kDown); });
        });
      });
      // This timer runs beside the honey chain above and not after it. That chain needs 0.125 +
      // 0.5 + 0.25 s and a last slide of 0.25 s, 1.125 s together, so the 3 s must stay longer
      // than that.
      g.Later(3, [a, b](HelpGame& g) {
        On({g.obj_move.Get(), g.obj2.Get(), g.obj4.Get(), a.Get(), g.obj3.Get(), b.Get(), g.obj5.Get()},
           true);
        for (GameObject* o : {a.Get(), b.Get(), g.obj3.Get()}) ShowPicture(o, g.bee);
        for (GameObject* o : {g.obj2.Get(), g.obj3.Get(), b.Get()}) SetY(o, 55.5f);
        for (GameObject* o : {g.obj4.Get(), a.Get(), g.obj5.Get()}) SetY(o, 103);
        SetY(g.obj_move.Get(), 150.5f);
        g.MoveObjLevel_5(a.Get(), b.Get());
      });
    });
  });
}

void HelpGame::MoveObjLevel_7() {
  Later(1, [](HelpGame& g) {
    // The only test of the round. Later stages run through to the reset even if the lesson moves
    // on, so a round once begun still leaves its pictures restored.
    if (g.step != 0) return;
    g.Slide(g.obj_move.Get(), kDown);
    g.Later(0.5f, [](HelpGame& g) {
      for (GameObject* o : {g.obj_move.Get(), g.obj3.Get(), g.obj4.Get()}) g.Burst(o);
      On({Child(g.modepopsicle, 4), Child(g.modepopsicle, 5), Child(g.modepopsicle, 6)}, false);
      g.Later(0.5f, [](HelpGame& g) {
        for (GameObject* o : {g.obj_move.Get(), g.obj3.Get(), g.obj4.Get()}) {
          if (!o) continue;
          o->SetActive(true);
          // The pieces come back as a refill from above. A fall of 0.95 is two places of 0.475,
          // which takes them from 150.5 to 55.5.
          SetY(o, 150.5f);
          g.Slide(o, kDown, 0.95f);
        }
        g.Later(0.5f, [](HelpGame& g) {
          for (GameObject* o : {g.obj_move.Get(), g.obj3.Get(), g.obj4.Get()}) g.Burst(o);
          On({Child(g.modepopsicle, 1), Child(g.modepopsicle, 2), Child(g.modepopsicle, 3)}, false);
          g.Later(0.25f, [](HelpGame& g) {
            // With the six squares gone, the popsicle grows to half a unit more than a square's
            // scale: squares at 1 give 1.5.
            GameObject* pop = Child(g.modepopsicle, 0);
            GameObject* first = Child(g.modepopsicle, 1);
            if (pop && first) {
              const Vec3 s = first->localScale();
              nw::tween::Scale(pop, {s.x + 0.5f, s.y + 0.5f, 1.2f}, 1).Ease(nw::Ease::OutElastic);
            }
            g.Later(1, [](HelpGame& g) {
              for (size_t i = 1; i <= 6; ++i) On({Child(g.modepopsicle, i)}, true);
              On({g.obj_move.Get(), g.obj3.Get(), g.obj4.Get()}, true);
              SetY(g.obj_move.Get(), 150.5f);
              SetY(g.obj3.Get(), 103);
              SetY(g.obj4.Get(), 103);
              if (GameObject* pop = Child(g.modepopsicle, 0)) pop->SetLocalScale({1, 2, 0});
              g.MoveObjLevel_7();
            });
          });
        });
      });
    });
  });
}

void HelpGame::MoveObjLevel_8() {
  Later(1, [](HelpGame& g) {
    if (g.step != 0) return;
    g.Slide(g.obj_move.Get(), kDown);
    g.Later(0.5f, [](HelpGame& g) {
      GameObject* m = g.obj_move.Get();
      SetAt(m, 23.5f, 55.5f);
      // The effect is made directly because Burst would also hide the picture, and this piece has
      // to stay in view as the rainbow while the other four burst.
      if (m) g.Effect(g.Effect_Food.Get(), m->position(), kBurstLife);
      ShowPicture(m, g.rainbow);
      for (GameObject* o : {g.obj2.Get(), g.obj3.Get(), g.obj4.Get(), g.obj5.Get()}) g.Burst(o);
      g.Later(2, [](HelpGame& g) {
        ShowPicture(g.obj_move.Get(), g.Match_Obj5);
        On({g.obj2.Get(), g.obj3.Get(), g.obj4.Get(), g.obj5.Get()}, true);
        SetAt(g.obj_move.Get(), 23.5f, 103);
        g.MoveObjLevel_8();
      });
    });
  });
}

void HelpGame::MoveObjLevel_13() {
  Later(1, [](HelpGame& g) {
    if (g.step != 0) return;
    GameObject* boss = g.Boss.Get();
    if (nw::SkeletonAnimation* s = Skeleton(boss)) {
      // The throwing animation starts at once, and the happy one is queued behind it on the same
      // track.
      s->SetAnimation(0, std::string(Contance::TUNG_VAT_CAN), true);
      s->AddAnimation(0, std::string(Contance::HAPPY), true, 0);
    }
    if (boss && g.blocker) {
      const Vec3 from = boss->position() + Vec3{0, 1, 0};
      GameObject* thrown[2] = {};
      for (GameObject*& b : thrown) {
        b = GameObject::Instantiate(g.blocker.Get(), g.tf.Get());
        b->SetPosition(from);
        b->SetActive(true);
        g.MoveObstruction(b, b->position(), {0, 0, 0});
      }
      // Kept so that EndDemonstration can remove them. The next throw is 3 s away and a blocker
      // lives 0.85 s, so the handles are not overwritten while their blockers still exist.
      g.blocker1 = thrown[0];
      g.blocker2 = thrown[1];
    }
    g.Later(2, [](HelpGame& g) { g.MoveObjLevel_13(); });
  });
}

void HelpGame::MoveObjLevel_14() {
  Later(1, [](HelpGame& g) {
    if (g.step != 0) return;
    g.Slide(g.obj4.Get(), kDown);
    g.Later(0.5f, [](HelpGame& g) {
      SetAt(g.obj4.Get(), -24, 55.5f);
      for (GameObject* o : {g.obj2.Get(), g.obj3.Get(), g.obj4.Get()}) g.Burst(o);
      // Three crackers shrink away shortly after the bursts. They are gone after 0.25 + 0.125 s,
      // long before the reset beside this timer gives them back their scale of 1.1.
      g.Later(0.25f, [](HelpGame& g) {
        for (size_t i = 1; i <= 3; ++i)
          if (GameObject* c = Child(g.modepopsicle, i)) nw::tween::Scale(c, {0, 0, 1}, 0.125f);
      });
      g.Later(2, [](HelpGame& g) {
        for (size_t i = 1; i <= 3; ++i)
          if (GameObject* c = Child(g.modepopsicle, i)) c->SetLocalScale({1.1f, 1.1f, 1});
        SetAt(g.obj4.Get(), -24, 103);
        On({g.obj2.Get(), g.obj3.Get(), g.obj4.Get()}, true);
        g.MoveObjLevel_14();
      });
    });
  });
}

void HelpGame::MoveObjLevel_16(GameObject* obj6) {
  const nw::Handle<GameObject> extra(obj6);
  Later(1, [extra](HelpGame& g) {
    if (g.step != 0) return;
    g.Slide(g.obj_move.Get(), kRight);
    g.Slide(g.obj5.Get(), kLeft);
    g.Later(0.5f, [extra](HelpGame& g) {
      // The swap is complete, so both pictures are set to each other's places. The reset below
      // exchanges them again.
      SetAt(g.obj_move.Get(), 23, 150.5f);
      SetAt(g.obj5.Get(), -23.5f, 150.5f);
      for (GameObject* o : {g.obj5.Get(), g.obj4.Get(), g.obj3.Get()}) g.Burst(o);
      // The three muffin pictures vanish without a burst effect, unlike the three pieces above.
      On({g.obj_move.Get(), extra.Get(), g.obj2.Get()}, false);
      g.Later(1.5f, [extra](HelpGame& g) {
        On({g.obj_move.Get(), extra.Get(), g.obj2.Get(), g.obj4.Get(), g.obj5.Get(), g.obj3.Get()}, true);
        SetAt(g.obj_move.Get(), -23.5f, 150.5f);
        SetAt(g.obj5.Get(), 23.5f, 150.5f);
        g.MoveObjLevel_16(extra.Get());
      });
    });
  });
}

void HelpGame::MoveObjLevel_161() {
  Later(1, [](HelpGame& g) {
    if (g.step != 0) return;
    g.Slide(g.obj_move.Get(), kRight);
    g.Later(0.5f, [](HelpGame& g) {
      SetX(g.obj_move.Get(), -24);
      for (GameObject* o : {g.obj_move.Get(), g.obj3.Get(), g.obj4.Get()}) g.Burst(o);
      // The match takes one slice, child 3, off the pie. The reset puts it back for the next
      // round.
      On({Child(g.color_Pie, 3)}, false);
      g.Later(2, [](HelpGame& g) {
        On({g.obj_move.Get(), g.obj3.Get(), g.obj4.Get()}, true);
        SetX(g.obj_move.Get(), -71.5f);
        On({Child(g.color_Pie, 3)}, true);
        g.MoveObjLevel_161();
      });
    });
  });
}

void HelpGame::MoveObjLevel_181() {
  Later(1, [](HelpGame& g) {
    if (g.step != 0) return;
    g.Slide(g.obj4.Get(), kDown);
    g.Later(0.5f, [](HelpGame& g) {
      GameObject* o = g.obj4.Get();
      // The piece lands, plays the changer effect and turns green. It does not burst, so the reset
      // has just its height and picture to restore.
      SetY(o, 55.5f);
      if (o) g.Effect(g.Effect_changer.Get(), o->position(), kBurstLife);
      ShowPicture(o, g.Green);
      g.Later(2, [](HelpGame& g) {
        SetY(g.obj4.Get(), 103.4f);
        ShowPicture(g.obj4.Get(), g.Match_Obj5);
        g.MoveObjLevel_181();
      });
    });
  });
}
