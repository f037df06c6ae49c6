#include "modes/popup_game.h"

#include <string>

#include "board/contance.h"
#include "frontend/music_controller.h"
#include "platform/prefs/player_prefs.h"
#include "services/zel_lib.h"

void PopupGame::Lose() {
  if (auto* lib = ZelLib::zelLib.Get()) lib->SendLogScreen("Lose Screen");
  if (auto* m = MusicController::music.Get()) m->GameLose();
  loseShown = true;
}

void PopupGame::ShowPopupOutOfMove() {
  Contance::OutOfMove = true;
  outOfMoveShown = true;
}

void PopupGame::CheckRateGame() {
  const int level = Contance::NUMBER_LEVEL;
  nw::Prefs::SetString("Level" + std::to_string(level), "Finish");
  if (level > nw::Prefs::GetInt("BestLevelFinish", 0) && level < 120)
    nw::Prefs::SetInt("BestLevelFinish", level);
  winShown = true;
}
