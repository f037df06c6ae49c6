/*
 * Builds the game scene's moving ornaments and drives them by timed calls, skeleton clips and
 * tweens. Build assembles the objects, and their components take over from Start: the rays pass to
 * a stepped spin that schedules itself again, and the flyer moves along a random path. The flyer's
 * arrival sends a message that replaces it with a copy of its burst, which fades and destroys
 * itself. Deferred work holds handles, or is owned by the object it acts on, because that object
 * may go first.
 */
#include "frontend/decorations/decorations.h"

#include <algorithm>
#include <cmath>

#include "modes/hud_layout.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/engine/render.h"
#include "platform/tween/tween.h"

namespace {

constexpr float kSecondsPerTurn = 5.f;
// 29 steps a second: a soft picture turning this slowly looks as smooth, and is turned and drawn
// again half as often as at the frame rate.
constexpr float kRaysStepDegrees = 2.5f;
// A whole multiple of the step, so the picture repeats the same 30 / 2.5 = 12 angles, 1.25 to
// 28.75 degrees. With a period that is no multiple, the remainders would differ from one period to
// the next and more angles would be drawn.
constexpr float kRaysPeriod = 30.f;                // twelve rays
constexpr nw::Vec3 kRaysPlace = HudLayout::SCORE;  // behind the score
constexpr nw::Vec3 kMascotPlace{-3.9f, -4.6f, 0};  // below the board, clear of the booster bar
constexpr float kBurstSeconds = 0.5f;

// A burst that fades and goes.
class FadeAway : public nw::Component {
 public:
  FadeAway() = default;
  FadeAway(const FadeAway&) = default;
  float seconds = kBurstSeconds;
  // The end is timed apart from the fade, so an object without a sprite is destroyed too. The
  // delayed call is owned by self because its lambda holds a plain pointer.
  void Start() override {
    if (auto* sprite = GetComponent<nw::SpriteRenderer>()) nw::tween::Fade(sprite, 0, seconds);
    nw::GameObject* self = gameObject();
    nw::Engine::Current().scheduler().DelayedCall(
        seconds, [self] { nw::GameObject::Destroy(self); }, self);
  }
};

// Copied whole into each timed call, so a spin needs no component or other storage. The handles
// let Step notice that an object has gone.
struct SteppedSpin {
  nw::Handle<nw::GameObject> obj, picture;
  float from;             // the rotation at the start
  double began;           // game time at the start
  double secondsPerStep;  // > 0
  double stepDegrees;     // > 0
  double period;          // of the picture's look, when there is a picture
  float sign;             // -1: clockwise
};

// Shows the step of the steady turn nearest to now, then waits for the next one.
void Step(const SteppedSpin& spin) {
  nw::GameObject* o = spin.obj.Get();
  if (!o) return;
  nw::Engine& engine = nw::Engine::Current();
  // Counted from the start and not from the last call, so late frames add up to no drift. With
  // 0.0347 s a step, 0.1 s after the start gives floor(2.88 + 0.5) = 3, a turn of 7.5 degrees.
  const double k = std::max(0.0, std::floor((engine.time - spin.began) / spin.secondsPerStep + 0.5));
  const double turned = std::fmod(k * spin.stepDegrees, 360.0);  // [0, 360)
  o->SetLocalRotation(spin.from + spin.sign * float(turned));
  if (nw::GameObject* picture = spin.picture.Get()) {
    // At 37.5 degrees with period 30 and step 2.5, one whole period less half a step is 28.75, so
    // the picture is seen 8.75 degrees round. The 1e-9 keeps a quotient that falls just short of a
    // whole number from losing a period.
    const double back = std::floor(turned / spin.period + 1e-9) * spin.period - spin.stepDegrees / 2;
    picture->SetLocalRotation(-spin.sign * float(back));
  }
  // Half a step past step k the nearest one is k + 1.
  const double next = spin.began + (k + 0.5) * spin.secondsPerStep;
  // Rounding can put the next time slightly in the past; the delay is then 0, not negative.
  engine.scheduler().DelayedCall(
      float(std::max(0.0, next - engine.time)), [spin] { Step(spin); }, o);
}

}  // namespace

void SpinInSteps(nw::GameObject* obj, float secondsPerTurn, float stepDegrees, bool clockwise,
                 nw::GameObject* picture, float period) {
  // Rejects zero, negative, infinite and NaN values, since Step divides by the step time and the
  // period. A bad period, or one shorter than a step, drops only the picture; obj still turns.
  auto usable = [](float v) { return v > 0 && std::isfinite(v); };
  if (!obj || !usable(secondsPerTurn) || !usable(stepDegrees)) return;
  if (!usable(period) || period < stepDegrees) picture = nullptr;
  SteppedSpin spin{nw::Handle<nw::GameObject>(obj),
                   nw::Handle<nw::GameObject>(picture),
                   obj->localRotation(),
                   nw::Engine::Current().time,
                   double(secondsPerTurn) * double(stepDegrees) / 360.0,
                   double(stepDegrees),
                   double(period),
                   clockwise ? -1.f : 1.f};
  // The first step runs at once: obj keeps its angle, and the picture gets its half-step offset
  // before any wait.
  Step(spin);
}

// ---- ChangeState ----

void ChangeState::Start() {
  nw::GameObject* self = gameObject();
  nw::GameObject* picture = self->FindChild("Picture");
  SpinInSteps(self, kSecondsPerTurn, kRaysStepDegrees, true, picture, kRaysPeriod);
}

// ---- Character ----

const char* Character::Name(State state) {
  // The strings must match the clip names in Decorations::Mascot. A value outside the enum falls
  // through to "normal".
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

// The state is recorded even when there is no skeleton to show it.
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
  // The heights are sorted so that a downward flight also gives Range its lower bound first. The
  // middle point's x is drawn around 0, wherever start and end lie.
  const float lowY = std::min(start.y, end.y), highY = std::max(start.y, end.y);
  const nw::Vec3 middle{nw::Random::Range(-kMiddleSpread, kMiddleSpread), nw::Random::Range(lowY, highY), 0};
  obj->SetPosition(start);
  nw::tween::Path(obj, {middle, end}, kFlightSeconds).Ease(nw::Ease::Linear);
}

// ---- EffectMilkAndMuffin ----

void EffectMilkAndMuffin::Awake() {
  // Registered in Awake so that the handler is in place before Start launches the flight that ends
  // in this message.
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
  // The object may be destroyed in mid-flight, so the completion goes through a handle and then
  // does nothing.
  nw::Handle<nw::GameObject> obj(self);
  nw::tween::Path(self, {middle, end}, EffectGoal::kFlightSeconds).Ease(nw::Ease::Linear).OnComplete([obj] {
    if (nw::GameObject* o = obj.Get()) o->SendMessage("CreateEff");
  });
}

void EffectMilkAndMuffin::CreateEff() {
  nw::GameObject* self = gameObject();
  // Read before Destroy, as the burst needs the place afterwards. Without a burst to copy, the
  // flyer still disappears.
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
  // A key holds time, offset, angle and, where given, scale. Each track ends on the pose it began
  // with, at the clip's full length, so a repeat shows no jump; keep the two equal when changing a
  // clip.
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

  // Two objects are needed: SunRays carries the steady turn, and its child turns back against it.
  nw::GameObject* rays = nw::GameObject::Create("SunRays", root);
  rays->SetLocalPosition(kRaysPlace);
  nw::GameObject* picture = nw::GameObject::Create("Picture", rays);
  nw::AddSprite(picture, "deco_sun_rays", "bg1", 1, {3.2f, 3.2f})->color = nw::Color{1, 1, 1, 0.6f};
  rays->AddComponent<ChangeState>();

  nw::GameObject* mascot = nw::GameObject::Create("Mascot", root);
  mascot->SetLocalPosition(kMascotPlace);
  auto* ske = mascot->AddComponent<nw::SkeletonAnimation>();
  // The skeleton comes before the animation, because the clip is looked up by name in it.
  ske->SetSkeleton(Mascot());
  ske->SetSortingLayer("UI");
  ske->SetAnimation(0, Character::Name(Character::State::normal), true);
  mascot->AddComponent<Character>()->skeletonAnimation = ske;

  // Without templates, only the rays and the mascot are built. The burst is made first so that the
  // flyer can refer to it; OnCloned remaps that reference in copies.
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
