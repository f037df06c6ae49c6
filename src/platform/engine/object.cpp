/*
 * Implements the tree of game objects, the life cycle of their components and the transform
 * arithmetic between local and world space. Parents and scenes own objects through shared
 * pointers, while raw pointers link a child to its parent and a component to its owner. Changes of
 * activity, parent or lifetime walk down the tree and fire OnEnable, OnDisable and OnDestroy, with
 * enabledCalled_ keeping the first two in pairs. Lists are copied before callbacks run, because a
 * callback may change them. Destroyed objects go to the engine's graveyard instead of being freed
 * on the spot. Most operations that touch scenes, Awake or timed calls need a current Engine.
 */
#include "platform/engine/object.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/tween/tween_manager.h"

namespace nw {

// ---- slots ----

namespace {
// Index n of gens holds the generation of slot n; free lists the slots ready for reuse, the last
// released first.
struct SlotTable {
  std::vector<std::uint32_t> gens;
  std::vector<std::uint32_t> free;
};
SlotTable& Table() {
  static auto* table = new SlotTable();  // never freed: objects may outlive static destruction
  return *table;
}
}  // namespace

// A reused slot keeps the generation it had reached, while a new one starts at 1.
std::uint32_t detail::Slots::Acquire() {
  SlotTable& t = Table();
  if (!t.free.empty()) {
    std::uint32_t slot = t.free.back();
    t.free.pop_back();
    return slot;
  }
  t.gens.push_back(1);
  // push_back may move the array, so the shared pointer is taken again after each growth. The
  // reuse path above does not grow it.
  gens = t.gens.data();
  return std::uint32_t(t.gens.size() - 1);
}

// The bump comes before the slot is offered again, so its next holder does not share a generation
// with the old one.
void detail::Slots::Release(std::uint32_t slot) {
  Bump(slot);
  Table().free.push_back(slot);
}

// ---- Component ----

void Component::MarkDestroyed() {
  destroyed_ = true;
  detail::Slots::Bump(slot());
  GameObject::ActivityChanged();
}

// Changes the flag at once, but the callbacks wait for an awoken component on an active object.
// Otherwise only the flag and the Start candidacy change here.
void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  GameObject::ActivityChanged();
  if (value && !started_ && !destroyed_ && startIndex_ != npos && Engine::HasCurrent())
    Engine::Current().MarkStartCandidate(this);
  if (destroyed_ || !owner_ || !awoken_ || !owner_->activeInHierarchy()) return;
  if (value && !enabledCalled_) {
    // Set before the callback, so a SetEnabled made inside OnEnable sees the right state and the
    // calls stay paired.
    enabledCalled_ = true;
    GuardedCall("OnEnable", [&] { OnEnable(); });
  } else if (!value && enabledCalled_) {
    enabledCalled_ = false;
    GuardedCall("OnDisable", [&] { OnDisable(); });
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

// A component keeps one handler per name: registering the name again replaces the earlier handler.
void Component::RegisterMessage(std::string name, MessageHandler handler) {
  for (auto& [n, h] : messages_)
    if (n == name) {
      h = std::move(handler);
      return;
    }
  messages_.emplace_back(std::move(name), std::move(handler));
}

const MessageHandler* Component::FindMessage(std::string_view name) const {
  for (auto& [n, h] : messages_)
    if (n == name) return &h;
  return nullptr;
}

// The message goes through the owner's SendMessage, so every component of the object that handles
// the name receives it, not just the caller. The handle lets a call that comes due after the
// object is gone do nothing.
void Component::Invoke(const std::string& message, float delay) {
  if (!owner_) return;
  Handle<GameObject> obj(owner_);
  Engine::Current().scheduler().DelayedCall(
      delay,
      [obj, message] {
        if (auto* o = obj.Get()) o->SendMessage(message);
      },
      owner_, false, message);
}

// Calls are tagged by owner and name, so this also cancels calls of that name made by other
// components of the same object.
void Component::CancelInvoke(const std::string& message) {
  if (owner_) Engine::Current().scheduler().CancelTagged(owner_, message);
}

bool Component::IsInvoking(const std::string& message) const {
  return owner_ && Engine::Current().scheduler().HasTagged(owner_, message);
}

// Transform. World = parent position + rotate(parent rotation, parent scale * local).
static void Turn(float degrees, float& c, float& s) {
  const float r = degrees * 3.14159265358979f / 180.f;
  c = std::cos(r);
  s = std::sin(r);
}
static Vec3 Turned(Vec3 v, float c, float s) {
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
static Vec3 Rotate(Vec3 v, float degrees) {
  // Unrotated transforms are common; returning early saves the sine and cosine and keeps the value
  // exact.
  if (degrees == 0) return v;
  float c = 1, s = 0;
  Turn(degrees, c, s);
  return Turned(v, c, s);
}
// A world point in the space of a transform at position p, scale s, rotation r.
static Vec3 Inverse(Vec3 world, Vec3 p, Vec3 s, float r) {
  Vec3 d = Rotate(world - p, -r);
  return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : d.z};
}

// ---- GameObject ----

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

// Without a parent, or with a destroyed one, the object becomes a root of the engine's build
// target. The tree holds the owning pointer; the caller gets a plain one.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
  TreeChanged();
  auto obj = std::make_shared<GameObject>(std::move(name));
  GameObject* raw = obj.get();
  if (parent && !parent->destroyed_) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(obj));
  } else {
    Engine::Current().buildTarget()->AddRoot(std::move(obj));
  }
  raw->UpdateActiveInHierarchy();
  return raw;
}

void GameObject::AttachComponent(std::shared_ptr<Component> c,
                                 std::shared_ptr<Component> (*cloner)(const Component&)) {
  TreeChanged();
  auto& engine = Engine::Current();
  Component* raw = c.get();
  raw->owner_ = this;
  raw->cloner_ = cloner;
  components_.push_back(std::move(c));
  engine.Register(raw);
  // While a scene is being built, Awake is queued so that components can be added before any
  // wakes; otherwise it is delivered inside this call.
  if (engine.building()) {
    engine.pendingAwake_.push_back(raw);
  } else {
    engine.DeliverAwake(raw);
  }
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  UpdateActiveInHierarchy();
}

// An object is active only if it and all its ancestors are. When the result does not change the
// walk stops here, since the children's states cannot have changed through this object either.
void GameObject::UpdateActiveInHierarchy() {
  bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now != activeInHierarchy_) ActivityChanged();
  if (now == activeInHierarchy_ || destroyed_) {
    activeInHierarchy_ = now;
    return;
  }
  activeInHierarchy_ = now;
  auto& engine = Engine::Current();
  if (!now) engine.scheduler().StopAll(this);
  // Copy: callbacks may add or remove components.
  auto comps = components_;
  for (auto& c : comps) {
    if (c->destroyed_) continue;
    if (now) {
      if (!c->started_) engine.MarkStartCandidate(c.get());
      // Components still queued by the current build are left to that queue, so they do not wake
      // early.
      bool pending = engine.building() && std::find(engine.pendingAwake_.begin(), engine.pendingAwake_.end(),
                                                    c.get()) != engine.pendingAwake_.end();
      if (!pending) engine.DeliverAwake(c.get());
    } else if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      GuardedCall("OnDisable", [&] { c->OnDisable(); });
    }
  }
  auto kids = children_;
  for (auto& ch : kids) ch->UpdateActiveInHierarchy();
}

// Moves the object with its whole subtree. With worldPositionStays the local values are recomputed
// to keep its place in the world; without it they stay as they are and the object may jump.
void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this || destroyed_) return;
  if (newParent && newParent->IsChildOf(this)) {
    Log::Errorf("SetParent: {} cannot become a child of its own descendant {}", name_, newParent->name_);
    return;
  }
  TreeChanged();
  Vec3 worldPos, worldScale;
  float worldRot = 0;
  // Read before the links change, because the result depends on the old parent chain.
  WorldTransform(worldPos, worldScale, worldRot);

  std::shared_ptr<GameObject> self;
  if (parent_) {
    auto& sibs = parent_->children_;
    auto it = std::find_if(sibs.begin(), sibs.end(), [&](auto& p) { return p.get() == this; });
    if (it != sibs.end()) {
      // Holds a reference across the erase, which could otherwise free the object in the middle of
      // its own method.
      self = *it;
      sibs.erase(it);
    }
  } else {
    Scene* s = scene_ ? scene_ : nullptr;
    if (s) self = s->TakeRoot(this);
  }
  if (!self) self = shared_from_this();
  // Must be read before parent_ is cleared: a child finds its scene by walking up to its root.
  Scene* oldScene = scene();
  parent_ = nullptr;
  scene_ = nullptr;
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
  } else {
    (oldScene ? oldScene : Engine::Current().buildTarget())->AddRoot(std::move(self));
  }
  if (worldPositionStays) {
    // SetPosition, SetRotation and the scale against the new parent's transform, read once.
    Vec3 pp, ps = Vec3::one();
    float pr = 0;
    if (parent_) parent_->WorldTransform(pp, ps, pr);
    // For example, world x 5 under an unrotated parent at x 1 with scale 2 becomes local x 2, and
    // a world scale of 1 becomes 0.5. An axis on which the parent's scale is 0 keeps the world
    // scale.
    localPosition_ = parent_ ? Inverse(worldPos, pp, ps, pr) : worldPos;
    localRotation_ = parent_ ? worldRot - pr : worldRot;
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                   ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                   ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
  }
  UpdateActiveInHierarchy();
}

// Each part of the path names a direct child of the previous match; inactive children count. The
// first child with a fitting name is taken without going back: for "a/b" with two children "a",
// only the first is searched for "b". An empty path gives nullptr.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& ch : cur->children_)
      if (!ch->destroyed_ && ch->name_ == part) {
        next = ch.get();
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

int GameObject::GetSiblingIndex() const {
  const auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return 0;
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == this) return int(i);
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  TreeChanged();
  auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return;
  int cur = GetSiblingIndex();
  auto self = (*list)[size_t(cur)];
  list->erase(list->begin() + cur);
  // Clamped after the removal, so the index counts places among the other siblings. Moving A to 2
  // in A, B, C, D gives B, C, A, D, and a huge index puts it last.
  index = std::clamp(index, 0, int(list->size()));
  list->insert(list->begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() {
  SetSiblingIndex(1 << 30);
}
void GameObject::SetAsFirstSibling() {
  SetSiblingIndex(0);
}

// The walk starts at the object itself, so an object counts as its own child.
bool GameObject::IsChildOf(const GameObject* other) const {
  for (const GameObject* p = this; p; p = p->parent_)
    if (p == other) return true;
  return false;
}

// Only a root's scene_ is consulted, so a moved subtree needs no update of its own.
Scene* GameObject::scene() const {
  const GameObject* p = this;
  while (p->parent_) p = p->parent_;
  return p->scene_;
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
  return Rotate(local.Scaled(lossyScale()), rotation()) + position();
}

// Gets all three values in one walk to the root. Asking position(), lossyScale() and rotation()
// separately repeats the walk, and position() alone does so at every level.
void GameObject::WorldTransform(Vec3& position, Vec3& scale, float& rotation, TransformMemo* memo) const {
  if (memo) {
    const TransformMemo::Entry& e = MemoEntry(*memo);
    position = e.position;
    scale = e.scale;
    rotation = e.rotation;
    return;
  }
  if (!parent_) {
    position = localPosition_;
    scale = localScale_;
    rotation = localRotation_;
    return;
  }
  Vec3 pp, ps;
  float pr = 0;
  parent_->WorldTransform(pp, ps, pr);
  position = Rotate(localPosition_.Scaled(ps), pr) + pp;
  scale = ps.Scaled(localScale_);
  rotation = pr + localRotation_;
}

// The arithmetic of position(), lossyScale() and rotation(), with the parent's sine and cosine
// worked out once for all its children.
const TransformMemo::Entry& GameObject::MemoEntry(TransformMemo& memo) const {
  // The entry is kept in the object and holds for one stamp. A transform changed after its entry
  // was made is not seen until a memo with another stamp is used.
  if (memo_.stamp == memo.stamp_) return memo_;
  TransformMemo::Entry e;
  e.stamp = memo.stamp_;
  if (!parent_) {
    e.position = localPosition_;
    e.scale = localScale_;
    e.rotation = localRotation_;
  } else {
    const TransformMemo::Entry& p = parent_->MemoEntry(memo);
    const Vec3 v = localPosition_.Scaled(p.scale);
    e.position = (p.rotation == 0 ? v : Turned(v, p.cos, p.sin)) + p.position;
    e.scale = p.scale.Scaled(localScale_);
    e.rotation = p.rotation + localRotation_;
  }
  // Without rotation the sine and cosine are not worked out; children test for a rotation of 0
  // before reading them.
  if (e.rotation != 0) Turn(e.rotation, e.cos, e.sin);
  return memo_ = e;
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
  return Inverse(world, position(), lossyScale(), rotation());
}

Vec3 GameObject::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void GameObject::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float GameObject::rotation() const {
  return parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

void GameObject::SetRotation(float worldDegrees) {
  localRotation_ = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

Vec3 GameObject::lossyScale() const {
  return parent_ ? parent_->lossyScale().Scaled(localScale_) : localScale_;
}

// Reaches every component with a handler for the name, including disabled ones and those on
// inactive objects. A handler that throws still counts as found.
bool GameObject::SendMessage(std::string_view name, const std::any& arg) {
  if (destroyed_) return false;
  bool found = false;
  auto comps = components_;
  for (auto& c : comps) {
    if (c->destroyed_) continue;
    if (const MessageHandler* h = c->FindMessage(name)) {
      found = true;
      // The handler may register messages itself, which can move the list that h points into, so a
      // copy is called.
      MessageHandler copy = *h;
      GuardedCall("SendMessage", [&] { copy(arg); });
    }
  }
  if (!found) Log::Errorf("SendMessage {} has no receiver on {}", name, name_);
  return found;
}

// Moves the whole tree the object belongs to, since only roots can change scene.
void GameObject::DontDestroyOnLoad() {
  auto& engine = Engine::Current();
  GameObject* root = this;
  while (root->parent_) root = root->parent_;
  Scene* from = root->scene_;
  if (!from || from == engine.persistentScene()) return;
  auto self = from->TakeRoot(root);
  if (self) engine.persistentScene()->AddRoot(std::move(self));
}

// Only queues the object, so it stays usable until the engine handles its destroy queue;
// pendingDestroy_ keeps it from being queued twice.
void GameObject::Destroy(GameObject* obj) {
  if (!obj || obj->destroyed_ || obj->pendingDestroy_) return;
  obj->pendingDestroy_ = true;
  Engine::Current().QueueDestroy(obj);
}

void GameObject::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  Engine::Current().QueueDestroy(c);
}

void GameObject::DestroyImmediate(GameObject* obj) {
  if (!obj || obj->destroyed_) return;
  obj->DestroyNow();
}

// Callbacks run on the parent first, then the children are destroyed completely, and only then is
// this object marked destroyed. Its own OnDisable and OnDestroy therefore still find it and its
// children in place.
void GameObject::DestroyNow() {
  if (destroyed_) return;
  TreeChanged();
  // Keep ourselves alive while callbacks run.
  auto keep = shared_from_this();
  auto& engine = Engine::Current();
  auto comps = components_;
  for (auto& c : comps) {
    if (c->destroyed_) continue;
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      GuardedCall("OnDisable", [&] { c->OnDisable(); });
    }
    // A component that never woke gets no OnDestroy.
    if (c->awoken_) GuardedCall("OnDestroy", [&] { c->OnDestroy(); });
  }
  // Each child removes itself from children_ as it goes, so the loop needs its own copy.
  auto kids = children_;
  for (auto& ch : kids) ch->DestroyNow();
  MarkDestroyed();
  // Uses the live list, not the copy, to catch components the callbacks added.
  for (auto& c : components_) {
    if (!c->destroyed_) {
      c->MarkDestroyed();
      engine.Unregister(c.get());
    }
  }
  // Comes after the callbacks, so that calls they scheduled for this object are dropped too.
  engine.scheduler().CancelAll(this);
  engine.scheduler().StopAll(this);
  DetachFromParent();
}

void GameObject::DetachFromParent() {
  auto& engine = Engine::Current();
  if (parent_) {
    auto& sibs = parent_->children_;
    auto it = std::find_if(sibs.begin(), sibs.end(), [&](auto& p) { return p.get() == this; });
    if (it != sibs.end()) {
      // The graveyard takes a reference before the erase, so the memory outlives this call and
      // pointers held further up the call stack stay valid.
      engine.Graveyard(*it);
      sibs.erase(it);
    }
  } else if (scene_) {
    if (auto self = scene_->TakeRoot(this)) engine.Graveyard(std::move(self));
  }
}

// Searches depth first, the active scene before the persistent one. An inactive object hides its
// whole subtree, unlike in FindChild.
GameObject* GameObject::Find(std::string_view name) {
  auto& engine = Engine::Current();
  std::function<GameObject*(GameObject*)> walk = [&](GameObject* o) -> GameObject* {
    if (!o->activeInHierarchy_ || o->destroyed_) return nullptr;
    if (o->name_ == name) return o;
    for (auto& ch : o->children_)
      if (auto* f = walk(ch.get())) return f;
    return nullptr;
  };
  for (Scene* s : {engine.activeScene(), engine.persistentScene()}) {
    if (!s) continue;
    for (auto& r : s->roots())
      if (auto* f = walk(r.get())) return f;
  }
  return nullptr;
}

// Builds a detached copy without registering components or running callbacks. The map records each
// original with its copy, for objects and components alike, so that OnCloned can redirect
// references within the tree.
std::shared_ptr<GameObject> GameObject::CloneTree(CloneMap& map) const {
  auto obj = std::make_shared<GameObject>(name_);
  obj->tag = tag;
  obj->layer = layer;
  obj->activeSelf_ = activeSelf_;
  obj->localPosition_ = localPosition_;
  obj->localScale_ = localScale_;
  obj->localRotation_ = localRotation_;
  map.Add(this, obj.get());
  for (auto& c : components_) {
    if (c->destroyed_) continue;
    if (!c->cloner_) {
      Log::Errorf("Instantiate: a component of {} cannot be copied; left out of the clone", name_);
      continue;
    }
    auto copy = c->cloner_(*c);
    copy->cloner_ = c->cloner_;
    copy->owner_ = obj.get();
    map.Add(c.get(), copy.get());
    obj->components_.push_back(std::move(copy));
  }
  for (auto& ch : children_) {
    if (ch->destroyed_) continue;
    auto sub = ch->CloneTree(map);
    sub->parent_ = obj.get();
    obj->children_.push_back(std::move(sub));
  }
  return obj;
}

GameObject* GameObject::Instantiate(const GameObject* templ, GameObject* parent, bool worldPositionStays) {
  TreeChanged();
  if (!templ || templ->destroyed_) {
    Log::Error("Instantiate: the template is missing");
    return nullptr;
  }
  auto& engine = Engine::Current();
  CloneMap map;
  auto clone = templ->CloneTree(map);
  clone->name_ += "(Clone)";
  GameObject* raw = clone.get();
  Vec3 worldPos = templ->position();
  if (parent && !parent->destroyed_) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(clone));
  } else {
    engine.buildTarget()->AddRoot(std::move(clone));
  }
  // Only the position is carried over; rotation and scale stay local values and follow the new
  // parent.
  if (worldPositionStays) raw->SetPosition(worldPos);

  // Register, remap references, then wake the components in tree order.
  std::vector<Component*> fresh;
  std::function<void(GameObject*)> collect = [&](GameObject* o) {
    // Set directly, because UpdateActiveInHierarchy would wake components before their references
    // are remapped.
    o->activeInHierarchy_ = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
    for (auto& c : o->components_) {
      engine.Register(c.get());
      fresh.push_back(c.get());
    }
    for (auto& ch : o->children_) collect(ch.get());
  };
  collect(raw);
  // Every component is remapped before the first one wakes, since an Awake may reach any other
  // part of the clone.
  for (Component* c : fresh) GuardedCall("OnCloned", [&] { c->OnCloned(map); });
  for (Component* c : fresh) {
    if (engine.building()) {
      engine.pendingAwake_.push_back(c);
    } else {
      engine.DeliverAwake(c);
    }
  }
  return raw;
}

}  // namespace nw
