#pragma once
// The board's clear effects and the goal notices sent to the running game mode.
#include <string>
#include <vector>

#include "board/ref.h"
#include "platform/engine/object.h"

class Tile;
class Grid;
class LoadModeGame;
class BossScript;
class Clear_JuiceScript;

class EffectController : public nw::Component {
 public:
  EffectController() = default;
  EffectController(const EffectController&) = default;

  Ref<LoadModeGame> loadModeGame;
  Ref<BossScript> bossScript;
  Ref<Clear_JuiceScript> clear_Juice;

  // Colour shock of a cleared coloured piece, and its colour goal notice.
  void CreateEffectTileColor(Tile* tile);
  // The effect of a piece kind (sugar, ice cube, muffin, cow, coconut).
  void CreateEffectTileType(Tile* tile);
  // The effect of a cell's layer when its piece is cleared.
  void CreateEffectDynamic(Grid* posGrid);
  void CreateEffectBee(Grid* posGrid);
  void CreateEffectFourtain(Tile* tile);
  void CreateEffectYogurt(Tile* posTile);

  // Sends (word, piece) to the receiver of the running mode.
  void SendGoalNotice(const std::string& word, Tile* piece);

  // Every effect shown, as "kind" or "kind:detail", oldest first.
  std::vector<std::string> history;
};
