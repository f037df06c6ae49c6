// Static facades of the engine: time, random, input, screen, camera, physics, sorting layers.
#include <algorithm>
#include <random>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/physics2d.h"
#include "platform/engine/random.h"
#include "platform/engine/render.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"

namespace nw {

// ---- Time ----
float Time::deltaTime() {
  return float(Engine::Current().deltaTime);
}
float Time::unscaledDeltaTime() {
  return float(Engine::Current().unscaledDeltaTime);
}
float Time::time() {
  return float(Engine::Current().time);
}
float Time::unscaledTime() {
  return float(Engine::Current().unscaledTime);
}
// Keeps the precision a float loses as time grows: at 3600 seconds neighbouring floats are about
// 0.00024 apart.
double Time::timeAsDouble() {
  return Engine::Current().time;
}
double Time::unscaledTimeAsDouble() {
  return Engine::Current().unscaledTime;
}
float Time::timeScale() {
  return Engine::Current().timeScale;
}
void Time::SetTimeScale(float scale) {
  // A negative scale becomes 0, which holds scaled waits in the scheduler until the scale rises
  // again.
  Engine::Current().timeScale = std::max(0.f, scale);
}
std::uint64_t Time::frameCount() {
  return Engine::Current().frameCount;
}

// ---- Random ----
namespace {
// One generator serves all the draws below, so an added or removed draw shifts every later result
// for the same seed.
std::mt19937& Rng() {
  static std::mt19937 rng(Random::kStartSeed);
  return rng;
}
}  // namespace

void Random::Seed(std::uint32_t seed) {
  Rng().seed(seed);
}

// max itself is never returned, unless the range is empty or reversed: then the result is min and
// no number is drawn.
int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Rejection sampling: the same numbers on every platform for a seed.
  std::uint32_t span = std::uint32_t(std::int64_t(max) - min);
  // The highest draw that keeps every remainder equally likely. For span 10 it is 4294967289,
  // leaving 4294967290 values, a multiple of 10; the six draws above it are repeated.
  std::uint32_t limit = std::uint32_t(0xFFFFFFFFu - (0xFFFFFFFFu % span + 1) % span);
  std::uint32_t v;
  do v = Rng()();
  while (v > limit);
  return int(std::int64_t(min) + v % span);
}

float Random::Value() {
  // Keeps the top 24 bits, which a float holds exactly, and divides by the largest such value, so
  // both 0 and 1 can come out.
  return float(Rng()() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  return min + (max - min) * Value();
}

// ---- Input ----
Input::State& Input::state() {
  static State s;
  return s;
}

int Input::touchCount() {
  return int(state().current.size());
}
Touch Input::GetTouch(int index) {
  auto& cur = state().current;
  // An index out of range gives a default Touch.
  return index >= 0 && size_t(index) < cur.size() ? cur[size_t(index)] : Touch{};
}
const std::vector<Touch>& Input::touches() {
  return state().current;
}
bool Input::backKeyDown() {
  return state().back;
}

float Input::scrollDelta() {
  return state().scroll;
}

void Input::InjectTouch(TouchPhase phase, Vec2 screenPosition, int fingerId) {
  state().queued.push_back(Touch{fingerId, screenPosition, phase});
}
void Input::InjectBackKey() {
  ++state().backQueued;
}

void Input::InjectScroll(float notches) {
  state().scrollQueued += notches;
}

void Input::BeginFrame() {
  auto& s = state();
  s.current.clear();
  // Stops at the first repeated finger instead of skipping it, which keeps the order across
  // fingers. From down 1, down 2, up 1, down 3 this frame gets the first two; down 3 waits behind
  // up 1.
  while (!s.queued.empty()) {
    const Touch& t = s.queued.front();
    bool seen =
        std::any_of(s.current.begin(), s.current.end(), [&](auto& c) { return c.fingerId == t.fingerId; });
    if (seen) break;  // one event per finger per frame; the rest wait for later frames
    s.current.push_back(t);
    s.queued.pop_front();
  }
  // Scroll from several injections arrives as one sum and lasts a single frame.
  s.scroll = s.scrollQueued;
  s.scrollQueued = 0;
  s.back = s.backQueued > 0;
  // Back presses are counted, not merged: two injected together show up in two successive frames.
  if (s.backQueued > 0) --s.backQueued;
}

void Input::Clear() {
  state() = State{};
}

// ---- Screen, device ----
namespace {
int g_width = Screen::kStartWidth, g_height = Screen::kStartHeight;
std::string g_language = "en";
std::vector<Camera*> g_cameras;
}  // namespace

int Screen::width() {
  return g_width;
}
int Screen::height() {
  return g_height;
}
void Screen::SetSize(int width, int height) {
  // At least 1, so the aspect ratio and the camera conversions never divide by zero.
  g_width = std::max(1, width);
  g_height = std::max(1, height);
}
float Screen::dpi() {
  return 160.f;
}
std::string Device::language() {
  return g_language;
}
void Device::SetLanguage(std::string code) {
  g_language = std::move(code);
}

// ---- Camera ----
void Camera::OnEnable() {
  g_cameras.push_back(this);
}
void Camera::OnDisable() {
  g_cameras.erase(std::remove(g_cameras.begin(), g_cameras.end(), this), g_cameras.end());
}

Camera* Camera::main() {
  // Searched from the back, so among several main cameras the one enabled last wins.
  for (auto it = g_cameras.rbegin(); it != g_cameras.rend(); ++it)
    if ((*it)->isMain && (*it)->isActiveAndEnabled()) return *it;
  return nullptr;
}

float Camera::aspect() const {
  return float(Screen::width()) / float(Screen::height());
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
  // orthographicSize is half the visible height. With size 5, a 480x854 screen and the camera at
  // the origin, the point (480, 427) maps to about (2.81, 0). The camera's rotation and scale play
  // no part.
  Vec3 p = gameObject()->position();
  float halfH = orthographicSize, halfW = orthographicSize * aspect();
  return {p.x + (screen.x / float(Screen::width()) * 2 - 1) * halfW,
          p.y + (screen.y / float(Screen::height()) * 2 - 1) * halfH, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 p = gameObject()->position();
  float halfH = orthographicSize, halfW = orthographicSize * aspect();
  return {((world.x - p.x) / halfW + 1) * 0.5f * float(Screen::width()),
          ((world.y - p.y) / halfH + 1) * 0.5f * float(Screen::height())};
}

// ---- Physics2D ----
std::vector<BoxCollider2D*>& Physics2D::colliders() {
  static std::vector<BoxCollider2D*> list;
  return list;
}

void BoxCollider2D::Awake() {
  // Colliders stay listed from Awake to OnDestroy, even while disabled, so Raycast has to check
  // that they are active.
  Physics2D::colliders().push_back(this);
}
void BoxCollider2D::OnDestroy() {
  auto& l = Physics2D::colliders();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
  Vec3 s = gameObject()->lossyScale();
  Vec3 c = gameObject()->TransformPoint(Vec3(offset));
  // fabs keeps the box valid on mirrored objects: width 2 at scale -3 gives a half width of 3. The
  // sides stay parallel to the world axes, and points on the edge count as inside.
  float hw = std::fabs(size.x * s.x) / 2, hh = std::fabs(size.y * s.y) / 2;
  return world.x >= c.x - hw && world.x <= c.x + hw && world.y >= c.y - hh && world.y <= c.y + hh;
}

// Direction and distance are ignored: this tests the single point origin, and the collider that
// awoke last wins where several overlap.
RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2, float) {
  auto& l = colliders();
  for (auto it = l.rbegin(); it != l.rend(); ++it) {
    BoxCollider2D* c = *it;
    if (c->isActiveAndEnabled() && c->OverlapPoint(origin)) return {c, origin};
  }
  return {};
}

// ---- Sorting layers ----
namespace {
std::vector<std::string>& LayerNames() {
  static std::vector<std::string> names{"Default", "bg0", "bg1",   "Grid",   "Tile", "Item",
                                        "Effect",  "UI",  "Popup", "Dialog", "Fade"};
  return names;
}
std::uint64_t g_layersVersion = 1;
}  // namespace

std::uint64_t SortingLayers::Version() {
  return g_layersVersion;
}

int SortingLayers::Index(const std::string& name) {
  auto& n = LayerNames();
  auto it = std::find(n.begin(), n.end(), name);
  // An unknown name gets index 0, the same as the first layer. In the starting list "UI" is 7.
  return it == n.end() ? 0 : int(it - n.begin());
}
void SortingLayers::Set(std::vector<std::string> namesInOrder) {
  LayerNames() = std::move(namesInOrder);
  ++g_layersVersion;
}
const std::vector<std::string>& SortingLayers::Names() {
  // The reference stays valid across Set and then shows the new names, but references to single
  // names do not.
  return LayerNames();
}

}  // namespace nw
