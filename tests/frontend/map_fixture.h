#pragma once
// The level map headless, opened straight from the first scene over a level file of 200 levels
// whose modes repeat order, boss, popsicle, clear juice (level n has mode n mod 4).
#include <ostream>
#include <string>
#include <vector>

#include "frontend/map_scene_controller.h"
#include "frontend/scenes/map_level_scene.h"
#include "frontend/scroll_list.h"
#include "frontend/size_scroll.h"
#include "platform/engine/render.h"
#include "tests/frontend/frontend_fixture.h"

namespace nw::test {

inline const char* ModeOfLevel(int n) {
  static const char* kModes[] = {"order_fulfillment", "boss_battle", "popsicle", "clear_juice"};
  return kModes[n % 4];
}

inline std::string LevelFileOf(int count) {
  std::string text = R"({"data":{"level":[)";
  for (int n = 1; n <= count; ++n)
    text += std::string(n > 1 ? "," : "") + R"({"mode":")" + ModeOfLevel(n) + "\"}";
  return text + "]}}";
}

class MapFixture : public FrontEnd {
 protected:
  // The daily gift's own popup stays shut unless a test asks for it.
  MapFixture() {
    MapLevelScene::SetLevelFile(LevelFileOf(200));
    MapSceneController::isPopupDailyGift = true;
  }
  ~MapFixture() override { MapLevelScene::SetLevelFile(std::nullopt); }

  // Stores level 1 to best as won, as the win popup does.
  static void WinUpTo(int best) {
    for (int n = 1; n <= best; ++n) Prefs::SetString("Level" + std::to_string(n), "Finish");
    Prefs::SetInt("BestLevelFinish", best);
  }
  void OpenMap() {
    FirstScene::nextScene = "MapLevel";
    FirstScene::openAtOnce = true;
    Launch();
    ASSERT_EQ(Active(), "MapLevel");
    h.Frames(2);
  }
  static ScrollList* List() {
    GameObject* view = FindPath("ScrollView");
    return view ? view->GetComponent<ScrollList>() : nullptr;
  }
  static GameObject* Content() { return FindPath("ScrollView/Content"); }
  static GameObject* LevelButton(int n) { return FindDeep("ScrollView", std::to_string(n)); }

 public:
  struct PageView {
    std::string art;
    int first = 0, last = 0;
    bool operator==(const PageView&) const = default;
    friend void PrintTo(const PageView& p, std::ostream* os) {
      *os << p.art << " " << p.first << "-" << p.last;
    }
  };

 protected:
  // The pages from the bottom up: their picture and the numbers on their first and last buttons.
  static std::vector<PageView> Pages() {
    std::vector<PageView> out;
    GameObject* content = Content();
    if (!content) return out;
    for (auto it = content->children().rbegin(); it != content->children().rend(); ++it) {
      GameObject* page = it->get();
      if (page->IsPendingDestroy()) continue;
      PageView v;
      if (auto* s = page->GetComponent<SpriteRenderer>()) v.art = s->sprite;
      v.first = SizeScroll::Number(page->GetChild(0));
      v.last = SizeScroll::Number(page->GetChild(8));
      out.push_back(v);
    }
    return out;
  }
  // Turns the wheel until the list stops at an edge, then gives the frames for a load to start.
  void WheelTo(bool top) {
    Input::InjectScroll(top ? 100.f : -100.f);
    h.Frames(3);
  }
};

}  // namespace nw::test
