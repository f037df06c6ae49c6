#pragma once
// The scene's effect controller with a record of what it showed and sent, for tests: every
// effect as "kind" or "kind:detail" ("color:red", "sugar", "beam:left") and every goal notice as
// "notice:word", oldest first. It shows and sends exactly what the game's controller does.
#include <string>
#include <vector>

#include "pieces/effect_controller.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"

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

// The objects the effects show in the active scene: its root objects, with the beams held in the
// board's beam clip in place of the clip.
inline std::vector<GameObject*> ShownEffects() {
  std::vector<GameObject*> out;
  for (const auto& r : SceneManager::GetActiveScene()->roots()) {
    if (r->name() == "BeamClip") {
      for (const auto& c : r->children()) out.push_back(c.get());
    } else {
      out.push_back(r.get());
    }
  }
  return out;
}

}  // namespace nw::test
