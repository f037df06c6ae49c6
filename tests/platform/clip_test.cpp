// The skeletal clip player: poses between keys, clips queued on a track, what the track reads
// back, and skeletons copied from a template.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clip/skeleton.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "support/headless.h"

namespace {

using nw::ClipKey;
using nw::SkeletonAnimation;

// A body with an arm on it; "wave" raises the arm once (1 s), "bob" moves the body up and down
// (0.5 s a pass), "nod" dips the head's scale (0.2 s).
std::shared_ptr<const nw::SkeletonData> Puppet() {
  auto d = std::make_shared<nw::SkeletonData>();
  d->name = "puppet";
  // The arm's parent 0 is the position of the body in this list, so the arm hangs from the body
  // and moves with it.
  d->parts = {
      {.name = "body", .sprite = "body", .size = {1, 1}, .position = {0, 1, 0}, .order = 1},
      {.name = "arm",
       .sprite = "arm",
       .size = {0.2f, 0.6f},
       .position = {0.5f, 0, 0},
       .order = 2,
       .parent = 0},
  };
  // Keys give a time, an offset, a rotation in degrees and a scale. The offset is added to the
  // part's rest position: the middle key of "bob" lifts the body from y = 1 to 1.2.
  d->clips = {
      {"wave", 1.f, {{"arm", {ClipKey{0, {}, 0}, ClipKey{0.5f, {}, 90}, ClipKey{1.f, {}, 0}}}}},
      {"bob",
       0.5f,
       {{"body", {ClipKey{0, {0, 0, 0}}, ClipKey{0.25f, {0, 0.2f, 0}}, ClipKey{0.5f, {0, 0, 0}}}}}},
      {"nod", 0.2f, {{"body", {ClipKey{0, {}, 0, {1, 1, 1}}, ClipKey{0.2f, {}, 0, {1, 0.5f, 1}}}}}},
  };
  return d;
}

class ClipPlayer : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the headless engine is already there when the
  // object is created.
  ClipPlayer() {
    obj = nw::GameObject::Create("Puppet");
    anim = obj->AddComponent<SkeletonAnimation>();
    anim->SetSkeleton(Puppet());
  }
  // Frames until the clock reads t.
  void To(double t) {
    while (h.engine().time + 1e-9 < t) h.Frames(1);
  }
  // Reads the fixture's own puppet, which is also the template in the copying test.
  float Arm() const { return anim->Part("arm")->localRotation(); }
  float BodyY() const { return anim->Part("body")->localPosition().y; }

  nw::test::Headless h;
  nw::GameObject* obj = nullptr;
  SkeletonAnimation* anim = nullptr;
};

TEST_F(ClipPlayer, PartsAreMadeUnderTheObjectInTheirRestPose) {
  nw::GameObject* body = anim->Part("body");
  nw::GameObject* arm = anim->Part("arm");
  ASSERT_TRUE(body && arm);
  EXPECT_EQ(body->parent(), obj);
  EXPECT_EQ(arm->parent(), body);
  EXPECT_EQ(body->localPosition(), nw::Vec3(0, 1, 0));
  EXPECT_EQ(arm->GetComponent<nw::SpriteRenderer>()->sprite, "arm");
  EXPECT_EQ(anim->CurrentName(0), "");
  // A part's final order is the object's order times ORDER_STRIDE plus the part's own order, so
  // the parts of one skeleton stay together, body (1) behind arm (2).
  anim->SetSortingOrder(1);
  EXPECT_EQ(body->GetComponent<nw::SpriteRenderer>()->sortingOrder, SkeletonAnimation::ORDER_STRIDE + 1);
  EXPECT_EQ(arm->GetComponent<nw::SpriteRenderer>()->sortingOrder, SkeletonAnimation::ORDER_STRIDE + 2);
}

// "wave" has keys of 0, 90 and 0 degrees at 0, 0.5 and 1 s. At 0.25 s and again at 0.75 s the arm
// is halfway between two keys, at 45.
TEST_F(ClipPlayer, APoseBetweenKeysIsInterpolatedAndAnEndedClipHoldsItsLastPose) {
  ASSERT_TRUE(anim->SetAnimation(0, "wave", false));
  EXPECT_FLOAT_EQ(Arm(), 0);
  To(0.25);
  EXPECT_NEAR(Arm(), 45, 1e-3);
  To(0.5);
  EXPECT_NEAR(Arm(), 90, 1e-3);
  To(0.75);
  EXPECT_NEAR(Arm(), 45, 1e-3);
  // A full second past the end of the clip, so the arm is held by its last key.
  To(2);
  EXPECT_NEAR(Arm(), 0, 1e-3);
  EXPECT_EQ(anim->CurrentName(0), "wave") << "it stays the track's clip";
  EXPECT_TRUE(anim->Current(0)->complete());
}

TEST_F(ClipPlayer, ALoopedClipRepeatsItsPass) {
  anim->SetAnimation(0, "bob", true);
  To(0.25);
  EXPECT_NEAR(BodyY(), 1.2f, 1e-4);
  To(0.5);
  EXPECT_NEAR(BodyY(), 1.f, 1e-4);
  // Two passes of 0.5 s plus 0.25 s, which is the top of the third pass. A looped clip never
  // reports itself complete.
  To(1.25);
  EXPECT_NEAR(BodyY(), 1.2f, 1e-4);
  EXPECT_FALSE(anim->Current(0)->complete());
}

// When a clip queued behind another begins, read back frame by frame.
struct QueueCase {
  const char* name;
  const char* first;
  bool firstLoops;
  double queuedAt;  // seconds after the first clip was set
  float delay;
  double starts;  // when the queued clip becomes current
};

// Joins the puppet fixture with a table row, so each row below runs as its own test on a fresh
// engine.
class ClipQueue : public ClipPlayer, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(ClipQueue, TheQueuedClipStartsAtTheEndOfTheCurrentOne) {
  const QueueCase& c = GetParam();
  anim->SetAnimation(0, c.first, c.firstLoops);
  To(c.queuedAt);
  ASSERT_TRUE(anim->AddAnimation(0, "nod", true, c.delay));
  EXPECT_EQ(anim->QueuedCount(0), 1u);
  double seen = -1;
  // The limit of 3 s keeps the loop from running forever if the queued clip never starts; seen
  // then stays -1 and the check below fails.
  while (h.engine().time < 3 && seen < 0) {
    h.Frames(1);
    if (anim->CurrentName(0) == "nod") seen = h.engine().time;
  }
  // The change can only be noticed on a frame, so the time may be off by up to one frame.
  EXPECT_NEAR(seen, c.starts, 1.0 / 60 + 1e-6);
  EXPECT_EQ(anim->QueuedCount(0), 0u);
  EXPECT_TRUE(anim->Current(0)->loop);
}

// The start is the end of the current pass plus the delay: "wave" ends at 1.0, or 1.5 with a delay
// of 0.5. "bob" queued against at 0.7 s is in its second pass, which ends at 1.0; at 0.1 s the
// first pass ends at 0.5. Behind a clip that has already ended, the queued one starts at once.
INSTANTIATE_TEST_SUITE_P(Clips, ClipQueue,
                         ::testing::Values(QueueCase{"after_a_single_pass", "wave", false, 0.1, 0, 1.0},
                                           QueueCase{"with_a_delay", "wave", false, 0.1, 0.5f, 1.5},
                                           QueueCase{"after_an_ended_clip", "wave", false, 1.5, 0, 1.5},
                                           QueueCase{"at_the_end_of_the_running_loop", "bob", true, 0.7, 0,
                                                     1.0},
                                           QueueCase{"after_the_first_loop", "bob", true, 0.1, 0, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipPlayer, SettingAClipDropsTheQueueAndAnUnknownClipChangesNothing) {
  anim->SetAnimation(0, "wave", false);
  anim->AddAnimation(0, "bob", true);
  anim->SetAnimation(0, "nod", false);
  EXPECT_EQ(anim->QueuedCount(0), 0u);
  // "nod" lasts 0.2 s, so a "bob" left in the queue would have taken over long before this.
  To(2);
  EXPECT_EQ(anim->CurrentName(0), "nod");

  // Captures from here on, so the two lines counted below come from the two refused calls.
  nw::LogCapture logs;
  EXPECT_FALSE(anim->SetAnimation(0, "dance", true));
  EXPECT_FALSE(anim->AddAnimation(0, "dance", true));
  EXPECT_EQ(anim->CurrentName(0), "nod");
  ASSERT_EQ(logs.Lines().size(), 2u);
  EXPECT_EQ(logs.Lines()[0].text, "clip: \"puppet\" has no clip \"dance\"");

  anim->ClearTrack(0);
  EXPECT_EQ(anim->CurrentName(0), "");
  EXPECT_TRUE(anim->AddAnimation(0, "bob", true)) << "an empty track starts a queued clip at once";
  EXPECT_EQ(anim->CurrentName(0), "bob");
}

TEST_F(ClipPlayer, ACopyOfATemplateMovesItsOwnParts) {
  // The copy needs its own parts. If it still held the template's, playing on the copy would turn
  // the template's arm, which the last check would show.
  nw::GameObject* copy = nw::GameObject::Instantiate(obj);
  auto* other = copy->GetComponent<SkeletonAnimation>();
  ASSERT_TRUE(other);
  nw::GameObject* arm = other->Part("arm");
  ASSERT_TRUE(arm);
  EXPECT_TRUE(arm->IsChildOf(copy));
  other->SetAnimation(0, "wave", false);
  To(0.5);
  EXPECT_NEAR(arm->localRotation(), 90, 1e-3);
  EXPECT_FLOAT_EQ(Arm(), 0) << "the template stays still";
}

}  // namespace
