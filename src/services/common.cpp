/*
 * Searches object trees by name or tag, and moves or scales objects as coroutines that do one step
 * per frame. Both searches filter the list that Walk collects. The sequences repeat a gap test, a
 * step and a one-frame wait until the gap is within epsilon or the object is gone. The object can
 * be destroyed during a wait, so its handle is resolved again before each write.
 */
#include "services/common.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace zel::com::common {
namespace {

// An inactive or dying child is cut off with its whole subtree. The root is added without that
// test, so it is listed even when inactive.
void Walk(nw::GameObject* obj, std::vector<nw::GameObject*>& out) {
  out.push_back(obj);
  for (const auto& child : obj->children())
    if (child->activeInHierarchy() && !child->IsPendingDestroy()) Walk(child.get(), out);
}

nw::Vec3 Gap(nw::Vec3 a, nw::Vec3 b) {
  return {std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z)};
}

bool Within(nw::Vec3 gap, float epsilon) {
  return gap.x <= epsilon && gap.y <= epsilon && gap.z <= epsilon;
}

float Rate(float t) {
  return t > 0 ? 1.f / t : 1.f;
}

// Lands on the target instead of passing it: with 0.5 left and a step of 0.8 it returns to. The
// zero test keeps the division valid.
nw::Vec3 MoveTowards(nw::Vec3 from, nw::Vec3 to, float maxStep) {
  const nw::Vec3 d = to - from;
  const float len = d.Length();
  if (len <= maxStep || len == 0) return to;
  return from + d * (maxStep / len);
}

}  // namespace

std::vector<nw::GameObject*> Common::GetNodesOfChilds(nw::GameObject* obj) {
  std::vector<nw::GameObject*> out;
  nw::Handle<nw::GameObject> live(obj);
  if (!live) return out;
  Walk(obj, out);
  return out;
}

// The search starts with obj itself, so obj is returned when its own name matches.
nw::GameObject* Common::GetChildObjectByName(nw::GameObject* obj, const std::string& withName) {
  for (nw::GameObject* o : GetNodesOfChilds(obj))
    if (o->name() == withName) return o;
  return nullptr;
}

nw::GameObject* Common::GetChildObjectByTagName(nw::GameObject* obj, const std::string& withTagName) {
  for (nw::GameObject* o : GetNodesOfChilds(obj))
    if (o->tag == withTagName) return o;
  return nullptr;
}

// Two empty handles compare as different.
bool Common::CompareTwoObject(nw::Handle<nw::GameObject> a, nw::Handle<nw::GameObject> b) {
  return a && b && a.Get() == b.Get();
}

nw::Sequence Common::MoveObject(nw::Handle<nw::GameObject> obj, nw::Vec3 dest, float t, float epsilon) {
  float f = 0;
  const float rate = Rate(t);
  if (!obj) {
    co_await nw::WaitFrame{};
    co_return;
  }
  nw::Vec3 gap = Gap(obj->position(), dest);
  while (!Within(gap, epsilon)) {
    nw::GameObject* o = obj.Get();
    if (!o) co_return;
    f += nw::Time::deltaTime() * rate;
    // Lerps from the current position, not the first one, so the steps compound: with t = 1 and
    // frames of 0.1 s, shares of 0.1 and 0.2 leave 0.9, then 0.72 of the gap.
    o->SetPosition(nw::Vec3::Lerp(o->position(), dest, std::clamp(f, 0.f, 1.f)));
    gap = Gap(o->position(), dest);
    co_await nw::WaitFrame{};
  }
  if (nw::GameObject* o = obj.Get()) o->SetPosition(dest);
  co_await nw::WaitFrame{};
}

nw::Sequence Common::MoveLocalObject(nw::Handle<nw::GameObject> obj, nw::Vec3 dest, float t, float epsilon) {
  float f = 0;
  const float rate = Rate(t);
  if (!obj) co_return;
  nw::Vec3 gap = Gap(obj->localPosition(), dest);
  while (!Within(gap, epsilon)) {
    nw::GameObject* o = obj.Get();
    if (!o) co_return;
    f += nw::Time::deltaTime() * rate;
    o->SetLocalPosition(nw::Vec3::Lerp(o->localPosition(), dest, std::clamp(f, 0.f, 1.f)));
    gap = Gap(o->localPosition(), dest);
    co_await nw::WaitFrame{};
  }
  if (nw::GameObject* o = obj.Get()) o->SetLocalPosition(dest);
}

nw::Sequence Common::MoveLocalObjectBySpeed(nw::Handle<nw::GameObject> obj, nw::Vec3 dest, float speed,
                                            float epsilon) {
  while (true) {
    nw::GameObject* o = obj.Get();
    if (!o) {
      nw::Log::Debug("MoveLocalObjectBySpeed: the object is gone");
      co_return;
    }
    if (Within(Gap(o->localPosition(), dest), epsilon)) break;
    o->SetLocalPosition(MoveTowards(o->localPosition(), dest, speed * nw::Time::deltaTime()));
    co_await nw::WaitFrame{};
  }
  if (nw::GameObject* o = obj.Get()) o->SetLocalPosition(dest);
  co_await nw::WaitFrame{};
}

nw::Sequence Common::ScaleLocalObject(nw::Handle<nw::GameObject> obj, nw::Vec3 scale, float t,
                                      float epsilon) {
  float f = 0;
  const float rate = Rate(t);
  // The references stay valid across waits because the parameters live in the coroutine's frame. A
  // gone object counts as done, so the loop body can use its pointer untested.
  auto done = [&] {
    nw::GameObject* o = obj.Get();
    if (!o) return true;
    const nw::Vec3 gap = Gap(o->localScale(), scale);
    return gap.x <= epsilon && gap.y <= epsilon;
  };
  while (!done()) {
    nw::GameObject* o = obj.Get();
    f += nw::Time::deltaTime() * rate;
    o->SetLocalScale(nw::Vec3::Lerp(o->localScale(), scale, std::clamp(f, 0.f, 1.f)));
    co_await nw::WaitFrame{};
  }
  if (nw::GameObject* o = obj.Get()) o->SetLocalScale(scale);
  co_await nw::WaitFrame{};
}

}  // namespace zel::com::common
