/*
 * Builds the inactive objects that the board's factories copy, and hands them to the two spawners.
 * Each Make function creates a root object, switches it off, adds the main component and stores
 * links to the child renderers in that component's fields. The sprite layers and orders chosen
 * here decide what covers what when cells, devices and pieces share a place. Nearly all sprites
 * stay unset here; the names reach the spawners through the two SetUp functions.
 */
#include "board/templates.h"

#include "board/game_constants.h"
#include "board/grid.h"
#include "board/grid_spawner.h"
#include "board/ref.h"
#include "board/sprite_names.h"
#include "board/tile.h"
#include "board/tile_spawner.h"
#include "pieces/color_changer.h"
#include "pieces/conveyor.h"
#include "pieces/obstacle_templates.h"
#include "pieces/portal.h"
#include "platform/engine/animator.h"
#include "platform/engine/math.h"
#include "platform/engine/physics2d.h"
#include "platform/engine/render.h"

namespace {

// Puts the renderer on a child object of its own, so a caller can switch that object off without
// touching the rest of the template.
nw::SpriteRenderer* Renderer(nw::GameObject* parent, const char* name, const char* layer, int order) {
  nw::GameObject* obj = nw::GameObject::Create(name, parent);
  auto* r = obj->AddComponent<nw::SpriteRenderer>();
  r->sortingLayerName = layer;
  r->sortingOrder = order;
  return r;
}

}  // namespace

Grid* MakeGridTemplate(nw::GameObject* parent) {
  nw::GameObject* obj = nw::GameObject::Create("Grid", parent);
  obj->SetActive(false);
  obj->layer = GameConstants::GRID_LAYER;
  Grid* grid = obj->AddComponent<Grid>();
  grid->mainRender = Renderer(obj, "Main", "Grid", 0);
  grid->staticRender = Renderer(obj, "Static", "Grid", 1);
  grid->staticRender->SetEnabled(false);
  grid->staticComponents = nw::GameObject::Create("StaticComponents", obj);
  nw::GameObject* dynamic = nw::GameObject::Create("DynamicComponents", obj);
  grid->dynamicComponents = dynamic;
  // Order 2 draws the layer sprite over the background (0) and the static sprite (1).
  grid->dynamicRender = Renderer(dynamic, "DynamicRender", "Grid", 2);
  grid->dynamicRender->SetEnabled(false);
  grid->borders = nw::GameObject::Create("Borders", obj);
  grid->boxCollider = obj->AddComponent<nw::BoxCollider2D>();
  return grid;
}

Tile* MakeTileTemplate(nw::GameObject* parent) {
  nw::GameObject* obj = nw::GameObject::Create("Tile", parent);
  obj->SetActive(false);
  Tile* tile = obj->AddComponent<Tile>();
  tile->mainRender = Renderer(obj, "Main", "Tile", 0);
  tile->enhanceRender = Renderer(obj, "Enhance", "Tile", 1);
  tile->enhanceRender->SetEnabled(false);
  return tile;
}

nw::GameObject* MakeConveyorTemplate(nw::GameObject* parent) {
  nw::GameObject* obj = nw::GameObject::Create("Conveyor", parent);
  obj->SetActive(false);
  auto* c = obj->AddComponent<Conveyor>();
  // Shares order 1 with the cell's static sprite: above the background, below the layer sprite at
  // 2.
  c->render = Renderer(obj, "Belt", "Grid", 1);
  return obj;
}

nw::GameObject* MakePortalTemplate(nw::GameObject* parent) {
  nw::GameObject* obj = nw::GameObject::Create("Portal", parent);
  obj->SetActive(false);
  auto* p = obj->AddComponent<Portal>();
  // On the "Tile" layer, order 2 puts the bar over a piece's main (0) and overlay (1) sprites.
  p->render = Renderer(obj, "Portal", "Tile", 2);
  p->render->size = {1.f, 0.3f};  // the art is a flat bar
  return obj;
}

nw::GameObject* MakeColorChangerTemplate(nw::GameObject* parent) {
  nw::GameObject* obj = nw::GameObject::Create("ColorChanger", parent);
  obj->SetActive(false);
  auto* c = obj->AddComponent<ColorChanger>();
  c->render = Renderer(obj, "Changer", "Grid", 3);
  c->changeColorAnimator = obj->AddComponent<nw::Animator>();
  c->changeColorParamName = "isChanging";
  // The changer itself is on "Grid" at 3, above the cell's layer sprite, while the swirl is on
  // "Tile" at 3, above pieces and the portal bar.
  nw::SpriteRenderer* swirl = Renderer(obj, "Changing", "Tile", 3);
  swirl->sprite = "color_changer_swirl";
  // The swirl's object has its own switch, separate from the root's.
  swirl->gameObject()->SetActive(false);
  c->changingEffect = swirl->gameObject();
  return obj;
}

// Each call makes a new set of templates. The sprite lists are copied, so changing the spawner's
// lists leaves the shared table as it was.
void SetUpGridSpawner(GridSpawner& spawner, nw::GameObject* templatesParent) {
  const BoardSpriteTable& t = DefaultBoardSprites();
  spawner.gridPrefab = MakeGridTemplate(templatesParent);
  spawner.conveyorPrefab = MakeConveyorTemplate(templatesParent);
  spawner.portalPrefab = MakePortalTemplate(templatesParent);
  spawner.colorChangerPrefab = MakeColorChangerTemplate(templatesParent);
  spawner.mainSpriteGrid = t.mainSpriteGrid;
  spawner.staticSpriteGrid = t.staticSpriteGrid;
  spawner.dynamicSpriteGrid = t.dynamicSpriteGrid;
  spawner.colorChangerSprite = t.colorChangerSprite;
}

void SetUpTileSpawner(TileSpawner& spawner, nw::GameObject* templatesParent) {
  spawner.tilePrefab = MakeTileTemplate(templatesParent);
  spawner.LoadDefaultSprites();
  SetUpObstacleTemplates(spawner, templatesParent);
}
