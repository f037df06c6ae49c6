/*
 * Creates the game scene's background, mode objects and target panel, and stores them in
 * LoadModeGame's fields for its later use. The boss, clear-juice and tutorial objects come from
 * the caller and are only completed or switched off here. Mode objects end up inactive, so no mode
 * shows until its own object is enabled.
 */
#include "frontend/scenes/game_play_modes.h"

#include "modes/boss_script.h"
#include "modes/clear_juice_script.h"
#include "modes/hud_layout.h"
#include "modes/load_mode_game.h"
#include "modes/mode_scene.h"
#include "platform/engine/render.h"
#include "tutorial/help_game.h"

namespace {

// The camera shows 17 units of height; these cover the whole portrait screen.
constexpr nw::Vec2 kScreenCover{10.f, 17.8f};
constexpr nw::Vec3 kDialogStart{0, 10.f, 0};
// Measured from the dialog, like the text's place, so both ride along as it slides. The icon is
// 2.2 wide and its right edge is at -5.9, beyond the cover's half width of 5.
constexpr nw::Vec3 kIconStart{-7.f, 0, 0};
constexpr nw::Vec3 kTextPlace{-0.45f, 0, 0};
constexpr nw::Vec3 kOrderPlace = HudLayout::ORDERS;  // the goals counter, under the pause button

}  // namespace

namespace GamePlayModes {

void SetUp(LoadModeGame& loadMode, BossScript& boss, Clear_JuiceScript& clearJuice, HelpGame& help) {
  nw::GameObject* background = nw::GameObject::Create("SceneBackground");
  background->SetLocalPosition({0, 0, 5});
  // Order -100 on the default layer keeps the picture behind the board. It starts with the first
  // entry of the lists below.
  loadMode.iScene = nw::AddSprite(background, "scene_0", "Default", -100, kScreenCover);
  loadMode.scene = {"scene_0", "scene_1"};
  loadMode.bg = {"scene_0", "scene_1"};

  nw::GameObject* order = nw::GameObject::Create("Order_Mode");
  order->SetLocalPosition(kOrderPlace);
  auto* goals = order->AddComponent<nw::TextRenderer>();
  goals->fontSize = 0.8f;
  goals->bold = true;
  nw::GameObject* caption = nw::GameObject::Create("OrdersCaption", order);
  caption->SetLocalPosition({0, 0.8f, 0});
  auto* captionText = caption->AddComponent<nw::TextRenderer>();
  captionText->text = "ORDERS";
  captionText->fontSize = 0.45f;
  captionText->color = nw::Color{1.f, 0.85f, 0.55f, 1.f};
  ModeScene::MakeOrderArea(loadMode, order);
  // Switched off after the area has been filled, which hides its caption and seats along with it.
  order->SetActive(false);
  loadMode.Order_Mode = order;
  loadMode.txtgoal = goals;

  nw::GameObject* popsicle = nw::GameObject::Create("PopsicleMode");
  popsicle->SetActive(false);
  loadMode.popsicle = popsicle;

  ModeScene::MakeBoss(boss);
  boss.gameObject()->SetActive(false);
  loadMode.Boss = boss.gameObject();
  ModeScene::MakeClearJuice(clearJuice);
  clearJuice.gameObject()->SetActive(false);
  loadMode.clearJuice = clearJuice.gameObject();
  help.gameObject()->SetActive(false);

  // Unlike the panel below, the backdrop is left active. Its order 0 puts it under the dialog,
  // icon and sentence, which take 1, 2 and 3.
  nw::GameObject* backdrop = nw::GameObject::Create("PanelPopup");
  nw::AddSprite(backdrop, "panel_backdrop", "Popup", 0, kScreenCover);
  loadMode.panelPopup = backdrop;

  nw::GameObject* panel = nw::GameObject::Create("PanelTarget");
  nw::GameObject* dialog = nw::GameObject::Create("DialogTarget", panel);
  dialog->SetLocalPosition(kDialogStart);
  nw::AddSprite(dialog, "target_dialog", "Popup", 1, {8.6f, 3.2f});
  nw::GameObject* icon = nw::GameObject::Create("IconTarget", dialog);
  icon->SetLocalPosition(kIconStart);
  loadMode.iConTarget = nw::AddSprite(icon, "goal_order", "Popup", 2, {2.2f, 2.2f});
  loadMode.sTarget = {"goal_order", "goal_boss", "goal_popsicle", "goal_clear_juice"};
  nw::GameObject* text = nw::GameObject::Create("TextTarget", dialog);
  text->SetLocalPosition(kTextPlace);
  auto* sentence = text->AddComponent<nw::TextRenderer>();
  sentence->fontSize = 0.5f;
  sentence->bold = true;
  // Left alignment lets a longer sentence grow to the right, away from the icon's side.
  sentence->align = nw::TextAlign::Left;
  sentence->sortingLayerName = "Popup";
  sentence->sortingOrder = 3;
  // Only the parent is switched off, so enabling it brings back dialog, icon and text together.
  panel->SetActive(false);
  loadMode.panelTarget = panel;
  loadMode.dialogTarget = dialog;
  loadMode.txt_target = sentence;
}

}  // namespace GamePlayModes
