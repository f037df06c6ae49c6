// SDL events through the event pump: touches at the right world points, back key, quit.
#include "platform/engine/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/event_pump.h"
#include "sdl_fixture.h"

using namespace nw;

namespace {

struct Seen {
  TouchPhase phase;
  int finger;
  Vec3 world;
};
std::vector<Seen> g_seen;
int g_backFrames = 0;

// Records the frame's touches in world units through the main camera.
class TouchRecorder : public Component {
 public:
  void Update() override {
    for (const Touch& t : Input::touches())
      g_seen.push_back({t.phase, t.fingerId, Camera::main()->ScreenToWorldPoint(t.position)});
    if (Input::backKeyDown()) ++g_backFrames;
  }
};

void PushMouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  }
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void PushKey(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

class Touches : public test::SdlApp {
 protected:
  void SetUp() override {
    g_seen.clear();
    g_backFrames = 0;
    // An off-centre camera of another size, so that a wrong mapping shows.
    Start([] { GameObject::Create("recorder")->AddComponent<TouchRecorder>(); }, 240, 480,
          {{1.5f, -2, -10}, 4, Color::black()});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.StepFrame();
  }
  // The world point under the centre of window pixel (x, y), by hand: 60 px per unit here.
  static Vec3 WorldAt(int x, int y) {
    float ppu = 480.f / 8;
    return {1.5f + (float(x) + 0.5f - 120) / ppu, -2 + (240 - (float(y) + 0.5f)) / ppu, 0};
  }
  static void ExpectAt(const Seen& s, TouchPhase phase, int finger, Vec3 world) {
    EXPECT_EQ(s.phase, phase);
    EXPECT_EQ(s.finger, finger);
    EXPECT_NEAR(s.world.x, world.x, 1e-3f);
    EXPECT_NEAR(s.world.y, world.y, 1e-3f);
  }
};

TEST_F(Touches, MousePressDragAndReleaseReachInputAtTheirWorldPoints) {
  PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  PushMouse(SDL_MOUSEMOTION, 50, 60);
  PushMouse(SDL_MOUSEMOTION, 130, 400);  // the same frame: the drag collapses to its last point
  Frames(3);
  PushMouse(SDL_MOUSEBUTTONUP, 200, 470);
  Frames(2);
  ASSERT_EQ(g_seen.size(), 3u);
  ExpectAt(g_seen[0], TouchPhase::Began, 0, WorldAt(10, 20));
  ExpectAt(g_seen[1], TouchPhase::Moved, 0, WorldAt(130, 400));
  ExpectAt(g_seen[2], TouchPhase::Ended, 0, WorldAt(200, 470));
}

TEST_F(Touches, OnlyTheLeftButtonAndRealMiceCount) {
  PushMouse(SDL_MOUSEMOTION, 50, 60);                           // no button held
  PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20, 0, SDL_BUTTON_RIGHT);  // other button
  PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID);    // a touch posing as a mouse
  PushMouse(SDL_MOUSEBUTTONUP, 10, 20);                         // release without a press
  Frames(3);
  EXPECT_TRUE(g_seen.empty());
}

TEST_F(Touches, FingersAreTouchesWithTheirOwnIds) {
  PushFinger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f);
  PushFinger(SDL_FINGERDOWN, 1002, 0.75f, 0.25f);
  Frames(1);
  PushFinger(SDL_FINGERUP, 1001, 0.25f, 0.5f);
  PushFinger(SDL_FINGERMOTION, 1002, 0.5f, 0.75f);
  Frames(1);
  PushFinger(SDL_FINGERDOWN, 1003, 0, 0);  // takes the freed id
  Frames(1);
  ASSERT_EQ(g_seen.size(), 5u);
  ExpectAt(g_seen[0], TouchPhase::Began, 1, {1.5f - 1, -2, 0});
  ExpectAt(g_seen[1], TouchPhase::Began, 2, {1.5f + 1, -2 + 2, 0});
  ExpectAt(g_seen[2], TouchPhase::Ended, 1, {1.5f - 1, -2, 0});
  ExpectAt(g_seen[3], TouchPhase::Moved, 2, {1.5f, -2 - 2, 0});
  ExpectAt(g_seen[4], TouchPhase::Began, 1, {1.5f - 2, -2 + 4, 0});
}

TEST_F(Touches, LosingFocusCancelsTouchesThatAreDown) {
  PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  PushFinger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
  Frames(2);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  Frames(2);
  PushMouse(SDL_MOUSEBUTTONUP, 10, 20);  // after the cancel: nothing more
  Frames(1);
  ASSERT_EQ(g_seen.size(), 4u);
  ExpectAt(g_seen[2], TouchPhase::Canceled, 0, WorldAt(10, 20));
  ExpectAt(g_seen[3], TouchPhase::Canceled, 1, {1.5f, -2, 0});
}

TEST_F(Touches, EscapeAndTheAndroidBackKeyAreTheBackKey) {
  PushKey(SDLK_ESCAPE);
  PushKey(SDLK_AC_BACK);
  PushKey(SDLK_ESCAPE, true);  // auto-repeat does not count
  PushKey(SDLK_SPACE);
  Frames(4);
  EXPECT_EQ(g_backFrames, 2);
}

TEST_F(Touches, ClosingTheWindowEndsTheRun) {
  EXPECT_TRUE(app.Frame());
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  EXPECT_FALSE(app.Frame());
  EXPECT_EQ(app.Run(), 0);  // already asked to quit: one last frame
}

// Window points to drawable pixels: a high-density window has more pixels than points.
TEST(WindowToScreen, ScalesToTheDrawableAndPutsTheOriginBottomLeft) {
  struct Case {
    sdl::Viewport v;
    float x, y;
    Vec2 expected;
  };
  for (Case c : {Case{{480, 854, 480, 854}, 0, 0, {0.5f, 853.5f}},
                 Case{{480, 854, 480, 854}, 479, 853, {479.5f, 0.5f}},
                 Case{{480, 854, 960, 1708}, 100, 200, {201, 1708 - 401}},
                 Case{{0, 0, 10, 10}, 1, 1, {1.5f, 8.5f}}}) {  // a zero window size does not divide by zero
    Vec2 p = sdl::EventPump::WindowToScreen(c.x, c.y, c.v);
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
  }
}

}  // namespace
