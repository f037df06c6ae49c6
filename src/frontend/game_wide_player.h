#pragma once
// What the sound and music players share: their clip lists by name and the keep-first rule (the
// first player made keeps the static link and survives scene changes; a later one destroys its
// object at once).
#include <initializer_list>
#include <vector>

#include "board/ref.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/object.h"

// Clips in the order named; "" keeps an empty slot.
inline std::vector<nw::AudioClip> ClipList(std::initializer_list<const char*> names) {
  std::vector<nw::AudioClip> out;
  out.reserve(names.size());
  for (const char* n : names) out.emplace_back(n);
  return out;
}

// From Awake: false when another player is live (this one's object is then destroyed).
template <class T>
bool KeepFirstPlayer(T* self, Ref<T>& live) {
  if (live && live.Get() != self) {
    nw::GameObject::Destroy(self->gameObject());
    return false;
  }
  live = self;
  if (!self->gameObject()->parent()) self->gameObject()->DontDestroyOnLoad();
  return true;
}
