// The tutorial's moving pictures on the real game scene, headless: each dialog lesson's picture
// read as text at the key moments of its cycle and again one cycle later, restored and still
// once the dialog is left; the rocket's heading; the boss's blocker throws on level 13 and their
// end.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "board/contance.h"
#include "frontend/scenes/game_play_scene.h"
#include "frontend/ui_button.h"
#include "platform/audio/audio_device.h"
#include "platform/clip/skeleton.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/player_prefs.h"
#include "support/headless.h"
#include "turn/map_controller.h"
#include "tutorial/help_game.h"
#include "tutorial/lesson_levels.h"

namespace {

// Counts the completions the tutorial object receives by name.
class MessageSpy : public nw::Component {
 public:
  MessageSpy() = default;
  MessageSpy(const MessageSpy&) = default;
  void Awake() override {
    RegisterMessage("FinishMoveBlock", [this](const std::any&) { ++landed; });
    RegisterMessage("MoveFinish", [this](const std::any&) { ++arrived; });
  }
  int landed = 0, arrived = 0;
};

class Demonstration : public ::testing::Test {
 protected:
  Demonstration() : h(5) {
    nw::AudioDevice::SetCurrent(&audio);
    HelpGame::lessonsOn = true;
    RegisterGamePlayScene();
  }
  ~Demonstration() override {
    HelpGame::lessonsOn = false;
    nw::AudioDevice::SetCurrent(nullptr);
  }

  // Opens the level and runs to the frame its lesson's first step shows (the demonstration's start).
  void Open(int level) {
    Contance::NUMBER_LEVEL = level;
    HelpGame::started = false;
    const std::string text = nw::test::Level("boss_battle", 9, 8, {});
    GamePlayScene::SetLevelSource(GamePlayScene::TextsSource(std::vector<std::string>(level, text)));
    ASSERT_TRUE(nw::SceneManager::LoadScene(GamePlayScene::NAME));
    help = GamePlayScene::Find().mapController->helpGame.Get();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(h.Until([this] { return help->gameObject()->activeSelf(); }, 10));
    start = h.engine().time;
  }
  // Runs to `seconds` after the demonstration's start.
  void At(double seconds) {
    h.Until([&] { return h.engine().time >= start + seconds - 1e-6; }, 60);
  }

  static char Letter(const std::string& sprite) {
    static const std::map<std::string, char> letters = {
        {"fruit_red", 'r'},
        {"fruit_green", 'g'},
        {"column_breaker_red", '|'},
        {"row_breaker_red", '-'},
        {"bee", 'b'},
        {"honey", 'h'},
        {"rainbow", '*'},
        {"muffin_1", 'm'},
        {"color_changer_green", 'c'},
        {"popsicle_square", 'p'},
        {"ice_1", 'i'},
        {"cracker_1", 'k'},
        {"color_pie", 'D'},
        {"color_pie_slice_blue", 'B'},
        {"color_pie_slice_green", 'G'},
        {"color_pie_slice_red", 'R'},
        {"color_pie_slice_yellow", 'Y'},
        {"color_pie_slice_orange", 'O'},
        {"color_pie_slice_purple", 'U'},
    };
    auto it = letters.find(sprite);
    return it == letters.end() ? '?' : it->second;
  }
  static bool Seen(const nw::GameObject* o) {
    return o && o->activeSelf() && o->localScale().x > 0.05f && o->GetComponent<nw::SpriteRenderer>();
  }
  // One letter per picture part, '.' for a part that is off or shrunk away.
  static std::string Parts(const nw::GameObject* group) {
    std::string out;
    for (const auto& c : group->children())
      out += Seen(c.get()) ? Letter(c->GetComponent<nw::SpriteRenderer>()->sprite) : '.';
    return out;
  }
  // The dialog's picture as the player sees it: the pieces on the 5 x 3 grid, top row first, each
  // cell's pieces from the one drawn first; the effects playing; the popsicle and pie groups when
  // shown.
  std::string Picture() const {
    const nw::GameObject* canvas = help->obj2->parent();
    std::string out;
    for (float y : {150.5f, 103.f, 55.5f}) {
      for (float x : {-71.5f, -24.f, 23.5f, 71.f, 118.5f}) {
        std::string cell;
        for (const auto& c : canvas->children()) {
          if (c.get() == help->modepopsicle.Get() || c.get() == help->color_Pie.Get() || !Seen(c.get()))
            continue;
          const nw::Vec3 p = c->localPosition();
          if (std::abs(p.x - x) < 3 && std::abs(p.y - y) < 3)
            cell += Letter(c->GetComponent<nw::SpriteRenderer>()->sprite);
        }
        out += (x == -71.5f ? "" : " ") + (cell.empty() ? "." : cell);
      }
      out += "\n";
    }
    out += fmt::format("fx {}", help->tf->childCount());
    if (help->modepopsicle->activeSelf()) out += "\npopsicle " + Parts(help->modepopsicle.Get());
    if (help->color_Pie->activeSelf()) out += "\npie " + Parts(help->color_Pie.Get());
    return out;
  }
  void PressDialogButton() {
    help->dialogHelp->FindChild("DialogButton")->GetComponent<UiButton>()->Click();
    h.Frames(1);
  }
  nw::SkeletonAnimation* BossClip() const {
    return help->Boss->GetComponentInChildren<nw::SkeletonAnimation>(true);
  }
  std::vector<nw::GameObject*> Blockers() const {
    std::vector<nw::GameObject*> out;
    for (const auto& c : help->tf->children())
      if (!c->IsPendingDestroy() && c->GetComponent<nw::SpriteRenderer>()->sprite == "sugar_1")
        out.push_back(c.get());
    return out;
  }

  nw::SilentAudioDevice audio;
  nw::test::Headless h;
  nw::MemoryPrefs store;
  nw::PrefsScope prefs{store};
  HelpGame* help = nullptr;
  double start = 0;
};

struct Moment {
  double at;  // seconds after the demonstration's start
  const char* picture;
};
struct Case {
  int level;
  double cycle;
  std::vector<Moment> moments;  // the first is the picture at rest
};

// clang-format off
const Case kCases[] = {
    {2, 4.5, {
        {0.5, "r . . . r\n. r . . .\nr r . . .\nfx 0"},
        {1.4, ". . . . r\nr r . . .\nr r . . .\nfx 0"},    // the square is made
        {1.6, ". . . . r\n. . . . .\n. . . . .\nfx 5"},    // four bursts and the rocket
        {3.2, ". . . . |\n. . . . .\n. . . . .\nfx 0"},    // the rocket's target turned
    }},
    {3, 4.5, {
        {0.5, ". . . . .\n. . . . .\n- | . . .\nfx 0"},
        {1.4, ". . . . .\n. . . . .\n. -| . . .\nfx 0"},
        {1.6, ". . . . .\n. . . . .\n. . . . .\nfx 4"},    // the row and column blasts
        {1.95, ". . . . .\n. . . . .\n. . . . .\nfx 4"},   // for 0.5 s
        {2.05, ". . . . .\n. . . . .\n. . . . .\nfx 0"},
    }},
    {5, 4.5, {
        {0.5, "r . . . .\nb r r . .\nr b b . .\nfx 0"},
        {1.4, "r . . . .\nr r r . .\nb b b . .\nfx 0"},    // the bees lined up
        {1.9, ". . . . .\nr . . . .\nhr hr hr . .\nfx 0"}, // honey under the fallen fruits
        {2.2, ". . . . .\nr . . . .\n. . . . .\nfx 3"},
        {2.8, ". . . . .\n. . . . .\nr . . . .\nfx 3"},
    }},
    {7, 3.75, {
        {0.5, "r . . . .\n. r r . .\n. . . . .\nfx 0\npopsicle piiiiiiiii"},
        {1.4, ". . . . .\nr r r . .\n. . . . .\nfx 0\npopsicle piiiiiiiii"},
        {1.6, ". . . . .\n. . . . .\n. . . . .\nfx 3\npopsicle piii...iii"},
        {2.4, ". . . . .\n. . . . .\nr r r . .\nfx 0\npopsicle piii...iii"},
        {2.6, ". . . . .\n. . . . .\n. . . . .\nfx 3\npopsicle p......iii"},
    }},
    {8, 3.5, {
        {0.5, ". . . . .\n. . r . .\nr r . r r\nfx 0"},
        {1.4, ". . . . .\n. . . . .\nr r r r r\nfx 0"},
        {1.6, ". . . . .\n. . . . .\n. . * . .\nfx 5"},
    }},
    {14, 3.5, {
        {0.5, ". . . . .\n. r . . .\nr . r . .\nfx 0\npopsicle .kkkkkkkkk"},
        {1.4, ". . . . .\n. . . . .\nr r r . .\nfx 0\npopsicle .kkkkkkkkk"},
        {1.6, ". . . . .\n. . . . .\n. . . . .\nfx 3\npopsicle .kkkkkkkkk"},
        {2.0, ". . . . .\n. . . . .\n. . . . .\nfx 3\npopsicle ....kkkkkk"},
    }},
    {16, 3, {
        {0.5, ". m r . .\nm r . . .\nm r . . .\nfx 0"},
        {1.4, ". r m . .\nm r . . .\nm r . . .\nfx 0"},
        {1.6, ". . . . .\n. . . . .\n. . . . .\nfx 3"},
    }},
    {161, 3.5, {
        {0.5, "r . . . .\n. r . . .\n. r . . .\nfx 0\npie DBGRYOU"},
        {1.4, ". r . . .\n. r . . .\n. r . . .\nfx 0\npie DBGRYOU"},
        {1.6, ". . . . .\n. . . . .\n. . . . .\nfx 3\npie DBG.YOU"},
    }},
    {181, 3.5, {
        {0.5, ". . . . .\n. r . . .\n. c . . .\nfx 0"},
        {1.4, ". . . . .\n. . . . .\n. cr . . .\nfx 0"},
        {1.6, ". . . . .\n. . . . .\n. cg . . .\nfx 1"},
    }},
};
// clang-format on

TEST_F(Demonstration, EachDialogPicturePlaysItsMoveLoopsAndStopsRestoredOnceTheDialogIsLeft) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(fmt::format("level {}", c.level));
    Open(c.level);
    ASSERT_TRUE(help->dialogHelp->activeInHierarchy());
    for (int cycle = 0; cycle < 2; ++cycle)
      for (const Moment& m : c.moments) {
        SCOPED_TRACE(fmt::format("cycle {} at {} s", cycle, m.at));
        At(cycle * c.cycle + m.at);
        EXPECT_EQ(Picture(), m.picture);
      }
    // Left in the middle of the third cycle: the stages already on their way put the pieces back,
    // and no new cycle starts.
    At(2 * c.cycle + 1.6);
    PressDialogButton();
    EXPECT_FALSE(help->dialogHelp->activeInHierarchy());
    EXPECT_EQ(help->step, 1);
    At(5 * c.cycle);
    EXPECT_EQ(Picture(), c.moments.front().picture);
    At(5 * c.cycle + 1.4);
    EXPECT_EQ(Picture(), c.moments.front().picture) << "no new cycle";
  }
}

TEST_F(Demonstration, TheRocketFliesHeadFirstToItsTargetWhichTurnsIntoAStripedPiece) {
  Open(2);
  auto* spy = help->gameObject()->AddComponent<MessageSpy>();
  const nw::Vec3 target = help->obj5->position();
  At(1.5);
  const nw::GameObject* rocket = nullptr;
  for (const auto& c : help->tf->children())
    if (c->GetComponent<nw::SpriteRenderer>()->sprite == "effect_rocket") rocket = c.get();
  ASSERT_NE(rocket, nullptr);
  const nw::Vec3 from = rocket->position();
  const nw::Vec3 square = help->obj2->position() + nw::Vec3{0, 0.475f, 0};  // where obj_move landed
  EXPECT_NEAR(from.x, square.x, 1e-3f);
  EXPECT_NEAR(from.y, square.y, 1e-3f);
  const float heading = std::atan2(target.y - from.y, target.x - from.x) * 57.29578f - 90.f;
  EXPECT_NEAR(rocket->rotation(), heading, 0.01f);
  EXPECT_LT(heading, -70.f) << "the target stands up and to the right";
  // It grows to 0.75 in 0.2 s, then settles to 0.65 in 0.2 s.
  At(1.5 + 0.2);
  EXPECT_NEAR(rocket->localScale().x, 0.75f, 0.01f);
  At(1.5 + 0.4);
  EXPECT_NEAR(rocket->localScale().x, 0.65f, 0.01f);
  EXPECT_EQ(spy->arrived, 0);
  double hit = -1;
  h.Until([&] { return spy->arrived == 1 && (hit = h.engine().time, true); }, 0.5);
  ASSERT_GT(hit, 0) << "arrived";
  EXPECT_NEAR(hit - start, 2.0, 2.0 / 60);
  // The target spins on the hit, a turn every 0.5 s: half a turn a quarter of a second after.
  At(hit - start + 0.25);
  EXPECT_NEAR(std::abs(std::remainder(help->obj5->rotation(), 360.f)), 180.f, 8.f);
  EXPECT_EQ(help->obj5->GetComponent<nw::SpriteRenderer>()->sprite, help->Match_Obj5);
  At(3.1);
  EXPECT_EQ(help->obj5->rotation(), 0.f);
  EXPECT_EQ(help->obj5->GetComponent<nw::SpriteRenderer>()->sprite, help->ColumBreak_Obj5);
}

TEST_F(Demonstration, LevelThirteensBossThrowsTwoBlockersEveryThreeSecondsUntilTheLessonEnds) {
  nw::LogCapture log;
  Open(13);
  auto* spy = help->gameObject()->AddComponent<MessageSpy>();
  ASSERT_TRUE(help->Boss->activeInHierarchy());
  EXPECT_EQ(BossClip()->CurrentName(0), "chuan bi tung vat can");
  const nw::Vec3 hand = help->Boss->position() + nw::Vec3{0, 1, 0};
  for (double throwAt : {1.0, 4.0, 7.0}) {
    SCOPED_TRACE(throwAt);
    At(throwAt - 0.1);
    EXPECT_TRUE(Blockers().empty());
    h.Until([&] { return !Blockers().empty(); }, 0.2);
    ASSERT_EQ(Blockers().size(), 2u);
    for (nw::GameObject* b : Blockers()) {
      EXPECT_NEAR(b->position().x, hand.x, 0.1f);
      EXPECT_NEAR(b->position().y, hand.y, 0.1f);
    }
    EXPECT_EQ(BossClip()->CurrentName(0), "tung vat can");
    At(throwAt + 0.8);
    EXPECT_EQ(Blockers().size(), 2u);
    // Gone at 0.85 s, before the path ends: they never land.
    At(throwAt + 0.9);
    EXPECT_TRUE(Blockers().empty());
    At(throwAt + 1.5);
    EXPECT_EQ(spy->landed, 0);
  }

  // Continue while two are in the air: they go at once, the boss sits and no more are thrown.
  At(10.4);
  ASSERT_EQ(Blockers().size(), 2u);
  help->btn_continue->GetComponent<UiButton>()->Click();
  h.Frames(1);
  EXPECT_TRUE(Blockers().empty());
  EXPECT_FALSE(Contance::CHECK_HELP);
  EXPECT_EQ(store.GetString("LevelHelp13"), "Finished");
  EXPECT_EQ(BossClip()->CurrentName(0), "ngoi");
  At(14.5);
  EXPECT_TRUE(Blockers().empty());
  EXPECT_EQ(spy->landed, 0);

  // Played again, the lesson runs again; the scene left while blockers fly ends them quietly.
  Open(13);
  At(1.5);
  ASSERT_EQ(Blockers().size(), 2u);
  ASSERT_TRUE(nw::SceneManager::LoadScene(GamePlayScene::NAME));
  h.Seconds(3);
  for (const nw::LogLine& line : nw::Log::Captured()) EXPECT_NE(line.level, nw::LogLevel::Error) << line.text;
}

}  // namespace
