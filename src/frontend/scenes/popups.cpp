/*
 * Builds the credits popup as one object tree: a panel, a title, the credits text, two marker
 * objects and a close button. The controller component is handed the text and both markers, and
 * the text starts out level with the lower marker. The order numbers 0 to 3 stack the pieces
 * within the Popup layer.
 */
#include "frontend/scenes/popups.h"

#include "frontend/popup_credit_controller.h"
#include "frontend/scenes/scene_parts.h"
#include "frontend/ui_button.h"
#include "platform/engine/render.h"

namespace popups {
namespace {

constexpr const char* kCredits =
    "Nectar Whirl\n\nGame design and code\nthe Nectar Whirl team\n\nArt and sounds\nmade by hand for this "
    "game\n\nText: DejaVu Sans\n\nThank you for playing!";

}  // namespace

PopupCreditController* MakeCreditPopup(nw::GameObject* parent) {
  nw::GameObject* obj = nw::GameObject::Create("PopupCredit", parent);
  auto* popup = obj->AddComponent<PopupCreditController>();
  scene_parts::MakeSprite(obj, "Panel", "popup_panel", {400, 560}, {0, 0, 0}, "Popup", 0);
  scene_parts::MakeText(obj, "Title", "Credits", 44, {0, 230, 0}, nw::Color{0.55f, 0.16f, 0.05f, 1}, true,
                        "Popup", 2);
  nw::GameObject* begin = nw::GameObject::Create("TextBegin", obj);
  begin->SetLocalPosition({0, -60, 0});
  nw::GameObject* end = nw::GameObject::Create("TextEnd", obj);
  end->SetLocalPosition({0, 60, 0});
  nw::TextRenderer* text = scene_parts::MakeText(obj, "TextCredit", kCredits, 24, {0, -60, 0},
                                                 nw::Color{0.3f, 0.15f, 0.1f, 1}, false, "Popup", 1);
  popup->textCredit = text->gameObject();
  popup->textBegin = begin;
  popup->textEnd = end;
  // The button keeps a handle, not the raw pointer, so a click after the popup has been destroyed
  // finds nothing and does nothing.
  nw::Handle<PopupCreditController> p(popup);
  scene_parts::MakeButton(
      obj, "Close", "", {170, 250, 0}, {64, 64},
      [p] {
        if (PopupCreditController* c = p.Get()) c->Close();
      },
      "Popup", 3, "button_close");
  obj->SetActive(false);
  return popup;
}

}  // namespace popups
