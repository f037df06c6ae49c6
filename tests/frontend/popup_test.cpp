// The popup stack: which popup is on, the dim screen and the back key over simulated time.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "frontend/popup_credit_controller.h"
#include "frontend/popup_manager.h"
#include "frontend/scenes/popups.h"
#include "frontend/scenes/scene_parts.h"
#include "frontend/slide_popup.h"
#include "platform/engine/engine.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/player_prefs.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

using nw::GameObject;
using nw::test::FrontEnd;

// A standard popup that counts its hides.
class CountingPopup : public SlidePopup {
 public:
  float OnHide() override {
    ++hides;
    return SlidePopup::OnHide();
  }
  int hides = 0;
};

struct Action {
  double at;
  enum Kind { Show, Replace, Notice, Hide, HideAll, Back } kind;
  char popup = ' ';
  bool backTaken = false;  // for Back: the stack's answer
};
struct Expect {
  double at;
  const char* stack;  // bottom first
  const char* on;     // popups switched on, in name order
  bool dim;
  const char* hides = "";  // "A1B0": OnHide calls so far, when given
};
struct StackCase {
  const char* name;
  std::vector<Action> actions;
  std::vector<Expect> expects;
};

class PopupStack : public testing::TestWithParam<StackCase> {
 protected:
  PopupStack() {
    scene_parts::MakeCanvasCamera(nw::Color::black());
    stack = scene_parts::MakePopupManager();
    for (char name : std::string("ABCN")) {
      nw::GameObject* obj = nw::GameObject::Create(std::string(1, name), stack->gameObject());
      popups[name] = obj->AddComponent<CountingPopup>();
      obj->SetActive(false);
    }
    h.Frames(1);
  }
  int Frame(double seconds) const { return int(std::lround(seconds * 60)); }
  std::string Stack() const {
    std::string s;
    for (const PopupRef& p : stack->popupStack)
      s += dynamic_cast<nw::Component*>(p.Get())->gameObject()->name();
    return s;
  }
  std::string On() const {
    std::string s;
    for (auto& [name, p] : popups)
      if (p->gameObject()->activeSelf()) s += name;
    return s;
  }
  std::string Hides() const {
    std::string s;
    for (auto& [name, p] : popups)
      if (name != 'N') s += std::string(1, name) + std::to_string(p->hides);
    return s;
  }
  bool Dim() const { return stack->blackScreen->activeSelf(); }

  nw::MemoryPrefs store;
  nw::PrefsScope scope{store};
  nw::test::Headless h;
  PopupManager* stack = nullptr;
  std::map<char, CountingPopup*> popups;
};

TEST_P(PopupStack, ShowsTheTopPopupOverTheDimScreen) {
  const StackCase& c = GetParam();
  int last = 0;
  for (const Expect& e : c.expects) last = std::max(last, Frame(e.at));
  for (int frame = 0; frame <= last; ++frame) {
    for (const Action& a : c.actions) {
      if (Frame(a.at) != frame) continue;
      CountingPopup* p = a.popup == ' ' ? nullptr : popups[a.popup];
      switch (a.kind) {
        case Action::Show:
          stack->ShowPopup(p, false, true);
          break;
        case Action::Replace:
          stack->ShowPopup(p, true, true);
          break;
        case Action::Notice:
          stack->ShowPopup(p, false, false);
          break;
        case Action::Hide:
          stack->HideTopPopup();
          break;
        case Action::HideAll:
          stack->HideAllPopup();
          break;
        case Action::Back:
          EXPECT_EQ(stack->BackKeyHandler(), a.backTaken) << "back at " << a.at;
          break;
      }
    }
    h.Frames(1);
    for (const Expect& e : c.expects) {
      if (Frame(e.at) != frame) continue;
      SCOPED_TRACE("at " + std::to_string(e.at) + " s");
      EXPECT_EQ(Stack(), e.stack);
      EXPECT_EQ(On(), e.on);
      EXPECT_EQ(Dim(), e.dim);
      EXPECT_EQ(stack->IsShowingPopup(), std::string(e.stack) != "");
      if (e.hides[0]) {
        EXPECT_EQ(Hides(), e.hides);
      }
    }
  }
  // Whatever is on at the end has slid fully in.
  h.Seconds(1);
  for (auto& [name, p] : popups)
    if (p->gameObject()->activeSelf()) {
      EXPECT_NEAR(p->gameObject()->localPosition().x, 0, 1e-3) << name;
    }
}

using A = Action;
INSTANTIATE_TEST_SUITE_P(
    Frontend, PopupStack,
    testing::Values(
        // B over A, then hidden: A slides in 0.525 s after B began to leave; the dim stays.
        StackCase{"PushedThenHiddenShowsTheOneBelowAgain",
                  {{0, A::Show, 'A'}, {1, A::Show, 'B'}, {2, A::Hide}},
                  {{0.5, "A", "A", true},
                   {1.5, "AB", "A", true},
                   {1.55, "AB", "AB", true},
                   {1.75, "AB", "B", true},
                   {2.5, "A", "B", true},
                   {2.55, "A", "AB", true},
                   {2.75, "A", "A", true, "A1B1C0"}}},
        // B in A's place, then hidden: nothing comes back; the dim goes 0.71 s after the hide.
        StackCase{"ReplacedThenHiddenEmptiesTheStack",
                  {{0, A::Show, 'A'}, {1, A::Replace, 'B'}, {2, A::Hide}},
                  {{1.75, "B", "B", true},
                   {2.65, "", "B", true},
                   {2.75, "", "", false},
                   {4, "", "", false, "A1B1C0"}}},
        StackCase{"APopupBelowTheTopIsNotRaised",
                  {{0, A::Show, 'A'}, {1, A::Show, 'B'}, {2, A::Show, 'A'}},
                  {{2.1, "AB", "B", true}, {3, "AB", "B", true, "A1B0C0"}}},
        // With an empty stack the key is left to the scene; with a popup up, the popup takes it.
        StackCase{"TheBackKeyGoesToTheTopPopup",
                  {{0, A::Back, ' ', false}, {0.5, A::Show, 'A'}, {1.5, A::Back, ' ', true}},
                  {{1.5, "", "A", true}, {2.3, "", "", false, "A1B0C0"}}},
        StackCase{"HideAllHidesOnlyTheTop",
                  {{0, A::Show, 'A'}, {1, A::Show, 'B'}, {2, A::Show, 'C'}, {3, A::HideAll}},
                  {{2.9, "ABC", "C", true, "A1B1C0"}, {3.1, "", "C", true, "A1B1C1"}, {3.75, "", "", false}}},
        StackCase{"ANoticeOverAnEmptyStackShowsAtOnceWithoutDim",
                  {{0, A::Notice, 'N'}},
                  {{0, "N", "N", false}, {1, "N", "N", false}}},
        // B hidden before it showed: A comes back before its own switch-off was due and stays
        // on, and B never shows.
        StackCase{"HidingTheNewPopupBeforeItShowsKeepsTheOneBelowOn",
                  {{0, A::Show, 'A'}, {1, A::Show, 'B'}, {1.1, A::Hide}},
                  {{1.55, "A", "A", true},
                   {1.65, "A", "A", true},
                   {1.75, "A", "A", true},
                   {2.2, "A", "A", true},
                   {4, "A", "A", true, "A1B1C0"}}},
        // A hidden again while it was still to come back: nothing is left on.
        StackCase{"HidingAgainBeforeTheOneBelowReturns",
                  {{0, A::Show, 'A'}, {1, A::Show, 'B'}, {2, A::Hide}, {2.2, A::Hide}},
                  {{2.55, "", "B", true}, {3, "", "", false, "A2B1C0"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The credits text starts from its begin marker at every show, however far it had scrolled.
TEST(CreditsPopup, TheTextRestartsFromTheBeginMarker) {
  nw::MemoryPrefs store;
  nw::PrefsScope scope(store);
  nw::test::Headless h;
  scene_parts::MakeCanvasCamera(nw::Color::black());
  PopupManager* stack = scene_parts::MakePopupManager();
  PopupCreditController* credits = popups::MakeCreditPopup(stack->gameObject());
  nw::GameObject* text = credits->textCredit.Get();
  const float begin = credits->textBegin->position().y, end = credits->textEnd->position().y;
  h.Frames(1);
  stack->ShowPopup(credits, true, true);
  h.Seconds(0.7 + 5);  // a third of a pass
  EXPECT_NEAR(text->position().y, begin + (end - begin) / 3, 1.f);
  h.Seconds(15);  // one whole pass later, at the same place of the next pass
  EXPECT_NEAR(text->position().y, begin + (end - begin) / 3, 1.f);
  stack->HideTopPopup();
  h.Seconds(0.75);
  EXPECT_FALSE(credits->gameObject()->activeSelf());
  EXPECT_NEAR(text->position().y, begin, 1e-3);
  stack->ShowPopup(credits, true, true);
  h.Seconds(0.7 + 1.5);
  EXPECT_NEAR(text->position().y, begin + (end - begin) / 10, 1.f);
}

// In the home screen: Credits opens the popup, the buttons behind it do not react, the back key
// (Escape) closes it, and a second back key is left to the screen.
TEST_F(FrontEnd, TheHomeScreensCreditsPopupAndTheBackKey) {
  Launch();
  ASSERT_GT(UntilScene("Home"), 0);
  h.Seconds(0.6);
  PopupManager* stack = PopupManager::poupManager.Get();
  ASSERT_NE(stack, nullptr);
  // Credits sits in the settings fold-out.
  Tap("HomeController/Setting");
  h.Seconds(0.6);
  Tap("HomeController/Credits");
  ASSERT_EQ(stack->popupStack.size(), 1u);
  EXPECT_TRUE(stack->blackScreen->activeSelf());
  h.Seconds(1);
  GameObject* credits = FindPath("PopupManager/PopupCredit");
  ASSERT_NE(credits, nullptr);
  EXPECT_TRUE(credits->activeSelf());
  EXPECT_NEAR(credits->localPosition().x, 0, 1e-3);
  Tap("HomeController/Play");
  h.Seconds(2.5);
  EXPECT_EQ(Active(), "Home") << "Play reacted under the popup";
  Back();
  EXPECT_FALSE(stack->IsShowingPopup());
  h.Seconds(0.8);
  EXPECT_FALSE(credits->activeSelf());
  EXPECT_FALSE(stack->blackScreen->activeSelf());
  Back();
  h.Seconds(2.5);
  EXPECT_EQ(Active(), "Home");
  // The popup's own close button does the same.
  Tap("HomeController/Credits");
  h.Seconds(1);
  Tap("PopupManager/PopupCredit/Close");
  EXPECT_FALSE(stack->IsShowingPopup());
}

// In a level, the back key closes a popup first and pauses only with none open.
TEST_F(FrontEnd, InALevelTheBackKeyClosesThePopupFirst) {
  FirstScene::nextScene = "GamePlay";
  FirstScene::openAtOnce = true;
  Contance::NUMBER_LEVEL = 9;  // no lesson: the back key may pause
  Launch();
  ASSERT_EQ(Active(), "GamePlay");
  h.Seconds(0.5);
  PopupManager* stack = PopupManager::poupManager.Get();
  ASSERT_NE(stack, nullptr);
  GameObject* obj = GameObject::Create("Popup", stack->gameObject());
  auto* popup = obj->AddComponent<SlidePopup>();
  obj->SetActive(false);
  stack->ShowPopup(popup, true, true);
  h.Seconds(1);
  Back();
  h.Seconds(2);
  EXPECT_EQ(Active(), "GamePlay");
  EXPECT_FALSE(stack->IsShowingPopup());
  ASSERT_TRUE(h.Until([] { return !Contance::LOAD_TARGET; }, 5));
  Back();
  h.Seconds(0.5);
  EXPECT_EQ(Active(), "GamePlay");
  EXPECT_TRUE(Contance::GAME_PAUSE);
  Tap("PopupGame/DialogPause/Button_Home");
  EXPECT_GT(UntilScene("MapLevel", 3), 0);
}

}  // namespace
