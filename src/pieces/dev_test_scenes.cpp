/*
 * Builds three small scenes for trying out visuals and the weighted pick, and maps option words to
 * scene names. Register ties scene names to builder functions, and each builder makes a camera and
 * the objects its component works on. DemoGamePlay keeps itself going by queuing its own messages
 * again, TestEffectBomb launches its paths once at the start, and RandomColor waits for a press.
 * The builders must fill a component's lists before its Start reads them.
 */
#include "pieces/dev_test_scenes.h"

#include <fmt/format.h>

#include <any>
#include <numeric>

#include "board/grid.h"
#include "board/sprite_names.h"
#include "board/templates.h"
#include "board/tile.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "services/zel_debug.h"

namespace {

// A uniform index of a list (0 for an empty one).
size_t AnyOf(const std::vector<std::string>& list) {
  return static_cast<size_t>(nw::Random::Range(0, static_cast<int>(list.size())));
}
// An index outside the list gives a shared empty string, which makes the 0 that AnyOf returns for
// an empty list usable. The static string keeps the returned reference valid.
const std::string& At(const std::vector<std::string>& list, size_t i) {
  static const std::string none;
  return i < list.size() ? list[i] : none;
}

}  // namespace

// ---- DemoGamePlay ----

void DemoGamePlay::Awake() {
  // These names must match the strings given to Invoke below, since the repeats are requested by
  // name.
  RegisterMessage("SetRenderTile", [this](const std::any&) { SetRenderTile(); });
  RegisterMessage("SetRenderGrid", [this](const std::any&) { SetRenderGrid(); });
}

void DemoGamePlay::Start() {
  SetRenderTile();
  SetRenderGrid();
}

void DemoGamePlay::SetRenderTile() {
  ZelDebug::LogDebug("SetRenderTile");
  if (Tile* t = tile.Get()) {
    t->SetMainRender(At(mainRenderTileList, AnyOf(mainRenderTileList)));
    t->SetEnhanceRender(At(enhanceRenderTileList, AnyOf(enhanceRenderTileList)), true);
  }
  // The next run is queued outside the check for the piece, so the cycle goes on while there is no
  // piece to change.
  Invoke("SetRenderTile", 2);
}

void DemoGamePlay::SetRenderGrid() {
  ZelDebug::LogDebug("SetRenderGrid");
  // The indices are drawn up front because two of them are used twice: with static sprite 2 and
  // dynamic sprite 1 the cell shows those sprites and reports row 2, column 1.
  const size_t m = AnyOf(mainRenderGridList), s = AnyOf(staticRenderGridList),
               d = AnyOf(dynamicRenderTileList);
  if (Grid* g = grid.Get()) {
    g->SetMainRender(At(mainRenderGridList, m), true);
    g->SetStaticRender(At(staticRenderGridList, s), true);
    g->SetDynamicRender(At(dynamicRenderTileList, d), true);
    g->gridPosition = GridPosition(0, 0);
    g->gridPosition.Row(static_cast<int>(s));
    g->gridPosition.Column(static_cast<int>(d));
    ZelDebug::LogDebug(fmt::format("grid.postion.row: {}", g->gridPosition.Row()));
    ZelDebug::LogDebug(fmt::format("grid.postion.column: {}", g->gridPosition.Column()));
    // The piece is put under the cell again on each run and set to its origin, so it stands in the
    // cell wherever the cell is.
    if (Tile* t = tile.Get())
      if (nw::GameObject* o = t->gameObject()) {
        o->SetParent(g->gameObject(), false);
        o->SetLocalPosition({0, 0, 0});
      }
  }
  Invoke("SetRenderGrid", 3);
}

// ---- TestEffectBomb ----

void TestEffectBomb::Start() {
  CollectFood();
}

// Rows come in near and far pairs for +x, +y, -x and -y, followed by the four diagonals at the
// near distance. With p at the origin, k1 = 1 and k2 = 2, effect 1 passes (0.5, -0.25) to reach
// (1, 0), and effect 2 passes (1, -0.5) to reach (2, 0).
void TestEffectBomb::PathOf(int k, nw::Vec3 p, float k1, float k2, nw::Vec3& middle, nw::Vec3& end) {
  const float x = p.x, y = p.y;
  struct Row {
    float mx, my, ex, ey;
  };
  const Row rows[12] = {
      {x + 0.5f * k1, y - 0.25f * k1, x + k1, y},      {x + k1, y - 0.5f * k1, x + k2, y},
      {x + 0.25f * k1, y + 0.5f * k1, x, y + k1},      {x + 0.5f * k1, y + k1, x, y + k2},
      {x - 0.5f * k1, y + 0.25f * k1, x - k1, y},      {x - k1, y + 0.5f * k1, x - k2, y},
      {x - 0.25f * k1, y - 0.5f * k1, x, y - k1},      {x - 0.5f * k1, y - k1, x, y - k2},
      {x + 2 * k1 / 3, y + 0.5f * k1, x + k1, y + k1}, {x - 0.5f * k1, y + 2 * k1 / 3, x - k1, y + k1},
      {x - 2 * k1 / 3, y - 0.5f * k1, x - k1, y - k1}, {x + 0.5f * k1, y - 2 * k1 / 3, x + k1, y - k1},
  };
  // k counts from 1 and must not be lower, as the remainder would be negative; 13 wraps round to
  // the first row.
  const Row& r = rows[(k - 1) % 12];
  middle = {r.mx, r.my, 0};
  end = {r.ex, r.ey, 0};
}

void TestEffectBomb::CollectFood() {
  const nw::Vec3 p = gameObject()->position();
  // A missing effect is skipped without shifting the others, so each keeps the direction of its
  // own number. The limit of 12 keeps two effects off the same path.
  for (size_t i = 0; i < effects.size() && i < 12; ++i) {
    nw::GameObject* fx = effects[i].Get();
    if (!fx) continue;
    nw::Vec3 middle, end;
    PathOf(static_cast<int>(i) + 1, p, kc1, kc2, middle, end);
    // All paths take the same time, so the effects with far end points fly faster.
    nw::tween::Path(fx, {p, middle, end}, time).Ease(nw::Ease::Linear);
  }
}

// ---- RandomColor ----

void RandomColor::Update() {
  // One pick is enough for a frame, so the search ends at the first new touch of finger 0.
  for (const nw::Touch& t : nw::Input::touches())
    if (t.fingerId == 0 && t.phase == nw::TouchPhase::Began) {
      nw::Log::Debugf("{}", Choose(color));
      return;
    }
}

float RandomColor::Choose(const std::vector<float>& probs) {
  return Choose(probs, nw::Random::Value());
}

float RandomColor::Choose(const std::vector<float>& probs, float random) {
  if (probs.empty()) return -1;
  // The draw is scaled to the sum of the weights and then used up weight by weight. For the
  // default weights, which add up to 14.5, a draw of 0.5 gives 7.25; taking off 3 and 1.5 leaves
  // 2.75, which is below 4, so the answer is 2.
  float point = std::accumulate(probs.begin(), probs.end(), 0.f) * random;
  for (size_t i = 0; i < probs.size(); ++i) {
    if (point < probs[i]) return static_cast<float>(i);
    point -= probs[i];
  }
  // A draw of exactly 1 uses up every weight without a hit, as do weights that are all 0; both end
  // on the last index.
  return static_cast<float>(probs.size() - 1);
}

// ---- the scenes ----

namespace dev_test_scenes {
namespace {

void Camera() {
  nw::GameObject* cam = nw::GameObject::Create("Main Camera");
  cam->SetLocalPosition({0, 0, -10});
  cam->AddComponent<nw::Camera>()->orthographicSize = 4;
}

void BuildDemo(nw::Scene&) {
  Camera();
  nw::GameObject* templates = nw::GameObject::Create("Templates");
  // The templates hang under an inactive object so that they stay out of the scene; the copies
  // made from them get no parent and are switched on one by one.
  templates->SetActive(false);
  const BoardSpriteTable& t = DefaultBoardSprites();
  Grid* gridTemplate = MakeGridTemplate(templates);
  Tile* tileTemplate = MakeTileTemplate(templates);
  nw::GameObject* cell = nw::GameObject::Instantiate(gridTemplate->gameObject(), nullptr);
  cell->SetActive(true);
  cell->SetLocalScale({2, 2, 1});
  nw::GameObject* piece = nw::GameObject::Instantiate(tileTemplate->gameObject(), nullptr);
  piece->SetActive(true);
  // Awake only registers messages and reads none of the lists, so they can be filled after the
  // component is added.
  auto* demo = nw::GameObject::Create("Demo")->AddComponent<DemoGamePlay>();
  demo->mainRenderTileList = t.matchObjectSprite;
  demo->enhanceRenderTileList = {t.iceCageSprite, ""};
  demo->mainRenderGridList = t.mainSpriteGrid;
  demo->staticRenderGridList = t.staticSpriteGrid;
  demo->dynamicRenderTileList = t.dynamicSpriteGrid;
  demo->grid = cell->GetComponent<Grid>();
  demo->tile = piece->GetComponent<Tile>();
}

void BuildEffectBomb(nw::Scene&) {
  Camera();
  nw::GameObject* root = nw::GameObject::Create("TestEffectBomb");
  // The object stays inactive until all the effects are in the list, because Start sends them off
  // at once.
  root->SetActive(false);
  auto* bomb = root->AddComponent<TestEffectBomb>();
  // The order matters: the effect at index 0 gets path 1 in PathOf, and so on up to 12.
  for (int k = 1; k <= 12; ++k) {
    nw::GameObject* fx = nw::GameObject::Create(fmt::format("effect{}", k));
    auto* r = fx->AddComponent<nw::SpriteRenderer>();
    r->sprite = "effect_star";
    r->size = {0.6f, 0.6f};
    bomb->effects.emplace_back(fx);
  }
  root->SetActive(true);
}

void BuildRandomColor(nw::Scene&) {
  Camera();
  nw::GameObject::Create("RandomColor")->AddComponent<RandomColor>();
}

}  // namespace

// Words are compared exactly, including case. The result may be null, so check it before using it
// as a name.
const char* SceneOf(const std::string& word) {
  if (word == "demo") return DEMO;
  if (word == "effect-bomb") return EFFECT_BOMB;
  if (word == "random-color") return RANDOM_COLOR;
  if (word == "object-editor") return OBJECT_EDITOR;
  if (word == "level-select") return LEVEL_SELECT;
  return nullptr;
}

// Only the three scenes built here are registered, though SceneOf can also return the names of two
// others.
void Register() {
  nw::SceneManager::Register(DEMO, &BuildDemo);
  nw::SceneManager::Register(EFFECT_BOMB, &BuildEffectBomb);
  nw::SceneManager::Register(RANDOM_COLOR, &BuildRandomColor);
}

}  // namespace dev_test_scenes
