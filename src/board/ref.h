#pragma once
// A checked link to a game component that may be declared but not yet defined where the link is
// declared (cells and pieces point at each other). Reads as none once the component or its object
// is destroyed, like nw::Handle.
#include <cstddef>

#include "platform/engine/object.h"

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : h_(p) {}  // NOLINT: implicit, like a pointer

  // Needs no definition of T: a cell's piece and neighbours are read inline.
  T* Get() const { return h_.Get(); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return h_.Get() != nullptr; }
  bool operator==(const Ref& o) const { return h_.Get() == o.h_.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { h_.Reset(); }

  // The same link in a clone: a component of the template maps to the clone's component.
  Ref Remapped(const nw::CloneMap& map) const {
    T* p = Get();
    if (!p) return {};
    return Ref(static_cast<T*>(map.Map(static_cast<const nw::Component*>(p))));
  }

 private:
  nw::Handle<T> h_;
};
