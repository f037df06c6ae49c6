#pragma once
// The in-game dialogs that end a level.
#include "platform/engine/object.h"

class PopupGame : public nw::Component {
 public:
  PopupGame() = default;
  PopupGame(const PopupGame&) = default;

  bool loseShown = false;
  bool outOfMoveShown = false;
  bool winShown = false;

  void Lose();
  void ShowPopupOutOfMove();
  void CheckRateGame();
};
