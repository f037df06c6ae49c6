/*
 * Drives a frame from clock to draw and keeps the lists that decide which component gets which
 * callback. A component enters the start list on registration, is awoken once its object is active
 * and no build holds it back, and moves to the update lists as it starts. Those lists hold raw
 * pointers addressed by index, so a removal leaves a null hole that is squeezed out at the end of
 * the frame. Destroyed objects stay in shared pointers until the destroy stage, which keeps the
 * raw pointers valid through callbacks. Scene builders, build order and load times belong to the
 * process, not to an engine.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>

#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/net/web_request.h"
#include "platform/tween/tween_manager.h"

namespace nw {

namespace {
Engine* g_current = nullptr;

// Built on the first call, so a scene can be registered from another file's static initialiser.
std::map<std::string, SceneManager::Builder>& Builders() {
  static std::map<std::string, SceneManager::Builder> builders;
  return builders;
}
std::vector<std::string>& BuildList() {
  static std::vector<std::string> names;
  return names;
}
std::map<std::string, double>& LoadSeconds() {
  static std::map<std::string, double> seconds;
  return seconds;
}
}  // namespace

void LogException(const char* what, const char* message) {
  Log::Errorf("Exception in {}: {}", what, message);
}

void Guarded(const char* what, const std::function<void()>& fn) {
  GuardedCall(what, fn);
}

Engine::Engine()
    : tweens_(std::make_unique<TweenManager>()),
      active_(std::make_unique<Scene>("Untitled")),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")),
      previous_(g_current) {
  g_current = this;
  Input::Clear();
}

Engine::~Engine() {
  // Drop timers and tweens first: they may hold handles into the scene.
  scheduler_.Clear();
  tweens_->Clear();
  for (Scene* s : {active_.get(), persistent_.get()}) {
    // DestroyNow takes the root out of roots_, so the loop walks a copy. g_current must still
    // point here, because DestroyNow calls Engine::Current().
    auto roots = s->roots_;
    for (auto& r : roots) r->DestroyNow();
  }
  // OnDisable and OnDestroy have just run and may have scheduled new work.
  scheduler_.Clear();
  graveyard_.clear();
  deadComponents_.clear();
  Input::Clear();
  // Hands the role of current engine back, so nested engines must be destroyed in the reverse
  // order of their creation.
  g_current = previous_;
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("Engine::Current() without an engine: create an nw::Engine first");
  return *g_current;
}

bool Engine::HasCurrent() {
  return g_current != nullptr;
}

Scene* Engine::buildTarget() {
  return buildScene_ ? buildScene_ : active_.get();
}

void Engine::BeginBuild(Scene* target) {
  // Builds nest: the outermost call picks the target, and an inner one just deepens the count.
  if (buildDepth_++ == 0) buildScene_ = target;
}

void Engine::EndBuild() {
  if (buildDepth_ == 0) return;
  if (--buildDepth_ > 0) return;
  buildScene_ = nullptr;
  // Awake and OnEnable in creation order, now that the builder has set every field.
  auto pending = std::move(pendingAwake_);
  // An Awake may open a build of its own and fill this list again, so the batch was moved out
  // before delivery starts.
  pendingAwake_.clear();
  for (Component* c : pending) DeliverAwake(c);
}

namespace {
void Append(std::vector<Component*>& list, Component* c, size_t& index) {
  index = list.size();
  list.push_back(c);
}
bool Remove(std::vector<Component*>& list, Component* c, size_t& index) {
  bool removed = index < list.size() && list[index] == c;
  // Leaves a hole instead of erasing, so the other components' stored indices and a pass running
  // over the list stay right.
  if (removed) list[index] = nullptr;
  index = Component::npos;
  return removed;
}
}  // namespace

void Engine::Register(Component* c) {
  Append(starts_, c, c->startIndex_);
  MarkStartCandidate(c);
}

void Engine::MarkStartCandidate(Component* c) {
  // The flag keeps a component from being in the heap twice; npos means it has left starts_, as it
  // does on starting.
  if (c->startCandidate_ || c->startIndex_ == Component::npos) return;
  c->startCandidate_ = true;
  startCandidates_.push_back(c->startIndex_);
  std::push_heap(startCandidates_.begin(), startCandidates_.end(), std::greater<>());
}

void Engine::Unregister(Component* c) {
  holes_ += Remove(starts_, c, c->startIndex_);
  holes_ += Remove(updates_, c, c->updateIndex_);
  holes_ += Remove(lates_, c, c->lateIndex_);
}

void Engine::DeliverAwake(Component* c) {
  // A component on an inactive object is skipped here and gets its Awake when
  // UpdateActiveInHierarchy calls again.
  if (c->destroyed_ || !c->owner_ || !c->owner_->activeInHierarchy()) return;
  if (!c->awoken_) {
    // Set before the call, so an Awake that toggles its own object does not get a second Awake.
    c->awoken_ = true;
    MarkStartCandidate(c);
    GuardedCall("Awake", [&] { c->Awake(); });
  }
  // Awake may have destroyed, disabled or deactivated the component, so everything is tested
  // again.
  if (!c->destroyed_ && c->enabled_ && !c->enabledCalled_ && c->owner_->activeInHierarchy()) {
    c->enabledCalled_ = true;
    GuardedCall("OnEnable", [&] { c->OnEnable(); });
  }
}

void Engine::QueueDestroy(GameObject* obj) {
  destroyQueue_.emplace_back(obj);
}
void Engine::QueueDestroy(Component* c) {
  destroyComponentQueue_.emplace_back(c);
}

void Engine::RunStarts() {
  // In the order of starts_, up to its length now: components made by a Start wait a frame, and
  // so do those woken behind the place the pass has reached.
  const size_t n = starts_.size();
  std::vector<size_t> later;
  size_t at = 0;
  while (!startCandidates_.empty()) {
    std::pop_heap(startCandidates_.begin(), startCandidates_.end(), std::greater<>());
    const size_t i = startCandidates_.back();
    if (i >= n) {
      // The smallest place is already past the limit, so the rest are too. pop_heap had moved it
      // to the back; push_heap puts it in order again.
      std::push_heap(startCandidates_.begin(), startCandidates_.end(), std::greater<>());
      break;
    }
    startCandidates_.pop_back();
    Component* c = starts_[i];
    if (!c) continue;  // gone
    // With the pass at place 5, a Start that wakes place 7 has it started in this pass, while
    // place 3 goes to later and waits for the next frame.
    if (i < at) {
      later.push_back(i);
      continue;
    }
    at = i;
    // Cleared before the test below, so a component dropped there can be marked again when it is
    // enabled, awoken or activated.
    c->startCandidate_ = false;
    if (!c->awoken_ || !c->enabled_ || !c->owner_->activeInHierarchy()) continue;  // until woken again
    c->started_ = true;
    // The move between lists comes before Start, so a Start that destroys its own object finds the
    // right indices to unregister. The first Update follows in this same frame.
    holes_ += Remove(starts_, c, c->startIndex_);
    if (c->hasUpdate_) Append(updates_, c, c->updateIndex_);
    if (c->hasLateUpdate_) Append(lates_, c, c->lateIndex_);
    if (c->hasStart_) GuardedCall("Start", [&] { c->Start(); });
  }
  for (size_t i : later) {
    startCandidates_.push_back(i);
    std::push_heap(startCandidates_.begin(), startCandidates_.end(), std::greater<>());
  }
}

void Engine::RunUpdates(bool late) {
  auto& list = late ? lates_ : updates_;
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // Callbacks can null later entries or switch their objects off, so each entry is tested just
    // before its call.
    if (!c || !c->enabled_ || !c->owner_->activeInHierarchy()) continue;
    if (late) {
      GuardedCall("LateUpdate", [&] { c->LateUpdate(); });
    } else {
      GuardedCall("Update", [&] { c->Update(); });
    }
  }
}

void Engine::ProcessDestroyQueue() {
  // Destroying can queue more; loop until empty.
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    // Callbacks may queue more while this batch runs; the new entries land in the emptied member
    // and are taken by the next round.
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& h : objs)
      if (auto* o = h.Get()) o->DestroyNow();
    auto comps = std::move(destroyComponentQueue_);
    destroyComponentQueue_.clear();
    for (auto& h : comps) {
      Component* c = h.Get();
      if (!c) continue;
      // enabledCalled_ pairs the callbacks: OnDisable runs for a component whose OnEnable ran and
      // has not been undone.
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        GuardedCall("OnDisable", [&] { c->OnDisable(); });
      }
      if (c->awoken_) GuardedCall("OnDestroy", [&] { c->OnDestroy(); });
      c->MarkDestroyed();
      Unregister(c);
      GameObject::TreeChanged();
      if (GameObject* o = c->owner_) {
        auto& list = o->components_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
        if (it != list.end()) {
          // The reference is kept before the erase, which might otherwise free the component while
          // c is in use.
          deadComponents_.push_back(*it);
          list.erase(it);
        }
      }
    }
  }
  // Memory goes here, after the callbacks, including that of objects destroyed at once or by a
  // scene change earlier in the frame.
  graveyard_.clear();
  deadComponents_.clear();
}

void Engine::Compact() {
  if (holes_ == 0) return;
  // Keeps the order and rewrites the indices: [A, null, C] becomes [A, C], and C's index goes from
  // 2 to 1.
  auto squeeze = [](std::vector<Component*>& list, size_t Component::*index) {
    size_t w = 0;
    for (Component* c : list)
      if (c) {
        c->*index = w;
        list[w++] = c;
      }
    list.resize(w);
  };
  // The start candidates follow their components to their new places.
  std::vector<Component*> candidates;
  // Must run before the squeeze, while the heap's numbers still match the places in starts_.
  for (size_t i : startCandidates_)
    if (i < starts_.size() && starts_[i]) candidates.push_back(starts_[i]);
  squeeze(starts_, &Component::startIndex_);
  startCandidates_.clear();
  for (Component* c : candidates) startCandidates_.push_back(c->startIndex_);
  std::make_heap(startCandidates_.begin(), startCandidates_.end(), std::greater<>());
  squeeze(updates_, &Component::updateIndex_);
  squeeze(lates_, &Component::lateIndex_);
  holes_ = 0;
}

void Engine::ActivateScene(const std::string& name) {
  auto it = Builders().find(name);
  if (it == Builders().end()) {
    Log::Errorf("Scene {} is not registered", name);
    return;
  }
  // active_ is null until the new scene is made, so code run by the teardown can get a null
  // activeScene().
  auto old = std::move(active_);
  {
    auto roots = old->roots_;
    for (auto& r : roots) r->DestroyNow();
  }
  active_ = std::make_unique<Scene>(name);
  // A copy, so a builder that registers its own name again does not replace the function being
  // run.
  SceneManager::Builder builder = it->second;
  BeginBuild(active_.get());
  GuardedCall("scene build", [&] { builder(*active_); });
  EndBuild();
}

void Engine::ActivatePendingScene() {
  if (!pendingLoad_) return;
  // Progress rests at 0.9 until activation is allowed. A load of 2 s asked for at unscaled time 10
  // is ready at 12.
  if (unscaledTime >= pendingLoad_->readyAt) pendingLoad_->progress = 0.9f;
  if (!pendingLoad_->allowSceneActivation || unscaledTime < pendingLoad_->readyAt) return;
  // Taken out first, so a load requested by the scene's own builder becomes the next pending one.
  auto op = std::move(pendingLoad_);
  pendingLoad_.reset();
  ActivateScene(op->sceneName);
  op->progress = 1;
  op->isDone = true;
}

void Engine::Step(double realDelta) {
  // A stall of 2 s counts as 0.1 s with the default limit, and a negative delta as 0. The unscaled
  // clock gets the clamped value too.
  double d = std::clamp(realDelta, 0.0, maxDeltaTime);
  ++frameCount;
  unscaledDeltaTime = d;
  unscaledTime += d;
  deltaTime = d * timeScale;
  time += deltaTime;

  Input::BeginFrame();
  ActivatePendingScene();
  RunStarts();
  RunUpdates(false);
  GuardedCall("tweens", [&] { tweens_->Update(deltaTime, unscaledDeltaTime); });
  GuardedCall("web requests", [] { WebRequests::Poll(); });
  scheduler_.Update(time, unscaledTime, frameCount);
  RunUpdates(true);
  ProcessDestroyQueue();
  Compact();
  if (drawHook) GuardedCall("draw", drawHook);
}

void Engine::RunFrames(int frames, double delta) {
  for (int i = 0; i < frames; ++i) Step(delta);
}

void Engine::RunSeconds(double seconds, double delta) {
  // Rounds to the nearest frame count: 0.26 s in steps of 0.1 gives 3 frames, and 0.24 s gives 2.
  int frames = int(seconds / delta + 0.5);
  RunFrames(frames, delta);
}

// ---- Scene ----

Scene::~Scene() = default;

GameObject* Scene::FindRoot(std::string_view name) const {
  for (auto& r : roots_)
    if (!r->IsDestroyed() && r->name() == name) return r.get();
  return nullptr;
}

void Scene::AddRoot(std::shared_ptr<GameObject> obj) {
  GameObject::TreeChanged();
  obj->scene_ = this;
  obj->parent_ = nullptr;
  roots_.push_back(std::move(obj));
}

std::shared_ptr<GameObject> Scene::TakeRoot(GameObject* obj) {
  GameObject::TreeChanged();
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == obj; });
  if (it == roots_.end()) return nullptr;
  // This copy keeps the object alive across the erase and passes ownership to the caller.
  auto self = *it;
  roots_.erase(it);
  self->scene_ = nullptr;
  return self;
}

// ---- SceneManager ----

void SceneManager::Register(const std::string& name, Builder builder) {
  Builders()[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) {
  return Builders().count(name) > 0;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  if (!IsRegistered(name)) {
    Log::Errorf("Scene {} is not registered", name);
    // A failed load is reported as finished, so a caller waiting on isDone does not hang; the
    // active scene stays.
    op->isDone = true;
    op->progress = 1;
    return op;
  }
  Engine& engine = Engine::Current();
  auto it = LoadSeconds().find(name);
  op->readyAt = engine.unscaledTime + (it == LoadSeconds().end() ? 0.0 : it->second);
  // Even without a load time the scene is not built in this call but at a later activation stage.
  op->progress = op->readyAt <= engine.unscaledTime ? 0.9f : 0.f;  // built on activation
  engine.pendingLoad_ = op;
  return op;
}

bool SceneManager::LoadScene(int buildIndex) {
  const auto& names = BuildList();
  if (buildIndex < 0 || size_t(buildIndex) >= names.size()) {
    Log::Errorf("No scene at build index {}", buildIndex);
    return false;
  }
  return LoadScene(names[size_t(buildIndex)]);
}

void SceneManager::SetBuildScenes(std::vector<std::string> names) {
  BuildList() = std::move(names);
}
const std::vector<std::string>& SceneManager::BuildScenes() {
  return BuildList();
}
void SceneManager::SetLoadSeconds(const std::string& name, double seconds) {
  if (seconds <= 0)
    LoadSeconds().erase(name);
  else
    LoadSeconds()[name] = seconds;
}

bool SceneManager::LoadScene(const std::string& name) {
  if (!IsRegistered(name)) {
    Log::Errorf("Scene {} is not registered", name);
    return false;
  }
  // Unlike LoadSceneAsync this swaps at once: the old scene's objects are destroyed and the new
  // ones awoken before it returns.
  Engine::Current().ActivateScene(name);
  return true;
}

Scene* SceneManager::GetActiveScene() {
  return Engine::Current().activeScene();
}
Scene* SceneManager::persistentScene() {
  return Engine::Current().persistentScene();
}

}  // namespace nw
