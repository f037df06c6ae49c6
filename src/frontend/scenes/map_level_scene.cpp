#include "frontend/scenes/map_level_scene.h"

#include <string>

#include "frontend/currency_box.h"
#include "frontend/scenes/economy_popups.h"
#include "frontend/scenes/scene_parts.h"
#include "frontend/size_scroll.h"
#include "frontend/ui_button.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"
#include "platform/services/localization.h"

void MapLevelScene::Build(nw::Scene&) {
  scene_parts::MakeCanvasCamera(nw::Color{0.55f, 0.82f, 0.55f, 1});
  scene_parts::MakeSprite(nullptr, "Background", "map_bg", {480, 854}, {0, 0, 0}, "bg0");
  scene_parts::MakeText(nullptr, "Title", nw::Localization::GetTermTranslation("levels"), 52, {0, 300, 0},
                        nw::Color{1, 0.98f, 0.9f, 1}, true);

  nw::GameObject* listObj = nw::GameObject::Create("Levels");
  auto* list = listObj->AddComponent<SizeScroll>();
  nw::Handle<SizeScroll> l(list);
  // Three rows of three, level 1 at the bottom left.
  for (int level = 1; level <= LEVELS; ++level) {
    int i = level - 1;
    nw::Vec3 at{float(i % 3 - 1) * 130.f, float(i / 3 - 1) * 150.f - 20.f, 0};
    const std::string name = std::to_string(level);
    scene_parts::MakeButton(
        listObj, name.c_str(), name, at, {100, 100},
        [l, level] {
          if (SizeScroll* s = l.Get()) s->PlayLevel(level);
        },
        "UI", 2, "level_button");
  }

  nw::SpriteRenderer* plate =
      scene_parts::MakeSprite(nullptr, "Coins", "coin_plate", {180, 56}, {120, 370, 0});
  plate->gameObject()->AddComponent<CurrencyBox>()->counter = scene_parts::MakeText(
      plate->gameObject(), "Counter", "", 30, {18, 0, 0}, nw::Color{1, 0.97f, 0.85f, 1}, true);
  economy_popups::MakeButtons(-320);
  economy_popups::AddTo(scene_parts::MakePopupManager());
  scene_parts::MakeLoadingHandler();
}
