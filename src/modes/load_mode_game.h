#pragma once
// The mode set-up of the game scene and the order mode's receiver of goal notices.
#include <string>
#include <vector>

#include "board/ref.h"
#include "platform/engine/object.h"

class CharacterScript;
class HelpGame;
class Tile;

class LoadModeGame : public nw::Component {
 public:
  LoadModeGame() = default;
  LoadModeGame(const LoadModeGame&) = default;

  std::vector<Ref<CharacterScript>> listGoalCurrent;  // the seated customers
  int countOrderFinish = 0;
  Ref<HelpGame> helpGame;

  // The level's start once the board is built: the board's intro, then input and the first
  // processing phase (the target panel is not shown yet).
  void Start() override;

  // A goal piece of kind `type` was cleared at `piece`.
  void CheckHaveOrder(const std::string& type, Tile* piece);
  // Counts a finished order and sets the win flag when every order is done.
  void CheckWinModeOrder(CharacterScript* order);
};
