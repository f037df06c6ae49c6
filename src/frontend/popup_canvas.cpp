/*
 * Fits the popup root to the main camera's current view, leaving it untouched when the view size
 * is unusable.
 */
#include "frontend/popup_canvas.h"

#include <cmath>

#include "platform/engine/camera.h"

void PopupCanvas::Fit() {
  nw::Camera* cam = nw::Camera::main();
  if (!cam || !std::isfinite(cam->orthographicSize) || cam->orthographicSize <= 0) return;
  nw::GameObject* obj = gameObject();
  const nw::Vec3 at = cam->gameObject()->position();
  // A half-height of 4.27 gives 8.54 / 854 = 0.01 world units per pixel.
  const float s = 2 * cam->orthographicSize / REFERENCE_HEIGHT;
  obj->SetPosition({at.x, at.y, obj->position().z});
  obj->SetLocalScale({s, s, 1});
}
