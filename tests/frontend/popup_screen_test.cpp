// Every popup of the stack, opened in every scene that offers it, shows whole and centred on the
// screen at the smallest, the reference and a wide window, and draws over the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/contance.h"
#include "frontend/popup_manager.h"
#include "platform/engine/camera.h"
#include "platform/engine/render.h"
#include "platform/engine/screen.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

using nw::GameObject;

struct Box {
  float left, bottom, right, top;
};

// The on-screen box of a sprite, in screen pixels.
Box ScreenBox(const nw::SpriteRenderer& s) {
  nw::Camera* cam = nw::Camera::main();
  const nw::Vec3 at = s.gameObject()->position(), scale = s.gameObject()->lossyScale();
  const float hw = s.size.x * std::abs(scale.x) / 2, hh = s.size.y * std::abs(scale.y) / 2;
  const nw::Vec2 a = cam->WorldToScreenPoint({at.x - hw, at.y - hh, 0});
  const nw::Vec2 b = cam->WorldToScreenPoint({at.x + hw, at.y + hh, 0});
  return {a.x, a.y, b.x, b.y};
}

struct Window {
  int width, height;
};
std::ostream& operator<<(std::ostream& o, const Window& w) {
  return o << w.width << "x" << w.height;
}

// The window sizes the game allows: the reference portrait, a small phone, a wide desktop window.
const Window kWindows[] = {{480, 854}, {360, 640}, {1280, 720}};

struct PopupCase {
  const char* popup;  // the popup's object under the stack
  PopupRef PopupManager::*field;
  bool centred;  // the task notice slides in near the top instead
};
const PopupCase kPopups[] = {
    {"PopupShop", &PopupManager::popupShop, true},
    {"PopupNotEnoughCoin", &PopupManager::popupNotEnoughCoinController, true},
    {"PopupBuyCoins", &PopupManager::popupBuyCoin, true},
    {"PopupGetCoin", &PopupManager::popupGetCoin, true},
    {"PopupDailyGift", &PopupManager::dialyGiftController, true},
    {"PopupCredit", &PopupManager::popupCredit, true},
    {"PopupDailyTaskComplete", &PopupManager::popupDailyTaskCompleteController, false},
};

class PopupOnScreen : public nw::test::FrontEnd, public ::testing::WithParamInterface<const char*> {
 protected:
  void Open(const char* scene, Window w) {
    nw::Screen::SetSize(w.width, w.height);
    FirstScene::nextScene = scene;
    FirstScene::openAtOnce = true;
    Contance::NUMBER_LEVEL = 9;  // a level without a lesson
    Launch();
    ASSERT_EQ(Active(), scene);
    h.Seconds(1.5);
  }
};

TEST_P(PopupOnScreen, EveryPopupShowsWholeAndCentredOverTheScene) {
  const char* scene = GetParam();
  int checked = 0;
  for (const Window& w : kWindows) {
    Open(scene, w);
    PopupManager* stack = PopupManager::poupManager.Get();
    ASSERT_NE(stack, nullptr);
    for (const PopupCase& c : kPopups) {
      IPopupController* popup = (stack->*c.field).Get();
      if (!popup) continue;
      SCOPED_TRACE(std::string(c.popup) + " in " + scene);
      stack->ShowPopup(popup, true, c.centred);
      h.Seconds(1.0);
      GameObject* obj = FindUnder(stack->gameObject(), c.popup);
      ASSERT_NE(obj, nullptr);
      ASSERT_TRUE(obj->activeInHierarchy());
      GameObject* panelObj = obj->FindChild("Panel");
      ASSERT_NE(panelObj, nullptr);
      auto* panel = panelObj->GetComponent<nw::SpriteRenderer>();
      const Box b = ScreenBox(*panel);
      const float W = float(w.width), H = float(w.height);
      EXPECT_GE(b.left, 0) << w;
      EXPECT_GE(b.bottom, 0) << w;
      EXPECT_LE(b.right, W) << w;
      EXPECT_LE(b.top, H) << w;
      // Big enough to read: at least a third of the screen's height for a dialog.
      if (c.centred) {
        EXPECT_LE(b.left, W / 2) << w;
        EXPECT_GE(b.right, W / 2) << w;
        EXPECT_LE(b.bottom, H / 2) << w;
        EXPECT_GE(b.top, H / 2) << w;
        EXPECT_GT(b.top - b.bottom, H / 3) << w;
      } else {
        EXPECT_NEAR((b.left + b.right) / 2, W / 2, 1) << w;
        EXPECT_GT(b.top - b.bottom, H / 10) << w;
      }
      // Nothing of the scene outside the stack draws over the panel.
      const int layer = nw::SortingLayers::Index(panel->sortingLayerName);
      for (const auto& root : nw::SceneManager::GetActiveScene()->roots()) {
        if (root.get() == stack->gameObject()) continue;
        for (nw::SpriteRenderer* r : root->GetComponentsInChildren<nw::SpriteRenderer>()) {
          const int l = nw::SortingLayers::Index(r->sortingLayerName);
          if (r->sortingLayerName == "Fade") continue;  // the scene change's cover
          if (l == layer) {
            EXPECT_LT(r->sortingOrder, panel->sortingOrder) << r->gameObject()->name() << " " << w;
          } else {
            EXPECT_LT(l, layer) << r->gameObject()->name() << " on " << r->sortingLayerName << " " << w;
          }
        }
      }
      stack->HideTopPopup();
      h.Seconds(1.0);
      ++checked;
    }
  }
  EXPECT_GE(checked, 3 * 5);
}

INSTANTIATE_TEST_SUITE_P(Scenes, PopupOnScreen, ::testing::Values("Home", "MapLevel", "GamePlay"));

}  // namespace
