#include "turn/game_play_controller.h"

#include "board/contance.h"
#include "turn/map_controller.h"

void GamePlayController::Awake() {
  gamePlayController = this;
  Contance::ISLOADED = false;
  soundBossDie = false;
}

void GamePlayController::OnDestroy() {
  if (gamePlayController.Get() == this) gamePlayController.Reset();
}

void GamePlayController::SetExecutionDelay(float t) {
  if (executionDelay < t) executionDelay = t + 0.05f;
}

void GamePlayController::OnTileCleared(nw::Vec3) {
  MapController* mc = mapController.Get();
  if (mc && !mc->isProcessing) mc->StartProcessingPhase(false);
  if (!dropFlag && !dropDiagonalFlag) dropFlag = true;
}

void GamePlayController::OnTileFinishedMoving() {
  MapController* mc = mapController.Get();
  if (mc && !mc->isProcessing) mc->StartProcessingPhase(false);
  if (!dropFlag && !dropDiagonalFlag) dropDiagonalFlag = true;
}
