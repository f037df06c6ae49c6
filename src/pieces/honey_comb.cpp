/*
 * Runs the honeycomb: hits charge it through ChargeCommon, and when it fires it covers up to
 * HONEY_NUMBER cells with honey. Activate picks the cells, ThrowHoney changes each cell's layer
 * and animates it, and ReleaseAfter receives the longest flight time and both target lists.
 * gridTransformList is shared by all honeycombs, so a firing adds its cells there, while
 * tmpGridTransformList holds the current firing alone.
 */
#include "pieces/honey_comb.h"

#include <algorithm>

#include "board/board_tween.h"
#include "board/game_constants.h"
#include "board/grid.h"
#include "board/grid_data.h"
#include "board/grid_spawner.h"
#include "board/map_utilities.h"
#include "board/tile.h"
#include "pieces/charge_common.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

namespace {

// Seconds before landing at which the honey drops back to the grid's sorting layer.
constexpr float LAND_EARLY = 0.03f;

// Throws a blob of honey from the honeycomb onto the target cell's layer; the piece there stays.
// Returns the flight's time.
float ThrowHoney(Tile* comb, Grid* from, Grid* target) {
  // The flying blob is the target cell's own layer renderer, moved to the honeycomb and sent back
  // to its centre, so no extra object has to be made or removed.
  nw::SpriteRenderer* layer = target->dynamicRender.Get();
  nw::GameObject* obj = layer ? layer->gameObject() : nullptr;
  if (!obj || !comb->gameObject()) return 0;
  obj->SetPosition(comb->gameObject()->position());
  obj->SetLocalScale(HoneyComb::SCALE_HONEY_GRID);
  // Set before SetGridDynamicRender so that the redraw sees honey. The cell counts as honey from
  // the throw on, not from the landing.
  target->gridData.gridDynamicType = GridData::GridDynamicType::HONEY_GRID;
  if (GridSpawner* gs = PieceCommon::Cells()) gs->SetGridDynamicRender(target);
  const float t = ChargeCommon::CellDistance(from, target) * ChargeCommon::FLIGHT_PER_CELL;
  layer->sortingLayerName = HoneyComb::effectLayerName;
  target->MoveDynamicRenderToCenter(t);
  BoardTween::ScaleTo(obj, {1, 1, 1}, t);
  nw::Handle<nw::SpriteRenderer> h(layer);
  // The max keeps the delay from going negative on a very short flight: t = 0.02 would give -0.01
  // and becomes 0.
  BoardTween::Delay(nullptr, std::max(0.f, t - LAND_EARLY), [h] {
    if (nw::SpriteRenderer* r = h.Get()) r->sortingLayerName = HoneyComb::gridLayerName;
  });
  return t;
}

}  // namespace

void HoneyComb::OnCreated(Tile*) {}
float HoneyComb::TransformProcess(Tile*) {
  return GameConstants::TIME_TRANSFORM_PROCESS;
}
float HoneyComb::OnClear(Tile* tile) {
  PieceCommon::Shrink(tile, GameConstants::TIME_CLEAR_TILE);
  return GameConstants::TIME_CLEAR_TILE;
}

void HoneyComb::OnUpgrade(Tile* tile) {
  ChargeCommon::Charge(tile, activedQueue, &UpdateGraphic);
}

void HoneyComb::UpdateGraphic(Tile* tile) {
  ChargeCommon::Pulse(tile);
}

float HoneyComb::Activate(Grid* grid) {
  Tile* comb = ChargeCommon::Firing(grid);
  GamePlayController* gp = GamePlayController::Get();
  MapController* mc = gp ? gp->mapController.Get() : nullptr;
  if (!comb || !mc) return 0;
  comb->isTransforming = true;
  tmpGridTransformList.clear();
  for (int i = 0; i < HONEY_NUMBER; ++i) {
    Grid* g = MapUtilities::GetGridForDropHoneyComb(mc->gridList, gridTransformList);
    // A failed search skips one blob; the loop still tries the rest. With no cell at all, longest
    // stays 0.
    if (!g) continue;
    // Listed before the next search runs, because that search is given this list.
    gridTransformList.emplace_back(g);
    tmpGridTransformList.emplace_back(g);
  }
  if (EffectController* fx = PieceCommon::Effects()) fx->CreateEffectFourtain(comb);
  float longest = 0;
  for (const Ref<Grid>& r : tmpGridTransformList)
    if (Grid* target = r.Get()) longest = std::max(longest, ThrowHoney(comb, grid, target));
  comb->tileData.data = 1;
  UpdateGraphic(comb);
  // Comes after the throws because it needs the longest of their times.
  ChargeCommon::ReleaseAfter(comb, longest, gridTransformList, tmpGridTransformList);
  return longest;
}

float HoneyComb::OnTurnEnded(Tile* tile) {
  return ChargeCommon::TurnEnded(tile, activedQueue, &Activate);
}

float HoneyComb::ActiveInQueue(bool& active) {
  return ChargeCommon::FireQueue(active, activedQueue, &Activate);
}

void HoneyComb::ResetData() {
  gridTransformList.clear();
  exceptColorList.clear();
}

void HoneyComb::AddExceptColor(CharacterScript* character) {
  TileData::TileColor c;
  if (ChargeCommon::WantedColor(character, c)) exceptColorList.push_back(c);
}

void HoneyComb::RemoveExceptColor(CharacterScript* character) {
  TileData::TileColor c;
  if (!ChargeCommon::WantedColor(character, c)) return;
  auto it = std::find(exceptColorList.begin(), exceptColorList.end(), c);
  // One entry goes per character, so a colour wanted by two stays listed until both are removed.
  if (it != exceptColorList.end()) exceptColorList.erase(it);
}
