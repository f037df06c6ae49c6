/*
 * Runs the fountain: hits charge it through ChargeCommon, and a fountain waiting in activedQueue
 * fires through Activate. Activate first reserves its target cells, then throws one new fruit at
 * each, and hands the longest flight time to ReleaseAfter together with the lists.
 * gridTransformList is static and shared by all fountains, while the tmp lists are refilled by
 * each firing. ResetData empties the shared target and colour lists.
 */
#include "pieces/fountain.h"

#include <algorithm>

#include "board/board_tween.h"
#include "board/game_constants.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/map_utilities.h"
#include "board/move_finish_type.h"
#include "board/pooling_manager.h"
#include "board/tile.h"
#include "pieces/charge_common.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

namespace {

// Throws a new fruit of the fountain's colour from the fountain into the target; the piece there
// is put away without being cleared once the fruit has grown. Returns the flight's time.
float ThrowFruit(Tile* fountain, Grid* from, Grid* target) {
  PoolingManager* pool = PoolingManager::poolingManager.Get();
  Tile* fruit = pool ? pool->GetTile() : nullptr;
  if (!fruit || !fruit->gameObject() || !fountain->gameObject()) return 0;
  // Read before SetTile below, since the cell holds the fruit afterwards.
  Tile* old = target->GetTile();
  nw::GameObject* obj = fruit->gameObject();
  obj->SetActive(true);
  obj->SetPosition(fountain->gameObject()->position());
  fruit->SetProperties(TileData::TileType::match_object, fountain->tileData.tileColor, 0);
  fruit->UpdateTileDisplay();
  target->SetTile(fruit, false);
  obj->SetLocalScale(Fountain::SCALE_FRUIT);
  // The cell now belongs to the fruit, so the old piece must stop pointing at it while it waits to
  // be put away.
  if (old) old->grid.Reset();
  // Flight time grows with distance, and the other times follow from it. With t = 0.6 s the fruit
  // is full-sized at 0.4 s, the old piece goes to the pool at that same moment, and the fruit
  // returns to the tile layer at 0.6 s.
  const float t = ChargeCommon::CellDistance(from, target) * ChargeCommon::FLIGHT_PER_CELL;
  nw::SpriteRenderer* art = fruit->mainRender.Get();
  if (art) art->sortingLayerName = Fountain::effectLayerName;
  target->MoveTileToCenter(t, TileMoveFinishType::NO_ACTION);
  BoardTween::ScaleTo(obj, {1, 1, 1}, 2 * t / 3);
  if (old) {
    TileLife replaced(old);
    // The piece and the pool are both looked up again when the delay ends; if either is gone,
    // nothing is put away.
    BoardTween::Delay(nullptr, 2 * t / 3, [replaced] {
      Tile* p = replaced.Get();
      if (PoolingManager* pm = PoolingManager::poolingManager.Get(); p && pm) pm->AddTileToPool(p);
    });
  }
  TileLife thrown(fruit);
  BoardTween::Delay(nullptr, t, [thrown] {
    if (Tile* p = thrown.Get())
      if (nw::SpriteRenderer* r = p->mainRender.Get()) r->sortingLayerName = Fountain::tileLayerName;
  });
  return t;
}

}  // namespace

void Fountain::OnCreated(Tile*) {}
float Fountain::TransformProcess(Tile*) {
  return GameConstants::TIME_TRANSFORM_PROCESS;
}
float Fountain::OnClear(Tile* tile) {
  PieceCommon::Shrink(tile, GameConstants::TIME_CLEAR_TILE);
  return GameConstants::TIME_CLEAR_TILE;
}

void Fountain::OnUpgrade(Tile* tile) {
  ChargeCommon::Charge(tile, activedQueue, &UpdateGraphic);
}

void Fountain::UpdateGraphic(Tile* tile) {
  ChargeCommon::Pulse(tile);
}

float Fountain::Activate(Grid* grid) {
  Tile* fountain = ChargeCommon::Firing(grid);
  GamePlayController* gp = GamePlayController::Get();
  MapController* mc = gp ? gp->mapController.Get() : nullptr;
  if (!fountain || !mc) return 0;
  fountain->isTransforming = true;
  tmpGridTransformList.clear();
  tmpExceptColorList.clear();
  // Wanted colours count only in these two modes; the fountain's own colour is added in all of
  // them. With red wanted, a blue fountain excludes {red, blue} here and {blue} elsewhere.
  if (GameManager::gameMode == GameManager::GameMode::order_fulfillment ||
      GameManager::gameMode == GameManager::GameMode::boss_battle)
    tmpExceptColorList = exceptColorList;
  tmpExceptColorList.push_back(fountain->tileData.tileColor);

  // Enters a cell in both lists at once, so the next search already receives it. A search that
  // found nothing adds nothing, and the firing then throws fewer fruits.
  const auto reserve = [](Grid* g) {
    if (!g) return;
    gridTransformList.emplace_back(g);
    tmpGridTransformList.emplace_back(g);
  };
  for (int i = 0; i < FRUIT_NUMBER - 1; ++i)
    reserve(MapUtilities::GetGridForDropFruitFountain(mc->gridList, gridTransformList, tmpExceptColorList));
  // The last of the three fruits is meant for a cell near the first two; the general search is the
  // fallback.
  Grid* near = MapUtilities::FindNearGridInList(tmpGridTransformList, gridTransformList, tmpExceptColorList);
  reserve(
      near ? near
           : MapUtilities::GetGridForDropFruitFountain(mc->gridList, gridTransformList, tmpExceptColorList));

  if (EffectController* fx = PieceCommon::Effects()) fx->CreateEffectFourtain(fountain);
  float longest = 0;
  for (const Ref<Grid>& r : tmpGridTransformList)
    if (Grid* target = r.Get()) longest = std::max(longest, ThrowFruit(fountain, grid, target));
  // The charge restarts at 1, not 0.
  fountain->tileData.data = 1;
  UpdateGraphic(fountain);
  ChargeCommon::ReleaseAfter(fountain, longest, gridTransformList, tmpGridTransformList);
  return longest;
}

float Fountain::OnTurnEnded(Tile* tile) {
  return ChargeCommon::TurnEnded(tile, activedQueue, &Activate);
}

float Fountain::ActiveInQueue(bool& active) {
  return ChargeCommon::FireQueue(active, activedQueue, &Activate);
}

void Fountain::ResetData() {
  gridTransformList.clear();
  exceptColorList.clear();
}

void Fountain::AddExceptColor(CharacterScript* character) {
  // Has no value until WantedColor returns true, so it must not be read before that.
  TileData::TileColor c;
  if (ChargeCommon::WantedColor(character, c)) exceptColorList.push_back(c);
}

void Fountain::RemoveExceptColor(CharacterScript* character) {
  TileData::TileColor c;
  if (!ChargeCommon::WantedColor(character, c)) return;
  auto it = std::find(exceptColorList.begin(), exceptColorList.end(), c);
  // Removes a single entry, because two characters may want the same colour: {red, red} becomes
  // {red}, and red stays excluded for the other one.
  if (it != exceptColorList.end()) exceptColorList.erase(it);
}
