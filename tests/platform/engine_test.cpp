/*
 * Checks the engine layer's behaviour one rule at a time: frame stage order, object lifetime,
 * timers and coroutine sequences, transforms, activation, cloning, messages, random numbers,
 * touches, scenes and the current engine. Most tests build objects on a fresh headless engine,
 * step it by frames or seconds, and compare a log or counter with exact values. The lifecycle
 * tests share one global event list, emptied before each fixture test and sometimes again partway,
 * so that the expected list holds just the events after that point. Time moves only when a test
 * steps the engine, at 60 frames a second, which is why the expected frame numbers are exact.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/physics2d.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "support/headless.h"

using namespace nw;

namespace {

// Shared by the recorders, the lambdas and the assertions; entries stand in the order they
// happened, so comparing the whole vector checks order as well as presence.
std::vector<std::string> g_events;

// Appends "label.Stage" for each lifecycle callback. The label tells objects apart when several
// log into the same list.
class Recorder : public Component {
 public:
  explicit Recorder(std::string l = "r") : label(std::move(l)) {}
  std::string label;
  void Awake() override { g_events.push_back(label + ".Awake"); }
  void OnEnable() override { g_events.push_back(label + ".OnEnable"); }
  void Start() override { g_events.push_back(label + ".Start"); }
  void Update() override { g_events.push_back(label + ".Update"); }
  void LateUpdate() override { g_events.push_back(label + ".LateUpdate"); }
  void OnDisable() override { g_events.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_events.push_back(label + ".OnDestroy"); }
};

// The headless engine is a member, so each test gets its own and its objects, timers and clock
// don't carry over. The event list is global and has to be emptied in SetUp.
class Engines : public ::testing::Test {
 protected:
  void SetUp() override { g_events.clear(); }
  test::Headless h;
};

TEST_F(Engines, FrameStagesRunInFixedOrder) {
  auto* obj = GameObject::Create("a");
  obj->AddComponent<Recorder>("a");
  // AddComponent has already logged a.Awake and a.OnEnable by now; this drops them so that the
  // list covers the frame alone.
  g_events.clear();
  h.engine().scheduler().DelayedCall(0, [] { g_events.push_back("delayed"); });
  // Start runs the body at once up to its first wait, so "sequence" is logged by the resume in the
  // next frame, after the timers and before LateUpdate.
  h.engine().scheduler().Start(
      [](GameObject*) -> Sequence {
        co_await WaitFrame{};
        g_events.push_back("sequence");
      }(obj),
      obj);
  h.engine().drawHook = [] { g_events.push_back("draw"); };
  h.Frames(1);
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"a.Start", "a.Update", "delayed", "sequence", "a.LateUpdate", "draw"}));
}

// A component added while updates run gets Awake and OnEnable at once, but no Start, Update or
// LateUpdate until the next frame. Three frames in all therefore give the child two updates.
TEST_F(Engines, StartRunsOnceBeforeFirstUpdateEvenForObjectsMadeDuringUpdate) {
  class Spawner : public Component {
   public:
    void Update() override {
      // Without this flag each frame would add another child and the expected list would keep
      // growing.
      if (!made) {
        made = true;
        GameObject::Create("child")->AddComponent<Recorder>("c");
      }
    }
    bool made = false;
  };
  GameObject::Create("s")->AddComponent<Spawner>();
  h.Frames(1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  h.Frames(2);
  EXPECT_EQ(g_events, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.Update",
                                                "c.LateUpdate", "c.Update", "c.LateUpdate"}));
}

TEST_F(Engines, DestroyAtEndOfFrameAndImmediately) {
  auto* a = GameObject::Create("a");
  auto* child = GameObject::Create("child", a);
  // The recorder sits on the child while only the parent is destroyed, so its OnDestroy shows that
  // destruction reaches down the hierarchy.
  child->AddComponent<Recorder>("child");
  Handle<GameObject> ha(a), hc(child);
  Handle<Recorder> hr(child->GetComponent<Recorder>());
  GameObject::Destroy(a);
  EXPECT_TRUE(ha);  // still there until the end of the frame
  h.Frames(1);
  EXPECT_FALSE(ha);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hr);
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "child.OnDestroy"), g_events.end());

  auto* b = GameObject::Create("b");
  Handle<GameObject> hb(b);
  GameObject::DestroyImmediate(b);
  EXPECT_FALSE(hb);
  EXPECT_FALSE(Handle<GameObject>(b));  // taken after the destroy, before the memory goes

  // Objects made after the memory is released reuse it (and its slot): old handles stay none.
  h.Frames(1);
  std::vector<Handle<GameObject>> fresh;
  // Three objects and one recorder have been destroyed; eight new pairs give more than enough
  // takers for the freed places. The recorder on each matters for the component handle, as the
  // plain objects do for the object handles.
  for (int i = 0; i < 8; ++i) {
    auto* o = GameObject::Create("fresh");
    o->AddComponent<Recorder>("fresh");
    fresh.emplace_back(o);
  }
  EXPECT_FALSE(ha);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hr);
  EXPECT_FALSE(hb);
  for (const auto& f : fresh) EXPECT_TRUE(f);
}

TEST_F(Engines, TimersAndSequencesOfADestroyedObjectNeverCallBack) {
  auto* a = GameObject::Create("a");
  int calls = 0;
  // The last argument names the owner; destroying it drops the call.
  h.engine().scheduler().DelayedCall(
      0.1f, [&] { ++calls; }, a);
  // The counter comes in as a parameter, not a capture: the closure is a temporary that dies after
  // this statement, while a coroutine's parameters live in its own frame.
  h.engine().scheduler().Start(
      [](int& n) -> Sequence {
        co_await WaitSeconds{0.1f};
        ++n;
      }(calls),
      a);
  GameObject::DestroyImmediate(a);
  h.Seconds(0.5);
  EXPECT_EQ(calls, 0);
  // The sequence is gone from the scheduler, not merely kept from resuming.
  EXPECT_EQ(h.engine().scheduler().RunningSequences(), 0u);
}

// Due time decides first, so the 0.2 s call runs before the 0.5 s call made ahead of it;
// scheduling order only breaks the tie among the three at 0.5 s.
TEST_F(Engines, CallsDueTogetherRunInSchedulingOrder) {
  std::vector<int> order;
  auto& s = h.engine().scheduler();
  s.DelayedCall(0.5f, [&] { order.push_back(1); });
  s.DelayedCall(0.2f, [&] { order.push_back(0); });
  s.DelayedCall(0.5f, [&] { order.push_back(2); });
  s.DelayedCall(0.5f, [&] { order.push_back(3); });
  h.Seconds(1);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

// Calls made or cancelled by a running call: a new one waits for the next frame even when due
// now, and the calls due later in this frame still run in their order.
TEST_F(Engines, CallsScheduledWhileCallsRunWaitForTheNextFrame) {
  std::vector<std::string> log;
  auto& s = h.engine().scheduler();
  auto at = [&](std::string what) { log.push_back(what + "@" + std::to_string(Time::frameCount())); };
  // Captured by reference because the id is known only after the first call, which cancels it, has
  // been scheduled.
  TimerId cancelled = 0;
  s.DelayedCall(0.1f, [&] {
    at("a");
    s.DelayedCall(0, [&] { at("a-now"); });
    s.DelayedCall(0, [&] { at("a-now2"); });
    // The target is due in this very frame and next in line, so a cancel must still work on calls
    // already due.
    s.Cancel(cancelled);
  });
  cancelled = s.DelayedCall(0.1f, [&] { at("cancelled"); });
  s.DelayedCall(0.1f, [&] {
    at("b");
    s.DelayedCall(0, [&] { at("b-now"); });
  });
  h.Frames(7);  // 0.117 s
  // 0.1 s is frame 6 at 60 frames a second. Both outer calls run there, and their zero-delay calls
  // run in frame 7 in the order they were made.
  EXPECT_EQ(log, (std::vector<std::string>{"a@6", "b@6", "a-now@7", "a-now2@7", "b-now@7"}));
}

TEST_F(Engines, TimeScaleZeroStopsScaledTimeOnly) {
  int scaled = 0, unscaled = 0;
  h.engine().scheduler().DelayedCall(0.5f, [&] { ++scaled; });
  h.engine().scheduler().DelayedCall(
      0.5f, [&] { ++unscaled; }, nullptr, true);
  // The unscaled call still comes due during the next second, while the scaled one keeps its full
  // 0.5 s and fires within the 0.6 s after the scale returns to 1.
  Time::SetTimeScale(0);
  h.Seconds(1);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(unscaled, 1);
  EXPECT_FLOAT_EQ(Time::time(), 0.f);
  Time::SetTimeScale(1);
  h.Seconds(0.6);
  EXPECT_EQ(scaled, 1);
}

// A call is never early: frame 10 is at 0.1667 s, short of 0.177 s, so it waits for the next
// frame.
TEST_F(Engines, DelayedCallFiresOnTheFirstFrameAtOrAfterItsTime) {
  int at = -1;
  h.engine().scheduler().DelayedCall(0.177f, [&] { at = int(Time::frameCount()); });
  h.Seconds(1);
  EXPECT_EQ(at, 11);  // 0.177 s at 60 frames per second: frame 11 is 0.1833 s
}

TEST_F(Engines, SequenceRunsSynchronouslyToFirstWaitAndNestsChildren) {
  auto* a = GameObject::Create("a");
  std::vector<std::string> log;
  auto child = [](std::vector<std::string>& l) -> Sequence {
    l.push_back("child-start");
    co_await WaitSeconds{0.5f};
    l.push_back("child-end");
  };
  // This closure captures child by reference, so both lambdas are named locals that outlive the
  // running sequence.
  auto parent = [&](std::vector<std::string>& l) -> Sequence {
    l.push_back("start");
    co_await child(l);
    l.push_back("after-child");
    co_await WaitFrame{};
    l.push_back("end");
  };
  h.engine().scheduler().Start(parent(log), a);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "child-start"}));
  h.Frames(29);  // 0.483 s
  EXPECT_EQ(log.size(), 2u);
  h.Frames(1);  // 0.5 s
  // The child's end resumes the parent within the same frame; only the parent's own WaitFrame
  // costs another one.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "child-start", "child-end", "after-child"}));
  h.Frames(1);
  EXPECT_EQ(log.back(), "end");
}

TEST_F(Engines, SequenceOfAnInactiveObjectDoesNotRun) {
  auto* a = GameObject::Create("a");
  int n = 0;
  auto seq = [](int& k) -> Sequence {
    for (;;) {
      ++k;
      co_await WaitFrame{};
    }
  };
  h.engine().scheduler().Start(seq(n), a);
  h.Frames(2);
  // One pass ran inside Start and one in each of the two frames.
  EXPECT_EQ(n, 3);
  a->SetActive(false);
  h.Frames(3);
  EXPECT_EQ(n, 3);
  LogCapture logs;
  // An inactive owner is refused outright: the id is 0, the body doesn't run even to its first
  // wait, and a message is logged.
  EXPECT_EQ(h.engine().scheduler().Start(seq(n), a), 0u);
  EXPECT_EQ(n, 3);
  EXPECT_TRUE(logs.Contains("inactive"));
}

TEST_F(Engines, ExceptionsInCallbacksAreLoggedAndTheFrameGoesOn) {
  class Thrower : public Component {
   public:
    void Update() override { throw std::runtime_error("boom in update"); }
  };
  LogCapture logs;
  GameObject::Create("t")->AddComponent<Thrower>();
  // Added after the thrower, so its two updates show that an exception in one component doesn't
  // stop later ones, in either frame.
  GameObject::Create("r")->AddComponent<Recorder>("r");
  h.engine().scheduler().DelayedCall(0, [] { throw std::runtime_error("boom in call"); });
  h.engine().scheduler().Start(
      []() -> Sequence {
        co_await WaitFrame{};
        throw std::runtime_error("boom in sequence");
      }(),
      nullptr);
  h.Frames(2);
  EXPECT_TRUE(logs.Contains("boom in update"));
  EXPECT_TRUE(logs.Contains("boom in call"));
  EXPECT_TRUE(logs.Contains("boom in sequence"));
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "r.Update"), 2);
}

TEST_F(Engines, TransformsAndReparenting) {
  auto* p = GameObject::Create("p");
  p->SetLocalPosition({10, 0});
  p->SetLocalScale({2, 2, 1});
  p->SetLocalRotation(90);
  auto* c = GameObject::Create("c", p);
  c->SetLocalPosition({1, 0});
  // Scale, then turn, then move: (1, 0) doubles to (2, 0), turns by 90 degrees to (0, 2), and
  // moves by (10, 0) to (10, 2).
  EXPECT_TRUE(NearlyEqual(c->position(), Vec3(10, 2)));
  EXPECT_TRUE(NearlyEqual(c->lossyScale(), Vec3(2, 2, 1)));

  auto* q = GameObject::Create("q");
  q->SetLocalPosition({-5, 5});
  c->SetParent(q, true);  // keeps its world place
  EXPECT_TRUE(NearlyEqual(c->position(), Vec3(10, 2)));
  // The new parent is neither turned nor scaled, so the local place is the plain difference: (10,
  // 2) - (-5, 5) = (15, -3).
  EXPECT_TRUE(NearlyEqual(c->localPosition(), Vec3(15, -3)));
  EXPECT_NEAR(c->rotation(), 90.f, 1e-4);
  c->SetParent(p, false);  // keeps its local values
  EXPECT_TRUE(NearlyEqual(c->localPosition(), Vec3(15, -3)));
  EXPECT_EQ(p->FindChild("c"), c);
  EXPECT_EQ(GameObject::Find("c"), c);
}

// The world transform worked out in one walk, with or without a memo, is the one the three
// getters give, to the bit; a memo cleared after a move gives the new one.
TEST_F(Engines, AWorldTransformAtOnceIsTheGettersOwn) {
  auto* a = GameObject::Create("a");
  a->SetLocalPosition({3, -1, 0});
  a->SetLocalScale({1.5f, 0.5f, 1});
  a->SetLocalRotation(33.3f);
  auto* b = GameObject::Create("b", a);
  b->SetLocalPosition({0.7f, 2.1f, 0});
  b->SetLocalRotation(-71.f);
  auto* c = GameObject::Create("c", b);
  c->SetLocalPosition({-1.3f, 0.4f, 0});
  c->SetLocalScale({2, 3, 1});
  auto* d = GameObject::Create("d", c);  // unturned below turned parents
  d->SetLocalPosition({0.25f, -0.5f, 0});
  TransformMemo memo;
  auto same = [&](const char* when) {
    SCOPED_TRACE(when);
    for (const GameObject* o : {a, b, c, d}) {
      // The null pass works without a memo; the other shares one memo across all four objects, so
      // later ones may meet ancestors already stored.
      for (TransformMemo* m : {static_cast<TransformMemo*>(nullptr), &memo}) {
        Vec3 pos, scale;
        float rot = 0;
        o->WorldTransform(pos, scale, rot, m);
        const Vec3 p = o->position(), s = o->lossyScale();
        // Comparing bytes is stricter than ==, which takes 0 and -0 as equal.
        EXPECT_EQ(std::memcmp(&pos, &p, sizeof p), 0) << o->name();
        EXPECT_EQ(std::memcmp(&scale, &s, sizeof s), 0) << o->name();
        EXPECT_EQ(rot, o->rotation()) << o->name();
      }
    }
  };
  same("first");
  // Turning b also changes the world transforms of c and d below it, so the memo has to be cleared
  // before it is used again.
  b->SetLocalRotation(12.5f);
  memo.Clear();
  same("after a move");
}

TEST_F(Engines, ActiveFlagsPropagateToChildren) {
  auto* p = GameObject::Create("p");
  auto* c = GameObject::Create("c", p);
  c->AddComponent<Recorder>("c");
  p->SetActive(false);
  EXPECT_FALSE(c->activeInHierarchy());
  // The child's own flag is untouched by its parent's, which is why switching the parent back on
  // enables the child again. Awake isn't repeated.
  EXPECT_TRUE(c->activeSelf());
  p->SetActive(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

struct Holder : Component {
  int value = 0;
  Handle<GameObject> part;
  // A copied handle would still point at the template's part; the map swaps it for the matching
  // object in the clone.
  void OnCloned(const CloneMap& map) override { part = map.Remap(part); }
};

TEST_F(Engines, CloneCopiesFieldsChildrenAndRemapsReferences) {
  auto* templ = GameObject::Create("piece");
  auto* part = GameObject::Create("part", templ);
  auto* holder = templ->AddComponent<Holder>();
  holder->value = 7;
  holder->part = part;
  templ->SetActive(false);
  auto* clone = GameObject::Instantiate(templ);
  clone->SetActive(true);
  auto* ch = clone->GetComponent<Holder>();
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(ch->value, 7);
  EXPECT_EQ(ch->part.Get(), clone->FindChild("part"));
  EXPECT_NE(ch->part.Get(), part);
}

TEST_F(Engines, SendMessageReachesRegisteredHandlers) {
  struct Receiver : Component {
    int got = 0;
    // Awake runs inside AddComponent, so the handler is registered before the first SendMessage
    // below.
    void Awake() override {
      RegisterMessage("CreateEff", [this](const std::any& a) { got = std::any_cast<int>(a); });
    }
  };
  auto* o = GameObject::Create("o");
  auto* r = o->AddComponent<Receiver>();
  EXPECT_TRUE(o->SendMessage("CreateEff", 5));
  EXPECT_EQ(r->got, 5);
  LogCapture logs;
  EXPECT_FALSE(o->SendMessage("Missing"));
  EXPECT_TRUE(logs.Contains("Missing"));
  r->Invoke("CreateEff", 0.2f);  // no argument: any_cast fails, logged, no crash
  EXPECT_TRUE(r->IsInvoking("CreateEff"));
  // No frame passes between Invoke and this cancel, so the delayed message is never delivered
  // here.
  r->CancelInvoke("CreateEff");
  EXPECT_FALSE(r->IsInvoking("CreateEff"));
}

TEST_F(Engines, RandomRangesAndSeeding) {
  Random::Seed(42);
  std::vector<int> a;
  for (int i = 0; i < 50; ++i) a.push_back(Random::Range(0, 6));
  Random::Seed(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 6), a[size_t(i)]);
  // The integer range leaves out its upper bound; equal or reversed bounds give the first
  // argument. The float range may reach its upper bound.
  for (int v : a) EXPECT_TRUE(v >= 0 && v < 6);
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  for (int i = 0; i < 100; ++i) {
    float f = Random::Range(1.f, 1.5f);
    EXPECT_TRUE(f >= 1.f && f <= 1.5f);
  }
}

TEST_F(Engines, TouchesRayCastThroughTheMainCamera) {
  auto* cam = GameObject::Create("Main Camera");
  cam->AddComponent<Camera>()->orthographicSize = 5;
  auto* cell = GameObject::Create("cell");
  cell->SetPosition({1, 1});
  cell->AddComponent<BoxCollider2D>();
  Input::InjectTouch(TouchPhase::Began, Camera::main()->WorldToScreenPoint({1.2f, 0.8f}));
  // Both touches are queued before a frame runs, yet each phase gets its own frame: Began shows in
  // the first and Ended in the second, so a quick tap isn't lost.
  Input::InjectTouch(TouchPhase::Ended, Camera::main()->WorldToScreenPoint({1.2f, 0.8f}));
  h.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Vec3 w = Camera::main()->ScreenToWorldPoint(Input::GetTouch(0).position);
  auto hit = Physics2D::Raycast(w.xy());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject(), cell);
  // A disabled collider is skipped by the same ray that has just hit it.
  cell->GetComponent<BoxCollider2D>()->SetEnabled(false);
  EXPECT_FALSE(Physics2D::Raycast(w.xy()));
  h.Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(Engines, ScenesLoadInTheBackgroundAndPersistentObjectsSurvive) {
  SceneManager::Register("One", [](Scene&) { GameObject::Create("in-one"); });
  SceneManager::Register("Two", [](Scene&) { GameObject::Create("in-two"); });
  ASSERT_TRUE(SceneManager::LoadScene("One"));
  // Made while scene One is active, so it would go with that scene if it weren't marked to
  // persist.
  GameObject::Create("root")->DontDestroyOnLoad();
  auto op = SceneManager::LoadSceneAsync("Two");
  EXPECT_FALSE(op->isDone);
  // The old scene stays whole until the next frame, when the switch happens and the operation
  // reports done.
  EXPECT_NE(GameObject::Find("in-one"), nullptr);
  h.Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Two");
  EXPECT_EQ(GameObject::Find("in-one"), nullptr);
  EXPECT_NE(GameObject::Find("in-two"), nullptr);
  EXPECT_NE(GameObject::Find("root"), nullptr);
}

}  // namespace

namespace nw {
namespace {

// A plain TEST, since the fixture's headless engine would already be current.
TEST(EngineCurrent, WithoutAnEngineIsAnErrorNotANewEngine) {
  ASSERT_FALSE(Engine::HasCurrent());
  EXPECT_THROW(Engine::Current(), std::logic_error);
  {
    Engine outer;
    {
      Engine inner;
      EXPECT_EQ(&Engine::Current(), &inner);
    }
    // Engines nest: the newest is current, and its destructor gives the place back to the one
    // before it.
    EXPECT_EQ(&Engine::Current(), &outer);
  }
  EXPECT_FALSE(Engine::HasCurrent());
  EXPECT_THROW(Engine::Current(), std::logic_error);
}

}  // namespace
}  // namespace nw
