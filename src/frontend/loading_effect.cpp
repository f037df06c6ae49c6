/*
 * Turns and places the spinner in LateUpdate, recomputing position and size from the screen and
 * camera so that it keeps its pixel size when either changes.
 */
#include "frontend/loading_effect.h"

#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"

float LoadingEffect::DrawnAngle() const {
  // fmod keeps the sign, and the angle normally runs downwards: -370 gives -10, drawn as 350.
  float a = std::fmod(rotAngle, 360.f);
  return a < 0 ? a + 360.f : a;
}

void LoadingEffect::LateUpdate() {
  nw::SpriteRenderer* sprite = texture.Get();
  if (!sprite) return;
  sprite->SetEnabled(loading);
  if (!loading) return;
  rotAngle -= rotSpeed * nw::Time::deltaTime();
  nw::Camera* cam = nw::Camera::main();
  if (!cam) return;
  // Centred on the screen's integer middle, size pixels a side.
  const int w = nw::Screen::width(), h = nw::Screen::height();
  nw::Vec3 centre = cam->ScreenToWorldPoint({float(w / 2), float(h / 2)});
  // The orthographic size is half the view's height: 5 on a 1000 pixel high screen gives 0.01
  // units per pixel, so size 100 becomes 1 unit.
  const float unitsPerPixel = 2 * cam->orthographicSize / float(h);
  nw::GameObject* obj = sprite->gameObject();
  obj->SetPosition({centre.x, centre.y, 0});
  obj->SetRotation(DrawnAngle());
  sprite->size = {size * unitsPerPixel, size * unitsPerPixel};
}
