#pragma once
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
};
