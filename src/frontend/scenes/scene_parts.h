#pragma once
// Pieces the front-end scenes are made of. Front-end scenes draw in reference pixels: their
// camera shows 854 units of height, so one unit is one pixel of the 480 x 854 reference screen.
#include <functional>
#include <string>

#include "platform/engine/math.h"

namespace nw {
class GameObject;
class Camera;
class SpriteRenderer;
class TextRenderer;
}  // namespace nw
class UiButton;
class LoadingHandler;
class PopupManager;

namespace scene_parts {

inline constexpr float kScreenHeight = 854.f;

nw::Camera* MakeCanvasCamera(nw::Color background);
nw::SpriteRenderer* MakeSprite(nw::GameObject* parent, const char* name, const char* sprite, nw::Vec2 size,
                               nw::Vec3 at, const char* layer = "UI", int order = 0);
nw::TextRenderer* MakeText(nw::GameObject* parent, const char* name, const std::string& text,
                           float lineHeight, nw::Vec3 at, nw::Color color = nw::Color::white(),
                           bool bold = false, const char* layer = "UI", int order = 1);
// A button with its picture and a label; clicking plays the click sound first.
UiButton* MakeButton(nw::GameObject* parent, const char* name, const std::string& label, nw::Vec3 at,
                     nw::Vec2 size, std::function<void()> onClick, const char* layer = "UI", int order = 2,
                     const char* sprite = "button");
// The scene's loading handler with its fade cover.
LoadingHandler* MakeLoadingHandler();
// The scene's popup stack with its dim screen, drawn in reference pixels whatever the scene's
// camera (see PopupCanvas).
PopupManager* MakePopupManager();
// Adds by to the sorting order of every sprite and text under obj, inactive ones too.
void RaiseOrders(nw::GameObject* obj, int by);

}  // namespace scene_parts
