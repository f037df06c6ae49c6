/*
 * Builds the in-game dialogs as a tree under the PopupGame object and gives that component handles
 * to the parts it later shows, hides or fills in. Each control gets a closure that looks the
 * component up through a handle, so a tap after its destruction does nothing. Apart from the pause
 * button, the top-level parts start inactive. Sorting orders stack the layers: backdrop 10, dialog
 * panels 11, text 12, button faces 13, their labels 14, star burst 15, and the leaving cover with
 * its spinner at 40 and 41.
 */
#include "modes/popup_game_scene.h"

#include <functional>
#include <string>

#include "frontend/ui_button.h"
#include "frontend/ui_toggle.h"
#include "modes/popup_game.h"
#include "platform/engine/render.h"

namespace {

// The game camera shows 17 units of height.
constexpr nw::Vec2 kScreenCover{10.f, 17.8f};
// Positions inside a dialog are measured from its centre, so parts must stay within 3.6 units
// sideways and 5 up or down.
constexpr nw::Vec2 kDialogSize{7.2f, 10.f};
constexpr nw::Vec2 kButtonSize{3.f, 1.f};
// Two of these fit side by side at x -1.5 and 1.5: their inner edges lie at -0.4 and 0.4, a gap of
// 0.8.
constexpr nw::Vec2 kSmallButton{2.2f, 0.9f};
constexpr nw::Vec2 kSwitchSize{1.1f, 1.1f};
// Parking alone does not hide a dialog. One 10 units high centred at y 10 reaches down to 5, while
// a 17-unit view centred on the root ends at 8.5, so the inactive state is what keeps it unseen.
constexpr nw::Vec3 kParked{0, 10.f, 0};
constexpr nw::Color kInk{0.35f, 0.12f, 0.02f, 1};
constexpr nw::Color kCream{1.f, 0.97f, 0.88f, 1};
constexpr nw::Vec2 kSosBannerSize{8.6f, 2.6f};
constexpr const char* kLayer = "Popup";
// The pause button: the top-right corner, above the score.
constexpr nw::Vec3 kPauseButtonPlace{4.05f, 7.85f, 0};
constexpr nw::Vec2 kPauseButtonSize{0.8f, 0.8f};

// Returns the renderer so that a caller can still change the layer or colour, or reach the new
// object through it.
nw::SpriteRenderer* Sprite(nw::GameObject* obj, const char* sprite, int order, nw::Vec2 size) {
  return nw::AddSprite(obj, sprite, kLayer, order, size);
}

// The default order 12 puts text just above a dialog panel. Text lying on a button or a plate
// needs a higher order passed in.
nw::TextRenderer* Text(nw::GameObject* parent, const char* name, const std::string& text, float height,
                       nw::Vec3 at, int order = 12) {
  nw::GameObject* obj = nw::GameObject::Create(name, parent);
  obj->SetLocalPosition(at);
  auto* t = obj->AddComponent<nw::TextRenderer>();
  t->text = text;
  t->fontSize = height;
  t->color = kInk;
  t->bold = true;
  t->sortingLayerName = kLayer;
  t->sortingOrder = order;
  return t;
}

// A button named as its operation; the operation plays the click itself.
UiButton* Button(nw::GameObject* parent, const char* name, const std::string& label, nw::Vec3 at,
                 std::function<void()> onClick, nw::Vec2 size = kButtonSize) {
  nw::GameObject* obj = nw::GameObject::Create(name, parent);
  obj->SetLocalPosition(at);
  Sprite(obj, "button", 13, size);
  auto* b = obj->AddComponent<UiButton>();
  // The same size goes to the face and to the control, so changing one without the other would
  // separate what is seen from what is set to respond.
  b->size = size;
  b->onClick = std::move(onClick);
  // The label scales with the button: 0.42 high on a 1.0 button, 0.378 on a 0.9 one. An empty
  // label creates no child object.
  if (!label.empty()) Text(obj, "Label", label, size.y * 0.42f, {0, 0, 0}, 14);
  return b;
}

// A switch of the pause dialog: the off face, covered by the on face while it is on (the faces of
// the home screen's switches), its label under it.
UiToggle* Switch(nw::GameObject* parent, const char* name, const char* label, const char* onFace,
                 const char* offFace, nw::Vec3 at, std::function<void(bool)> onChange) {
  nw::GameObject* obj = nw::GameObject::Create(name, parent);
  obj->SetLocalPosition(at);
  // The off face stays drawn at order 13. The on face is a child of its own at 14, so showing or
  // hiding that child is enough to change the look.
  Sprite(obj, offFace, 13, kSwitchSize);
  nw::GameObject* on = nw::GameObject::Create("On", obj);
  Sprite(on, onFace, 14, kSwitchSize);
  Text(obj, "Label", label, 0.32f, {0, -0.75f, 0}, 14);
  auto* toggle = obj->AddComponent<UiToggle>();
  toggle->checkmark = on;
  toggle->onValueChanged = std::move(onChange);
  auto* tap = obj->AddComponent<UiButton>();
  tap->size = kSwitchSize;
  // The closure keeps a handle rather than the raw pointer, so a tap that outlives the toggle
  // finds null and is ignored.
  nw::Handle<UiToggle> t(toggle);
  tap->onClick = [t] {
    if (UiToggle* tg = t.Get()) tg->Flip();
  };
  return toggle;
}

// The dialog comes back already inactive, and callers add their controls under the hidden parent.
// It must be activated, and moved from its parked place, to be seen.
nw::GameObject* Dialog(nw::GameObject* root, const char* name, const char* heading) {
  nw::GameObject* d = nw::GameObject::Create(name, root);
  d->SetLocalPosition(kParked);
  Sprite(d, "popup_panel", 11, kDialogSize);
  Text(d, "Heading", heading, 0.6f, {0, 4.25f, 0});
  d->SetActive(false);
  return d;
}

}  // namespace

namespace PopupGameScene {

// The component must already sit on a game object, since that object becomes the root of
// everything built here. The moves label is only stored, not created.
void Build(PopupGame& popup, nw::TextRenderer* moves) {
  nw::GameObject* root = popup.gameObject();
  nw::Handle<PopupGame> self(&popup);
  // Turns a member operation without arguments into a click handler. The handle and the member
  // pointer are copied into the closure, so it stays valid after Build returns.
  auto call = [self](void (PopupGame::*op)()) {
    return [self, op] {
      if (PopupGame* p = self.Get()) (p->*op)();
    };
  };
  popup.move = moves;

  // One backdrop serves all the dialogs. At order 10 it lies under their panels at 11.
  nw::GameObject* panel = nw::GameObject::Create("PanelPopup", root);
  Sprite(panel, "panel_backdrop", 10, kScreenCover);
  panel->SetActive(false);
  popup.panelPopup = panel;

  nw::GameObject* pauseButton = nw::GameObject::Create("Button_Pause", root);
  // A world position, unlike the local ones used for the dialogs, so the corner holds wherever the
  // root stands. The top edge is at 7.85 + 0.4 = 8.25, inside the 8.5 half height.
  pauseButton->SetPosition(kPauseButtonPlace);
  // Moved off the popup layer, so its order 5 is compared with the UI layer's sprites and not with
  // the dialogs.
  Sprite(pauseButton, "button_pause", 5, kPauseButtonSize)->sortingLayerName = "UI";
  auto* pauseTap = pauseButton->AddComponent<UiButton>();
  pauseTap->size = kPauseButtonSize;
  pauseTap->onClick = call(&PopupGame::ButtonPause);

  nw::GameObject* pause = Dialog(root, "DialogPause", "PAUSED");
  Button(pause, "Button_Continue", "Continue", {0, 1.6f, 0}, call(&PopupGame::Button_Continue));
  // The switches pass the new state, which the argument-free call helper cannot carry, so they
  // bind their own closures.
  popup.tgSound = Switch(pause, "Toggle_Sound", "Sound", "home_sound_on", "home_sound_off", {-1.5f, 0.35f, 0},
                         [self](bool on) {
                           if (PopupGame* p = self.Get()) p->Toggle_Sound(on);
                         });
  popup.tgMusic = Switch(pause, "Toggle_Music", "Music", "home_music_on", "home_music_off", {1.5f, 0.35f, 0},
                         [self](bool on) {
                           if (PopupGame* p = self.Get()) p->Toggle_Music(on);
                         });
  Button(pause, "Button_Replay", "Replay", {-1.5f, -1.4f, 0}, call(&PopupGame::Button_Replay), kSmallButton);
  Button(pause, "Button_Home", "Map", {1.5f, -1.4f, 0}, call(&PopupGame::Button_Home), kSmallButton);
  popup.dialogPause = pause;

  nw::GameObject* offer = Dialog(root, "DialogOutOfMove", "OUT OF MOVES");
  popup.txtSuccessLose = Text(offer, "TextSuccessLose", "", 0.42f, {0, 2.2f, 0});
  // This text is fixed and has to be kept in step with BOUGHT_MOVES by hand. The price below is
  // read from its constant.
  Text(offer, "Offer", "+5 moves", 0.7f, {0, 0.9f, 0});
  Sprite(nw::GameObject::Create("Coin", offer), "coin_plate", 12, {2.6f, 0.9f})
      ->gameObject()
      ->SetLocalPosition({0, -0.2f, 0});
  // Shares the plate's position and is drawn at 13, one above the plate.
  Text(offer, "Price", std::to_string(PopupGame::PRICE_MOVES), 0.5f, {0, -0.2f, 0}, 13);
  Button(offer, "Button_Buy", "Buy", {0, -1.6f, 0}, call(&PopupGame::Button_Buy));
  Button(offer, "Button_Exit_Lose", "No thanks", {0, -3.f, 0}, call(&PopupGame::Button_Exit_Lose));
  popup.dialogOutOfMove = offer;

  nw::GameObject* lose = Dialog(root, "DialogLose", "LEVEL FAILED");
  popup.level_PopupLose = Text(lose, "Level", "", 0.6f, {0, 2.2f, 0});
  Button(lose, "Button_Reset", "Retry", {0, 0, 0}, call(&PopupGame::Button_Reset));
  Button(lose, "Button_Menu", "Map", {0, -1.6f, 0}, call(&PopupGame::Button_Menu));
  popup.dialogLose = lose;

  nw::GameObject* win = Dialog(root, "DialogWin", "LEVEL COMPLETE");
  popup.title = Text(win, "Title", "", 0.6f, {0, 3.2f, 0});
  nw::GameObject* stars[3];
  for (int i = 0; i < 3; ++i) {
    stars[i] = nw::GameObject::Create(("Star" + std::to_string(i + 1)).c_str(), win);
    // Gives (-1.8, 1.8), (0, 2.1) and (1.8, 1.8): the middle star sits higher, and 1.5-wide stars
    // spaced 1.8 apart leave gaps of 0.3.
    stars[i]->SetLocalPosition({-1.8f + 1.8f * static_cast<float>(i), i == 1 ? 2.1f : 1.8f, 0});
    Sprite(stars[i], "star_bar_star", 13, {1.5f, 1.5f});
    // Each star is hidden on its own, so activating the dialog shows none until it is switched on
    // separately.
    stars[i]->SetActive(false);
  }
  popup.star1 = stars[0];
  popup.star2 = stars[1];
  popup.star3 = stars[2];
  Text(win, "ScoreCaption", "SCORE", 0.4f, {0, 0.7f, 0});
  popup.score = Text(win, "Score", "0", 0.6f, {0, 0.15f, 0});
  Text(win, "BestCaption", "BEST", 0.4f, {0, -0.5f, 0});
  popup.bestScore = Text(win, "BestScore", "0", 0.5f, {0, -1.f, 0});
  Button(win, "Button_Next", "Next", {0, -2.2f, 0}, call(&PopupGame::Button_Next));
  Button(win, "Button_Yes", "Replay", {-1.5f, -3.5f, 0}, call(&PopupGame::Button_Yes), kSmallButton);
  Button(win, "Button_No", "Map", {1.5f, -3.5f, 0}, call(&PopupGame::Button_No), kSmallButton);
  popup.dialogWin = win;

  // A template for copies. It hangs from the root rather than the win dialog, and its order 15
  // draws a burst over the stars at 13.
  nw::GameObject* burst = nw::GameObject::Create("EffectStar", root);
  Sprite(burst, "effect_star_burst", 15, {2.f, 2.f});
  burst->SetActive(false);
  popup.effectStar = burst;

  nw::GameObject* rate = Dialog(root, "DialogRate", "ENJOYING?");
  Text(rate, "Ask", "Rate the game", 0.5f, {0, 1.5f, 0});
  Button(rate, "Btn_Yes_Rate", "Rate", {0, 0, 0}, call(&PopupGame::Btn_Yes_Rate));
  Button(rate, "Btn_No_Rate", "Later", {0, -1.6f, 0}, call(&PopupGame::Btn_No_Rate));
  popup.dialogRate = rate;

  // Built without the Dialog helper because the banner has its own sprite and no heading, but
  // parked and hidden the same way.
  nw::GameObject* sos = nw::GameObject::Create("FrameSOS", root);
  sos->SetLocalPosition(kParked);
  Sprite(sos, "sos_banner", 11, kSosBannerSize);
  Text(sos, "Text", "Rescue!", 0.7f, {0, 0, 0})->color = kCream;
  sos->SetActive(false);
  popup.frameSOS = sos;

  // Switched on by every way out of the level, over everything, until the scene changes.
  nw::GameObject* loading = nw::GameObject::Create("LoadingScene", root);
  // Far larger than the 10 by 17.8 backdrop. With an alpha of 0.7 it darkens the scene without
  // hiding it completely.
  nw::SpriteRenderer* cover = Sprite(loading, "fade", 40, {60.f, 60.f});
  cover->color = nw::Color{0.08f, 0.03f, 0.06f, 0.7f};
  Sprite(nw::GameObject::Create("Spinner", loading), "spinner", 41, {1.2f, 1.2f});
  loading->SetActive(false);
  popup.loadingScene = loading;
}

}  // namespace PopupGameScene
