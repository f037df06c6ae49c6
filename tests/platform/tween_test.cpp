/*
 * Drives tweens through a headless engine one frame at a time and checks the values they write,
 * the frame they complete on, their callbacks and the release of their records. A frame is 1/60 s,
 * so 0.5 s is 30 frames; the usual check runs to one frame short of the end, expects no
 * completion, then runs one more. Table tests keep a lambda per case to make, read or kill the
 * tween, and one loop runs them all. Where a test needs frame counts from zero or an empty world,
 * it builds a second engine, and the tweens made after that run there. A manager count of zero at
 * the end shows that ended tweens gave their records back.
 */
#include "platform/tween/tween.h"

#include <gtest/gtest.h>
#include <tweeny/easing.h>

#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "platform/engine/time.h"
#include "support/headless.h"

using namespace nw;

namespace {

// An object under a moved parent, with a sprite and a text to fade.
class TweenFixture : public ::testing::Test {
 protected:
  // The parent stands at (1, 1, 0) so that world and local positions of obj differ: obj at local
  // (0, 0, 0) is at world (1, 1, 0). A tween that mixed up the two spaces would end one unit off
  // on both axes.
  void SetUp() override {
    parent = GameObject::Create("parent");
    parent->SetPosition({1, 1, 0});
    obj = GameObject::Create("obj", parent);
    sprite = obj->AddComponent<SpriteRenderer>();
    text = obj->AddComponent<TextRenderer>();
  }
  // The manager of the fixture's own engine. Tests that build another engine leave this one
  // without their tweens, so its count says nothing about them.
  TweenManager& tweens() { return h.engine().tweens(); }

  test::Headless h;
  // Raw pointers, valid because no test destroys these objects or components; the tests about
  // destruction create objects of their own.
  GameObject* parent = nullptr;
  GameObject* obj = nullptr;
  SpriteRenderer* sprite = nullptr;
  TextRenderer* text = nullptr;
};

using TweenTiming = TweenFixture;
using TweenEase = TweenFixture;
using TweenLoops = TweenFixture;
using TweenOptions = TweenFixture;
using TweenKill = TweenFixture;
using TweenTargets = TweenFixture;
using TweenTime = TweenFixture;
using TweenPath = TweenFixture;
using TweenSequences = TweenFixture;
using TweenCallbacks = TweenFixture;
using TweenKeys = TweenFixture;

// Makes a tween from its first Update, i.e. during a frame before the tween stage.
class MakesTweenInUpdate : public Component {
 public:
  std::function<void()> make;
  void Update() override {
    // The exchange empties the member before the call, so the function runs on the first Update
    // only, and the temporary it returns keeps the function alive while it runs.
    if (make) std::exchange(make, nullptr)();
  }
};

// Each kind of tween runs for 0.5 s: not complete and not at its end on frame 29, exactly there on
// frame 30, and untouched for five frames after that.
TEST_F(TweenTiming, EveryKindReachesItsEndOnTheFrameItsTimeIsUp) {
  // Both start away from their ends, 8 and 7. The value tween supplies its own start of 0, while
  // the To tween has to read its start of 2 through the getter.
  float value = -1, field = 2;
  struct Case {
    const char* name;
    // The tweens are made by a lambda rather than stored in the table, since each may only be made
    // after the loop has reset the object.
    std::function<TweenRef()> make;
    std::function<Vec3()> read;
    Vec3 end;
  };
  const std::vector<Case> cases = {
      {"Move",
       [&] {
         return tween::Move(obj, {4, -2, 0}, 0.5f);
       },
       [&] { return obj->position(); },
       {4, -2, 0}},
      {"MoveLocal",
       [&] {
         return tween::MoveLocal(obj, {2, 3, 0}, 0.5f);
       },
       [&] { return obj->localPosition(); },
       {2, 3, 0}},
      {"MoveX", [&] { return tween::MoveX(obj, 5, 0.5f); }, [&] { return obj->position(); }, {5, 1, 0}},
      {"MoveY", [&] { return tween::MoveY(obj, -4, 0.5f); }, [&] { return obj->position(); }, {1, -4, 0}},
      {"MoveLocalX",
       [&] { return tween::MoveLocalX(obj, 3, 0.5f); },
       [&] { return obj->localPosition(); },
       {3, 0, 0}},
      {"MoveLocalY",
       [&] { return tween::MoveLocalY(obj, -3, 0.5f); },
       [&] { return obj->localPosition(); },
       {0, -3, 0}},
      {"ScaleUniform",
       [&] { return tween::Scale(obj, 2.f, 0.5f); },
       [&] { return obj->localScale(); },
       {2, 2, 2}},
      {"Scale",
       [&] {
         return tween::Scale(obj, Vec3{1, 3, 1}, 0.5f);
       },
       [&] { return obj->localScale(); },
       {1, 3, 1}},
      {"Rotate",
       [&] { return tween::Rotate(obj, 90, 0.5f); },
       [&] {
         // Single numbers are put into the x of a vector so that one comparison serves every case.
         return Vec3{obj->rotation(), 0, 0};
       },
       {90, 0, 0}},
      {"RotateBy",
       [&] { return tween::RotateBy(obj, -450, 0.5f); },
       [&] {
         // A turn by -450 degrees is one full turn and -90 more, and the rotation is read back as
         // -90, so the whole turns drop out of the result.
         return Vec3{obj->localRotation(), 0, 0};
       },
       {-90, 0, 0}},
      {"FadeSprite",
       [&] { return tween::Fade(sprite, 0.25f, 0.5f); },
       [&] {
         return Vec3{sprite->color.a, 0, 0};
       },
       {0.25f, 0, 0}},
      {"TintText",
       [&] { return tween::Tint(text, Color(0.5f, 0.25f, 0, 1), 0.5f); },
       [&] {
         return Vec3{text->color.r, text->color.g, text->color.b};
       },
       {0.5f, 0.25f, 0}},
      {"Value",
       [&] { return tween::Value(0, 8, 0.5f, [&](float v) { value = v; }); },
       [&] {
         return Vec3{value, 0, 0};
       },
       {8, 0, 0}},
      {"To",
       [&] { return tween::To([&] { return field; }, [&](float v) { field = v; }, 7, 0.5f); },
       [&] {
         return Vec3{field, 0, 0};
       },
       {7, 0, 0}},
      {"Path",
       [&] {
         // The points are in world space, and the path sets out from the world position (1, 1, 0)
         // that the reset below gives the object.
         return tween::Path(obj, {{2, 1, 0}, {3, 3, 0}}, 0.5f);
       },
       [&] { return obj->position(); },
       {3, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts back what the case before has changed. Without it a tween could start at its own end,
    // and the check on frame 29 would fail.
    obj->SetLocalPosition({});
    obj->SetLocalScale(Vec3::one());
    obj->SetLocalRotation(0);
    sprite->color = text->color = Color::white();
    int completed = 0;
    // The callback is attached before any frame runs, so no completion can slip by uncounted.
    TweenRef t = c.make().OnComplete([&] { ++completed; });
    h.Frames(29);  // 0.483 s
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(t.IsActive());
    // The tolerance is tight because an easing that slows down leaves little for the last frame: a
    // quadratic one at 29/30 of its time has 1/900 of the way to go.
    EXPECT_FALSE(NearlyEqual(c.read(), c.end, 1e-5f));
    h.Frames(1);  // 0.5 s
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(NearlyEqual(c.read(), c.end));
    EXPECT_FALSE(t.IsActive());
    // A tween that kept writing after its end, or completed a second time, would show up in these
    // frames.
    h.Frames(5);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(NearlyEqual(c.read(), c.end));
    EXPECT_EQ(tweens().Count(), 0u);
  }
}

// Checks the completion frame against the total time: a tween completes on the first frame whose
// time reaches delay plus duration.
TEST_F(TweenTiming, CompletionFrameFollowsDelayDurationAndWhereTheTweenWasMade) {
  struct Case {
    const char* name;
    float delay, duration;
    bool madeInUpdate;
    int frame;  // frame count at completion
  };
  // Examples: 0.25 s and 0.5 s make 45 frames. 0.177 s is 10.62 frames, so it takes the 11th. 0.1f
  // is slightly more than 0.1 yet must still end on frame 6, not 7. A tween made in the Update of
  // frame 1 counts from that frame, so 30 frames of duration end on frame 31, and with no duration
  // it ends in frame 1 itself, as the tween stage runs after Update.
  const Case cases[] = {
      {"plain", 0, 0.5f, false, 30},
      {"delayed", 0.25f, 0.5f, false, 45},
      {"float duration", 0, 0.1f, false, 6},
      {"zero duration: next stage", 0, 0, false, 1},
      {"delay only", 0.177f, 0, false, 11},
      {"made in Update counts from that frame", 0, 0.5f, true, 31},
      {"zero duration made in Update: same frame", 0, 0, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case, because the expected numbers are frame counts from zero.
    test::Headless fresh;
    auto* o = GameObject::Create("o");
    std::optional<std::uint64_t> doneAt;
    // The object pointer is copied, the case and the result are taken by reference; both outlive
    // the frames run below, in which the component may be the one to call this.
    auto make = [&, o] {
      tween::MoveX(o, 1, c.duration).Delay(c.delay).OnComplete([&] { doneAt = Time::frameCount(); });
    };
    if (c.madeInUpdate) {
      o->AddComponent<MakesTweenInUpdate>()->make = make;
    } else {
      make();
    }
    fresh.Until([&] { return doneAt.has_value(); }, 2);
    // Has to stop the test on failure, since the next line reads the optional.
    ASSERT_TRUE(doneAt.has_value());
    EXPECT_EQ(*doneAt, std::uint64_t(c.frame));
    EXPECT_FLOAT_EQ(o->position().x, 1);
  }
}

// The second tween is made inside the completion on frame 30 and counts from that moment, 0.5 s,
// so it ends on frame 60. Chained tweens would otherwise lose a frame at each link.
TEST_F(TweenTiming, ATweenMadeInACompletionStartsAtThatTime) {
  std::uint64_t secondDone = 0;
  tween::MoveX(obj, 2, 0.5f).OnComplete([&] {
    tween::MoveX(obj, 4, 0.5f).OnComplete([&] { secondDone = Time::frameCount(); });
  });
  h.Frames(30);
  // Still 2 after the frame that made the second tween: starting it has not moved the object yet.
  EXPECT_FLOAT_EQ(obj->position().x, 2);
  h.Frames(30);
  EXPECT_EQ(secondDone, 60u);
  EXPECT_FLOAT_EQ(obj->position().x, 4);
}

// Compares each frame of a one-second tween with the same curve computed directly by tweeny at
// frame/60.
TEST_F(TweenEase, MidValuesFollowTweenysCurves) {
  using E = tweeny::easing;
  struct Case {
    Ease ease;
    std::function<float(float)> curve;
  };
  const Case cases[] = {
      {Ease::Linear, [](float t) { return E::linear.run(t, 0.f, 10.f); }},
      {Ease::OutQuad, [](float t) { return E::quadraticOut.run(t, 0.f, 10.f); }},
      {Ease::InOutSine, [](float t) { return E::sinusoidalInOut.run(t, 0.f, 10.f); }},
      {Ease::OutBack, [](float t) { return E::backOut.run(t, 0.f, 10.f); }},
      {Ease::OutElastic, [](float t) { return E::elasticOut.run(t, 0.f, 10.f); }},
      {Ease::OutBounce, [](float t) { return E::bounceOut.run(t, 0.f, 10.f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.ease));
    float v = 0;
    tween::Value(0, 10, 1, [&](float x) { v = x; }).Ease(c.ease);
    for (int frame = 1; frame < 60; ++frame) {
      h.Frames(1);
      ASSERT_NEAR(v, c.curve(float(frame) / 60), 1e-4f) << "frame " << frame;
    }
    h.Frames(1);
    // The end is compared exactly, unlike the 59 frames before it: no rounding of the curve may be
    // left in the final value.
    EXPECT_EQ(v, 10);
  }
}

TEST_F(TweenEase, EveryEaseStartsAtZeroAndEndsAtOne) {
  // Goes through the enum by number, so it relies on Linear being the first value, InOutBounce the
  // last, and no gaps between. An ease added after InOutBounce would not be reached.
  for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
    SCOPED_TRACE(e);
    EXPECT_EQ(EaseValue(Ease(e), 0), 0.f);
    EXPECT_EQ(EaseValue(Ease(e), 1), 1.f);
    // Progress past 1 is held at 1, even for curves that would run on beyond their end.
    EXPECT_EQ(EaseValue(Ease(e), 2), 1.f);
    // Only finiteness is asked of the middle, as back and elastic curves go outside 0 to 1 on
    // purpose.
    EXPECT_TRUE(std::isfinite(EaseValue(Ease(e), 0.5f)));
  }
  // NaN fails every comparison, so an ordinary range check can let it through; it has to come out
  // as 0.
  EXPECT_EQ(EaseValue(Ease::OutQuad, std::nanf("")), 0.f);
}

TEST_F(TweenLoops, LoopTypesAndCountsShapeTheValueAndTheEnd) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    float at06;  // x at 0.6 s (0.1 s into the second loop)
    int endFrame;
    float end;
  };
  // The move is linear from 0 to 10 in 30 frames, so 0.1 s into the second loop is a fifth of the
  // way: 2 when restarted, 10 - 2 = 8 on the way back, 10 + 2 = 12 when each loop adds to the
  // last. An even number of yoyo loops ends at the start, an odd number at the far end.
  const Case cases[] = {
      {"restart x3", 3, LoopType::Restart, 2, 90, 10},
      {"yoyo x2", 2, LoopType::Yoyo, 8, 60, 0},
      {"yoyo x3", 3, LoopType::Yoyo, 8, 90, 10},
      {"incremental x2", 2, LoopType::Incremental, 12, 60, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Headless fresh;
    auto* o = GameObject::Create("o");
    int completed = 0;
    tween::MoveX(o, 10, 0.5f).Ease(Ease::Linear).Loops(c.loops, c.type).OnComplete([&] { ++completed; });
    fresh.Frames(36);
    EXPECT_NEAR(o->position().x, c.at06, 1e-3f);
    // Stops one frame before the end: 36 have run, so an end at 60 leaves 23 here and one more
    // below. This needs every end frame in the table to be above 36.
    fresh.Frames(c.endFrame - 36 - 1);
    EXPECT_EQ(completed, 0);
    fresh.Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(o->position().x, c.end, 1e-4f);
    fresh.Frames(30);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(o->position().x, c.end, 1e-4f);
  }
}

TEST_F(TweenLoops, EndlessLoopsNeverComplete) {
  int completed = 0;
  // 0.354 s is 21.24 frames, so the turning points fall between frames and the time left over has
  // to carry into the next loop.
  TweenRef pulse = tween::Scale(obj, 1.2f, 0.354f).Loops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
  TweenRef spin = tween::Spin(obj, 1).OnComplete([&] { ++completed; });
  // Both start outside the range the scale can take, so the first frame replaces them.
  float minScale = 10, maxScale = 0;
  for (int i = 0; i < 60 * 20 + 15; ++i) {  // 20.25 s
    h.Frames(1);
    minScale = std::min(minScale, obj->localScale().x);
    maxScale = std::max(maxScale, obj->localScale().x);
  }
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(pulse.IsPlaying());
  EXPECT_TRUE(spin.IsPlaying());
  // The scale swings between 1 and 1.2 and may not leave that range in any of the 1215 frames. It
  // must come within 0.01 of the top, but need not hit it, since the peak can lie between two
  // frames.
  EXPECT_GE(minScale, 1 - 1e-4f);
  EXPECT_LE(maxScale, 1.2f + 1e-4f);
  EXPECT_GT(maxScale, 1.19f);
  EXPECT_NEAR(obj->localRotation(), 90, 1e-2f);  // 20 turns and a quarter, kept within one turn
}

TEST_F(TweenOptions, RelativeFromAndSpeedBasedChangeStartEndOrDuration) {
  struct Case {
    const char* name;
    std::function<TweenRef()> make;
    float x0;  // x right after the first frame (about)
    int endFrame;
    float end;
  };
  // From a start of x = 2: relative goes to 2 + 3 = 5, From swaps the ends and runs from 6 back to
  // 2, and speed based reads the 5 as units per second, so the 10 units to 12 take 2 s or 120
  // frames.
  const Case cases[] = {
      {"relative", [&] { return tween::MoveLocalX(obj, 3, 0.5f).Relative(); }, 2, 30, 5},
      {"from", [&] { return tween::MoveLocalX(obj, 6, 0.5f).From(); }, 6, 30, 2},
      {"speed based", [&] { return tween::MoveLocalX(obj, 12, 5).SpeedBased(); }, 2, 120, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    obj->SetLocalPosition({2, 0, 0});
    bool done = false;
    c.make().Ease(Ease::Linear).OnComplete([&] { done = true; });
    h.Frames(1);
    // The tolerance covers the first frame's travel, which is 4/30, or about 0.13, in the fastest
    // case, and still tells a start at 6 from one at 2.
    EXPECT_NEAR(obj->localPosition().x, c.x0, 0.21f);
    // One frame has run already, so this leaves the tween one short of its end.
    h.Frames(c.endFrame - 2);
    EXPECT_FALSE(done);
    h.Frames(1);
    EXPECT_TRUE(done);
    EXPECT_NEAR(obj->localPosition().x, c.end, 1e-4f);
  }
}

// Every way to kill is tried on the same half-finished move: a plain kill leaves the object where
// it is, a completing kill puts it at the end and calls OnComplete, and OnKill is called once in
// both.
TEST_F(TweenKill, KillsEndTheTweenWithOrWithoutCompletion) {
  struct Case {
    const char* name;
    // Returns how many tweens ended. The handle's own Kill gives no number here, so those cases
    // return 1 to fit the table.
    std::function<size_t(TweenRef&)> kill;
    bool completes;
  };
  const Case cases[] = {
      {"Kill",
       [](TweenRef& t) {
         t.Kill();
         return size_t(1);
       },
       false},
      {"Kill complete",
       [](TweenRef& t) {
         t.Kill(true);
         return size_t(1);
       },
       true},
      {"KillAll(obj)", [&](TweenRef&) { return tween::KillAll(obj); }, false},
      {"KillAll(obj) complete", [&](TweenRef&) { return tween::KillAll(obj, false, true); }, true},
      {"Kill(id)", [](TweenRef&) { return tween::Kill("drop"); }, false},
      {"KillAll", [](TweenRef&) { return tween::KillAll(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    obj->SetLocalPosition({});
    int completed = 0, killed = 0;
    TweenRef t =
        tween::MoveLocalX(obj, 10, 1).Id("drop").OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    h.Frames(30);
    float mid = obj->localPosition().x;
    // The position must lie strictly between start and end, or the checks below could not tell a
    // stopped tween from a completed one.
    ASSERT_GT(mid, 0);
    ASSERT_LT(mid, 10);
    EXPECT_EQ(c.kill(t), 1u);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completed, c.completes ? 1 : 0);
    EXPECT_EQ(killed, 1);
    EXPECT_FLOAT_EQ(obj->localPosition().x, c.completes ? 10 : mid);
    // With the 30 frames before, this goes past the tween's natural end at frame 60, so a kill
    // that did not hold would move the object.
    h.Frames(60);
    EXPECT_FLOAT_EQ(obj->localPosition().x, c.completes ? 10 : mid);
    EXPECT_EQ(completed, c.completes ? 1 : 0);
    EXPECT_EQ(killed, 1);
    t.Kill(true);  // ended: nothing happens
    EXPECT_EQ(completed, c.completes ? 1 : 0);
    EXPECT_EQ(tweens().Count(), 0u);
  }
}

TEST_F(TweenKill, KillAllOfAnObjectSparesOthersUnlessTheyAreItsChildren) {
  auto* child = GameObject::Create("child", obj);
  auto* other = GameObject::Create("other");
  TweenRef own = tween::MoveX(obj, 5, 1);
  // Belongs to obj through its component: the kill has to look from the sprite to the object that
  // carries it.
  TweenRef fade = tween::Fade(sprite, 0, 1);
  // A call has no object of its own; Target ties it to obj, so it counts among the three.
  TweenRef call = tween::Call(1, [] {}).Target(obj);
  TweenRef ofChild = tween::Scale(child, 2.f, 1);
  TweenRef ofOther = tween::MoveX(other, 5, 1);
  auto seq = tween::Sequence();
  // Neither item is on obj itself, so the plain kill spares the sequence. The second item is on
  // the child, which is enough for the kill that includes children to end all of it.
  seq.Append(tween::MoveY(other, 1, 0.2f)).Append(tween::MoveY(child, 1, 0.2f));
  EXPECT_TRUE(tween::IsTweening(obj));
  EXPECT_EQ(tween::KillAll(obj), 3u);
  EXPECT_FALSE(own.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(call.IsActive());
  EXPECT_FALSE(tween::IsTweening(obj));
  EXPECT_TRUE(ofChild.IsActive());
  EXPECT_TRUE(seq.IsActive());
  EXPECT_EQ(tween::KillAll(obj, true), 2u);  // the child's tween and the sequence holding one
  EXPECT_FALSE(ofChild.IsActive());
  EXPECT_FALSE(seq.IsActive());
  EXPECT_TRUE(ofOther.IsActive());
  h.Frames(60);
  EXPECT_FLOAT_EQ(other->position().x, 5);
  EXPECT_FLOAT_EQ(other->position().y, 0);  // the sequence never played
  // A null object matches nothing. It must not act like the call without arguments, which kills
  // everything.
  EXPECT_EQ(tween::KillAll(nullptr), 0u);
}

TEST_F(TweenKill, KillAllOfAnObjectReachesSequencesAndForgetsEndedTweens) {
  auto* other = GameObject::Create("other");
  auto seq = tween::Sequence();
  // Only the second item is on obj, and it has not begun; the sequence still counts as tweening
  // obj and ends as one.
  seq.Append(tween::MoveY(other, 1, 0.2f)).Append(tween::MoveX(obj, 1, 0.2f));
  EXPECT_TRUE(tween::IsTweening(obj));
  EXPECT_EQ(tween::KillAll(obj), 1u);
  EXPECT_FALSE(seq.IsActive());
  // Ended tweens of other leave their slots to tweens of obj, which other's kill leaves alone.
  tween::MoveX(other, 2, 0.1f);
  tween::Fade(sprite, 0, 0.1f);
  // Ten frames outlast both 0.1 s tweens, which end on the sixth, so their slots are free when the
  // next two are made.
  h.Frames(10);
  TweenRef mine = tween::MoveX(obj, 3, 1);
  TweenRef fade = tween::Fade(sprite, 1, 1);
  EXPECT_FALSE(tween::IsTweening(other));
  EXPECT_EQ(tween::KillAll(other), 0u);
  EXPECT_TRUE(mine.IsActive());
  EXPECT_TRUE(fade.IsActive());
  EXPECT_EQ(tween::KillAll(obj), 2u);
}

// A handle may outlive the engine its tween ran in. It then reports inactive, and its calls do
// nothing, although the fixture's engine is still running.
TEST_F(TweenKill, HandlesStaySafeAfterTheEngineIsGone) {
  TweenRef t;
  {
    test::Headless inner;
    t = tween::MoveX(GameObject::Create("o"), 1, 1);
    EXPECT_TRUE(t.IsActive());
  }
  EXPECT_FALSE(t.IsActive());
  t.Kill(true);
  // The setters still have to return something to chain on, even with no tween behind the handle.
  t.Ease(Ease::OutBack).Delay(1).OnComplete([] {});
  EXPECT_FALSE(TweenRef().IsActive());
}

// When the target goes, the tween ends without OnComplete or OnKill, whether the object, its
// parent, its component or the target of one sequence item was destroyed.
TEST_F(TweenTargets, ADestroyedTargetEndsItsTweenWithoutCallbacks) {
  struct Case {
    const char* name;
    std::function<TweenRef(GameObject*)> make;
    std::function<void(GameObject*)> destroy;
  };
  const Case cases[] = {
      {"object, end of frame", [](GameObject* o) { return tween::MoveX(o, 5, 1); },
       [](GameObject* o) { GameObject::Destroy(o); }},
      {"object, now", [](GameObject* o) { return tween::Scale(o, 3.f, 1); },
       [](GameObject* o) { GameObject::DestroyImmediate(o); }},
      {"parent destroyed", [](GameObject* o) { return tween::Rotate(o, 90, 1); },
       [](GameObject* o) { GameObject::DestroyImmediate(o->parent()); }},
      {"component", [](GameObject* o) { return tween::Fade(o->GetComponent<SpriteRenderer>(), 0, 1); },
       [](GameObject* o) { GameObject::Destroy(o->GetComponent<SpriteRenderer>()); }},
      {"linked call", [](GameObject* o) { return tween::Call(1, [] {}).Target(o); },
       [](GameObject* o) { GameObject::DestroyImmediate(o); }},
      {"sequence child",
       [](GameObject* o) {
         auto s = tween::Sequence();
         s.Append(tween::MoveX(o, 5, 0.5f)).Append(tween::MoveY(o, 5, 0.5f));
         // Narrows the sequence to the plain handle type that all cases return.
         return TweenRef(s);
       },
       [](GameObject* o) { GameObject::DestroyImmediate(o); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* p = GameObject::Create("p");
    // One case destroys the parent itself, which would leave the raw pointer dangling; the handle
    // gives null then, and the cleanup below is skipped.
    Handle<GameObject> hp(p);
    auto* o = GameObject::Create("o", p);
    o->AddComponent<SpriteRenderer>();
    int calls = 0;
    // One counter for all three callbacks, so that a stray call of any of them is noticed.
    TweenRef t = c.make(o).OnComplete([&] { ++calls; }).OnUpdate([&] { ++calls; }).OnKill([&] { ++calls; });
    h.Frames(10);
    // OnUpdate has been counting during the ten frames, so only calls from here on matter.
    calls = 0;
    c.destroy(o);
    h.Frames(2);  // the destroy takes effect, then the next update drops the tween
    EXPECT_FALSE(t.IsActive());
    EXPECT_LE(calls, 1);  // at most the update of the frame the object was still there
    // Together with the frames before, this passes the one second the tweens would have taken, so
    // a late completion would be counted.
    h.Frames(60);
    EXPECT_LE(calls, 1);
    EXPECT_EQ(tweens().Count(), 0u);
    if (GameObject* q = hp.Get()) GameObject::DestroyImmediate(q);
  }
}

// The scaled tween keeps the 6 frames it had before the stop and needs 24 more after it; the
// unscaled one ends on frame 30 regardless.
TEST_F(TweenTime, TimeScaleZeroStopsScaledTweensButNotUnscaledOnes) {
  auto* other = GameObject::Create("other");
  bool scaledDone = false, unscaledDone = false;
  tween::MoveX(obj, 10, 0.5f).OnComplete([&] { scaledDone = true; });
  tween::MoveX(other, 10, 0.5f).Unscaled().OnComplete([&] { unscaledDone = true; });
  h.Frames(6);
  float paused = obj->position().x;
  Time::SetTimeScale(0);
  h.Frames(24);
  EXPECT_FLOAT_EQ(obj->position().x, paused);
  EXPECT_FALSE(scaledDone);
  EXPECT_TRUE(unscaledDone);
  EXPECT_FLOAT_EQ(other->position().x, 10);
  h.Frames(60);
  EXPECT_FALSE(scaledDone);
  Time::SetTimeScale(1);
  // 6 + 23 frames are one short of the 30 that make 0.5 s, so the 84 stopped frames have added
  // nothing.
  h.Frames(23);
  EXPECT_FALSE(scaledDone);
  h.Frames(1);
  EXPECT_TRUE(scaledDone);
  EXPECT_FLOAT_EQ(obj->position().x, 10);
}

// Ten frames before the pause and twenty after it make up the 0.5 s; the 60 between do not count.
TEST_F(TweenTime, PausedTweensHoldTheirTime) {
  bool done = false;
  TweenRef t = tween::MoveX(obj, 10, 0.5f).OnComplete([&] { done = true; });
  h.Frames(10);
  t.Pause();
  EXPECT_TRUE(t.IsActive());
  // A paused tween is still active: it keeps its record and can be played on.
  EXPECT_FALSE(t.IsPlaying());
  float x = obj->position().x;
  h.Frames(60);
  EXPECT_FLOAT_EQ(obj->position().x, x);
  t.Play();
  h.Frames(19);
  EXPECT_FALSE(done);
  h.Frames(1);
  EXPECT_TRUE(done);
}

// Records how near the object comes to each point and when, then expects it close to all of them
// and in their order.
TEST_F(TweenPath, PathsPassThroughTheirPointsInOrder) {
  const std::vector<Vec3> points = {{3, 4, 0}, {6, 0, 0}, {9, 4, 0}};
  for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
    SCOPED_TRACE(int(type));
    test::Headless fresh;
    auto* o = GameObject::Create("o");
    bool done = false;
    tween::Path(o, points, 1, type).Ease(Ease::Linear).OnComplete([&] { done = true; });
    std::vector<float> closest(points.size(), 1e9f);
    std::vector<int> when(points.size(), -1);
    // The limit ends the loop if the path never completes; 1200 steps are enough for one second.
    for (int frame = 1; !done && frame < 5000; ++frame) {
      // Small steps, because at 60 frames a second the object could pass a point unseen. The
      // linear path has three legs of 5 units, so 15 units in 1200 steps is 0.0125 a step, and
      // some step falls within about 0.006 of each point, under the 0.02 allowed.
      fresh.engine().Step(1.0 / 1200);
      for (size_t i = 0; i < points.size(); ++i) {
        float d = Vec3::Distance(o->position(), points[i]);
        // The strict comparison keeps the first step at the smallest distance. The comma makes
        // both assignments depend on the condition.
        if (d < closest[i]) closest[i] = d, when[i] = frame;
      }
    }
    EXPECT_TRUE(done);
    for (size_t i = 0; i < points.size(); ++i) EXPECT_LT(closest[i], 0.02f) << "point " << i;
    EXPECT_LT(when[0], when[1]);
    EXPECT_LT(when[1], when[2]);
    EXPECT_TRUE(NearlyEqual(o->position(), points.back()));
  }
}

TEST_F(TweenPath, LinearPathsMoveAtAnEvenSpeedAndLocalPathsUseTheParent) {
  // Local path from (0, 0): 4 units right, then 2 up; 6 units in 0.6 s.
  bool done = false;
  tween::PathLocal(obj, {{4, 0, 0}, {4, 2, 0}}, 0.6f, PathType::Linear).Ease(Ease::Linear).OnComplete([&] {
    done = true;
  });
  h.Frames(12);  // 0.2 s: 2 units
  EXPECT_TRUE(NearlyEqual(obj->localPosition(), {2, 0, 0}, 1e-3f));
  h.Frames(18);  // 0.5 s: 5 units
  EXPECT_TRUE(NearlyEqual(obj->localPosition(), {4, 1, 0}, 1e-3f));
  // The same place in world space, one unit further on both axes because of the parent.
  EXPECT_TRUE(NearlyEqual(obj->position(), {5, 2, 0}, 1e-3f));
  h.Frames(6);
  EXPECT_TRUE(done);
  EXPECT_TRUE(NearlyEqual(obj->localPosition(), {4, 2, 0}));
}

TEST_F(TweenPath, StepPathsGiveEverySegmentTheSameTime) {
  // Segments of 4, 1 and 3 units, 0.2 s each, as a bounce is played.
  bool done = false;
  tween::PathLocal(obj, {{4, 0, 0}, {4, 1, 0}, {1, 1, 0}}, 0.6f, PathType::Steps)
      .Ease(Ease::Linear)
      .OnComplete([&] { done = true; });
  h.Frames(6);  // 0.1 s: half of the first segment
  // An even speed over all 8 units would have covered only 1.33 here; equal time per segment gives
  // 2.
  EXPECT_TRUE(NearlyEqual(obj->localPosition(), {2, 0, 0}, 1e-3f));
  h.Frames(9);  // 0.25 s: a quarter into the second
  EXPECT_TRUE(NearlyEqual(obj->localPosition(), {4, 0.25f, 0}, 1e-3f));
  h.Frames(12);  // 0.45 s: a quarter into the third
  EXPECT_TRUE(NearlyEqual(obj->localPosition(), {3.25f, 1, 0}, 1e-3f));
  EXPECT_FALSE(done);
  h.Frames(9);
  EXPECT_TRUE(done);
  EXPECT_TRUE(NearlyEqual(obj->localPosition(), {1, 1, 0}));
}

TEST_F(TweenSequences, TimelinePlaysItemsAtTheirPlaces) {
  // Sets the world position, so the y move below starts from 0 and not from the parent's 1.
  obj->SetPosition({0, 0, 0});
  std::vector<std::string> log;
  auto at = [&](const char* what) {
    log.push_back(std::string(what) + "@" + std::to_string(Time::frameCount()));
  };
  auto seq = tween::Sequence();
  // The x move takes 0 to 0.5 s, and Join starts the scale along with it. The interval lasts to
  // 0.75 s, where the call runs on frame 45. The y move then waits 0.25 s and runs from 1.0 to 1.5
  // s, which ends the sequence on frame 90. Insert places items at absolute times and does not
  // move the others: the fade from 0.1 to 0.2 s ends on frame 12.
  seq.Append(tween::MoveX(obj, 2, 0.5f).Ease(Ease::Linear).OnComplete([&] { at("x"); }))
      .Join(tween::Scale(obj, 2.f, 0.25f).OnComplete([&] { at("scale"); }))
      .AppendInterval(0.25f)
      .AppendCallback([&] { at("call"); })
      .Append(tween::MoveY(obj, 3, 0.5f).Ease(Ease::Linear).Delay(0.25f))
      .Insert(0.1f, tween::Fade(sprite, 0, 0.1f).OnComplete([&] { at("fade"); }))
      .InsertCallback(0.5f, [&] { at("half"); });
  seq.OnComplete([&] { at("done"); });
  h.Frames(30);  // 0.5 s
  EXPECT_FLOAT_EQ(obj->position().x, 2);
  EXPECT_FLOAT_EQ(obj->localScale().x, 2);
  EXPECT_FLOAT_EQ(sprite->color.a, 0);
  h.Frames(30);  // 1.0 s: the y move waits its delay
  EXPECT_NEAR(obj->position().y, 0, 1e-5f);
  h.Frames(15);  // 1.25 s: half way
  EXPECT_NEAR(obj->position().y, 1.5f, 1e-3f);
  // The sequence alone is counted; tweens taken into it no longer count for themselves.
  EXPECT_EQ(tweens().Count(), 1u);
  h.Frames(15);
  EXPECT_FLOAT_EQ(obj->position().y, 3);
  // Where two things fall on one frame the order matters too: the move that ends at 0.5 s reports
  // before the call placed at 0.5 s.
  EXPECT_EQ(log, (std::vector<std::string>{"fade@12", "scale@15", "x@30", "half@30", "call@45", "done@90"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequences, RestartAndYoyoLoopsReplayTheTimeline) {
  struct Case {
    const char* name;
    LoopType type;
    float xAt065;  // x at 0.65 s: 0.15 s into the second pass
    float endX;
  };
  // Both moves cover 2 units in 0.25 s, or 8 units a second. At 0.15 s into the second pass that
  // is 1.2 from the start again, or 4 - 1.2 = 2.8 on the way back.
  const Case cases[] = {{"restart", LoopType::Restart, 1.2f, 4}, {"yoyo", LoopType::Yoyo, 2.8f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Headless fresh;
    auto* o = GameObject::Create("o");
    int calls = 0, ends = 0, completed = 0;
    auto seq = tween::Sequence();
    seq.Append(tween::MoveX(o, 2, 0.25f).Ease(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .Append(tween::MoveX(o, 4, 0.25f).Ease(Ease::Linear))
        .AppendCallback([&] { ++ends; });
    seq.Loops(2, c.type).OnComplete([&] { ++completed; });
    fresh.Frames(29);
    // One frame before the first pass ends: the move has 15 frames for 2 units, so 2/15 is still
    // to go.
    EXPECT_NEAR(o->position().x, 4 - 2.f / 15, 1e-3f);
    fresh.Frames(10);
    EXPECT_NEAR(o->position().x, c.xAt065, 1e-3f);
    fresh.Frames(20);
    EXPECT_EQ(completed, 0);
    fresh.Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(o->position().x, c.endX, 1e-4f);
    // Calls run on forward passes only, the end one also when a pass gives way to the next.
    EXPECT_EQ(calls, c.type == LoopType::Restart ? 2 : 1);
    EXPECT_EQ(ends, c.type == LoopType::Restart ? 2 : 1);
  }
}

TEST_F(TweenSequences, APlayingTweenCannotJoinASequence) {
  LogCapture logs;
  TweenRef running = tween::MoveX(obj, 1, 1);
  // One frame is enough to make the tween a playing one. Append takes tweens that have not run
  // yet, as the other tests pass them.
  h.Frames(1);
  auto seq = tween::Sequence();
  seq.Append(running);
  EXPECT_TRUE(logs.Contains("tween sequence"));
  h.Frames(60);
  EXPECT_FLOAT_EQ(obj->position().x, 1);  // still played on its own
}

// Released records are reused: a path or sequence made in the slot of an ended one plays only
// its own points and items.
TEST_F(TweenSequences, TweensMadeInReleasedSlotsKeepNothingOfTheOldOnes) {
  auto* other = GameObject::Create("other");
  std::vector<std::string> log;
  // Each round uses other distances, so a point left over from an earlier round would lead to a
  // wrong place.
  for (int round = 0; round < 3; ++round) {
    obj->SetLocalPosition({0, 0, 0});
    other->SetLocalPosition({0, 0, 0});
    log.clear();
    const float far = float(round + 1);
    auto seq = tween::Sequence();
    // The callback copies the round and refers to the log, so each entry names the round that made
    // it.
    seq.Append(tween::PathLocal(obj, {{far, 0, 0}, {far, far, 0}, {0, far, 0}}, 0.3f, PathType::Steps))
        .AppendCallback([&log, round] { log.push_back("seq" + std::to_string(round)); });
    // Only the first round has this item; finding its entry in a later round's log would mean a
    // reused sequence kept it.
    if (round == 0) seq.AppendCallback([&log] { log.push_back("only in the first"); });
    tween::PathLocal(other, {{0, -far, 0}}, 0.1f, PathType::Linear);
    // Longer than the 18 frames of the sequence, so both records are released before the next
    // round makes its tweens.
    h.Frames(25);
    EXPECT_TRUE(NearlyEqual(obj->localPosition(), {0, far, 0})) << round;
    EXPECT_TRUE(NearlyEqual(other->localPosition(), {0, -far, 0})) << round;
    const std::vector<std::string> want = round == 0
                                              ? std::vector<std::string>{"seq0", "only in the first"}
                                              : std::vector<std::string>{"seq" + std::to_string(round)};
    EXPECT_EQ(log, want);
    EXPECT_EQ(tweens().Count(), 0u);
  }
}

// A fall and its landing as keys: the position from where it is, then through the bounce; the
// scale left alone until its first key, read then, squashed and stretched back; the calls on
// the frames that reach their times, the completion after the last key.
TEST_F(TweenKeys, ChannelsPassTheirKeysAndCallsRunOnTheirFrames) {
  obj->SetLocalPosition({0, 3, 0});
  obj->SetLocalScale({2, 2, 1});
  std::vector<std::string> log;
  auto at = [&](const char* what) {
    log.push_back(std::string(what) + "@" + std::to_string(Time::frameCount()));
  };
  // Keys within a channel are given in order of time, but calls need not be: the one at 0.2 s is
  // added after the one at 0.5 s and still runs first.
  tween::KeysLocal(obj)
      .PositionFromCurrent(0)
      .Position(0.5f, {0, 0, 0})
      .Position(0.75f, {0, -1, 0})
      .Position(1, {0, 0, 0})
      .ScaleFromCurrent(0.25f)
      .Scale(0.5f, {1, 3, 1})
      .Scale(1, {1, 1, 1})
      .Call(0.5f, [&] { at("landed"); })
      .Call(0.2f, [&] { at("early"); })
      .OnComplete([&] { at("done"); });
  h.Frames(6);  // 0.1 s
  // A fifth of the way from 3 down to 0: 3 - 0.6 = 2.4.
  EXPECT_TRUE(NearlyEqual(obj->localPosition(), {0, 2.4f, 0}, 1e-4f));
  EXPECT_TRUE(NearlyEqual(obj->localScale(), {2, 2, 1}));  // before its first key
  obj->SetLocalScale({3, 1, 1});                           // someone else's, until the key
  h.Frames(15);  // 0.35 s: 0.1 s into the scale's first segment, from (3, 1)
  EXPECT_TRUE(NearlyEqual(obj->localPosition(), {0, 0.9f, 0}, 1e-4f));
  // The scale was read as (3, 1) at 0.25 s, after the outside change. 0.1 s of a 0.25 s segment is
  // 0.4 of the way to (1, 3): 3 - 0.8 = 2.2 and 1 + 0.8 = 1.8.
  EXPECT_TRUE(NearlyEqual(obj->localScale(), {2.2f, 1.8f, 1}, 1e-4f));
  h.Frames(21);  // 0.7 s
  EXPECT_TRUE(NearlyEqual(obj->localPosition(), {0, -0.8f, 0}, 1e-4f));
  // Each channel has its own segments: the position is 0.8 through the one from 0 to -1, the scale
  // 0.4 through the one from 3 to 1, which gives 3 - 0.8 = 2.2.
  EXPECT_TRUE(NearlyEqual(obj->localScale(), {1, 2.2f, 1}, 1e-4f));
  h.Frames(18);  // 1.0 s
  EXPECT_TRUE(NearlyEqual(obj->localPosition(), {0, 0, 0}));
  EXPECT_TRUE(NearlyEqual(obj->localScale(), {1, 1, 1}));
  EXPECT_EQ(log, (std::vector<std::string>{"early@12", "landed@30", "done@60"}));
  EXPECT_EQ(tweens().Count(), 0u);
}

// A squash, then a landing that starts from whatever scale the piece has by then: the channel
// holds still between them.
TEST_F(TweenKeys, AChannelHoldsStillOnItsWayToAKeyReadWhenReached) {
  tween::KeysLocal(obj)
      .Scale(0, {1, 1, 1})
      .Scale(0.25f, {0.5f, 2, 1})
      .ScaleFromCurrent(0.75f)
      .Scale(1, {3, 3, 3});
  h.Frames(30);  // 0.5 s
  // Half way between the keys at 0.25 and 0.75 s. The later one has no value until it is reached,
  // so there is nothing to move toward yet.
  EXPECT_TRUE(NearlyEqual(obj->localScale(), {0.5f, 2, 1}));
  h.Frames(24);  // 0.9 s: 0.15 s from the squash toward (3, 3, 3)
  // 0.15 s of 0.25 s is 0.6 of the way: 0.5 + 1.5 = 2, 2 + 0.6 = 2.6 and 1 + 1.2 = 2.2.
  EXPECT_TRUE(NearlyEqual(obj->localScale(), {2, 2.6f, 2.2f}, 1e-4f));
}

TEST_F(TweenKeys, TwoKeysAtOneTimeJumpAndKillsEndWithOrWithoutTheRest) {
  struct Case {
    const char* name;
    bool complete;
    Vec3 endAt;
    std::vector<std::string> log;
  };
  const Case cases[] = {{"kill", false, {1, 0, 0}, {}}, {"complete", true, {0, 0, 0}, {"out", "done"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Headless fresh;
    auto* o = GameObject::Create("o");
    std::vector<std::string> log;
    KeyTween k = tween::KeysLocal(o)
                     .Position(0, {0, 0, 0})
                     .Position(0.5f, {2, 0, 0})  // into a portal ...
                     .Position(0.5f, {5, 5, 0})  // ... and out of the other
                     .Position(1, {0, 0, 0})
                     .Call(0.75f, [&] { log.push_back("out"); });
    k.OnComplete([&] { log.push_back("done"); });
    fresh.Frames(29);
    // Just before the jump the object is still on its way to the first of the two keys, with no
    // blending toward the second.
    EXPECT_NEAR(o->localPosition().x, 2 * 29.f / 30, 1e-4f);
    fresh.Frames(1);
    // On the frame that reaches 0.5 s the second key already holds; the object is not seen at (2,
    // 0, 0).
    EXPECT_TRUE(NearlyEqual(o->localPosition(), {5, 5, 0}));
    fresh.Frames(24);  // 0.9 s
    // 0.4 s of the last 0.5 s, so a fifth of (5, 5) is left.
    EXPECT_TRUE(NearlyEqual(o->localPosition(), {1, 1, 0}, 1e-4f));
    // The call at 0.75 s has run by now. Clearing its entry leaves only what the kill itself
    // causes, and a completing kill must not run that call again.
    log.clear();
    k.Kill(c.complete);
    EXPECT_TRUE(NearlyEqual(o->localPosition(), c.complete ? Vec3{0, 0, 0} : Vec3{1, 1, 0}, 1e-4f));
    EXPECT_EQ(log, c.complete ? std::vector<std::string>{"done"} : std::vector<std::string>{});
    fresh.Frames(10);
    EXPECT_FALSE(k.IsActive());
  }
}

TEST_F(TweenKeys, KeysOutOfOrderOrAfterTheStartAreRefusedAndReleasedSlotsKeepNoKey) {
  LogCapture logs;
  // The second key is earlier than the first, so it is refused with a message, and the tween goes
  // on with the one it has.
  KeyTween k = tween::KeysLocal(obj).Position(0.5f, {1, 0, 0}).Position(0.25f, {9, 9, 9});
  EXPECT_TRUE(logs.Contains("tween keys: a key at 0.25 s after one at 0.5 s"));
  h.Frames(1);
  // Too late as well: had it been taken, the tween would still be active after the 31 frames run
  // below and on its way to x = 3.
  k.Position(1, {3, 0, 0});
  EXPECT_TRUE(logs.Contains("has started"));
  h.Frames(30);
  EXPECT_TRUE(NearlyEqual(obj->localPosition(), {1, 0, 0}));
  EXPECT_FALSE(k.IsActive());
  // The next tween in that slot plays its own keys only.
  tween::KeysLocal(obj).Scale(0.1f, {4, 4, 4});
  h.Frames(10);
  EXPECT_TRUE(NearlyEqual(obj->localPosition(), {1, 0, 0}));
  EXPECT_TRUE(NearlyEqual(obj->localScale(), {4, 4, 4}));
  // No object gives an empty handle, as with the other tweens.
  EXPECT_FALSE(tween::KeysLocal(nullptr).IsActive());
}

// Exceptions from callbacks are caught and logged one by one, so neither the other tweens nor the
// scheduler miss the frame.
TEST_F(TweenCallbacks, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  LogCapture logs;
  auto* other = GameObject::Create("other");
  bool later = false, delayed = false;
  int updates = 0;
  tween::MoveX(obj, 1, 0.1f).OnComplete([] { throw std::runtime_error("boom in complete"); });
  // Throws on every update and is still called on the next one: 0.2 s gives 12 calls.
  tween::Value(0, 1, 0.2f, [&](float) {
    ++updates;
    throw std::runtime_error("boom in value");
  });
  // Made after the throwing tweens and due on the same frame, so it shows that the stage carries
  // on past them.
  tween::MoveX(other, 1, 0.1f).OnComplete([&] { later = true; });
  h.engine().scheduler().DelayedCall(0.1f, [&] { delayed = true; });
  h.Frames(6);
  EXPECT_TRUE(logs.Contains("boom in complete"));
  EXPECT_TRUE(logs.Contains("boom in value"));
  EXPECT_TRUE(logs.Contains("Exception in tween"));
  EXPECT_TRUE(later);
  EXPECT_TRUE(delayed);
  h.Frames(6);
  EXPECT_EQ(updates, 12);  // the value tween went on to its end
  EXPECT_EQ(tweens().Count(), 0u);
}

TEST_F(TweenCallbacks, CallbacksMayKillAndMakeTweensWhileTheStageRuns) {
  int made = 0, madeDone = 0, victimDone = 0;
  TweenRef victim = tween::MoveY(obj, 5, 1).OnComplete([&] { ++victimDone; });
  // Declared on its own line because the callback refers to the handle that the same statement
  // assigns; it runs only once frames do.
  TweenRef self;
  self = tween::Value(0, 1, 0.5f, [&](float) {
           // Guards against running twice: the completing kill in OnUpdate can write the end value
           // through this same setter.
           if (made == 0) {
             victim.Kill();
             for (int i = 0; i < 200; ++i)  // grows the manager's storage mid-stage
               tween::Call(0, [&] { ++madeDone; });
             made = 200;
           }
         }).OnUpdate([&] { self.Kill(true); });
  h.Frames(1);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(victim.IsActive());
  // The 200 calls have no duration, yet they wait for the next frame when made while the stage
  // runs. The victim and the tween itself are gone from the count.
  EXPECT_EQ(tweens().Count(), 200u);
  h.Frames(1);
  EXPECT_EQ(madeDone, 200);
  EXPECT_EQ(victimDone, 0);
  // A kill-all from inside a sequence callback ends the sequence too.
  bool after = false;
  auto seq = tween::Sequence();
  // The callback runs at the start of the sequence and kills it from within, so the move after it
  // and the completion must not follow.
  seq.AppendCallback([] { tween::KillAll(); }).Append(tween::MoveX(obj, 3, 0.1f)).OnComplete([&] {
    after = true;
  });
  tween::MoveX(parent, 3, 0.1f);
  h.Frames(10);
  EXPECT_FALSE(after);
  EXPECT_EQ(tweens().Count(), 0u);
}

// A missing target gives an empty handle and a message, while a bad duration is logged but still
// gives a tween.
TEST_F(TweenCallbacks, BadInputLogsAndGivesAnEmptyHandle) {
  LogCapture logs;
  EXPECT_FALSE(tween::Move(nullptr, {1, 1, 0}, 1).Ease(Ease::OutBack).OnComplete([] {}).IsActive());
  // The cast gives the null pointer the component type the call needs.
  EXPECT_FALSE(tween::Fade(static_cast<SpriteRenderer*>(nullptr), 0, 1).IsActive());
  EXPECT_TRUE(logs.Contains("no target"));
  bool done = false;
  // The negative duration acts like zero, so the tween ends on the first frame at its end value.
  // Target(nullptr) does not stop it.
  tween::MoveX(obj, 3, -1).Target(nullptr).OnComplete([&] { done = true; });
  EXPECT_TRUE(logs.Contains("bad duration"));
  h.Frames(1);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(obj->position().x, 3);
}

}  // namespace
