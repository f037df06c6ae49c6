/*
 * Places the board on screen, plays its intro and carries out the steps of a turn on it. A turn
 * opens with StartProcessingPhase, goes through drops and cascades, and reaches
 * FinishProcessingPhase, which either asks for another round through the play controller's
 * cascadeFlag or lets the board go idle and looks for a remaining move. That look fills
 * helpTileList through the rule checkers; ShowHelp animates the list, GetHelpSwap turns it into a
 * swap, and HideHelp empties it when processing starts again. Calls set for later hold handles, so
 * they do nothing once their target is gone.
 */
#include "turn/map_controller.h"

#include <algorithm>

#include "board/cell_queries.h"
#include "board/contance.h"
#include "board/game_constants.h"
#include "board/game_manager.h"
#include "board/grid_data.h"
#include "board/tile.h"
#include "board/tile_data.h"
#include "board/tile_kind.h"
#include "board/tile_spawner.h"
#include "frontend/home_controller.h"
#include "pieces/combine_booster.h"
#include "pieces/combo_controller.h"
#include "pieces/conveyor_belt_controller.h"
#include "pieces/fountain.h"
#include "pieces/honey_comb.h"
#include "pieces/yogurt.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/render.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_manager.h"
#include "services/zel_lib.h"
#include "turn/game_enum.h"
#include "turn/game_play_controller.h"
#include "turn/i_game_input_processor.h"
#include "turn/map_condition_checker.h"
#include "turn/touch_input_handler.h"
#include "tutorial/help_game.h"

namespace {

// ShowHelp and HideHelp both pick their object here, so the pulse that one starts on the sprite is
// the one the other stops. A piece without a main sprite is animated as a whole.
nw::GameObject* MainSpriteObject(const Tile* t) {
  if (!t) return nullptr;
  if (nw::SpriteRenderer* r = t->mainRender.Get()) return r->gameObject();
  return t->gameObject();
}

}  // namespace

// ---- screen and intro ----

void MapController::Awake() {
  // Makes ShowHelp reachable by name, which its own delayed retry through Invoke needs.
  RegisterMessage("ShowHelp", [this](const std::any&) { ShowHelp(); });
}

void MapController::Start() {
  const float w = static_cast<float>(nw::Screen::width());
  const float h = static_cast<float>(nw::Screen::height());
  const nw::Vec2 base = HomeController::BASE_SCREEN_SIZE;
  // Compares the screen's height-to-width ratio with that of the base size: 2.0 against a base of
  // 1.6 gives 1.25, and equal proportions give 1. It must be set before the board is scaled and
  // SetPosition runs, as both use it. A screen size of zero falls back to 1.
  HomeController::ratioScale = (w > 0 && h > 0) ? (h / w) / (base.y / base.x) : 1.f;
  if (ZelLib* lib = ZelLib::zelLib.Get()) lib->CheckShowAds();
  if (nw::GameObject* board = gameObject())
    board->SetLocalScale(board->localScale() * HomeController::ratioScale);
  SetPosition();
  if (GamePlayController* gp = GamePlayController::Get())
    if (ComboController* bar = gp->comboCotroller.Get()) bar->SetPositionOfBottom();
}

void MapController::SetPosition() {
  nw::GameObject* board = gameObject();
  if (!board) return;
  nw::Vec3 p = board->position();
  nw::GameObject* marker = ZelLib::enabledBanner ? hasAds.Get() : noAds.Get();
  if (marker) p.y = marker->position().y;
  // The correction runs against the scale: a ratio of 1.25 multiplies the position by 0.75, and a
  // ratio of 1 leaves it alone. The marker's height has to be copied in first so that it is
  // corrected too.
  p = p * (2.f - HomeController::ratioScale);
  board->SetPosition(p);
}

void MapController::GoPlay() {
  std::vector<Ref<Tile>> grown;
  for (const Ref<Grid>& r : gridList) {
    Grid* g = r.Get();
    if (!g || IsHole(g)) continue;
    Tile* t = g->GetTile();
    // Fixed and busy pieces keep their size; those that are idle and free to move are shrunk to
    // nothing and grow in together.
    if (!t || !t->gameObject() || !t->isHit || !t->isSwappable || !t->isDroppable) continue;
    t->gameObject()->SetLocalScale({0, 0, 0});
    grown.emplace_back(t);
  }
  nw::Handle<MapController> self(this);
  // Growth and slide start from a tween callback, so each object is looked up again there. A piece
  // that has gone by then is skipped.
  nw::tween::Call(0.f, [self, grown] {
    MapController* mc = self.Get();
    if (!mc || !mc->gameObject()) return;
    for (const Ref<Tile>& r : grown)
      if (Tile* t = r.Get())
        if (t->gameObject()) nw::tween::Scale(t->gameObject(), nw::Vec3(1, 1, 1), INTRO_GROW_TIME);
    nw::GameObject* board = mc->gameObject();
    nw::Vec3 p = board->position();
    nw::tween::Move(board, nw::Vec3(0, p.y, p.z), INTRO_SLIDE_TIME)
        .Ease(nw::Ease::OutBack)
        .OnComplete([self] {
          MapController* m = self.Get();
          if (!m) return;
          // The game counts as playing from the end of the slide, not from the call to GoPlay. The
          // time scale and the ad request wait for the same moment.
          GameManager::gameState = GameManager::GameState::PLAYING;
          nw::Time::SetTimeScale(m->timeScale);
          m->RequestAds();
        });
  }).Target(gameObject());
}

void MapController::RequestAds() {
  ZelLib* lib = ZelLib::zelLib.Get();
  if (!lib) return;
  lib->ShowBanner();
  // The banner is shown at once, but the interstitial request comes later, when the library object
  // may no longer exist.
  nw::Handle<ZelLib> h(lib);
  nw::Engine::Current().scheduler().DelayedCall(
      GameConstants::TIME_REQUEST_ADS_DELAY,
      [h] {
        if (ZelLib* l = h.Get()) l->RequestInterstitial();
      },
      gameObject());
}

// ---- phases ----

void MapController::StartProcessingPhase(bool newTurn) {
  // Has to read isProcessing before it is set below. A new turn arms the turn end if the board was
  // idle; a repeated call during processing leaves the flag as it is, so a turn end that has
  // already run is not armed a second time.
  if (!isProcessing && newTurn) canRunFinishTurn = true;
  // Clearing the hint first stops the pulse and restores full size before the pieces are moved or
  // cleared.
  HideHelp();
  if (GamePlayController* gp = GamePlayController::Get())
    gp->helpDelay = GameConstants::TIME_DELAY_BEFORE_SHOWING_HELP;
  isProcessing = true;
}

// The passes run along the spawner's gravity direction (always BOTTOM).
float MapController::Drop() {
  TileSpawner* ts = tileSpawner.Get();
  if (!ts) return 0.f;
  const Grid::Direction down = ts->gravitationDirection;
  // The fall runs before the spawn, so new pieces are placed on the board as the fall left it. The
  // larger of the two results is returned, so the caller's wait covers both.
  const float d = ts->ShrinkTiles(down, false);
  const float s = ts->SpawnTiles(down);
  return std::max(d, s);
}

float MapController::Spawn() {
  TileSpawner* ts = tileSpawner.Get();
  return ts ? ts->SpawnTiles(ts->gravitationDirection) : 0.f;
}

float MapController::DropDiagonal() {
  TileSpawner* ts = tileSpawner.Get();
  if (!ts) return 0.f;
  const Grid::Direction down = ts->gravitationDirection;
  // A diagonal slide can open space for a straight fall, so the straight pass follows it and
  // spawning comes last.
  const float a = ts->ShrinkTiles(down, true);
  const float b = ts->ShrinkTiles(down, false);
  const float c = ts->SpawnTiles(down);
  return std::max({a, b, c});
}

bool MapController::Cascade() {
  if (!gameInputProcessor) return false;
  return gameInputProcessor->ProcessInput(gridList, GameEnum::ProcessType::CASCADE);
}

// Works in stages, one per call. With the turn end armed, belts move first; if they acted, the
// flag is armed again and the next call comes back for the cells' own turn end. Once that is done,
// a later call fires the queued fountains and honeycombs, and with none of those fired the board
// goes idle. A call with isFinishTurn false goes straight to the cells' hook and leaves the armed
// flag alone.
void MapController::FinishProcessingPhase(bool isFinishTurn) {
  GamePlayController* gp = GamePlayController::Get();
  float c = 0.f;
  float t = 0.f;
  if (canRunFinishTurn || !isFinishTurn) {
    if (isFinishTurn) {
      canRunFinishTurn = false;
      if (ConveyorBeltController* belts = conveyorBeltController.Get(); belts && belts->HandleConvey(c)) {
        // Armed again because this return skips the OnTurnEnded calls, which still have to run for
        // this turn.
        canRunFinishTurn = true;
        HideHelp();
        if (gp) {
          gp->helpDelay = GameConstants::TIME_DELAY_BEFORE_SHOWING_HELP;
          gp->dropFlag = true;
          gp->SetExecutionDelay(std::max(0.f, c));
          gp->cascadeFlag = true;
        }
        return;
      }
    }
    bool acted = false;
    for (const Ref<Grid>& r : gridList)
      if (Grid* g = r.Get()) acted = g->OnTurnEnded(t, isFinishTurn) || acted;
    if (gp) {
      if (acted) gp->SetExecutionDelay(std::max(t, c));
      // Raised even if no cell acted, so that processing goes on to the stage below instead of
      // stopping here.
      gp->cascadeFlag = true;
    }
    return;
  }

  bool fountainsFired = false;
  bool honeycombsFired = false;
  const float f = Fountain::ActiveInQueue(fountainsFired);
  const float h = HoneyComb::ActiveInQueue(honeycombsFired);
  // Both queues have been run by now, so they fire in the same round, and the wait is the longer
  // of the two.
  if (fountainsFired || honeycombsFired) {
    if (gp) {
      gp->SetExecutionDelay(std::max(f, h));
      gp->cascadeFlag = true;
    }
  } else {
    isProcessing = false;
    if (gp && gp->isSwapFlag) {
      // Lowered before the check starts, so one swap leads to one CheckStateGame run however many
      // rounds follow.
      gp->isSwapFlag = false;
      nw::Engine::Current().scheduler().Start(gp->CheckStateGame(), gp->gameObject());
    }
    if (!Contance::GAME_LOSE && !Contance::GAME_WIN) {
      if (gp) gp->BossDropBlocker();
      if (!Contance::BOSS_DROP_BLOCK) {
        // AnyMove comes first because it also rebuilds the move hint, which is wanted even if
        // noAnyMove is already set.
        if (!AnyMove() && !(gp && gp->noAnyMove)) NoMoreMove();
      }
    }
  }
  processingGrids.clear();
  Yogurt::convertedThisTurn = false;
  ConveyorBeltController::conveyTurned = false;
}

// ---- pieces ----

void MapController::ExecuteTile(Tile* tile, Grid* effectGrid, bool ignoreEffect, bool affectNearby,
                                float delay) {
  // A delay of zero or less runs at once, so the piece may already be changed when this returns.
  if (delay > 0.f) {
    // The piece as it is now: pooled or destroyed before the delay ends, it is skipped.
    const TileLife life(tile);
    Ref<Grid> gr(effectGrid);
    nw::Handle<MapController> self(this);
    nw::Engine::Current().scheduler().DelayedCall(
        delay,
        [self, life, gr, ignoreEffect, affectNearby] {
          MapController* mc = self.Get();
          Tile* t = life.Get();
          if (mc && t) mc->ExecuteTileNow(t, gr.Get(), ignoreEffect, affectNearby);
        },
        gameObject());
    return;
  }
  ExecuteTileNow(tile, effectGrid, ignoreEffect, affectNearby);
}

void MapController::ExecuteTileNow(Tile* tile, Grid* effectGrid, bool ignoreEffect, bool affectNearby) {
  if (!tile || !tile->gameObject()) return;
  // The cell is fetched before the switch because handling the piece may take it out of the cell,
  // and the cell is still needed at the end.
  Grid* g = tile->grid.Get();
  if (!g) return;
  const TileKind& kind = KindOf(tile->tileData.tileType);
  FireRule rule = ignoreEffect ? FireRule::damage : kind.fire;
  // A caged special only loses its cage; it fires when hit again.
  const bool caged = tile->tileData.tileModifierType == TileData::TileModifierType::ice_cage;
  if (caged && (rule == FireRule::fireAtCell || rule == FireRule::combineWithNear)) rule = FireRule::damage;
  switch (rule) {
    case FireRule::upgradeUnlessCombined:
      // A piece with a combinedTarget is being merged into another one, so it takes damage instead
      // of being upgraded.
      if (!tile->combinedTarget)
        tile->OnUpgrade();
      else
        g->Damage(affectNearby);
      break;
    case FireRule::fireAtCell:
      // The piece's own cell is damaged before the effect goes off at effectGrid, which may be a
      // different cell. A transforming piece skips the damage but still fires, and without an
      // effectGrid there is damage and no effect.
      if (!IsHole(g) && !tile->isTransforming) g->Damage(affectNearby);
      if (effectGrid && !IsHole(effectGrid) && kind.fireAt) kind.fireAt(effectGrid);
      break;
    case FireRule::combineWithNear:
      CombineBooster::ActiveWithNearTile(this, tile);
      break;
    case FireRule::damage:
      g->Damage(affectNearby);
      break;
  }
  // Listed whichever rule ran, even if the piece is still there, as after an upgrade or a lost
  // cage. An entry therefore does not prove that the cell is empty.
  AddEmptyGrid(g);
}

void MapController::ActiveBoosterSwapped(Tile* tile1, Tile* tile2) {
  CombineBooster::Active(this, tile1, tile2);
}

// ---- move hint ----

void MapController::AddHelpGrid(Grid* grid) {
  Tile* t = grid ? grid->GetTile() : nullptr;
  if (!t) return;
  for (const Ref<Tile>& r : helpTileList)
    if (r.Get() == t) return;
  helpTileList.emplace_back(t);
}

// Lines are asked first and squares follow if no line move exists, so a square never replaces the
// hint of a line move.
bool MapController::AnyMove() {
  if (mapConditionChecker && mapConditionChecker->CheckAvailableMove()) return true;
  return mapConditionCheckerMatch2x2 && mapConditionCheckerMatch2x2->CheckAvailableMove();
}

// Relies on the checkers adding the incoming piece last. For A A B with another A below B, the
// list is A, A, B, A: the target is the lower cell, the first A is too far away, the second is
// diagonal to it, and B passes. Both outputs stay null when no entry fits.
bool MapController::GetHelpSwap(Grid*& from, Grid*& to) const {
  from = to = nullptr;
  if (helpTileList.size() < 2) return false;
  const Tile* last = helpTileList.back().Get();
  Grid* target = last ? last->grid.Get() : nullptr;
  if (!target) return false;
  for (size_t i = 0; i + 1 < helpTileList.size(); ++i) {
    const Tile* t = helpTileList[i].Get();
    Grid* g = t ? t->grid.Get() : nullptr;
    if (!g || g == target || !target->CheckIsAdjacent(g)) continue;
    const Grid::Direction d = g->GetDirOfGrid(target);
    // Adjacent cells can also touch at a corner, and such a pair is not a swap, so the four
    // straight directions are demanded here.
    if (d != Grid::TOP && d != Grid::BOTTOM && d != Grid::LEFT && d != Grid::RIGHT) continue;
    const bool works =
        (mapConditionChecker && mapConditionChecker->CheckSwapExecutable(g, target)) ||
        (mapConditionCheckerMatch2x2 && mapConditionCheckerMatch2x2->CheckSwapExecutable(g, target));
    if (!works) continue;
    from = g;
    to = target;
    return true;
  }
  return false;
}

void MapController::ShowHelp() {
  if (Contance::GAME_WIN || Contance::GAME_LOSE || Contance::GAME_PAUSE || helpTileList.empty()) return;
  // While CHECK_HELP is set the hint is postponed, not dropped: the method calls itself again
  // later and repeats the tests above.
  if (Contance::CHECK_HELP) {
    Invoke("ShowHelp", HELP_TUTORIAL_RETRY);
    return;
  }
  for (const Ref<Tile>& r : helpTileList) {
    nw::GameObject* obj = MainSpriteObject(r.Get());
    if (!obj) continue;
    // Stopping old tweens and restoring full size first keeps a repeated call from stacking pulses
    // or starting one from a half-grown size.
    nw::Engine::Current().tweens().KillAll(obj);
    obj->SetLocalScale({1, 1, 1});
    nw::tween::Scale(obj, HELP_PULSE_SCALE, HELP_PULSE_TIME).Loops(-1, nw::LoopType::Yoyo);
  }
}

void MapController::HideHelp() {
  if (helpTileList.empty()) return;
  for (const Ref<Tile>& r : helpTileList) {
    nw::GameObject* obj = MainSpriteObject(r.Get());
    if (!obj) continue;
    nw::Engine::Current().tweens().KillAll(obj);
    obj->SetLocalScale({1, 1, 1});
  }
  // After this GetHelpSwap finds nothing until a checker fills the list again.
  helpTileList.clear();
}

// ---- swap input hooks ----

void MapController::ShowSwapEffect(Grid* grid1, Grid* grid2) {
  if (!grid1 || !grid2) return;
  const std::pair<nw::GameObject*, Grid*> flashes[] = {{swapEffect1.Get(), grid1},
                                                       {swapEffect2.Get(), grid2}};
  for (const auto& [fx, g] : flashes) {
    if (!fx || !g->gameObject()) continue;
    // A quick second swap reuses the same two objects, so leftovers of the previous flash are
    // stopped and the size is reset before it starts.
    nw::Engine::Current().tweens().KillAll(fx);
    fx->SetLocalScale({1, 1, 1});
    fx->SetPosition(g->gameObject()->position());
    fx->SetActive(true);
    const float scale = GameConstants::SWAPP_EFFECT_SCALE;
    nw::tween::Scale(fx, nw::Vec3(scale, scale, scale), SWAP_FLASH_OUT);
    nw::SpriteRenderer* sprite = fx->GetComponent<nw::SpriteRenderer>();
    if (!sprite) continue;
    nw::Handle<nw::GameObject> h(fx);
    nw::Handle<nw::SpriteRenderer> sh(sprite);
    // The fades are chained: up to full, down to nothing, then the object is switched off. Each
    // step looks its target up again, as it may have been destroyed meanwhile.
    nw::tween::Fade(sprite, 1.f, SWAP_FLASH_IN).OnComplete([h, sh] {
      if (nw::SpriteRenderer* s = sh.Get())
        nw::tween::Fade(s, 0.f, SWAP_FLASH_OUT).OnComplete([h] {
          if (nw::GameObject* o = h.Get()) o->SetActive(false);
        });
    });
  }
}

void MapController::CheckHelpGame(float time) {
  HelpGame* help = helpGame.Get();
  if (!help) return;
  // Owned by the turn controller: it goes on while the tutorial object is off.
  nw::Engine::Current().scheduler().Start(help->ContinueHelp(time), gameObject());
}

// ---- frame hooks ----

void MapController::ReadTouchInput() {
  if (TouchInputHandler* t = touchInputHandler.Get()) t->UpdateUserInput();
}

bool MapController::HasProcessingGrids() const {
  // References whose cell is gone do not count, so a list that is not empty can still give false.
  for (const Ref<Grid>& r : processingGrids)
    if (r) return true;
  return false;
}

// ---- processing lists ----

bool MapController::IsProcessingGrid(const Grid* grid) const {
  return std::any_of(processingGrids.begin(), processingGrids.end(),
                     [grid](const Ref<Grid>& g) { return g.Get() == grid; });
}

void MapController::AddProcessingGrid(Grid* grid) {
  if (grid && !IsProcessingGrid(grid)) processingGrids.emplace_back(grid);
}

void MapController::RemoveProcessingGrid(const Grid* grid) {
  // Dead references are swept out on the same pass, so passing a cell that is not listed still
  // tidies the list.
  std::erase_if(processingGrids, [grid](const Ref<Grid>& g) { return !g || g.Get() == grid; });
}

// Keeps each cell once, however many pieces were executed there. FinishProcessingPhase clears
// processingGrids but leaves this list alone.
void MapController::AddEmptyGrid(Grid* grid) {
  if (!grid) return;
  for (const Ref<Grid>& r : emptyGrids)
    if (r.Get() == grid) return;
  emptyGrids.emplace_back(grid);
}

void MapController::RemoveEmptyGrid(const Grid* grid) {
  std::erase_if(emptyGrids, [grid](const Ref<Grid>& g) { return !g || g.Get() == grid; });
}
