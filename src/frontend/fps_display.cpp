#include "frontend/fps_display.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"

namespace {

// The share of the gap closed per frame: at 0.020 s, a 0.030 s frame moves the average to 0.021.
constexpr float kSmoothing = 0.1f;
constexpr float kShowEvery = 0.5f;

// Keeps its object in the top-left corner of the main camera's view, at one size on the screen
// whatever the camera's units: the margin and the object's scale are told for a view 17 units
// high and grow with the camera's (the game scene's camera counts in cells, the others in pixels).
class ViewCorner : public nw::Component {
 public:
  static constexpr float kReferenceHalfHeight = 8.5f;
  nw::Vec2 margin{0.25f, 0.35f};
  void LateUpdate() override {
    nw::Camera* cam = nw::Camera::main();
    if (!cam || !(cam->orthographicSize > 0)) return;
    const nw::Vec3 c = cam->gameObject()->position();
    const float half = cam->orthographicSize;
    const float unit = half / kReferenceHalfHeight;
    gameObject()->SetLocalScale({unit, unit, 1});
    gameObject()->SetPosition(
        {c.x - half * cam->aspect() + margin.x * unit, c.y + half - margin.y * unit, 0});
  }
};

}  // namespace

std::string FPSDisplay::Round(float value, int decimals) {
  if (!std::isfinite(value)) return value > 0 ? "inf" : value < 0 ? "-inf" : "nan";
  // The shortest decimal digits that read back as this float: "1.665e+01".
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  const bool negative = sci[0] == '-';
  if (negative) sci.erase(0, 1);
  const size_t e = sci.find('e');
  const int exponent = std::atoi(sci.c_str() + e + 1);
  std::string digits;
  for (size_t i = 0; i < e; ++i)
    if (sci[i] != '.') digits += sci[i];
  // digits d0 d1 d2 ... stand for d0.d1d2... x 10^exponent; the integer part has exponent+1 of
  // them. Pad so that every digit up to the kept decimals and the one after exists.
  int intDigits = exponent + 1;
  // Values below 1 get leading zeros: 0.05 is "5" with exponent -2, so two zeros make "005" with
  // one integer digit.
  if (intDigits < 1) {
    digits.insert(0, static_cast<size_t>(1 - intDigits), '0');
    intDigits = 1;
  }
  const size_t keep = static_cast<size_t>(intDigits + decimals);
  if (digits.size() < keep + 1) digits.append(keep + 1 - digits.size(), '0');
  // The first dropped digit decides: 16.65 to one decimal has digits "1665", keeps "166", sees '5'
  // and becomes "167", written 16.7.
  const bool up = digits[keep] >= '5';
  digits.resize(keep);
  if (up) {
    int i = static_cast<int>(keep) - 1;
    for (; i >= 0; --i) {
      if (digits[static_cast<size_t>(i)] == '9') {
        digits[static_cast<size_t>(i)] = '0';
      } else {
        ++digits[static_cast<size_t>(i)];
        break;
      }
    }
    // The carry ran off the front: 9.96 to one decimal goes from "99" to "00", then "100" with two
    // integer digits, giving 10.0.
    if (i < 0) {
      digits.insert(0, 1, '1');
      ++intDigits;
    }
  }
  std::string out = digits.substr(0, static_cast<size_t>(intDigits));
  const size_t nonZero = out.find_first_not_of('0');
  out = nonZero == std::string::npos ? "0" : out.substr(nonZero);
  if (decimals > 0) out += "." + digits.substr(static_cast<size_t>(intDigits));
  // A value that rounds to zero loses its sign, so -0.04 to one decimal reads "0.0".
  if (negative && digits.find_first_not_of('0') != std::string::npos) out.insert(0, 1, '-');
  return out;
}

std::string FPSDisplay::Text(float msec, float fps) {
  return "FPS: " + Round(fps, 0) + " fps (" + Round(msec, 1) + " ms)";
}

void FPSDisplay::Smooth() {
  deltaTime += (nw::Time::unscaledDeltaTime() - deltaTime) * kSmoothing;
}

void FPSDisplay::Update() {
  Smooth();
}

void FPSDisplay::Start() {
  nw::Engine::Current().scheduler().Start(Show(), gameObject());
}

nw::Sequence FPSDisplay::Show() {
  nw::Handle<FPSDisplay> self(this);
  Smooth();
  // The handle is read again after each wait, because the component may have been destroyed
  // meanwhile; the loop then ends.
  while (FPSDisplay* d = self.Get()) {
    d->msec = d->deltaTime * 1000.f;
    d->fps = d->deltaTime > 0 ? 1.f / d->deltaTime : 0.f;
    if (nw::TextRenderer* t = d->textui.Get()) t->text = Text(d->msec, d->fps);
    co_await nw::WaitSecondsUnscaled{kShowEvery};
  }
}

nw::GameObject* FPSDisplay::CreateOverlay() {
  nw::GameObject* obj = nw::GameObject::Create("FPSDisplay");
  obj->DontDestroyOnLoad();
  auto* text = obj->AddComponent<nw::TextRenderer>();
  text->fontSize = 0.45f;
  text->align = nw::TextAlign::Left;
  text->color = nw::Color{1.f, 1.f, 0.6f, 1.f};
  text->sortingLayerName = "Fade";
  text->sortingOrder = 1000;
  obj->AddComponent<FPSDisplay>()->textui = text;
  obj->AddComponent<ViewCorner>();
  // A dark plate behind the text, so that it reads on the light screens too.
  nw::GameObject* plate = nw::GameObject::Create("Plate", obj);
  plate->SetLocalPosition({2.75f, 0, 0});
  auto* back = nw::AddSprite(plate, "fade", "Fade", 999, {5.8f, 0.62f});
  back->color = nw::Color{0.f, 0.f, 0.f, 0.55f};
  return obj;
}
