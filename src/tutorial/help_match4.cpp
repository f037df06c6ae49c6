/*
 * Loops a small drop by having the component send its own object a message once a second. Start
 * must store the resting height before the loop begins, because each drop is measured from that
 * height and not from where the piece is now. A missing or destroyed piece makes the round do
 * nothing.
 */
#include "tutorial/help_match4.h"

#include <any>

#include "platform/engine/engine.h"
#include "platform/tween/tween.h"

namespace {
constexpr float kDrop = 0.5f;
constexpr float kDropTime = 0.21f;
constexpr float kEvery = 1.f;
}  // namespace

void Help_Match4::Awake() {
  RegisterMessage("MoveCreateBlaster", [this](const std::any&) { MoveCreateBlaster(); });
}

void Help_Match4::Start() {
  if (nw::GameObject* o = Moving()) y = o->position().y;
  nw::Engine::Current().scheduler().Start(Repeat(), gameObject());
}

nw::GameObject* Help_Match4::Moving() const {
  if (iMove.empty()) return nullptr;
  nw::SpriteRenderer* r = iMove.front().Get();
  return r ? r->gameObject() : nullptr;
}

nw::Sequence Help_Match4::Repeat() {
  nw::Handle<nw::GameObject> self(gameObject());
  for (;;) {
    if (nw::GameObject* o = self.Get()) o->SendMessage("MoveCreateBlaster");
    co_await nw::WaitSeconds{kEvery};
  }
}

void Help_Match4::MoveCreateBlaster() {
  nw::GameObject* o = Moving();
  if (!o) return;
  const nw::Vec3 p = o->position();
  nw::tween::Move(o, {p.x, y - kDrop, p.z}, kDropTime);
  nw::Handle<nw::GameObject> h(o);
  const float height = y;
  // The piece may be destroyed during the 0.21 s, so the handle is checked again.
  nw::tween::Call(kDropTime, [h, height] {
    if (nw::GameObject* g = h.Get()) g->SetPosition({g->position().x, height, 0});
  }).Target(o);
}
