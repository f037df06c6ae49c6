#pragma once
// The game scene's board as a player reads it: quiet, and open to touches once the level's opening
// has played.

#include "board/game_manager.h"
#include "support/headless.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

namespace nw::test {

// Playing, and no turn, bounce or effect under way.
inline bool BoardIdle(const GamePlayController& gp, const MapController& mc) {
  return GameManager::gameState == GameManager::GameState::PLAYING && !mc.isProcessing && !mc.isSwapping &&
         gp.gameInterceptorCount <= 0 && !mc.HasProcessingGrids();
}

// Steps until the player has been let in (`opened` remembers it) and the board has been idle for three
// frames in a row.
inline bool SettleBoard(Headless& h, const GamePlayController& gp, const MapController& mc, bool& opened,
                        double maxSeconds, double dt) {
  int quiet = 0;
  return h.Until(
      [&] {
        opened = opened || gp.isReceivingInput;
        return (quiet = opened && BoardIdle(gp, mc) ? quiet + 1 : 0) >= 3;
      },
      maxSeconds, dt);
}

}  // namespace nw::test
