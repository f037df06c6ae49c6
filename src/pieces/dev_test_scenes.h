#pragma once
// The developers' own test scenes, opened only by the game's developer option: a piece and a cell
// that keep changing their sprites, twelve effects flying out on curves, and a log of weighted
// random colour picks on every press. Nothing in the game refers to them.
#include <string>
#include <vector>

#include "board/ref.h"
#include "platform/engine/object.h"

class Grid;
class Tile;

// Shows a random piece sprite and overlay every 2 s and random cell sprites every 3 s.
class DemoGamePlay : public nw::Component {
 public:
  DemoGamePlay() = default;
  DemoGamePlay(const DemoGamePlay&) = default;
  void Awake() override;
  void Start() override;

  std::vector<std::string> mainRenderTileList;
  std::vector<std::string> enhanceRenderTileList;
  std::vector<std::string> mainRenderGridList;
  std::vector<std::string> staticRenderGridList;
  std::vector<std::string> dynamicRenderTileList;
  Ref<Tile> tile;
  Ref<Grid> grid;

  void SetRenderTile();
  // The cell's row becomes the chosen static sprite's index, its column the dynamic one's.
  void SetRenderGrid();
};

// Flies effect1..effect12 from its own place to near and far points on curved paths.
class TestEffectBomb : public nw::Component {
 public:
  TestEffectBomb() = default;
  TestEffectBomb(const TestEffectBomb&) = default;
  void Start() override;

  float kc1 = 1;
  float kc2 = 2;
  float time = 0.5f;
  std::vector<nw::Handle<nw::GameObject>> effects;  // effect1 .. effect12

  void CollectFood();
  // The middle and end points of effect k (1..12) from p, with k1 = kc1 and k2 = kc2.
  static void PathOf(int k, nw::Vec3 p, float k1, float k2, nw::Vec3& middle, nw::Vec3& end);
};

// Logs Choose(color) whenever the primary pointer goes down.
class RandomColor : public nw::Component {
 public:
  RandomColor() = default;
  RandomColor(const RandomColor&) = default;
  void Update() override;

  std::vector<float> color{3, 1.5f, 4, 1.5f, 3, 1.5f};

  // A weighted random index of probs; -1 for no weights.
  static float Choose(const std::vector<float>& probs);
  // The same with the uniform draw in [0, 1] given.
  static float Choose(const std::vector<float>& probs, float random);
};

// Builds the scenes "DevDemoGamePlay", "DevTestEffectBomb" and "DevRandomColor" and registers
// them with the scene manager.
namespace dev_test_scenes {
constexpr const char* DEMO = "DevDemoGamePlay";
constexpr const char* EFFECT_BOMB = "DevTestEffectBomb";
constexpr const char* RANDOM_COLOR = "DevRandomColor";
// The game's own developer scenes, built by the front end.
constexpr const char* OBJECT_EDITOR = "ObjectEditor";
constexpr const char* LEVEL_SELECT = "DevLevelSelect";
// The scene of a developer option word ("demo", "effect-bomb", "random-color", "object-editor",
// "level-select"), or none.
const char* SceneOf(const std::string& word);
void Register();
}  // namespace dev_test_scenes
