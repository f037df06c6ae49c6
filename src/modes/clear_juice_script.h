#pragma once
// The clear-juice character: counts the cracker layers still to break.
#include "board/ref.h"
#include "platform/engine/object.h"

class Grid;

class Clear_JuiceScript : public nw::Component {
 public:
  Clear_JuiceScript() = default;
  Clear_JuiceScript(const Clear_JuiceScript&) = default;
  void Start() override;

  int crackToCollect = 0;
  nw::Handle<nw::GameObject> crackerSpaw;

  // A cracker layer broke on grid.
  void MoveCrackFinish(Grid* grid);
  // Parks 50 cracker sprites in the cracker pool.
  void CreateCracker();
  void Clear_Juice_Lose();
};
