#pragma once
// The tutorial folder (src/tutorial/): the tutorial controller.
// Calls out of the folder: board/ (the game-wide flags in Contance). The turn controller and the
// mode set-up ask it to go on.
//
// The tutorial controller; here the members the board uses.
#include "platform/engine/object.h"
#include "platform/engine/scheduler.h"

class HelpGame : public nw::Component {
 public:
  static inline bool started = false;

  HelpGame() = default;
  HelpGame(const HelpGame&) = default;

  nw::Handle<nw::GameObject> tutorialObject;
  int step = 0;

  // While a tutorial runs: hides the tutorial for `time` seconds, shows it and advances a step.
  nw::Sequence ContinueHelp(float time);
  // Cuts the board background mask for the lesson's cells; no lesson cuts anything yet.
  void SortingLayerGrid();
  // Runs the lesson of a level. No level has one yet: the tutorial ends at once, clears
  // Contance::CHECK_HELP and switches its object off.
  void HelpController(int level);
};
