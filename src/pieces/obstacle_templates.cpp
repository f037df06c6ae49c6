/*
 * Builds four overlay objects and hands them to the piece factory, which keeps them as templates.
 * Each builder creates a root under the given parent, switches it off, then adds its parts, so
 * nothing shows until a copy is activated. Sprite and clip names are joined from fixed words here,
 * so they must match the art and the code that plays them.
 */
#include "pieces/obstacle_templates.h"

#include <memory>
#include <string>
#include <vector>

#include "board/game_constants.h"
#include "board/tile_data.h"
#include "board/tile_spawner.h"
#include "pieces/color_pie_components.h"
#include "pieces/cow.h"
#include "platform/clip/skeleton.h"
#include "platform/engine/animator.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"

namespace {

// Length of the moo clip in seconds; the ring is largest halfway, at 0.3 s.
constexpr float kMooTime = 0.6f;

// Indexed by the numeric value of TileColor, so the order must follow that enum. The words also
// end the slice sprite names, as in "color_pie_slice_red".
const char* const kColorWords[TileData::TILE_COLOR_COUNT] = {"blue",   "green", "orange",
                                                             "purple", "red",   "yellow"};

// Puts a sprite on the "Tile" layer; the pies use order 2 for slices and 3 for the light, which
// keeps the glow above them.
nw::SpriteRenderer* Sprite(nw::GameObject* obj, const std::string& sprite, int order) {
  return nw::AddSprite(obj, sprite, "Tile", order, {1, 1});
}

// The cow's clip: a ring of sound swells round its head and fades; at rest the ring is gone.
std::shared_ptr<const nw::SkeletonData> CowSkeleton() {
  auto data = std::make_shared<nw::SkeletonData>();
  data->name = "cow";
  nw::SkeletonPart ring;
  ring.name = "moo";
  ring.sprite = "cow_moo";
  data->parts.push_back(ring);
  const auto scaled = [](float t, float s) {
    nw::ClipKey k;
    k.time = t;
    k.scale = {s, s, 1};
    return k;
  };
  // A single key of scale zero is what hides the ring at rest.
  data->clips.push_back({"idle", 0.f, {{"moo", {scaled(0, 0)}}}});
  // The scale runs 0.4, 1.15, 0 at 0, 0.3 and 0.6 s. It ends at zero, the idle value, so returning
  // to idle causes no jump.
  data->clips.push_back({Cow::ANIMATION_NAME,
                         kMooTime,
                         {{"moo", {scaled(0, 0.4f), scaled(kMooTime / 2, 1.15f), scaled(kMooTime, 0)}}}});
  return data;
}

nw::GameObject* MakeCowOverlay(nw::GameObject* parent) {
  nw::GameObject* root = nw::GameObject::Create("CowOverlay", parent);
  root->SetActive(false);
  nw::GameObject* skeletonObj = nw::GameObject::Create("CowSkeleton", root);
  auto* skeleton = skeletonObj->AddComponent<nw::SkeletonAnimation>();
  skeleton->SetSkeleton(CowSkeleton());
  skeleton->SetSortingLayer("Tile");
  skeleton->SetSortingOrder(1);
  // Starts on idle, so a fresh copy shows no ring until the moo clip is set.
  skeleton->SetAnimation(0, "idle", true);
  return root;
}

// One empty marker per brownie, in the order the plate's art adds them, placed where that
// brownie sits on the plate (drawn two cells wide over the block).
nw::GameObject* MakeBrowniePieces(nw::GameObject* parent) {
  // Points on a 100 by 100 square with y growing downwards; the middle brownie comes first.
  static constexpr float kArt[][2] = {{50, 50}, {30, 30}, {70, 30}, {30, 70}, {70, 70},
                                      {50, 30}, {30, 50}, {70, 50}, {50, 70}};
  nw::GameObject* root = nw::GameObject::Create("BrowniePieces", parent);
  root->SetActive(false);
  const nw::Vec3 centre = GameConstants::BROWNIE_PLATE_RENDER_POSITION;
  int i = 0;
  for (const auto& p : kArt) {
    nw::GameObject* piece = nw::GameObject::Create("Brownie_" + std::to_string(i++), root);
    // Maps 0..100 to -1..1 around the plate's centre and flips y. For example {70, 30} lands 0.4
    // right of the centre and 0.4 above it.
    piece->SetLocalPosition({centre.x + (p[0] - 50.f) / 50.f, centre.y - (p[1] - 50.f) / 50.f, 0});
  }
  return root;
}

nw::GameObject* MakePie(nw::GameObject* parent, const std::string& word,
                        ColorPieEComponents::ColorPieType type,
                        const std::vector<TileData::TileColor>& colors) {
  nw::GameObject* root = nw::GameObject::Create(word, parent);
  root->SetActive(false);
  auto* pie = root->AddComponent<ColorPieEComponents>();
  pie->colorPieType = type;
  // Each slice's art stands at the top of the pie; slice k is turned clockwise into sector k.
  const float sector = 360.f / static_cast<float>(colors.size());
  for (size_t k = 0; k < colors.size(); ++k) {
    const TileData::TileColor c = colors[k];
    const std::string color = kColorWords[static_cast<int>(c)];
    nw::GameObject* sliceObj = nw::GameObject::Create("Slice_" + color, root);
    // With five colours a sector is 72 degrees, so the slice at index 2 turns by -144, while slice
    // 0 stays at the top.
    sliceObj->SetLocalRotation(-sector * static_cast<float>(k));
    auto* slice = sliceObj->AddComponent<ColorPieRender>();
    slice->render = Sprite(sliceObj, word + "_slice_" + color, 2);
    slice->color = c;
    pie->colorPieRenders.emplace_back(slice);
  }
  nw::GameObject* lightObj = nw::GameObject::Create("Light", root);
  auto* animator = lightObj->AddComponent<nw::Animator>();
  // The pie and its light share one animator and one parameter name, so a change made through the
  // pie reaches the same animator the light holds.
  pie->lightAnimatior = animator;
  pie->isLightParamName = "isLight";
  auto* light = lightObj->AddComponent<ColorPieLight>();
  light->animator = animator;
  light->glow = Sprite(lightObj, "color_pie_light", 3);
  // The glow starts hidden.
  light->glow->SetEnabled(false);
  light->paramName = pie->isLightParamName;
  return root;
}

}  // namespace

void SetUpObstacleTemplates(TileSpawner& spawner, nw::GameObject* templatesParent) {
  using C = TileData::TileColor;
  using P = ColorPieEComponents::ColorPieType;
  spawner.cowPrefab = MakeCowOverlay(templatesParent);
  spawner.browniePlateTransformsPrefab = MakeBrowniePieces(templatesParent);
  // List order is the clockwise order of the slices; this pie has no yellow.
  spawner.colorPie5Prefab = MakePie(templatesParent, "color_pie_5", P::COLOR_PIE_5,
                                    {C::red, C::orange, C::green, C::blue, C::purple});
  spawner.colorPiePrefab = MakePie(templatesParent, "color_pie", P::COLOR_PIE,
                                   {C::red, C::orange, C::yellow, C::green, C::blue, C::purple});
}
