// The lessons of the shipped tutorial levels walked as a player goes through them, on the real
// game scene in the reference window (a narrower window shows the same view between bars): at
// every step the tip (the bubble, or the dialog) lies inside the window and covers none of what
// the step shows: the cells the player may touch, the holes cut in the dim cover over what the
// text talks about, and the pointing hand over the whole of its loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/grid.h"
#include "frontend/scenes/game_play_scene.h"
#include "frontend/scenes/persistent_objects.h"
#include "frontend/ui_button.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/physics2d.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"
#include "platform/engine/screen.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/player_prefs.h"
#include "support/headless.h"
#include "turn/map_controller.h"
#include "tutorial/dim_cover.h"
#include "tutorial/help_game.h"

namespace {

constexpr int kLessonLevels[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 14, 16, 161, 181};
constexpr int kMaxSteps = 12;
constexpr float kSlack = 1.f;  // pixels two boxes may share at an edge

// A box on the screen, in pixels.
struct Box {
  float x0, y0, x1, y1;
  std::string what;
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << b.what << " [" << b.x0 << ", " << b.y0 << " .. " << b.x1 << ", " << b.y1 << "]";
}

bool Overlap(const Box& a, const Box& b) {
  return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > kSlack &&
         std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > kSlack;
}

std::string Key(const Grid* g) {
  return std::to_string(g->gridPosition.Column()) + "_" + std::to_string(g->gridPosition.Row());
}

class LessonLayout : public ::testing::TestWithParam<int> {
 protected:
  LessonLayout() : h(7) {
    nw::AudioDevice::SetCurrent(&audio);
    nw::Screen::SetSize(nw::Screen::kStartWidth, nw::Screen::kStartHeight);
    HelpGame::lessonsOn = true;
    RegisterGamePlayScene();
  }
  ~LessonLayout() override {
    HelpGame::lessonsOn = false;
    nw::AudioDevice::SetCurrent(nullptr);
  }

  // Opens a shipped level and runs until its lesson shows its first step.
  bool Open(int level) {
    Contance::NUMBER_LEVEL = level;
    HelpGame::started = false;
    persistent_objects::MakeRoot();
    o = GamePlayScene::Open(GamePlayScene::FileSource(NW_SOURCE_DIR "/assets/levels/levels.json"));
    help = o.mapController ? o.mapController->helpGame.Get() : nullptr;
    if (!help || !o.camera) return false;
    if (!h.Until([] { return HelpGame::started; }, 15)) return false;
    h.Seconds(0.5);
    return true;
  }

  Box ScreenBox(nw::Vec2 min, nw::Vec2 max, std::string what) const {
    const nw::Vec2 a = o.camera->WorldToScreenPoint({min.x, min.y, 0});
    const nw::Vec2 b = o.camera->WorldToScreenPoint({max.x, max.y, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), std::move(what)};
  }
  Box SpriteBox(const nw::SpriteRenderer& r, std::string what) const {
    const nw::GameObject* obj = r.gameObject();
    const nw::Vec3 p = obj->position(), s = obj->lossyScale();
    const float hw = std::abs(r.size.x * s.x) / 2, hh = std::abs(r.size.y * s.y) / 2;
    return ScreenBox({p.x - hw, p.y - hh}, {p.x + hw, p.y + hh}, std::move(what));
  }

  // The tip shown now: the bubble's panel, else the dialog's.
  std::optional<Box> Tip() const {
    for (nw::GameObject* panel : {help->popupHelp.Get(), help->dialogHelp.Get()})
      if (panel && panel->activeInHierarchy())
        if (const auto* r = panel->GetComponent<nw::SpriteRenderer>())
          return SpriteBox(*r, panel == help->popupHelp.Get() ? "bubble" : "dialog");
    return std::nullopt;
  }

  // What the step shows: the cells the player may touch and the holes of the dim cover.
  std::vector<Box> Shown() const {
    std::vector<Box> out;
    for (const Ref<Grid>& r : o.mapController->gridList) {
      const Grid* g = r.Get();
      if (!g || !g->boxCollider || !g->boxCollider->isActiveAndEnabled()) continue;
      const nw::Vec3 p = g->gameObject()->position(), s = g->gameObject()->lossyScale();
      out.push_back(
          ScreenBox({p.x - s.x / 2, p.y - s.y / 2}, {p.x + s.x / 2, p.y + s.y / 2}, "cell " + Key(g)));
    }
    if (const DimCover* cover = help->spritehelp.Get())
      for (const DimCover::WorldBox& hole : cover->WorldHoles())
        out.push_back(ScreenBox(hole.min, hole.max, "hole"));
    return out;
  }

  // Checks the step shown now over a little more than one loop of the hand.
  void CheckStep() {
    const auto tip = Tip();
    ASSERT_TRUE(tip) << "a step without a tip";
    const float w = static_cast<float>(nw::Screen::width()), hgt = static_cast<float>(nw::Screen::height());
    EXPECT_TRUE(tip->x0 >= -kSlack && tip->y0 >= -kSlack && tip->x1 <= w + kSlack && tip->y1 <= hgt + kSlack)
        << *tip << " leaves the window";
    for (const Box& b : Shown()) EXPECT_FALSE(Overlap(*tip, b)) << *tip << " covers " << b;
    const nw::GameObject* hand = help->hand.Get();
    const auto* handArt = hand ? hand->GetComponent<nw::SpriteRenderer>() : nullptr;
    bool handCovered = false;
    for (int f = 0; f < 72 && handArt && !handCovered; f += 6) {
      if (hand->activeInHierarchy()) {
        const Box b = SpriteBox(*handArt, "hand");
        handCovered = Overlap(*tip, b);
        EXPECT_FALSE(handCovered) << *tip << " covers " << b;
      }
      h.Frames(6);
    }
  }

  void Tap(nw::Vec3 world) {
    for (nw::TouchPhase phase : {nw::TouchPhase::Began, nw::TouchPhase::Ended}) {
      nw::Input::InjectTouch(phase, o.camera->WorldToScreenPoint(world));
      h.Frames(1);
    }
  }
  Grid* Cell(const std::string& key) const { return help->ClickAble(key); }

  // Does what the step asks, as the player would.
  bool Act() {
    if (help->guideBooster) {
      nw::GameObject* button = help->booter.Get();
      if (!button) return false;
      Tap(button->position());
      return true;
    }
    if (!help->guideFrom.empty()) {
      Grid* from = Cell(help->guideFrom);
      if (!from) return false;
      Tap(from->gameObject()->position());
      if (!help->guideTo.empty()) {
        Grid* to = Cell(help->guideTo);
        if (!to) return false;
        Tap(to->gameObject()->position());
      }
      return true;
    }
    nw::GameObject* next = help->btn_continue.Get();
    if (!next || !next->activeInHierarchy())
      next = help->dialogHelp ? help->dialogHelp->FindChild("DialogButton") : nullptr;
    UiButton* button = next && next->activeInHierarchy() ? next->GetComponent<UiButton>() : nullptr;
    if (!button) return false;
    button->Click();
    h.Frames(1);
    return true;
  }

  bool UntilNextStep(int step) {
    return h.Until(
        [&] { return !Contance::CHECK_HELP || (help->step != step && help->gameObject()->activeSelf()); }, 6);
  }

  nw::SilentAudioDevice audio;
  nw::test::Headless h;
  nw::MemoryPrefs store;
  nw::PrefsScope prefs{store};
  GamePlayScene::Objects o;
  HelpGame* help = nullptr;
};

TEST_P(LessonLayout, NoTipCoversWhatItsStepShows) {
  ASSERT_TRUE(Open(GetParam()));
  int steps = 0;
  while (Contance::CHECK_HELP && steps < kMaxSteps) {
    const int step = help->step;
    SCOPED_TRACE("step " + std::to_string(step) + " " + help->shownTerm);
    CheckStep();
    ASSERT_TRUE(Act()) << "the step cannot be done";
    ASSERT_TRUE(UntilNextStep(step)) << "the lesson did not go on";
    h.Seconds(0.2);
    ++steps;
  }
  EXPECT_FALSE(Contance::CHECK_HELP) << "the lesson did not end";
  EXPECT_GT(steps, 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LessonLayout, ::testing::ValuesIn(kLessonLevels),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

}  // namespace
