// The game scene's decorations, in the scene as a level opens it: the spinning sun rays, the
// mascot's clips, and the milk-and-muffin flyer made from its template.
#include "frontend/decorations/decorations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/contance.h"
#include "frontend/scenes/game_play_scene.h"
#include "level/level_file.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/engine.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"
#include "platform/prefs/memory_prefs.h"
#include "support/headless.h"

namespace {

class GameSceneDecorations : public ::testing::Test {
 protected:
  // The audio device, the level number and the level source are set before the scene loads,
  // because loading uses them. The frame at the end lets the new objects start before a test looks
  // at them.
  GameSceneDecorations() : h(5) {
    nw::AudioDevice::SetCurrent(&audio);
    Contance::NUMBER_LEVEL = 1;
    GamePlayScene::SetLevelSource(GamePlayScene::FileSource(LevelFile::DefaultPath()));
    RegisterGamePlayScene();
    // A fatal assertion can't be used in a constructor. If loading fails the scene may be null,
    // which is why the finders below check it.
    EXPECT_TRUE(nw::SceneManager::LoadScene(GamePlayScene::NAME));
    scene = nw::SceneManager::GetActiveScene();
    h.Frames(1);
  }
  // The device is a member of this fixture, so the global pointer has to be cleared before the
  // member is destroyed.
  ~GameSceneDecorations() override { nw::AudioDevice::SetCurrent(nullptr); }

  nw::GameObject* Find(const char* path) const {
    nw::GameObject* root = scene ? scene->FindRoot("Decorations") : nullptr;
    return root ? root->FindChild(path) : nullptr;
  }
  // Templates hang under the board's root object, not under the decorations, so they need their
  // own lookup.
  nw::GameObject* Template(const char* name) const {
    nw::GameObject* board = scene ? scene->FindRoot("MapController") : nullptr;
    return board ? board->FindChild(std::string("Templates/") + name) : nullptr;
  }
  // An object marked for destruction can still be listed among the roots, so it is left out;
  // otherwise a burst that is already over would count.
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& root : scene->roots()) n += root->name() == name && !root->IsPendingDestroy();
    return n;
  }

  nw::SilentAudioDevice audio;
  nw::test::Headless h;
  // Declared before the scope that refers to it, so that it is destroyed after it.
  nw::MemoryPrefs store;
  nw::PrefsScope prefs{store};
  nw::Scene* scene = nullptr;
};

TEST_F(GameSceneDecorations, TheSunRaysTurnClockwiseOnceEveryFiveSeconds) {
  nw::GameObject* rays = Find("SunRays");
  ASSERT_NE(rays, nullptr);
  // The turn so far, in (-180, 180].
  const float start = rays->localRotation();
  // Folds the angle so that full turns drop out: a turn of -270 degrees reads as +90.
  auto turned = [&] {
    float d = std::fmod(rays->localRotation() - start, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
  };
  h.Seconds(1.25);
  // A quarter of the five seconds gives a quarter turn; clockwise is negative.
  EXPECT_NEAR(turned(), -90.f, 1.f);
  h.Seconds(1.25);
  // Half a turn sits on the seam of the range, where a tiny error flips +180 to -180, so only the
  // size is compared.
  EXPECT_NEAR(std::fabs(turned()), 180.f, 1.f);
  h.Seconds(10);  // two turns later, still going
  EXPECT_NEAR(std::fabs(turned()), 180.f, 1.f);
  h.Seconds(1.25);
  // 13.75 s in all are 2.75 turns clockwise, -990 degrees, which folds to +90.
  EXPECT_NEAR(turned(), 90.f, 1.f);
}

// The rays turn in small steps, each held for a frame or more, and the game's loop is told when
// the next one comes: between two steps nothing of them is drawn again.
TEST_F(GameSceneDecorations, TheSunRaysTurnInSmallStepsHeldOverFrames) {
  nw::GameObject* rays = Find("SunRays");
  ASSERT_NE(rays, nullptr);
  nw::Engine& engine = h.engine();
  int changes = 0;
  float last = rays->localRotation(), largest = 0;
  for (int frame = 0; frame < 120; ++frame) {
    const double due =
        engine.scheduler().SecondsToNextDue(engine.time, engine.unscaledTime, engine.timeScale);
    EXPECT_LE(due, 0.05) << "frame " << frame;
    h.Frames(1);
    const float now = rays->localRotation();
    float step = std::fabs(std::fmod(now - last, 360.f));
    step = std::min(step, 360.f - step);
    if (step > 0) ++changes;
    largest = std::max(largest, step);
    last = now;
  }
  // A turn every 5 s is 144 degrees in these 2 s.
  EXPECT_LE(changes, 61);
  EXPECT_GE(changes, 48);  // 24 a second or more: a smooth turn
  EXPECT_LE(largest, 3.f);
}

// The twelve rays look the same every 30 degrees: their picture shows the turn at a dozen angles
// only (each turned once and kept by the renderer), never a quarter turn, and always within a
// step of the look of the turn so far.
TEST_F(GameSceneDecorations, TheRaysPictureShowsTheTurnAtADozenAngles) {
  nw::GameObject* rays = Find("SunRays");
  nw::GameObject* picture = Find("SunRays/Picture");
  ASSERT_TRUE(rays && picture);
  ASSERT_NE(picture->GetComponent<nw::SpriteRenderer>(), nullptr);
  auto wrap = [](float d, float period) {
    d = std::fmod(d, period);
    return d < 0 ? d + period : d;
  };
  std::vector<float> seen;
  for (int frame = 0; frame < 330; ++frame) {  // more than a whole turn
    h.Frames(1);
    const float shown = wrap(picture->rotation(), 360.f);
    EXPECT_GT(wrap(shown, 90.f), 0.01f) << "frame " << frame;
    float off = wrap(shown - rays->rotation(), 30.f);
    off = std::min(off, 30.f - off);
    EXPECT_LE(off, 2.5f) << "frame " << frame;
    if (std::none_of(seen.begin(), seen.end(), [&](float v) { return std::fabs(v - shown) < 1e-3f; }))
      seen.push_back(shown);
  }
  EXPECT_LE(seen.size(), 12u);
  EXPECT_GE(seen.size(), 6u);
}

TEST_F(GameSceneDecorations, TheMascotShowsTheClipOfItsStateFromItsStart) {
  nw::GameObject* mascot = Find("Mascot");
  ASSERT_NE(mascot, nullptr);
  auto* character = mascot->GetComponent<Character>();
  ASSERT_TRUE(character && character->skeletonAnimation);
  nw::SkeletonAnimation* ske = character->skeletonAnimation.Get();
  nw::GameObject* body = ske->Part("body");
  nw::GameObject* arm = ske->Part("armLeft");
  ASSERT_TRUE(body && arm);
  // Read before any state is set, so this is the clip the mascot starts with by itself.
  EXPECT_EQ(ske->CurrentName(), "normal");

  character->SetState(Character::State::eating);
  EXPECT_EQ(character->state, Character::State::eating);
  EXPECT_EQ(ske->CurrentName(), "eating");
  h.Seconds(0.3);
  EXPECT_NEAR(arm->localRotation(), -40.f, 3.f);  // arms up, halfway through the clip
  // The body is squashed while it eats, so its height has to be clearly below full.
  EXPECT_LT(body->localScale().y, 0.95f);

  character->SetState(Character::State::walking);
  h.Seconds(0.125);
  EXPECT_NEAR(body->localRotation(), 6.f, 1.f);
  // Set again while it shows: the clip starts afresh, from its first pose.
  character->SetState(Character::State::walking);
  EXPECT_EQ(ske->CurrentName(), "walking");
  // No frame has run since the state was set, so both the clip's time and the pose must be reset
  // by the call itself and not by the next update.
  EXPECT_EQ(ske->Current()->time, 0.f);
  EXPECT_EQ(body->localRotation(), 0.f);
  h.Seconds(0.5);  // and it loops
  EXPECT_EQ(ske->CurrentName(), "walking");
}

TEST_F(GameSceneDecorations, AMilkAndMuffinJumpsToItsStartRisesAndTurnsIntoOneBurst) {
  nw::GameObject* templ = Template("MilkAndMuffin");
  ASSERT_NE(templ, nullptr);
  nw::GameObject* flyer = nw::GameObject::Instantiate(templ);
  ASSERT_NE(flyer, nullptr);
  // Far from the curve, so that the jump to its first point can be told from staying in place.
  flyer->SetPosition({4, -5, 0});
  // The handle turns false once the object is destroyed; the raw pointer would dangle after the
  // flight.
  nw::Handle<nw::GameObject> live(flyer);
  h.Frames(1);
  EXPECT_LT(nw::Vec3::Distance(flyer->position(), {0, 0, 0}), 0.2f);  // on the curve's first point
  // Makes 58 frames in all, just short of the end: the flyer is above 2 on its way to 3, and no
  // burst exists yet.
  h.Frames(57);
  ASSERT_TRUE(live);
  EXPECT_GT(live->position().y, 2.f);
  EXPECT_EQ(Count("MilkAndMuffinBurst(Clone)"), 0);
  h.Frames(3);  // the second of its flight is over
  EXPECT_FALSE(live);
  // Exactly one burst, and the check is fatal because the next lines use the object.
  ASSERT_EQ(Count("MilkAndMuffinBurst(Clone)"), 1);
  nw::GameObject* burst = scene->FindRoot("MilkAndMuffinBurst(Clone)");
  // The burst appears where the curve ends, at height 3, and not where the flyer was placed.
  EXPECT_LT(nw::Vec3::Distance(burst->position(), {0, 3, 0}), 1e-3f);
  EXPECT_EQ(burst->rotation(), 0.f);
  h.Seconds(1);
  EXPECT_EQ(Count("MilkAndMuffinBurst(Clone)"), 0);  // the burst fades and goes
}

TEST(EffectGoalFlight, PassesThroughARandomMiddlePointWithinItsBand) {
  nw::test::Headless h(9);
  nw::GameObject* obj = nw::GameObject::Create("Food");
  obj->SetPosition({3, 3, 0});
  EffectGoal::CollectFood(obj, {1, -2, 0}, {-1, 4, 0});
  // Checked before any frame has run: the call itself moves the object from (3, 3) to the start of
  // the flight.
  EXPECT_EQ(obj->position(), (nw::Vec3{1, -2, 0}));
  // More frames than the flight needs, so the loop watches the whole path and the object at rest.
  // The sideways position may leave the band of 2.4 to either side by at most 1.
  for (int frame = 0; frame < 70; ++frame) {
    h.Frames(1);
    EXPECT_GE(obj->position().x, -2.4f - 1.f);
    EXPECT_LE(obj->position().x, 2.4f + 1.f);
  }
  // The middle point is random but the end is not: the object has to rest on the target itself.
  EXPECT_LT(nw::Vec3::Distance(obj->position(), {-1, 4, 0}), 1e-3f);
}

}  // namespace
