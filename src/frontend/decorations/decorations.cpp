#include "frontend/decorations/decorations.h"

#include <algorithm>

#include "modes/hud_layout.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/engine/render.h"
#include "platform/tween/tween.h"

namespace {

constexpr float kSecondsPerTurn = 5.f;
constexpr nw::Vec3 kRaysPlace = HudLayout::SCORE;  // behind the score
constexpr nw::Vec3 kMascotPlace{-3.9f, -4.6f, 0};  // below the board, clear of the booster bar
constexpr float kBurstSeconds = 0.5f;

// A burst that fades and goes.
class FadeAway : public nw::Component {
 public:
  FadeAway() = default;
  FadeAway(const FadeAway&) = default;
  float seconds = kBurstSeconds;
  void Start() override {
    if (auto* sprite = GetComponent<nw::SpriteRenderer>()) nw::tween::Fade(sprite, 0, seconds);
    nw::GameObject* self = gameObject();
    nw::Engine::Current().scheduler().DelayedCall(
        seconds, [self] { nw::GameObject::Destroy(self); }, self);
  }
};

}  // namespace

// ---- ChangeState ----

void ChangeState::Start() {
  nw::tween::Spin(gameObject(), kSecondsPerTurn, true);
}

// ---- Character ----

const char* Character::Name(State state) {
  switch (state) {
    case State::normal:
      return "normal";
    case State::eating:
      return "eating";
    case State::walking:
      return "walking";
  }
  return "normal";
}

void Character::SetState(State _state) {
  state = _state;
  nw::SkeletonAnimation* ske = skeletonAnimation.Get();
  if (!ske) return;
  // Set afresh: the clip starts from its first pose even when it is already showing.
  ske->SetAnimation(0, Name(state), true);
}

// ---- EffectGoal ----

void EffectGoal::CollectFood(nw::GameObject* obj, nw::Vec3 start, nw::Vec3 end) {
  if (!obj) return;
  const float lowY = std::min(start.y, end.y), highY = std::max(start.y, end.y);
  const nw::Vec3 middle{nw::Random::Range(-kMiddleSpread, kMiddleSpread), nw::Random::Range(lowY, highY), 0};
  obj->SetPosition(start);
  nw::tween::Path(obj, {middle, end}, kFlightSeconds).Ease(nw::Ease::Linear);
}

// ---- EffectMilkAndMuffin ----

void EffectMilkAndMuffin::Awake() {
  RegisterMessage("CreateEff", [this](const std::any&) { CreateEff(); });
}

void EffectMilkAndMuffin::Start() {
  CollectFood({0, 0, 0}, {0, 3, 0});
}

void EffectMilkAndMuffin::CollectFood(nw::Vec3 start, nw::Vec3 end) {
  nw::GameObject* self = gameObject();
  const float lowY = std::min(start.y, end.y), highY = std::max(start.y, end.y);
  const nw::Vec3 middle{nw::Random::Range(-EffectGoal::kMiddleSpread, EffectGoal::kMiddleSpread),
                        nw::Random::Range(lowY, highY), 0};
  self->SetPosition(start);
  nw::Handle<nw::GameObject> obj(self);
  nw::tween::Path(self, {middle, end}, EffectGoal::kFlightSeconds).Ease(nw::Ease::Linear).OnComplete([obj] {
    if (nw::GameObject* o = obj.Get()) o->SendMessage("CreateEff");
  });
}

void EffectMilkAndMuffin::CreateEff() {
  nw::GameObject* self = gameObject();
  const nw::Vec3 at = self->position();
  nw::GameObject::Destroy(self);
  nw::GameObject* burst = nw::GameObject::Instantiate(effect_vo.Get());
  if (!burst) return;
  burst->SetPosition(at);
  burst->SetRotation(0);
}

// ---- the game scene's decorations ----

std::shared_ptr<const nw::SkeletonData> Decorations::Mascot() {
  using nw::ClipKey;
  auto d = std::make_shared<nw::SkeletonData>();
  d->name = "mascot";
  d->parts = {
      {.name = "armLeft",
       .sprite = "mascot_arm_left",
       .size = {0.35f, 0.5f},
       .position = {-0.48f, -0.02f, 0},
       .order = 0},
      {.name = "armRight",
       .sprite = "mascot_arm_right",
       .size = {0.35f, 0.5f},
       .position = {0.48f, -0.02f, 0},
       .order = 0},
      {.name = "body", .sprite = "mascot_body", .size = {1.4f, 1.4f}, .order = 1},
  };
  d->clips = {
      // Breathing.
      {"normal",
       2.f,
       {{"body", {ClipKey{0, {0, 0, 0}}, ClipKey{1.f, {0, 0.05f, 0}}, ClipKey{2.f, {0, 0, 0}}}}}},
      // A squash with both arms up.
      {"eating",
       0.6f,
       {{"body",
         {ClipKey{0, {}, 0, {1, 1, 1}}, ClipKey{0.3f, {}, 0, {1.08f, 0.9f, 1}},
          ClipKey{0.6f, {}, 0, {1, 1, 1}}}},
        {"armLeft", {ClipKey{0, {}, 0}, ClipKey{0.3f, {0, 0.1f, 0}, -40}, ClipKey{0.6f, {}, 0}}},
        {"armRight", {ClipKey{0, {}, 0}, ClipKey{0.3f, {0, 0.1f, 0}, 40}, ClipKey{0.6f, {}, 0}}}}},
      // A waddle: a tilt to each side with a hop, the arms swinging the other way.
      {"walking",
       0.5f,
       {{"body",
         {ClipKey{0, {0, 0, 0}, 0}, ClipKey{0.125f, {0, 0.08f, 0}, 6}, ClipKey{0.25f, {0, 0, 0}, 0},
          ClipKey{0.375f, {0, 0.08f, 0}, -6}, ClipKey{0.5f, {0, 0, 0}, 0}}},
        {"armLeft",
         {ClipKey{0, {}, 0}, ClipKey{0.125f, {}, -25}, ClipKey{0.375f, {}, 25}, ClipKey{0.5f, {}, 0}}},
        {"armRight",
         {ClipKey{0, {}, 0}, ClipKey{0.125f, {}, -25}, ClipKey{0.375f, {}, 25}, ClipKey{0.5f, {}, 0}}}}},
  };
  return d;
}

nw::GameObject* Decorations::Build(nw::GameObject* templates) {
  nw::GameObject* root = nw::GameObject::Create("Decorations");

  nw::GameObject* rays = nw::GameObject::Create("SunRays", root);
  rays->SetLocalPosition(kRaysPlace);
  nw::AddSprite(rays, "deco_sun_rays", "bg1", 1, {3.2f, 3.2f})->color = nw::Color{1, 1, 1, 0.6f};
  rays->AddComponent<ChangeState>();

  nw::GameObject* mascot = nw::GameObject::Create("Mascot", root);
  mascot->SetLocalPosition(kMascotPlace);
  auto* ske = mascot->AddComponent<nw::SkeletonAnimation>();
  ske->SetSkeleton(Mascot());
  ske->SetSortingLayer("UI");
  ske->SetAnimation(0, Character::Name(Character::State::normal), true);
  mascot->AddComponent<Character>()->skeletonAnimation = ske;

  if (templates) {
    nw::GameObject* burst = nw::GameObject::Create("MilkAndMuffinBurst", templates);
    nw::AddSprite(burst, "deco_burst", "Effect", 5, {1.2f, 1.2f});
    burst->AddComponent<FadeAway>();
    nw::GameObject* flyer = nw::GameObject::Create("MilkAndMuffin", templates);
    nw::AddSprite(flyer, "deco_milk_muffin", "Effect", 4, {0.8f, 0.8f});
    flyer->AddComponent<EffectMilkAndMuffin>()->effect_vo = burst;
  }
  return root;
}
