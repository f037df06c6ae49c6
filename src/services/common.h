#pragma once
// The maker's small library for scene scripts: children by name or tag, object identity, the
// midpoint of two points, and frame-by-frame moves and scales to run as sequences.
//
//   using zel::com::common::Common;
//   nw::Engine::Current().scheduler().Start(Common::MoveLocalObject(obj, {0, 2, 0}, 0.5f, 0.01f), owner);
//
// The interpolating sequences close a growing share of the remaining gap each frame (the share
// grows by frame time / t, so t <= 0 counts as 1 s) and reach the target after t seconds at most.
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/scheduler.h"

namespace zel::com::common {

class Common {
 public:
  Common() = delete;

  // The object and its active descendants, the object first, depth first; empty for none.
  static std::vector<nw::GameObject*> GetNodesOfChilds(nw::GameObject* obj);
  // The first of those named withName; none when there is no match.
  static nw::GameObject* GetChildObjectByName(nw::GameObject* obj, const std::string& withName);
  // The first of those tagged withTagName; none when there is no match.
  static nw::GameObject* GetChildObjectByTagName(nw::GameObject* obj, const std::string& withTagName);
  // Both live and the same object.
  static bool CompareTwoObject(nw::Handle<nw::GameObject> a, nw::Handle<nw::GameObject> b);
  static nw::Vec3 MidPoint(nw::Vec3 u, nw::Vec3 v) { return (u + v) * 0.5f; }

  // World position toward dest until every axis is within epsilon; then dest, and one more frame.
  static nw::Sequence MoveObject(nw::Handle<nw::GameObject> obj, nw::Vec3 dest, float t, float epsilon);
  // Local position toward dest until every axis is within epsilon; then dest, ending at once.
  static nw::Sequence MoveLocalObject(nw::Handle<nw::GameObject> obj, nw::Vec3 dest, float t, float epsilon);
  // Local position toward dest at speed units a second, never past it; then dest, and one more frame.
  static nw::Sequence MoveLocalObjectBySpeed(nw::Handle<nw::GameObject> obj, nw::Vec3 dest, float speed,
                                             float epsilon);
  // Local scale toward scale until x and y are within epsilon (z is not looked at) or the object
  // is gone; then scale, and one more frame.
  static nw::Sequence ScaleLocalObject(nw::Handle<nw::GameObject> obj, nw::Vec3 scale, float t,
                                       float epsilon);
};

}  // namespace zel::com::common
