// The maker's common utilities: child lookups, identity, and the frame-by-frame moves and scales.
#include "services/common.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/engine.h"
#include "support/headless.h"

namespace {

using zel::com::common::Common;

class CommonTools : public ::testing::Test {
 protected:
  // A first frame, so that a sequence's first step (when it starts) sees a frame time.
  CommonTools() { h.Frames(1); }
  // Runs seq to its end (at most maxFrames); the frames it took, -1 if it did not end.
  int RunToEnd(nw::Sequence seq, int maxFrames = 600) {
    bool done = false;
    auto wrap = [](nw::Sequence inner, bool* flag) -> nw::Sequence {
      co_await std::move(inner);
      *flag = true;
    };
    h.engine().scheduler().Start(wrap(std::move(seq), &done), nullptr);
    for (int frame = 0; frame <= maxFrames; ++frame) {
      if (done) return frame;
      h.Frames(1);
    }
    return -1;
  }
  // The positions seen after each frame while seq runs, for `frames` frames.
  std::vector<nw::Vec3> Trail(nw::GameObject* obj, nw::Sequence seq, int frames) {
    h.engine().scheduler().Start(std::move(seq), nullptr);
    std::vector<nw::Vec3> out;
    for (int i = 0; i < frames; ++i) {
      h.Frames(1);
      out.push_back(obj->position());
    }
    return out;
  }
  nw::test::Headless h;
};

TEST_F(CommonTools, LookupsWalkTheObjectAndItsActiveChildrenDepthFirst) {
  nw::GameObject* root = nw::GameObject::Create("Root");
  nw::GameObject* a = nw::GameObject::Create("A", root);
  nw::GameObject* a1 = nw::GameObject::Create("Twin", a);
  nw::GameObject* hidden = nw::GameObject::Create("Hidden", root);
  nw::GameObject::Create("Under", hidden);
  nw::GameObject* b = nw::GameObject::Create("Twin", root);
  hidden->SetActive(false);
  a1->tag = "Fruit";
  b->tag = "Fruit";

  EXPECT_EQ(Common::GetNodesOfChilds(root), (std::vector<nw::GameObject*>{root, a, a1, b}));
  EXPECT_EQ(Common::GetChildObjectByName(root, "Twin"), a1);
  EXPECT_EQ(Common::GetChildObjectByName(root, "Root"), root);
  EXPECT_EQ(Common::GetChildObjectByName(root, "Under"), nullptr);  // under an inactive child
  EXPECT_EQ(Common::GetChildObjectByTagName(root, "Fruit"), a1);
  EXPECT_EQ(Common::GetChildObjectByTagName(b, "Fruit"), b);
  EXPECT_TRUE(Common::GetNodesOfChilds(nullptr).empty());
  EXPECT_EQ(Common::GetChildObjectByName(nullptr, "Twin"), nullptr);

  EXPECT_TRUE(Common::CompareTwoObject(a, a));
  EXPECT_FALSE(Common::CompareTwoObject(a, b));
  EXPECT_FALSE(Common::CompareTwoObject(a, nullptr));
  nw::Handle<nw::GameObject> gone(a1);
  nw::GameObject::Destroy(a1);
  h.Frames(1);
  EXPECT_FALSE(Common::CompareTwoObject(gone, gone));
  EXPECT_EQ(Common::MidPoint({0, 2, 4}, {2, -2, 0}), (nw::Vec3{1, 0, 2}));
}

// t <= 0 takes the rate of t = 1: the same path, frame for frame, ending on the target.
TEST_F(CommonTools, AMoveWithNoPositiveTimeMovesAsAOneSecondMove) {
  auto trail = [this](float t, bool local) {
    nw::GameObject* obj = nw::GameObject::Create("Mover");
    obj->SetPosition({0, 0, 0});
    nw::Sequence seq = local ? Common::MoveLocalObject(obj, {6, -3, 0}, t, 0.001f)
                             : Common::MoveObject(obj, {6, -3, 0}, t, 0.001f);
    return Trail(obj, std::move(seq), 70);
  };
  for (bool local : {false, true}) {
    SCOPED_TRACE(local ? "local" : "world");
    const std::vector<nw::Vec3> oneSecond = trail(1.f, local);
    for (float t : {0.f, -2.f}) EXPECT_EQ(trail(t, local), oneSecond) << "t = " << t;
    EXPECT_NE(trail(2.f, local), oneSecond);
    // Part of the way after a quarter second, exactly there once the second has passed.
    EXPECT_GT(oneSecond[14].x, 0.5f);
    EXPECT_LT(oneSecond[14].x, 6.f);
    EXPECT_EQ(oneSecond[60], (nw::Vec3{6, -3, 0}));
    EXPECT_EQ(oneSecond.back(), (nw::Vec3{6, -3, 0}));
  }
}

TEST_F(CommonTools, AnObjectWithinEpsilonIsSnappedWithoutAStep) {
  struct Case {
    const char* what;
    int frames;  // the waits after the snap
    nw::Sequence (*make)(nw::GameObject*);
  };
  const Case cases[] = {
      {"MoveObject", 1,
       [](nw::GameObject* o) {
         return Common::MoveObject(o, {1, 1, 0}, 0.5f, 0.1f);
       }},
      {"MoveLocalObject", 0,
       [](nw::GameObject* o) {
         return Common::MoveLocalObject(o, {1, 1, 0}, 0.5f, 0.1f);
       }},
      {"MoveLocalObjectBySpeed", 1,
       [](nw::GameObject* o) {
         return Common::MoveLocalObjectBySpeed(o, {1, 1, 0}, 2.f, 0.1f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nw::GameObject* obj = nw::GameObject::Create("Near");
    obj->SetLocalPosition({1.05f, 0.95f, 0});
    EXPECT_EQ(RunToEnd(c.make(obj)), c.frames);
    EXPECT_EQ(obj->localPosition(), (nw::Vec3{1, 1, 0}));
  }
}

TEST_F(CommonTools, AMoveBySpeedNeverPassesItsTarget) {
  nw::GameObject* obj = nw::GameObject::Create("Walker");
  const std::vector<nw::Vec3> trail =
      Trail(obj, Common::MoveLocalObjectBySpeed(obj, {0, 1, 0}, 6.f, 0.001f), 12);
  // Six units a second: a tenth of a unit a frame, the first step when the sequence starts.
  EXPECT_FLOAT_EQ(trail[0].y, 0.2f);
  for (const nw::Vec3& p : trail) EXPECT_LE(p.y, 1.f);
  EXPECT_EQ(trail.back(), (nw::Vec3{0, 1, 0}));
}

TEST_F(CommonTools, AScaleLooksOnlyAtXAndY) {
  nw::GameObject* obj = nw::GameObject::Create("Grower");
  obj->SetLocalScale({2, 2, 1});
  EXPECT_EQ(RunToEnd(Common::ScaleLocalObject(obj, {2, 2, 5}, 1.f, 0.01f)), 1);
  EXPECT_EQ(obj->localScale(), (nw::Vec3{2, 2, 5}));

  // Within half a second of steps, then the extra frame.
  const int frames = RunToEnd(Common::ScaleLocalObject(obj, {1, 3, 5}, 0.5f, 0.0001f));
  EXPECT_GT(frames, 1);
  EXPECT_LE(frames, 31);
  EXPECT_EQ(obj->localScale(), (nw::Vec3{1, 3, 5}));
}

TEST_F(CommonTools, ASequenceWhoseObjectGoesEndsWithoutTouchingAnything) {
  for (int which = 0; which < 4; ++which) {
    SCOPED_TRACE(which);
    nw::GameObject* obj = nw::GameObject::Create("Brief");
    nw::Sequence seq = which == 0   ? Common::MoveObject(obj, {5, 0, 0}, 1.f, 0.01f)
                       : which == 1 ? Common::MoveLocalObject(obj, {5, 0, 0}, 1.f, 0.01f)
                       : which == 2 ? Common::MoveLocalObjectBySpeed(obj, {5, 0, 0}, 1.f, 0.01f)
                                    : Common::ScaleLocalObject(obj, {5, 5, 5}, 1.f, 0.01f);
    bool done = false;
    auto wrap = [](nw::Sequence inner, bool* flag) -> nw::Sequence {
      co_await std::move(inner);
      *flag = true;
    };
    h.engine().scheduler().Start(wrap(std::move(seq), &done), nullptr);
    h.Frames(3);
    nw::GameObject::Destroy(obj);
    h.Frames(3);
    EXPECT_TRUE(done);
  }
}

}  // namespace
