/*
 * Builds a start screen: a title, a subtitle that depends on the launch options, and a circle of
 * sprites under one turning parent. Build runs as the scene's builder and asks SpriteNames for up
 * to six names, which come from the JSON index through AddNames and are kept only when their file
 * exists. The sprites are children of the ring, so Spin turns just the parent and they follow.
 * With no usable sprite, a line of text takes their place.
 */
#include "app/demo_scene.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/options.h"
#include "platform/audio/asset_dir.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"

namespace app {
namespace {

using nw::Color;
using nw::GameObject;
using nw::Vec3;

// Turns its object; a touch reverses the turn.
class Spin : public nw::Component {
 public:
  // The sign holds the direction, so negating it reverses the turn at the same speed.
  float degreesPerSecond = 20;
  void Update() override {
    for (const nw::Touch& t : nw::Input::touches()) {
      // Only the frame in which a finger lands counts; otherwise a held finger would flip the
      // direction on every frame. Two fingers landing in the same frame flip it twice, which
      // leaves it as it was.
      if (t.phase != nw::TouchPhase::Began) continue;
      degreesPerSecond = -degreesPerSecond;
      if (auto* audio = GetComponent<nw::AudioSource>()) audio->PlayOneShot(nw::AudioClip("click"));
      if (auto* cam = nw::Camera::main()) {
        Vec3 w = cam->ScreenToWorldPoint(t.position);
        nw::Log::Debugf("demo: touch at ({:.2f}, {:.2f})", w.x, w.y);
      }
    }
    if (nw::Input::backKeyDown()) nw::Log::Debug("demo: back key");
    auto* o = gameObject();
    o->SetLocalRotation(o->localRotation() + degreesPerSecond * nw::Time::deltaTime());
  }
};

// Collects names from several JSON shapes by recursion. An object gives its "name" string if it
// has one, else whatever its "sprites" entry holds, else its own keys: {"sprites": [{"name": "a"},
// "b"]} and {"a": 1, "b": 2} both give a, b. Numbers, booleans and nulls add nothing.
void AddNames(const nlohmann::ordered_json& j, std::vector<std::string>& out) {
  if (j.is_string()) {
    out.push_back(j.get<std::string>());
  } else if (j.is_array()) {
    for (const auto& e : j) AddNames(e, out);
  } else if (j.is_object()) {
    if (auto it = j.find("name"); it != j.end() && it->is_string()) {
      out.push_back(it->get<std::string>());
    } else if (auto s = j.find("sprites"); s != j.end()) {
      AddNames(*s, out);
    } else {
      for (auto it2 = j.begin(); it2 != j.end(); ++it2) out.push_back(it2.key());
    }
  }
}

// Sprite names from assets/sprites/index.json whose files exist.
std::vector<std::string> SpriteNames(size_t most) {
  std::vector<std::string> names, found;
  std::ifstream in(nw::AssetDir() / "sprites" / "index.json");
  if (in) {
    // In file order: the first ones listed are the main pieces.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(in, nullptr, false);
    // The parse is told not to throw, so malformed text arrives as a discarded value and, like a
    // missing index, ends in an empty list.
    if (!j.is_discarded()) AddNames(j, names);
  }
  std::error_code ec;
  for (const std::string& n : names) {
    std::filesystem::path p = nw::AssetPath("sprites", n, ".svg");
    if (!p.empty() && std::filesystem::is_regular_file(p, ec)) found.push_back(n);
    if (found.size() >= most) break;
  }
  return found;
}

GameObject* Text(const char* name, std::string text, Vec3 at, float size, Color color, bool bold) {
  auto* o = GameObject::Create(name);
  o->SetLocalPosition(at);
  auto* t = o->AddComponent<nw::TextRenderer>();
  t->text = std::move(text);
  t->fontSize = size;
  t->color = color;
  t->bold = bold;
  return o;
}

void Build(nw::Scene&) {
  auto* cam = GameObject::Create("Main Camera");
  cam->SetLocalPosition({0, 0, -10});
  auto* camera = cam->AddComponent<nw::Camera>();
  camera->orthographicSize = 5;
  camera->backgroundColor = {1.0f, 0.72f, 0.3f, 1};

  Text("Title", "Nectar Whirl", {0, 2.4f, 0}, 0.75f, {0.42f, 0.1f, 0.36f, 1}, true);
  std::string sub = Launch().level > 0 ? "Level " + std::to_string(Launch().level) + " is starting..."
                                       : "The game is starting...";
  Text("Subtitle", sub, {0, 1.5f, 0}, 0.36f, {0.42f, 0.1f, 0.36f, 0.85f}, false);

  auto* ring = GameObject::Create("Ring");
  ring->SetLocalPosition({0, -1.6f, 0});
  ring->AddComponent<Spin>();
  ring->AddComponent<nw::AudioSource>();
  std::vector<std::string> sprites = SpriteNames(6);
  for (size_t i = 0; i < sprites.size(); ++i) {
    auto* o = GameObject::Create(sprites[i], ring);
    // Dividing by the real count keeps the circle evenly filled when fewer sprites are found. With
    // six, neighbours are 60 degrees apart: sprite 1 has a = 1.047 and sits at about (0.75, 1.30).
    float a = float(i) / float(sprites.size()) * 6.2831853f;
    o->SetLocalPosition({1.5f * std::cos(a), 1.5f * std::sin(a), 0});
    auto* s = o->AddComponent<nw::SpriteRenderer>();
    s->sprite = sprites[i];
    s->size = {1.1f, 1.1f};
    s->sortingLayerName = "Tile";
  }
  if (sprites.empty()) {
    Text("Hint", "(no sprites yet)", {0, -1.6f, 0}, 0.3f, {0.42f, 0.1f, 0.36f, 0.6f}, false);
    nw::Log::Debug("demo: no sprites listed in assets/sprites/index.json");
  }
}

}  // namespace

void RegisterDemoScene() {
  nw::SceneManager::Register(kDemoScene, Build);
}

}  // namespace app
