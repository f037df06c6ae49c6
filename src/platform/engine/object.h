#pragma once
// Scene objects and their components.
//
// Objects are owned by their parent (roots by their scene); components by their object. Other code
// keeps Handles, which read as none once the object or component is destroyed. Memory of destroyed
// objects is released at the end of the frame, so a raw pointer taken from a handle stays valid
// for the rest of the current call.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"

namespace nw {

class GameObject;
class Component;
class Scene;
class Engine;
class CloneMap;

namespace detail {
// Every live object and component holds a slot; the slot's generation changes when its holder is
// destroyed and again when its memory goes, so a handle checks one number instead of locking.
struct Slots {
  static std::uint32_t Acquire();
  static void Bump(std::uint32_t slot) { ++gens[slot]; }
  static void Release(std::uint32_t slot);
  static inline std::uint32_t* gens = nullptr;  // the table, kept current as it grows
};
// A slot for the lifetime of the object or component holding it.
class SlotOwner {
 public:
  SlotOwner() : slot_(Slots::Acquire()) {}
  SlotOwner(const SlotOwner&) : slot_(Slots::Acquire()) {}  // a copy is another identity
  SlotOwner& operator=(const SlotOwner&) { return *this; }
  ~SlotOwner() { Slots::Release(slot_); }
  std::uint32_t slot() const { return slot_; }

 private:
  std::uint32_t slot_;
};
}  // namespace detail

// A checked reference to a GameObject or a Component (or a subclass of either).
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p);  // NOLINT: implicit, like a pointer
  template <class U>
  requires std::is_base_of_v<T, U> Handle(const Handle<U>& o) : ptr_(o.ptr_), slot_(o.slot_), gen_(o.gen_) {}

  T* Get() const { return ptr_ && detail::Slots::gens[slot_] == gen_ ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { ptr_ = nullptr; }

 private:
  template <class U>
  friend class Handle;
  T* ptr_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t gen_ = 0;
};

using MessageHandler = std::function<void(const std::any&)>;

class Component : public std::enable_shared_from_this<Component>, private detail::SlotOwner {
 public:
  static constexpr size_t npos = size_t(-1);
  Component() = default;
  virtual ~Component() = default;

  // Life cycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // After cloning from a template: remap references into the template to the clone.
  virtual void OnCloned(const CloneMap&) {}

  // What the renderer draws of this component, if anything.
  enum class Drawn : std::uint8_t { None, Sprite, Text };
  Drawn drawn() const { return drawn_; }

  GameObject* gameObject() const { return owner_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }

  // Message handlers for GameObject::SendMessage.
  void RegisterMessage(std::string name, MessageHandler handler);
  const MessageHandler* FindMessage(std::string_view name) const;

  // Delayed "Invoke" of a registered message by name on this object, and its cancel.
  void Invoke(const std::string& message, float delay);
  void CancelInvoke(const std::string& message);
  bool IsInvoking(const std::string& message) const;

  template <class T>
  T* GetComponent() const;

 protected:
  // Copying a component copies its fields, never its identity.
  Component(const Component& o)
      : std::enable_shared_from_this<Component>(),
        detail::SlotOwner(o),
        drawn_(o.drawn_),
        enabled_(o.enabled_),
        hasStart_(o.hasStart_),
        hasUpdate_(o.hasUpdate_),
        hasLateUpdate_(o.hasLateUpdate_) {}
  Component& operator=(const Component&) = delete;
  Drawn drawn_ = Drawn::None;

 private:
  friend class GameObject;
  friend class Engine;
  template <class U>
  friend class Handle;
  void MarkDestroyed();
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered without a matching OnDisable
  bool destroyed_ = false;
  bool startCandidate_ = false;  // among the engine's start candidates
  // Which per-frame hooks the class overrides; the engine skips the others.
  bool hasStart_ = true, hasUpdate_ = true, hasLateUpdate_ = true;
  // Places in the engine's start, update and late-update lists (npos when not in one).
  size_t startIndex_ = npos, updateIndex_ = npos, lateIndex_ = npos;
  std::shared_ptr<Component> (*cloner_)(const Component&) = nullptr;
  std::vector<std::pair<std::string, MessageHandler>> messages_;
};

// World transforms of one moment (a frame being drawn): nothing may move until Clear.
// Each object keeps the transform last worked out for a memo beside its own, under the memo's
// stamp; every Clear takes a stamp no memo had.
class TransformMemo {
 public:
  TransformMemo() : stamp_(NextStamp()) {}
  void Clear() { stamp_ = NextStamp(); }

 private:
  friend class GameObject;
  struct Entry {
    std::uint64_t stamp = 0;
    Vec3 position, scale;
    float rotation = 0;
    float cos = 1, sin = 0;  // of the rotation, for the children
  };
  static std::uint64_t NextStamp() {
    static std::uint64_t last = 0;
    return ++last;
  }
  std::uint64_t stamp_;
};

class GameObject : public std::enable_shared_from_this<GameObject>, private detail::SlotOwner {
  // First, so that a walk up the parents reads one or two cache lines of each object.
  GameObject* parent_ = nullptr;
  Vec3 localPosition_{};
  Vec3 localScale_{1, 1, 1};
  float localRotation_ = 0;
  mutable TransformMemo::Entry memo_;

 public:
  explicit GameObject(std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // Creates an object under parent, or as a root of the active scene (or the scene being built).
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // Clones a template object and its children and components.
  static GameObject* Instantiate(const GameObject* templ, GameObject* parent = nullptr,
                                 bool worldPositionStays = false);
  // Destroys at the end of this frame.
  static void Destroy(GameObject* obj);
  static void Destroy(Component* c);
  // Destroys now.
  static void DestroyImmediate(GameObject* obj);
  // Finds an active object by name in the loaded scenes.
  static GameObject* Find(std::string_view name);
  // Changes whenever an object or component is made, moved in the tree or destroyed.
  static std::uint64_t TreeVersion() { return treeVersion_; }
  static void TreeChanged() { ++treeVersion_; }
  // Changes whenever an object's activity in the hierarchy, a component's enabled flag, or
  // either's destruction changes (what a pass over active components would see).
  static std::uint64_t ActivityVersion() { return activityVersion_; }
  static void ActivityChanged() { ++activityVersion_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::string tag;
  int layer = 0;

  // Activity.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  GameObject* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  // Finds a descendant by a name path such as "Panel/Button".
  GameObject* FindChild(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const GameObject* other) const;
  Scene* scene() const;

  // Transform, 2D rotation about z in degrees.
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }
  Vec3 position() const;
  void SetPosition(Vec3 world);
  float rotation() const;
  void SetRotation(float worldDegrees);
  Vec3 lossyScale() const;
  // position(), lossyScale() and rotation() at once, in one walk up the parents (the same values).
  // With a memo, each object's are worked out once until the memo is cleared.
  void WorldTransform(Vec3& position, Vec3& scale, float& rotation,
                      class TransformMemo* memo = nullptr) const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  // Calls the handler registered under name by a component of this object.
  // Returns false (and logs) when no component has one.
  bool SendMessage(std::string_view name, const std::any& arg = {});

  // Survives scene changes.
  void DontDestroyOnLoad();

  bool IsDestroyed() const { return destroyed_; }
  bool IsPendingDestroy() const { return pendingDestroy_; }

 private:
  friend class Engine;
  friend class Scene;
  friend class Component;
  template <class U>
  friend class Handle;

  void MarkDestroyed() {
    destroyed_ = true;
    detail::Slots::Bump(slot());
    ActivityChanged();
  }
  void AttachComponent(std::shared_ptr<Component> c, std::shared_ptr<Component> (*cloner)(const Component&));
  void UpdateActiveInHierarchy();
  void DestroyNow();
  void DetachFromParent();
  std::shared_ptr<GameObject> CloneTree(CloneMap& map) const;
  const TransformMemo::Entry& MemoEntry(TransformMemo& memo) const;

  static inline std::uint64_t treeVersion_ = 0;
  static inline std::uint64_t activityVersion_ = 0;
  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool pendingDestroy_ = false;
  Scene* scene_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

// Template object -> clone, for OnCloned.
class CloneMap {
 public:
  void Add(const GameObject* from, GameObject* to) { objects_[from] = to; }
  void Add(const Component* from, Component* to) { components_[from] = to; }
  GameObject* Map(const GameObject* from) const {
    auto it = objects_.find(from);
    return it == objects_.end() ? const_cast<GameObject*>(from) : it->second;
  }
  Component* Map(const Component* from) const {
    auto it = components_.find(from);
    return it == components_.end() ? const_cast<Component*>(from) : it->second;
  }
  template <class T>
  Handle<T> Remap(const Handle<T>& h) const {
    T* p = h.Get();
    if (!p) return {};
    if constexpr (std::is_base_of_v<GameObject, T>) {
      return Handle<T>(static_cast<T*>(Map(static_cast<const GameObject*>(p))));
    } else {
      return Handle<T>(static_cast<T*>(Map(static_cast<const Component*>(p))));
    }
  }

 private:
  std::unordered_map<const GameObject*, GameObject*> objects_;
  std::unordered_map<const Component*, Component*> components_;
};

// ---- templates ----

// Only making a handle needs T complete; holding and reading one does not.
template <class T>
Handle<T>::Handle(T* p) {
  using Base = std::conditional_t<std::is_base_of_v<GameObject, T>, GameObject, Component>;
  const Base* b = p;
  if (!p || b->destroyed_) return;  // destroyed stays destroyed
  ptr_ = p;
  slot_ = b->slot();
  gen_ = detail::Slots::gens[slot_];
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_shared<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  std::shared_ptr<Component> (*cloner)(const Component&) = nullptr;
  if constexpr (std::is_copy_constructible_v<T>) {
    cloner = [](const Component& src) -> std::shared_ptr<Component> {
      return std::make_shared<T>(static_cast<const T&>(src));
    };
  }
  raw->hasStart_ = !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
  raw->hasUpdate_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  raw->hasLateUpdate_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
  AttachComponent(std::move(c), cloner);
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto& ch : children_)
    if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (auto& ch : children_) {
    auto sub = ch->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace nw
