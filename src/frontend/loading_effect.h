#pragma once
// The loading spinner: a picture turning at rotSpeed degrees a second in a square of side size
// pixels at the centre of the screen, drawn while loading is true.
#include <string>

#include "platform/engine/object.h"
#include "platform/engine/render.h"

class LoadingEffect : public nw::Component {
 public:
  LoadingEffect() = default;
  LoadingEffect(const LoadingEffect&) = default;
  void LateUpdate() override;

  bool loading = false;
  nw::Handle<nw::SpriteRenderer> texture;  // the spinner picture
  float size = 100;                        // pixels
  float rotAngle = 0;                      // degrees
  float rotSpeed = 300;                    // degrees per second

  // The angle drawn this pass, in [0, 360).
  float DrawnAngle() const;
};
