/*
 * Turns touch reports into swaps, with selectedGrid remembering the first cell between reports. A
 * second press or a drag onto another cell goes through SwapOrBounce, which picks the real or the
 * fake swap. Both put the pieces into each other's cells at once and leave the rest to delayed
 * callbacks: the real swap then hands the cells to the match processor, the fake one sends the
 * pieces back. The controller's isSwapping and isProcessing flags keep a new pair from starting
 * over a running one.
 */
#include "turn/input_control_match3.h"

#include <vector>

#include "board/board_tween.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/sound_controller.h"
#include "platform/engine/log.h"
#include "platform/tween/tween.h"
#include "turn/game_play_controller.h"
#include "turn/i_game_input_processor.h"
#include "turn/map_condition_checker.h"
#include "turn/map_controller.h"

namespace {

// Draws the piece over the one it crosses and pulses it (grows and shrinks back in SWAP_TIME).
void Lift(Tile* t) {
  nw::GameObject* obj = t ? t->gameObject() : nullptr;
  if (!obj) return;
  obj->SetLocalPosition(obj->localPosition() + nw::Vec3{0, 0, -1});
  // Two yoyo loops of PULSE_TIME last 2 x 0.0885 = 0.177 s, the same as SWAP_TIME, so the piece
  // has its old size again as it arrives.
  nw::tween::Scale(obj, InputControlMatch3::PULSE_SCALE, InputControlMatch3::PULSE_TIME)
      .Ease(nw::Ease::Linear)
      .Loops(2, nw::LoopType::Yoyo);
}

// Puts the piece into the cell and starts its move to the cell's centre.
void MoveInto(Grid* g, Tile* t) {
  if (!g || !t) return;
  g->SetTile(t, false);
  g->MoveTileToCenter(InputControlMatch3::SWAP_TIME, TileMoveFinishType::SWAP);
}

}  // namespace

InputControlMatch3::InputControlMatch3(MapController* mapControl) : mapController(mapControl) {
  if (mapControl) inputProcessor = mapControl->gameInputProcessor;
  if (!inputProcessor) nw::Log::Error("InputControlMatch3: the turn controller has no match processor");
}

void InputControlMatch3::UpdateInput(nw::Vec2, nw::GameObject* obj, GameEnum::InputState inState) {
  MapController* mc = mapController.Get();
  if (!mc) return;
  Grid* g = obj ? obj->GetComponent<Grid>() : nullptr;
  Grid* selected = selectedGrid.Get();
  IMapConditionChecker* rules = mc->mapConditionChecker.get();
  switch (inState) {
    case GameEnum::InputState::BEGIN:
      if (!g) {
        nw::Log::Debug("Not found grid");
        return;
      }
      if (!selected) {
        TrySelectGrid(g);
        return;
      }
      if (mc->isSwapping) return;
      if (!rules || !rules->CheckSwappable(selected, g)) {
        TrySelectGrid(g);
        return;
      }
      SwapOrBounce(selected, g);
      return;
    case GameEnum::InputState::MOVE:
      // The finger may still be over the pressed cell. Unlike a press, a drag onto a refused cell
      // keeps the selection, so it can go on to another neighbour.
      if (!g || !selected || g == selected) return;
      if (mc->isSwapping || !rules || !rules->CheckSwappable(selected, g)) return;
      SwapOrBounce(selected, g);
      return;
    case GameEnum::InputState::END:
      // The marker goes but selectedGrid stays, which lets a tap be followed by a tap on the
      // neighbour.
      mc->HideGridSelector();
      return;
    case GameEnum::InputState::CANCEL:
      return;
  }
}

void InputControlMatch3::SwapOrBounce(Grid* selected, Grid* g) {
  MapController* mc = mapController.Get();
  IMapConditionChecker* lines = mc->mapConditionChecker.get();
  IMapConditionChecker* squares = mc->mapConditionCheckerMatch2x2.get();
  const bool executable = (lines && lines->CheckSwapExecutable(selected, g)) ||
                          (squares && squares->CheckSwapExecutable(selected, g));
  mc->HideGridSelector();
  if (executable) {
    SwapTiles(selected, g);
  } else {
    FakeSwapTiles(selected, g);
  }
  // Cleared whichever way the swap went, so the rest of the same drag finds no selection and
  // cannot start a second swap.
  selectedGrid.Reset();
}

void InputControlMatch3::DisposeInput() {
  selectedGrid.Reset();
}

void InputControlMatch3::TrySelectGrid(Grid* g) {
  const Tile* t = g ? g->GetTile() : nullptr;
  const bool selectable = g && g->gridData.gridType != GridData::GridType::NULL_GRID && t && t->isSwappable &&
                          !t->isMoving && !t->isOnClearingProcess;
  if (!selectable) {
    selectedGrid.Reset();
    return;
  }
  selectedGrid = g;
  if (MapController* mc = mapController.Get()) mc->ShowGridSelector(g);
}

void InputControlMatch3::SwapTiles(Grid* grid1, Grid* grid2) {
  MapController* mc = mapController.Get();
  if (!mc || !grid1 || !grid2 || mc->isProcessing) return;
  // The hint's pulse stops before the pieces move, so that none travels enlarged.
  mc->HideHelp();
  mc->ShowSwapEffect(grid1, grid2);
  Tile* t1 = grid1->GetTile();
  Tile* t2 = grid2->GetTile();
  // t1 and t2 already hold both pieces, so emptying the cells loses neither; a cell whose partner
  // had no piece stays empty.
  grid1->SetTile(nullptr, false);
  grid2->SetTile(nullptr, false);
  if (t1) grid2->SetTile(t1, false);
  if (t2) grid1->SetTile(t2, false);
  if (nw::GameObject* o = t1 ? t1->gameObject() : nullptr)
    o->SetLocalPosition(o->localPosition() + nw::Vec3{0, 0, -1});
  grid1->MoveTileToCenter(SWAP_TIME, TileMoveFinishType::SWAP);
  grid2->MoveTileToCenter(SWAP_TIME, TileMoveFinishType::SWAP);

  // Made after the moves, so that the pieces have arrived (and stopped moving) when it runs.
  Ref<MapController> mcRef(mc);
  Ref<Grid> g1(grid1), g2(grid2);
  // The callback gets its own share of the processor instead of capturing this, so it does not
  // need this control to exist when it runs.
  std::shared_ptr<IGameInputProcessor> processor = inputProcessor;
  BoardTween::Delay(mc->gameObject(), SWAP_TIME, [mcRef, g1, g2, processor] {
    MapController* m = mcRef.Get();
    if (!m) return;
    GamePlayController* gp = GamePlayController::Get();
    if (gp) gp->isSwapFlag = true;
    m->CheckHelpGame(1.5f);
    // Moves count down in a move-limited level and stop at 0: 10 becomes 9 while SPAW_TIME goes up
    // by 1.
    if (GameManager::limitType == GameManager::LimitType::MOVE_LIMIT && GameManager::MOVE > 0) {
      --GameManager::MOVE;
      ++GameManager::SPAW_TIME;
      if (gp) gp->UpdateMoveDisplay();
    }
    // Must come before ProcessInput: ProcessSwap calls StartProcessingPhase(true), and the finish
    // would otherwise follow that start.
    m->FinishProcessingPhase(false);
    if (processor && g1 && g2) processor->ProcessInput({g1, g2}, GameEnum::ProcessType::SWAP);
  });
}

void InputControlMatch3::FakeSwapTiles(Grid* grid1, Grid* grid2) {
  MapController* mc = mapController.Get();
  if (!mc || !grid1 || !grid2 || mc->isProcessing) return;
  mc->ShowSwapEffect(grid1, grid2);
  Tile* t1 = grid1->GetTile();
  Tile* t2 = grid2->GetTile();
  Lift(t1);
  MoveInto(grid2, t1);
  MoveInto(grid1, t2);
  mc->isSwapping = true;
  if (SoundController* s = SoundController::sound.Get()) s->WrongSwap();

  Ref<MapController> mcRef(mc);
  Ref<Grid> g1(grid1), g2(grid2);
  Ref<Tile> r1(t1), r2(t2);
  BoardTween::Delay(mc->gameObject(), SWAP_TIME, [mcRef, g1, g2, r1, r2] {
    MoveInto(g1.Get(), r1.Get());
    Lift(r2.Get());
    MoveInto(g2.Get(), r2.Get());
    // Nested so that it counts from the start of the way back: isSwapping clears at 0.177 + 0.177
    // = 0.354 s. Clearing it after one SWAP_TIME would let a new pair in while these pieces still
    // travel.
    if (MapController* m = mcRef.Get())
      BoardTween::Delay(m->gameObject(), SWAP_TIME, [mcRef] {
        if (MapController* m2 = mcRef.Get()) m2->isSwapping = false;
      });
  });
}
