#include "tutorial/help_game_scene.h"

#include <string>

#include "board/game_constants.h"
#include "frontend/ui_button.h"
#include "modes/boss_script.h"
#include "modes/clear_juice_script.h"
#include "modes/load_mode_game.h"
#include "platform/engine/render.h"
#include "platform/services/localization.h"
#include "tutorial/dim_cover.h"
#include "tutorial/help_game.h"
#include "tutorial/help_match4.h"

namespace {

constexpr const char* kLayer = "Popup";
constexpr nw::Vec3 kTopBar{0, 6.6f, 0};
// Canvas units. The lessons move the bubble from here by whole world units (level 3 by 1.5 up,
// level 4 by 1 down, level 6 by 2 up) and place it at fixed canvas points (220 above the middle,
// 170 below, 260 above); from the upper half of the board every one of those places keeps it off
// the cells, the hand and the holes of its step, on the board of every tutorial level.
constexpr nw::Vec3 kBubblePlace{0, 87.5f, 0};
constexpr nw::Vec2 kBubbleSize{8.6f, 2.f};
constexpr nw::Vec3 kContinuePlace{0, -6.35f, 0};  // above the booster bar
constexpr nw::Vec3 kHandParking{0, 0, -20};

nw::GameObject* Make(const char* name, nw::GameObject* parent, nw::Vec3 at = {}) {
  nw::GameObject* obj = nw::GameObject::Create(name, parent);
  obj->SetLocalPosition(at);
  return obj;
}

nw::SpriteRenderer* Picture(nw::GameObject* obj, const char* sprite, nw::Vec2 size, int order) {
  return nw::AddSprite(obj, sprite, kLayer, order, size);
}

// Sets no text: the caller fills it in, or leaves it empty for the lesson step to write.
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
  // The click handler outlives this call, so it holds a handle rather than the reference; if the
  // component is gone by the time of a click, Get() gives null and nothing happens.
  nw::Handle<HelpGame> h(&help);
  button->onClick = [h] {
    if (HelpGame* g = h.Get()) g->Btn_Continue();
  };
}

// The dialog's moving picture: five pieces on a grid of 47.5 layout units (columns -71.5 to
// 118.5, rows 55.5 to 150.5), a 3x3 cover over a popsicle and a colour pie.
void Pictures(HelpGame& help, nw::GameObject* dialog) {
  constexpr float kUnit = 0.01f;  // world units per layout unit
  constexpr nw::Vec2 kPiece{45, 45};
  constexpr int kGroupOrder = 21, kPieceOrder = 22;
  Picture(Make("Tray", dialog, {0, 0.95f, 0}), "help_tray", {2.425f, 1.475f}, 20);
  // The offset centres the five by three grid on the tray: columns run from -0.715 - 0.235 = -0.95
  // to 1.185 - 0.235 = 0.95, and rows from 0.475 to 1.425, whose middle is the tray's 0.95.
  nw::GameObject* canvas = Make("Pictures", dialog, {-0.235f, -0.08f, 0});
  canvas->SetLocalScale({kUnit, kUnit, 1});

  help.ColumBreak_Obj5 = "column_breaker_red";
  // Must be set before the pieces are made below, as each of them starts with this picture.
  help.Match_Obj5 = "fruit_red";
  help.RowBreak_Obj = "row_breaker_red";
  help.bee = "bee";
  help.honey = "honey";
  help.rainbow = "rainbow";
  help.cracker = "cracker_1";
  help.muffin = "muffin_1";
  help.Green = "fruit_green";
  help.color_changer = "color_changer_green";

  nw::GameObject* group = Make("Popsicle", canvas);
  nw::GameObject* pop = Make("Revealed", group, {-24, 79.25f, 0});
  // Doubled in height to span two rows: y 79.25 is halfway between the rows at 55.5 and 103.
  pop->SetLocalScale({1, 2, 1});
  Picture(pop, "popsicle_square", kPiece, kGroupOrder);
  for (int i = 0; i < 9; ++i) {
    // Column is i % 3 and row is i / 3, counted from the bottom left: i = 5 gives x = -71.5 + 95 =
    // 23.5 and y = 55.5 + 47.5 = 103.
    const float x = -71.5f + 47.5f * static_cast<float>(i % 3), y = 55.5f + 47.5f * static_cast<float>(i / 3);
    nw::GameObject* cover = Make("Cover", group, {x, y, 0});
    // 45 * 1.1 = 49.5 units, slightly more than the 47.5 grid step, so neighbouring covers overlap
    // and leave no gap.
    cover->SetLocalScale({1.1f, 1.1f, 1});
    Picture(cover, "ice_1", kPiece, kGroupOrder);
  }
  group->SetActive(false);
  help.modepopsicle = group;

  nw::GameObject* pie = Make("ColorPie", canvas, {95, 103, 0});
  Picture(Make("Dish", pie), "color_pie", {90, 90}, kGroupOrder);
  const char* slices[] = {"blue", "green", "red", "yellow", "orange", "purple"};
  for (int i = 0; i < 6; ++i) {
    nw::GameObject* slice = Make("Slice", pie);
    // Six slices at 60 degrees each share one centre; the array order sets the place, so "red" (i
    // = 2) sits at -120 degrees.
    slice->SetLocalRotation(-60.f * static_cast<float>(i));
    Picture(slice, (std::string("color_pie_slice_") + slices[i]).c_str(), {90, 90}, kGroupOrder);
  }
  pie->SetActive(false);
  help.color_Pie = pie;

  auto piece = [&](const char* name, float x, float y) {
    nw::GameObject* o = Make(name, canvas, {x, y, 0});
    Picture(o, help.Match_Obj5.c_str(), kPiece, kPieceOrder);
    return o;
  };
  // Starting cells as column, row from the bottom left: obj_move 0,2; obj2 0,0; obj3 1,0; obj4
  // 1,1; obj5 4,2.
  help.obj_move = piece("obj_move", -71.5f, 150.5f);
  help.obj2 = piece("obj2", -71.5f, 55.5f);
  help.obj3 = piece("obj3", -24, 55.5f);
  help.obj4 = piece("obj4", -24, 103);
  help.obj5 = piece("obj5", 118.5f, 150.5f);
}

// The demonstrations' effects, kept switched off; their copies go under tf.
void EffectTemplates(HelpGame& help, nw::GameObject* root) {
  nw::GameObject* shelf = Make("DemoTemplates", root);
  const nw::Color juice{1, 0.45f, 0.4f, 1};
  auto effect = [&](const char* name, const char* sprite, nw::Vec2 size) {
    nw::GameObject* o = Make(name, shelf);
    Picture(o, sprite, size, 20);
    return o;
  };
  nw::GameObject* food = effect("Effect_Food", "effect_splash", {0.6f, 0.6f});
  food->GetComponent<nw::SpriteRenderer>()->color = juice;
  help.Effect_Food = food;
  nw::GameObject* rocket = effect("Rocket", "effect_rocket", {0.5f, 0.5f});
  rocket->SetLocalScale({0.5f, 0.5f, 1});
  help.Rocket = rocket;
  help.Effect_changer = effect("Effect_changer", "color_changer_swirl", {0.6f, 0.6f});
  auto beam = [&](const char* name, bool left) {
    nw::GameObject* o = effect(name, "effect_beam", {2.4f, 0.36f});
    o->SetLocalScale({0.2f, 1, 1});
    auto* r = o->GetComponent<nw::SpriteRenderer>();
    r->flipX = left;
    r->color = juice;
    return o;
  };
  help.rowLeftBreak = beam("rowLeftBreak", true);
  help.rowRightBreak = beam("rowRightBreak", false);
  help.columnLeftBreak = beam("columnLeftBreak", true);
  help.columnRightBreak = beam("columnRightBreak", false);
  help.blocker = effect("Blocker", "sugar_1", {0.8f, 0.8f});
  // Replaces the order 20 given by effect(), which also puts it beneath the bubble and dialog
  // panels.
  help.blocker->GetComponent<nw::SpriteRenderer>()->sortingOrder = 12;  // above the dim cover
  // One switch on the parent hides all the templates together.
  shelf->SetActive(false);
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
  Picture(bubble, "popup_panel", kBubbleSize, 20);
  help.popupHelp = bubble;
  help.txtHeplPopup = Label(Make("Text", bubble), 0.42f, 21, ink);

  nw::GameObject* dialog = Make("Dialog", root);
  Picture(dialog, "popup_panel", {8.6f, 6.f}, 20);
  help.dialogHelp = dialog;
  help.txtTitle = Label(Make("Title", dialog, {0, 2.25f, 0}), 0.6f, 21, ink);
  help.txtTitle->bold = true;
  help.txtHeplDialog = Label(Make("Body", dialog, {0, -0.75f, 0}), 0.42f, 21, ink);
  Pictures(help, dialog);
  // Beside the tray, a special piece that keeps dropping into place.
  nw::GameObject* helpPicture = Make("HelpMatch4", dialog, {3.3f, 1.1f, 0});
  auto* drops = helpPicture->AddComponent<Help_Match4>();
  drops->Blaster = "bomb_breaker_red";
  drops->iMove = {Picture(Make("Piece", helpPicture), drops->Blaster.c_str(), {0.6f, 0.6f}, 22)};
  nw::GameObject* dialogButton = Make("DialogButton", dialog, {0, -2.15f, 0});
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
  EffectTemplates(help, root);

  // The screen parts the lessons point at.
  help.bgTop = Make("TopBar", root, kTopBar);
  help.loadModeGame = &mode;
  help.goalBoss = boss.Goal_Boss;
  help.healthBarBoss = boss.healthBar;
  help.Boss = mode.Boss;
  help.clear_Juice = clearJuice.gameObject();

  root->SetActive(false);
}

DimCover* MakeBoardMask(nw::GameObject* board) {
  nw::GameObject* obj = Make("BoardMask", board);
  auto* mask = obj->AddComponent<DimCover>();
  mask->size = {static_cast<float>(GameConstants::MAP_WIDTH) + 0.6f,
                static_cast<float>(GameConstants::MAP_HEIGHT) + 0.6f};
  mask->color = nw::Color{0.05f, 0.02f, 0.08f, 0.45f};
  mask->sortingLayerName = "bg0";
  mask->sortingOrder = 0;
  mask->indestructible = true;  // until the level's start cuts it
  mask->Restore();
  return mask;
}

}  // namespace HelpGameScene
