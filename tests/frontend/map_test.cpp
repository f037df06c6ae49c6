// The level map: the first window of pages around the best finished level, the loads at the top
// and the bottom edge, the buttons' looks, scrolling and the back key, headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/popup_manager.h"
#include "frontend/slide_popup.h"
#include "tests/frontend/map_fixture.h"

namespace {

using nw::test::MapFixture;
using Page = MapFixture::PageView;

// The pictures of the five templates and of the bottom page.
const char* Art(int t) {
  static const char* kArt[] = {"map_page_0", "map_page_1", "map_page_2",
                               "map_page_3", "map_page_4", "map_page_bottom"};
  return kArt[t];
}
std::vector<Page> Window(std::vector<int> templates, int first) {
  std::vector<Page> out;
  for (int t : templates) {
    out.push_back(Page{Art(t), first, first + 8});
    first += 9;
  }
  return out;
}

struct WindowCase {
  int best;
  std::vector<Page> pages;
  int levelStart, levelEnd;
};
class MapWindow : public MapFixture, public testing::WithParamInterface<WindowCase> {};

TEST_P(MapWindow, BuildsThePagesAroundTheBestFinishedLevel) {
  const WindowCase& c = GetParam();
  WinUpTo(c.best);
  OpenMap();
  EXPECT_EQ(Pages(), c.pages);
  EXPECT_EQ(nw::Prefs::GetInt("LevelStart"), c.levelStart);
  EXPECT_EQ(nw::Prefs::GetInt("LevelEnd"), c.levelEnd);
  EXPECT_EQ(nw::Prefs::GetString("Level0"), "Finish");
  for (int n = c.pages.front().first; n <= std::min(200, c.pages.back().last); ++n)
    ASSERT_EQ(nw::Prefs::GetString("ModeLevel" + std::to_string(n)), nw::test::ModeOfLevel(n)) << n;
  // The marker stands on the next level's page, at its button, and the glow is in its button.
  nw::GameObject* next = LevelButton(c.best + 1);
  ASSERT_NE(next, nullptr);
  nw::GameObject* marker = FindDeep("ScrollView", "Marker");
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->parent(), next->parent());
  EXPECT_TRUE(nw::NearlyEqual(marker->position(), next->position()));
  EXPECT_EQ(next->GetChild(0)->name(), "Glow");
  // The next level is in view between the header and the footer: the bottom of the list for the
  // first levels, else the middle.
  EXPECT_TRUE(List()->InViewport(next->position().xy())) << next->position().y;
  EXPECT_EQ(FindDeep("ScrollView", "Goal") != nullptr, c.levelEnd >= 200);
}

INSTANTIATE_TEST_SUITE_P(Map, MapWindow,
                         testing::Values(WindowCase{0, Window({5, 1, 2, 3, 4}, 1), 1, 45},
                                         WindowCase{36, Window({5, 1, 2, 3, 4}, 1), 1, 45},
                                         WindowCase{37, Window({3, 4, 1, 2}, 28), 3, 63},
                                         WindowCase{45, Window({3, 4, 1, 2}, 28), 3, 63},
                                         WindowCase{150, Window({3, 4, 1, 2}, 136), 3, 171},
                                         WindowCase{181, Window({3, 4, 1, 2}, 172), 3, 207}),
                         [](const auto& info) { return "Best" + std::to_string(info.param.best); });

TEST_F(MapFixture, TheTopEdgeAddsFourPagesOnceAndLevelsPastTheLastStayLocked) {
  WinUpTo(150);
  OpenMap();
  WheelTo(true);
  EXPECT_TRUE(SizeScroll::isload);
  EXPECT_TRUE(FindPath("MapLoading")->activeSelf());
  std::vector<Page> want = Window({3, 4, 1, 2, 3, 4, 1, 2}, 136);
  EXPECT_EQ(Pages(), want);
  EXPECT_EQ(nw::Prefs::GetInt("LevelEnd"), 201);
  for (int n = 172; n <= 200; ++n)
    ASSERT_EQ(nw::Prefs::GetString("ModeLevel" + std::to_string(n)), nw::test::ModeOfLevel(n)) << n;
  EXPECT_FALSE(nw::Prefs::HasKey("ModeLevel201"));
  nw::GameObject* goal = FindDeep("ScrollView", "Goal");
  ASSERT_NE(goal, nullptr);
  EXPECT_EQ(goal->parent(), Content()->GetChild(0));
  // The view did not jump: the pages added lie above it.
  EXPECT_LT(List()->verticalNormalizedPosition(), 0.9f);
  // Held for a second, scrolling included.
  h.Seconds(0.9);
  EXPECT_FALSE(List()->enabled());
  h.Seconds(0.2);
  EXPECT_FALSE(SizeScroll::isload);
  EXPECT_TRUE(List()->enabled());
  EXPECT_FALSE(FindPath("MapLoading")->activeSelf());
  // No second load upward.
  WheelTo(true);
  EXPECT_EQ(Pages().size(), 8u);
  // With every level won, 200 stays the last that opens.
  WinUpTo(207);
  for (int n : {199, 200, 201, 207}) EXPECT_EQ(SizeScroll::IsOpen(n), n <= 200) << n;
  nw::GameObject* past = LevelButton(201);
  ASSERT_NE(past, nullptr);
  EXPECT_TRUE(past->FindChild("Icon/Lock")->activeSelf());
  TapObject(past);
  EXPECT_FALSE(SizeScroll::selected);
  EXPECT_FALSE(FindPath("PopupLevel")->activeSelf());
}

TEST_F(MapFixture, TheBottomEdgeAddsFourPagesAtATimeUntilLevelOne) {
  WinUpTo(150);
  OpenMap();
  WheelTo(false);
  // Each copy takes the template of the page four above it.
  EXPECT_EQ(Pages(), Window({3, 4, 1, 2, 3, 4, 1, 2}, 100));
  EXPECT_EQ(nw::Prefs::GetString("ModeLevel100"), nw::test::ModeOfLevel(100));
  EXPECT_EQ(nw::Prefs::GetInt("LevelStart"), 3);
  std::vector<int> firsts;
  for (int load = 0; load < 4; ++load) {
    h.Seconds(1.1);
    WheelTo(false);
    firsts.push_back(Pages().front().first);
  }
  EXPECT_EQ(firsts, (std::vector<int>{64, 28, 1, 1}));
  EXPECT_EQ(nw::Prefs::GetInt("LevelStart"), 1);
  std::vector<Page> pages = Pages();
  ASSERT_EQ(pages.size(), 19u);
  EXPECT_EQ(pages.front(), (Page{"map_page_bottom", 1, 9}));
  for (size_t k = 1; k < pages.size(); ++k) EXPECT_EQ(pages[k].first, int(k) * 9 + 1) << k;
  EXPECT_EQ(nw::Prefs::GetString("ModeLevel1"), nw::test::ModeOfLevel(1));
  // Copies of the marker and the glow were dropped: one of each remains.
  int markers = 0;
  for (nw::GameObject* page : std::vector<nw::GameObject*>{}) (void)page;
  for (const auto& page : Content()->children())
    for (const auto& child : page->children())
      markers += child->name() == "Marker" && !child->IsPendingDestroy();
  EXPECT_EQ(markers, 1);
}

// A button's look: won (stars, no open face), next (open face, no stars), locked (lock only).
struct LookCase {
  const char* name;
  int best;    // levels won
  int button;  // the level looked at
  int stars;   // stored for it
  bool face, lock;
  int starsShown;
};
class MapButtonLook : public MapFixture, public testing::WithParamInterface<LookCase> {};

TEST_P(MapButtonLook, ShowsStarsFaceAndLock) {
  const LookCase& c = GetParam();
  WinUpTo(c.best);
  nw::Prefs::SetInt("NumberStarLevel " + std::to_string(c.button), c.stars);
  OpenMap();
  nw::GameObject* button = LevelButton(c.button);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->FindChild("Face")->GetComponent<nw::SpriteRenderer>()->color.a > 0, c.face);
  EXPECT_EQ(button->FindChild("Icon/Lock")->activeSelf(), c.lock);
  int shown = 0;
  for (const char* s : {"Star1", "Star2", "Star3"}) shown += button->FindChild(s)->activeSelf();
  EXPECT_EQ(shown, c.starsShown);
  static const char* kIcons[] = {"map_level_order", "map_level_boss", "map_level_popsicle",
                                 "map_level_clear_juice"};
  EXPECT_EQ(button->FindChild("Icon")->GetComponent<nw::SpriteRenderer>()->sprite, kIcons[c.button % 4]);
}

INSTANTIATE_TEST_SUITE_P(Map, MapButtonLook,
                         testing::Values(LookCase{"WonNoStar", 12, 12, 0, false, false, 0},
                                         LookCase{"WonOneStar", 12, 12, 1, false, false, 1},
                                         LookCase{"WonTwoStars", 12, 12, 2, false, false, 2},
                                         LookCase{"WonThreeStars", 12, 12, 3, false, false, 3},
                                         LookCase{"WonFourStarsShowsNone", 12, 12, 4, false, false, 0},
                                         LookCase{"Next", 11, 12, 0, true, false, 0},
                                         LookCase{"Locked", 10, 12, 0, false, true, 0},
                                         LookCase{"LockedIgnoresStoredStars", 10, 12, 2, false, true, 2},
                                         LookCase{"FirstLevelAlwaysOpen", 0, 1, 0, true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapFixture, LevelsPastTheLevelFileStayLocked) {
  MapLevelScene::SetLevelFile(nw::test::LevelFileOf(9));
  WinUpTo(9);
  OpenMap();
  EXPECT_EQ(SizeScroll::playableLevels, 9);
  EXPECT_TRUE(LevelButton(10)->FindChild("Icon/Lock")->activeSelf());
  TapObject(LevelButton(10));
  EXPECT_FALSE(SizeScroll::selected);
}

TEST_F(MapFixture, DraggingAndTheWheelScrollAndADragOpensNoLevel) {
  WinUpTo(150);
  OpenMap();
  ScrollList* list = List();
  const float start = list->verticalNormalizedPosition();
  nw::Input::InjectScroll(1);
  h.Frames(1);
  const float wheeled = list->verticalNormalizedPosition();
  EXPECT_GT(wheeled, start);
  // A finger dragged upward over a button pulls the list up (toward lower levels).
  nw::GameObject* button = LevelButton(151);
  nw::Camera* cam = nw::Camera::main();
  nw::Vec2 at = cam->WorldToScreenPoint(button->position());
  nw::Input::InjectTouch(nw::TouchPhase::Began, at);
  for (int i = 1; i <= 6; ++i) nw::Input::InjectTouch(nw::TouchPhase::Moved, {at.x, at.y + 20.f * float(i)});
  nw::Input::InjectTouch(nw::TouchPhase::Ended, {at.x, at.y + 120});
  h.Frames(10);
  EXPECT_LT(list->verticalNormalizedPosition(), wheeled);
  EXPECT_FALSE(SizeScroll::selected) << "a drag is not a tap";
}

// The header and the footer lie over the list: a tap there is theirs, never a level's under them.
TEST_F(MapFixture, ATapOnTheHeaderOrTheFooterOpensNoLevelUnderIt) {
  WinUpTo(60);
  OpenMap();
  ScrollList* list = List();
  nw::Camera* cam = nw::Camera::main();
  auto tapAt = [&](nw::Vec3 world) {
    const nw::Vec2 at = cam->WorldToScreenPoint(world);
    nw::Input::InjectTouch(nw::TouchPhase::Began, at);
    nw::Input::InjectTouch(nw::TouchPhase::Ended, at);
    h.Frames(2);
  };
  // A level on the left side of the road moved under the shop button, then one under the title.
  nw::GameObject* shop = FindPath("EconomyButtons/Shop");
  nw::GameObject* title = FindPath("Title");
  for (nw::GameObject* cover : {shop, title}) {
    nw::GameObject* button = nullptr;
    for (int n = 55; n <= 66 && !button; ++n)
      if (LevelButton(n)->position().x < -100) button = LevelButton(n);
    ASSERT_NE(button, nullptr);
    list->SetContentTop(list->contentTop() + cover->position().y - button->position().y);
    h.Frames(1);
    ASSERT_NEAR(button->position().y, cover->position().y, 1) << button->name();
    const nw::Vec3 at{std::max(button->position().x, cover->position().x), cover->position().y, 0};
    tapAt(at);
    EXPECT_FALSE(SizeScroll::selected) << "level " << button->name() << " under " << cover->name();
    EXPECT_EQ(PopupManager::poupManager->IsShowingPopup(), cover == shop) << "the shop opened";
    PopupManager::poupManager->HideAllPopup();
    h.Seconds(1);
  }
  // The same level in the band between them opens.
  nw::GameObject* button = LevelButton(61);
  list->SetContentTop(list->contentTop() - button->position().y);
  h.Frames(1);
  TapObject(button);
  EXPECT_TRUE(SizeScroll::selected);
}

// The back key: the stack's popup first, then the level popup, else "Home" at once.
TEST_F(MapFixture, TheBackKeyClosesWhatIsOpenElseGoesHomeAtOnce) {
  WinUpTo(3);
  OpenMap();
  TapObject(LevelButton(2));
  ASSERT_TRUE(SizeScroll::selected);
  h.Seconds(0.6);
  Back();
  EXPECT_FALSE(SizeScroll::selected);
  h.Seconds(0.3);
  EXPECT_FALSE(FindPath("PopupLevel")->activeSelf());
  EXPECT_EQ(Active(), "MapLevel");
  // A popup of the stack takes the key itself.
  PopupManager* stack = PopupManager::poupManager.Get();
  nw::GameObject* obj = nw::GameObject::Create("Shop", stack->gameObject());
  auto* shop = obj->AddComponent<SlidePopup>();
  obj->SetActive(false);
  stack->ShowPopup(shop, true, true);
  h.Seconds(1);
  Back();
  EXPECT_EQ(Active(), "MapLevel");
  EXPECT_FALSE(stack->IsShowingPopup());
  h.Seconds(1);
  Back();
  EXPECT_EQ(Active(), "Home") << "opened at once, without the loading handler";
}

}  // namespace
