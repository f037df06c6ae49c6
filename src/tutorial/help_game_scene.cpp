#include "tutorial/help_game_scene.h"

#include "frontend/ui_button.h"
#include "modes/boss_script.h"
#include "modes/clear_juice_script.h"
#include "modes/load_mode_game.h"
#include "platform/engine/render.h"
#include "platform/services/localization.h"
#include "tutorial/dim_cover.h"
#include "tutorial/help_game.h"

namespace {

constexpr const char* kLayer = "Popup";
constexpr nw::Vec3 kTopBar{0, 6.6f, 0};
constexpr nw::Vec3 kBubblePlace{0, -240, 0};      // canvas units: below the board
constexpr nw::Vec3 kContinuePlace{0, -6.35f, 0};  // above the booster bar
constexpr nw::Vec3 kHandParking{0, 0, -20};

nw::GameObject* Make(const char* name, nw::GameObject* parent, nw::Vec3 at = {}) {
  nw::GameObject* obj = nw::GameObject::Create(name, parent);
  obj->SetLocalPosition(at);
  return obj;
}

nw::SpriteRenderer* Picture(nw::GameObject* obj, const char* sprite, nw::Vec2 size, int order) {
  auto* r = obj->AddComponent<nw::SpriteRenderer>();
  r->sprite = sprite;
  r->size = size;
  r->sortingLayerName = kLayer;
  r->sortingOrder = order;
  return r;
}

nw::TextRenderer* Label(nw::GameObject* obj, float fontSize, int order,
                        nw::Color color = nw::Color::white()) {
  auto* t = obj->AddComponent<nw::TextRenderer>();
  t->fontSize = fontSize;
  t->sortingLayerName = kLayer;
  t->sortingOrder = order;
  t->color = color;
  return t;
}

// A button that goes one step on.
void ContinueButton(HelpGame& help, nw::GameObject* obj, nw::Vec2 size) {
  auto* button = obj->AddComponent<UiButton>();
  button->size = size;
  nw::Handle<HelpGame> h(&help);
  button->onClick = [h] {
    if (HelpGame* g = h.Get()) g->Btn_Continue();
  };
}

}  // namespace

namespace HelpGameScene {

void Build(HelpGame& help, LoadModeGame& mode, BossScript& boss, Clear_JuiceScript& clearJuice) {
  nw::GameObject* root = help.gameObject();
  const nw::Color ink{0.16f, 0.09f, 0.22f, 1};

  nw::GameObject* cover = Make("Overlay", root);
  help.spritehelp = cover->AddComponent<DimCover>();

  // The bubble stands on a canvas of layout units (kCanvasUnits to a world unit).
  nw::GameObject* canvas = Make("BubbleCanvas", root);
  canvas->SetLocalScale({1 / kCanvasUnits, 1 / kCanvasUnits, 1});
  nw::GameObject* bubble = Make("Bubble", canvas, kBubblePlace);
  bubble->SetLocalScale({kCanvasUnits, kCanvasUnits, 1});
  Picture(bubble, "popup_panel", {8.6f, 2.2f}, 20);
  help.popupHelp = bubble;
  help.txtHeplPopup = Label(Make("Text", bubble), 0.42f, 21, ink);

  nw::GameObject* dialog = Make("Dialog", root);
  Picture(dialog, "popup_panel", {8.6f, 6.f}, 20);
  help.dialogHelp = dialog;
  help.txtTitle = Label(Make("Title", dialog, {0, 2.f, 0}), 0.6f, 21, ink);
  help.txtTitle->bold = true;
  help.txtHeplDialog = Label(Make("Body", dialog, {0, 0.4f, 0}), 0.42f, 21, ink);
  nw::GameObject* dialogButton = Make("DialogButton", dialog, {0, -2.f, 0});
  Picture(dialogButton, "button", {3.f, 1.f}, 22);
  Label(Make("Text", dialogButton), 0.45f, 23)->text = nw::Localization::GetTermTranslation("continue");
  ContinueButton(help, dialogButton, {3.f, 1.f});
  dialog->SetActive(false);

  nw::GameObject* next = Make("Continue", root, kContinuePlace);
  Picture(next, "button", {2.6f, 0.8f}, 22);
  Label(Make("Text", next), 0.4f, 23)->text = nw::Localization::GetTermTranslation("continue");
  ContinueButton(help, next, {2.6f, 0.8f});
  help.btn_continue = next;

  nw::GameObject* hand = Make("Hand", root, kHandParking);
  Picture(hand, "tutorial_hand", {0.9f, 0.9f}, 30);
  help.hand = hand;
  hand->SetActive(false);  // shown by the steps that point

  help.tf = Make("Effects", root);

  // The screen parts the lessons point at.
  help.bgTop = Make("TopBar", root, kTopBar);
  help.loadModeGame = &mode;
  help.goalBoss = boss.Goal_Boss;
  help.Boss = mode.Boss;
  help.clear_Juice = clearJuice.gameObject();

  root->SetActive(false);
}

}  // namespace HelpGameScene
