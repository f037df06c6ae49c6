#pragma once
// The fade cover of a scene: a dark sheet over the whole screen that clears when the scene
// starts and darkens when its Animator's "isFadeOut" is set (a scene change is under way).
#include "platform/engine/object.h"
#include "platform/engine/render.h"

// Sizes and places a sprite over the whole view of the main camera.
void CoverCameraView(nw::SpriteRenderer& sprite);

// Keeps its sprite over the whole view (the dim screen behind popups).
class ScreenCover : public nw::Component {
 public:
  ScreenCover() = default;
  ScreenCover(const ScreenCover&) = default;
  void OnEnable() override { LateUpdate(); }
  void LateUpdate() override {
    if (nw::SpriteRenderer* s = sprite.Get()) CoverCameraView(*s);
  }
  nw::Handle<nw::SpriteRenderer> sprite;
};

class FadeScreen : public nw::Component {
 public:
  static constexpr float FADE_IN_SECONDS = 0.5f;
  static constexpr float FADE_OUT_SECONDS = 0.8f;  // dark before the handler's 1.0 s wait ends

  FadeScreen() = default;
  FadeScreen(const FadeScreen&) = default;
  void Awake() override;
  void Update() override;
  void LateUpdate() override;

  nw::Handle<nw::SpriteRenderer> cover;
  float alpha = 1;  // 1: dark
  float target = 0;

 private:
  void Apply();
};
