#include "frontend/scenes/home_scene.h"

#include "frontend/currency_box.h"
#include "frontend/home_controller.h"
#include "frontend/popup_credit_controller.h"
#include "frontend/popup_manager.h"
#include "frontend/scenes/economy_popups.h"
#include "frontend/scenes/popups.h"
#include "frontend/scenes/scene_parts.h"
#include "frontend/ui_button.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"
#include "platform/services/localization.h"

namespace {

void MakeCoinBox() {
  nw::SpriteRenderer* plate =
      scene_parts::MakeSprite(nullptr, "Coins", "coin_plate", {180, 56}, {120, 370, 0});
  nw::TextRenderer* text = scene_parts::MakeText(plate->gameObject(), "Counter", "", 30, {18, 0, 0},
                                                 nw::Color{1, 0.97f, 0.85f, 1}, true);
  auto* box = plate->gameObject()->AddComponent<CurrencyBox>();
  box->counter = text;
}

}  // namespace

void HomeScene::Build(nw::Scene&) {
  scene_parts::MakeCanvasCamera(nw::Color{0.99f, 0.80f, 0.45f, 1});
  scene_parts::MakeSprite(nullptr, "Background", "home_bg", {480, 854}, {0, 0, 0}, "bg0");
  scene_parts::MakeText(nullptr, "Title", "Nectar Whirl", 58, {0, 200, 0}, nw::Color{0.55f, 0.16f, 0.05f, 1},
                        true);
  MakeCoinBox();

  nw::GameObject* homeObj = nw::GameObject::Create("HomeController");
  auto* home = homeObj->AddComponent<HomeController>();
  nw::Handle<HomeController> h(home);
  scene_parts::MakeButton(homeObj, "Play", nw::Localization::GetTermTranslation("play"), {0, -60, 0},
                          {240, 90}, [h] {
                            if (HomeController* c = h.Get()) c->HandlePlay();
                          });
  scene_parts::MakeButton(homeObj, "Credits", nw::Localization::GetTermTranslation("credits"), {0, -190, 0},
                          {200, 70}, [h] {
                            if (HomeController* c = h.Get()) c->ShowCredits();
                          });

  PopupManager* stack = scene_parts::MakePopupManager();
  stack->popupCredit = popups::MakeCreditPopup(stack->gameObject());
  economy_popups::MakeButtons(-320);
  economy_popups::AddTo(stack);

  scene_parts::MakeLoadingHandler();
}
