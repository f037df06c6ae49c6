/*
 * Makes the cameras, sprites, texts, buttons and service objects that scenes are put together
 * from. Each maker creates its object, sets position and drawing order, and returns the main
 * component for the caller to adjust. MakeButton builds on MakeSprite and MakeText, so a button is
 * a sprite object with a UiButton and perhaps a label child.
 */
#include "frontend/scenes/scene_parts.h"

#include <utility>

#include "frontend/fade_screen.h"
#include "frontend/loading_handler.h"
#include "frontend/popup_canvas.h"
#include "frontend/popup_manager.h"
#include "frontend/sound_controller.h"
#include "frontend/ui_button.h"
#include "platform/engine/animator.h"
#include "platform/engine/camera.h"
#include "platform/engine/render.h"

namespace scene_parts {

// An orthographic size is half the visible height, so 854 / 2 = 427 makes one unit one reference
// pixel. The camera stands at z = -10 so that objects at z = 0 lie in front of it.
nw::Camera* MakeCanvasCamera(nw::Color background) {
  nw::GameObject* obj = nw::GameObject::Create("Main Camera");
  obj->SetLocalPosition({0, 0, -10});
  auto* cam = obj->AddComponent<nw::Camera>();
  cam->orthographicSize = kScreenHeight / 2;
  cam->backgroundColor = background;
  return cam;
}

nw::SpriteRenderer* MakeSprite(nw::GameObject* parent, const char* name, const char* sprite, nw::Vec2 size,
                               nw::Vec3 at, const char* layer, int order) {
  nw::GameObject* obj = nw::GameObject::Create(name, parent);
  obj->SetLocalPosition(at);
  return nw::AddSprite(obj, sprite, layer, order, size);
}

nw::TextRenderer* MakeText(nw::GameObject* parent, const char* name, const std::string& text,
                           float lineHeight, nw::Vec3 at, nw::Color color, bool bold, const char* layer,
                           int order) {
  nw::GameObject* obj = nw::GameObject::Create(name, parent);
  obj->SetLocalPosition(at);
  auto* t = obj->AddComponent<nw::TextRenderer>();
  t->text = text;
  t->fontSize = lineHeight;
  t->color = color;
  t->bold = bold;
  t->sortingLayerName = layer;
  t->sortingOrder = order;
  return t;
}

UiButton* MakeButton(nw::GameObject* parent, const char* name, const std::string& label, nw::Vec3 at,
                     nw::Vec2 size, std::function<void()> onClick, const char* layer, int order,
                     const char* sprite) {
  nw::SpriteRenderer* face = MakeSprite(parent, name, sprite, size, at, layer, order);
  nw::GameObject* obj = face->gameObject();
  auto* button = obj->AddComponent<UiButton>();
  button->size = size;
  // The caller's function is moved into a wrapper that plays the click first. A null function is
  // allowed and leaves a button that just clicks. Assigning onClick later discards the wrapper,
  // sound included.
  button->onClick = [onClick = std::move(onClick)] {
    if (SoundController* sound = SoundController::sound.Get()) sound->Click();
    if (onClick) onClick();
  };
  // An empty label creates no text object. Otherwise the text height follows the button, 84 giving
  // about 35, and the text is drawn one order above the picture.
  if (!label.empty())
    MakeText(obj, "Label", label, size.y * 0.42f, {0, 0, 0}, nw::Color{0.35f, 0.12f, 0.02f, 1}, true, layer,
             order + 1);
  return button;
}

LoadingHandler* MakeLoadingHandler() {
  nw::GameObject* obj = nw::GameObject::Create("LoadingHandler");
  auto* handler = obj->AddComponent<LoadingHandler>();
  nw::GameObject* fadeObj = nw::GameObject::Create("Fade", obj);
  fadeObj->AddComponent<nw::Animator>();
  auto* cover = fadeObj->AddComponent<nw::SpriteRenderer>();
  cover->sprite = "fade";
  cover->color = nw::Color{0.08f, 0.03f, 0.06f, 1};
  cover->sortingLayerName = "Fade";
  auto* fade = fadeObj->AddComponent<FadeScreen>();
  fade->cover = cover;
  handler->fade = fadeObj;
  return handler;
}

PopupManager* MakePopupManager() {
  nw::GameObject* obj = nw::GameObject::Create("PopupManager");
  auto* stack = obj->AddComponent<PopupManager>();
  obj->AddComponent<PopupCanvas>();
  nw::GameObject* dim = nw::GameObject::Create("BlackScreen", obj);
  auto* sheet = dim->AddComponent<nw::SpriteRenderer>();
  sheet->sprite = "fade";
  sheet->color = nw::Color{0, 0, 0, 0.6f};
  dim->AddComponent<ScreenCover>()->sprite = sheet;
  sheet->sortingLayerName = "Popup";
  // Far below zero, so the sheet stays behind popups on the same layer and dims what lies under
  // that layer.
  sheet->sortingOrder = -100;
  dim->SetActive(false);
  stack->blackScreen = dim;
  return stack;
}

// Adding the same amount everywhere keeps the parts in their relative order: by 100, orders 2 and
// 3 become 102 and 103. Calls add up, so a second call raises them again.
void RaiseOrders(nw::GameObject* obj, int by) {
  if (!obj || by == 0) return;
  for (nw::SpriteRenderer* s : obj->GetComponentsInChildren<nw::SpriteRenderer>(true)) s->sortingOrder += by;
  for (nw::TextRenderer* t : obj->GetComponentsInChildren<nw::TextRenderer>(true)) t->sortingOrder += by;
}

}  // namespace scene_parts
