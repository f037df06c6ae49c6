#pragma once
// Decorations of the game scene and its effects. The game's code calls none of them: they act
// when their object starts, or their operations are bound to buttons and animation events.
//
//   ChangeState          spins its object clockwise, a turn every 5 s in steps of 2.5 degrees,
//                        without end; its child "Picture" (twelve rays) shows the same look
//   Character            a skeleton whose clip follows its state ("normal", "eating", "walking")
//   EffectGoal           flies an object along a curve with a random middle point
//   EffectMilkAndMuffin  flies itself from (0, 0, 0) to (0, 3, 0) and turns into its burst
#include <memory>

#include "platform/clip/skeleton.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

// Turns obj about z a whole turn every secondsPerTurn seconds of game time, without end, in
// steps of stepDegrees: it shows the angle of a steady turn rounded to a step, set by one timed
// call per step, so that nothing is drawn again between two steps. Its rotation starts from the
// one it has and stays within a turn of it; the calls go with the object.
//
// With `picture`, a child of obj showing a picture that looks the same every `period` degrees
// (twelve sun rays: 30), the child takes back the whole periods of the turn, and half a step:
// the picture is shown at only period / stepDegrees angles, each turned once by the renderer and
// kept, and never at a quarter turn (drawn unturned, a little sharper than the others).
void SpinInSteps(nw::GameObject* obj, float secondsPerTurn, float stepDegrees, bool clockwise = false,
                 nw::GameObject* picture = nullptr, float period = 0);

class ChangeState : public nw::Component {
 public:
  ChangeState() = default;
  ChangeState(const ChangeState&) = default;
  void Start() override;
};

class Character : public nw::Component {
 public:
  enum class State { normal = 0, eating = 1, walking = 2 };
  static const char* Name(State state);

  Character() = default;
  Character(const Character&) = default;
  void OnCloned(const nw::CloneMap& map) override { skeletonAnimation = map.Remap(skeletonAnimation); }

  nw::Handle<nw::SkeletonAnimation> skeletonAnimation;
  State state = State::normal;

  // The state's clip from its start, even when it is already showing.
  void SetState(State _state);
};

class EffectGoal {
 public:
  // The flight's length, and how far left or right of the line its middle point may stray.
  static constexpr float kFlightSeconds = 1.f;
  static constexpr float kMiddleSpread = 2.4f;
  // Puts obj on start and moves it through a middle point (x random in [-2.4, 2.4], y random
  // between start and end) to end in 1 s, linear.
  static void CollectFood(nw::GameObject* obj, nw::Vec3 start, nw::Vec3 end);
};

class EffectMilkAndMuffin : public nw::Component {
 public:
  EffectMilkAndMuffin() = default;
  EffectMilkAndMuffin(const EffectMilkAndMuffin&) = default;
  void Awake() override;
  void Start() override;
  void OnCloned(const nw::CloneMap& map) override { effect_vo = map.Remap(effect_vo); }

  nw::Handle<nw::GameObject> effect_vo;  // the burst shown on arrival

  // Flies this object from start to end; "CreateEff" at the end.
  void CollectFood(nw::Vec3 start, nw::Vec3 end);
  // This object gives way to a copy of effect_vo at its place, unrotated.
  void CreateEff();
};

// The game scene's decorations and their templates.
class Decorations {
 public:
  Decorations() = delete;
  // Sun rays ("SunRays" spinning, its child "Picture" drawn) behind the score, the juice mascot
  // in the lower-left corner, and, under templates (inactive), the milk-and-muffin flyer
  // "MilkAndMuffin" with its burst.
  static nw::GameObject* Build(nw::GameObject* templates);
  // The mascot: a juice glass with two arms, and its clips "normal", "eating" and "walking".
  static std::shared_ptr<const nw::SkeletonData> Mascot();
};
