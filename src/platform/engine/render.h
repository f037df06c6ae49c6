#pragma once
// What the renderer draws: sprites and texts on sorting layers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"

namespace nw {

class Texture2D;

// Sorting layers in drawing order.
class SortingLayers {
 public:
  static int Index(const std::string& name);
  static void Set(std::vector<std::string> namesInOrder);
  static const std::vector<std::string>& Names();
  // Changes with every Set: an index read before is stale.
  static std::uint64_t Version();
};

class SpriteRenderer : public Component {
 public:
  std::string sprite;  // sprite name: file assets/sprites/<name>.svg
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  Color color = Color::white();
  Vec2 size{1, 1};  // world units at scale 1
  bool flipX = false, flipY = false;
  // A picture in memory (a download) drawn scaled into the sprite's box instead of the named
  // sprite while it is set; the named sprite stands in when the picture cannot be drawn.
  std::shared_ptr<Texture2D> picture;

  SpriteRenderer() { drawn_ = Drawn::Sprite; }
  SpriteRenderer(const SpriteRenderer&) = default;
};

// Adds a sprite renderer to the object: that sprite on that layer and order, at that size.
inline SpriteRenderer* AddSprite(GameObject* obj, const std::string& sprite, const std::string& layer,
                                 int order, Vec2 size) {
  auto* r = obj->AddComponent<SpriteRenderer>();
  r->sprite = sprite;
  r->sortingLayerName = layer;
  r->sortingOrder = order;
  r->size = size;
  return r;
}

// Sprites of one sorting layer in this object's subtree are drawn only inside a rectangle of
// `size` (world units at scale 1) centred on the object; it moves and scales with the object.
// Nothing is clipped while a side is 0.
class ClipArea : public Component {
 public:
  std::string sortingLayerName = "Default";
  Vec2 size{0, 0};
};

enum class TextAlign { Left, Center, Right };

class TextRenderer : public Component {
 public:
  std::string text;
  float fontSize = 0.5f;  // line height in world units
  Color color = Color::white();
  TextAlign align = TextAlign::Center;
  bool bold = false;
  std::string sortingLayerName = "UI";
  int sortingOrder = 0;

  TextRenderer() { drawn_ = Drawn::Text; }
  TextRenderer(const TextRenderer&) = default;
};

}  // namespace nw
