#include "pieces/effect_controller.h"

#include "board/board_tween.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/grid_data.h"
#include "board/tile.h"
#include "board/tile_data.h"
#include "modes/boss_script.h"
#include "modes/clear_juice_script.h"
#include "modes/load_mode_game.h"
#include "platform/engine/engine.h"
#include "platform/engine/render.h"
#include "platform/engine/scheduler.h"

void EffectController::SendGoalNotice(const std::string& word, Tile* piece) {
  history.push_back("notice:" + word);
  switch (GameManager::gameMode) {
    case GameManager::GameMode::order_fulfillment:
      if (auto* m = loadModeGame.Get()) m->CheckHaveOrder(word, piece);
      break;
    case GameManager::GameMode::boss_battle:
      if (auto* b = bossScript.Get())
        if (gameObject() && gameObject()->activeInHierarchy())
          nw::Engine::Current().scheduler().Start(b->HandleEffectGoal(word, piece), gameObject());
      break;
    default:
      break;
  }
}

void EffectController::CreateEffectTileColor(Tile* tile) {
  if (!tile || !tile->isColored || !tile->isHit) return;
  int c = static_cast<int>(tile->tileData.tileColor);
  if (c < 0 || c >= TileData::TILE_COLOR_COUNT) return;
  const std::string word = ToString(tile->tileData.tileColor);
  history.push_back("color:" + word);
  SendGoalNotice(word, tile);
}

void EffectController::CreateEffectTileType(Tile* tile) {
  if (!tile) return;
  using T = TileData::TileType;
  switch (tile->tileData.tileType) {
    case T::sugar:
      history.push_back("sugar");
      if (tile->tileData.data <= 0 && tile->gameObject())
        BoardTween::ScaleTo(tile->gameObject(), {0, 0, 0}, 0.25f);
      break;
    case T::ice_cube:
      history.push_back("ice_cube");
      break;
    case T::muffin:
      history.push_back("muffin");
      SendGoalNotice("muffin", tile);
      break;
    case T::cow:
      SendGoalNotice("cow", tile);
      break;
    case T::coconut_2:
      history.push_back("coconut_2");
      SendGoalNotice("coconut_2", tile);
      break;
    default:
      break;
  }
}

void EffectController::CreateEffectDynamic(Grid* posGrid) {
  if (!posGrid) return;
  switch (posGrid->gridData.gridDynamicType) {
    case GridData::GridDynamicType::CRACKER_GRID:
      history.push_back("cracker");
      if (auto* cj = clear_Juice.Get()) cj->MoveCrackFinish(posGrid);
      break;
    case GridData::GridDynamicType::ICE_GRID:
      history.push_back("ice");
      break;
    case GridData::GridDynamicType::HONEY_GRID: {
      history.push_back("honey");
      if (auto* r = posGrid->dynamicRender.Get())
        if (r->gameObject()) BoardTween::ScaleTo(r->gameObject(), {0, 0, 0}, 0.2f);
      Ref<Grid> g(posGrid);
      Ref<EffectController> self(this);
      BoardTween::Delay(gameObject(), 0.125f, [g, self] {
        EffectController* fx = self.Get();
        Grid* cell = g.Get();
        if (!fx || !cell) return;
        fx->CreateEffectBee(cell);
        fx->SendGoalNotice("honey", cell->GetTile());
      });
      break;
    }
    default:
      break;
  }
}

void EffectController::CreateEffectBee(Grid* posGrid) {
  if (posGrid) history.push_back("bee");
}

void EffectController::CreateEffectFourtain(Tile* tile) {
  if (tile) history.push_back("fountain");
}

void EffectController::CreateEffectYogurt(Tile* posTile) {
  if (!posTile) return;
  history.push_back("yogurt");
  SendGoalNotice("yogurt", posTile);
}
