#pragma once
// The scene's effect controller with a record of what it showed and sent, for tests: every
// effect as "kind" or "kind:detail" ("color:red", "sugar", "beam:left") and every goal notice as
// "notice:word", oldest first. It shows and sends exactly what the game's controller does.
#include <string>
#include <vector>

#include "pieces/effect_controller.h"

namespace nw::test {

class EffectRecorder : public EffectController {
 public:
  EffectRecorder() = default;
  EffectRecorder(const EffectRecorder&) = default;
  // Takes over a scene's controller: its templates and receivers.
  explicit EffectRecorder(const EffectController& live) : EffectController(live) {}

  std::vector<std::string> history;

  void SendGoalNotice(const std::string& word, Tile* piece) override {
    history.push_back("notice:" + word);
    EffectController::SendGoalNotice(word, piece);
  }

 protected:
  void EffectShown(const std::string& what) override { history.push_back(what); }
};

}  // namespace nw::test
