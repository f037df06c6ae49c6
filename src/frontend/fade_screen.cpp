/*
 * Eases a cover sprite's alpha toward a target in Update and writes it to the sprite in
 * LateUpdate. The Animator's flag changes just the target, so a flip midway turns the fade round
 * from where it stands.
 */
#include "frontend/fade_screen.h"

#include <algorithm>

#include "platform/engine/animator.h"
#include "platform/engine/camera.h"
#include "platform/engine/time.h"

void FadeScreen::Awake() {
  if (auto* animator = GetComponent<nw::Animator>()) {
    nw::Handle<FadeScreen> self(this);
    animator->Watch([self](const std::string& name, bool value) {
      if (FadeScreen* f = self.Get(); f && name == "isFadeOut") f->target = value ? 1.f : 0.f;
    });
  }
  Apply();
}

void FadeScreen::Update() {
  float dt = nw::Time::unscaledDeltaTime();
  // A full darkening takes 0.8 s, so a 0.08 s frame adds 0.1. The clamp to target keeps the next
  // line from undoing an overshoot.
  if (alpha < target) alpha = std::min(target, alpha + dt / FADE_OUT_SECONDS);
  if (alpha > target) alpha = std::max(target, alpha - dt / FADE_IN_SECONDS);
}

void FadeScreen::LateUpdate() {
  Apply();
}

void FadeScreen::Apply() {
  nw::SpriteRenderer* sprite = cover.Get();
  if (!sprite) return;
  sprite->color.a = alpha;
  sprite->SetEnabled(alpha > 0);
  CoverCameraView(*sprite);
}

void CoverCameraView(nw::SpriteRenderer& sprite) {
  nw::Camera* cam = nw::Camera::main();
  if (!cam) return;
  nw::GameObject* obj = sprite.gameObject();
  nw::Vec3 at = cam->gameObject()->position();
  obj->SetPosition({at.x, at.y, obj->position().z});
  nw::Vec3 scale = obj->lossyScale();
  // orthographicSize is half the view height: 5 gives 10.5, a 5% overlap.
  float h = 2 * cam->orthographicSize * 1.05f;
  float sx = scale.x != 0 ? scale.x : 1, sy = scale.y != 0 ? scale.y : 1;
  sprite.size = {h * cam->aspect() / sx, h / sy};
}
