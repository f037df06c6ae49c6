#pragma once
// The engine: owns scenes, the clock, the scheduler and the tweens, and runs frames.
//
// Frame order (fixed):
//   1. input            current frame's touches and back key
//   2. scene activation a pending background load becomes the active scene
//   3. Start            of components that have not started yet
//   4. Update
//   5. tweens
//   6. web requests     transfers move on; finished ones complete (never waits)
//   7. delayed calls, then timed sequences
//   8. LateUpdate
//   9. destroy queue    objects destroyed this frame are removed, memory released
//  10. draw             the back-end's hook, if any
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "platform/engine/scheduler.h"

namespace nw {

class TweenManager;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this run (the last one made that still lives). Without one it throws
  // std::logic_error: game code runs inside an engine, and a test makes one first.
  static Engine& Current();
  static bool HasCurrent();

  // One frame of realDelta seconds (clamped to maxDeltaTime).
  void Step(double realDelta);
  void RunFrames(int frames, double delta = 1.0 / 60);
  void RunSeconds(double seconds, double delta = 1.0 / 60);

  double maxDeltaTime = 0.1;
  std::function<void()> drawHook;

  Scheduler& scheduler() { return scheduler_; }
  TweenManager& tweens() { return *tweens_; }

  // Clock.
  double time = 0, unscaledTime = 0;
  double deltaTime = 0, unscaledDeltaTime = 0;
  float timeScale = 1;
  std::uint64_t frameCount = 0;

  // Scenes.
  Scene* activeScene() { return active_.get(); }
  Scene* persistentScene() { return persistent_.get(); }
  Scene* buildTarget();  // the scene new roots go to
  void BeginBuild(Scene* target);
  void EndBuild();
  bool building() const { return buildDepth_ > 0; }

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;

  void Register(Component* c);
  void Unregister(Component* c);
  void QueueDestroy(GameObject* obj);
  void QueueDestroy(Component* c);
  void Graveyard(std::shared_ptr<GameObject> obj) { graveyard_.push_back(std::move(obj)); }
  void GraveyardComponent(std::shared_ptr<Component> c) { deadComponents_.push_back(std::move(c)); }
  void DeliverAwake(Component* c);
  // c may be able to start now (new, woken, enabled or activated); RunStarts looks only at these.
  void MarkStartCandidate(Component* c);
  void RunStarts();
  void RunUpdates(bool late);
  void ProcessDestroyQueue();
  void ActivatePendingScene();
  void ActivateScene(const std::string& name);
  void Compact();

  Scheduler scheduler_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  Scene* buildScene_ = nullptr;
  int buildDepth_ = 0;
  std::vector<Component*> pendingAwake_;
  // Components waiting for Start, and those with an Update or LateUpdate of their own. Removed
  // entries leave nullptr holes, compacted at the end of the frame.
  std::vector<Component*> starts_, updates_, lates_;
  size_t holes_ = 0;
  // Places in starts_ of the components that may start, a min-heap: Start keeps the order of
  // creation, and a component woken by a Start further up the list starts in the same pass.
  std::vector<size_t> startCandidates_;
  std::vector<Handle<GameObject>> destroyQueue_;
  std::vector<Handle<Component>> destroyComponentQueue_;
  std::vector<std::shared_ptr<GameObject>> graveyard_;
  std::vector<std::shared_ptr<Component>> deadComponents_;
  std::shared_ptr<AsyncOperation> pendingLoad_;
  Engine* previous_ = nullptr;
};

// Runs fn, logging any exception that escapes instead of letting it leave the frame.
void Guarded(const char* what, const std::function<void()>& fn);

}  // namespace nw

namespace nw {
// The same as Guarded without the std::function, for hot paths.
template <class F>
inline void GuardedCall(const char* what, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    void LogException(const char*, const char*);
    LogException(what, e.what());
  } catch (...) {
    void LogException(const char*, const char*);
    LogException(what, "unknown exception");
  }
}
}  // namespace nw
