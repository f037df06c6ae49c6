#pragma once
// Shared pieces of the SDL back-end tests: a temporary asset folder and an app on a test scene.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/engine/camera.h"
#include "platform/engine/scene.h"
#include "platform/sdl/app.h"

namespace nw::test {

// A folder removed at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nw-sdl-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) path_ = made;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path Write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

 private:
  std::filesystem::path path_;
};

// An SVG square of one colour, or split into a left and a right half.
inline std::string SquareSvg(const std::string& fill, const std::string& rightFill = "") {
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">";
  if (rightFill.empty()) {
    svg += "<rect x=\"0\" y=\"0\" width=\"64\" height=\"64\" fill=\"" + fill + "\"/>";
  } else {
    svg += "<rect x=\"0\" y=\"0\" width=\"32\" height=\"64\" fill=\"" + fill + "\"/>";
    svg += "<rect x=\"32\" y=\"0\" width=\"32\" height=\"64\" fill=\"" + rightFill + "\"/>";
  }
  return svg + "</svg>";
}

// PNG bytes of a width x height picture: its left half one colour, its right half another.
inline std::string PngBytes(int width, int height, std::uint32_t leftRgb, std::uint32_t rightRgb) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return {};
  auto fill = [s](int x, int w, std::uint32_t rgb) {
    SDL_Rect r{x, 0, w, s->h};
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb), 255));
  };
  fill(0, width / 2, leftRgb);
  fill(width / 2, width - width / 2, rightRgb);
  std::string bytes(size_t(width) * size_t(height) * 4 + 4096, '\0');
  SDL_RWops* rw = SDL_RWFromMem(bytes.data(), int(bytes.size()));
  const bool saved = rw && IMG_SavePNG_RW(s, rw, 0) == 0;
  bytes.resize(saved ? size_t(SDL_RWtell(rw)) : 0);
  if (rw) SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return bytes;
}

// A mono 16-bit PCM WAV of the given length, silent.
inline std::string WavBytes(double seconds, int rate = 8000) {
  auto u32 = [](std::uint32_t v) {
    return std::string{char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
  };
  auto u16 = [](std::uint16_t v) { return std::string{char(v & 0xff), char((v >> 8) & 0xff)}; };
  std::uint32_t frames = std::uint32_t(seconds * rate);
  std::uint32_t bytes = frames * 2;
  std::string w = "RIFF" + u32(36 + bytes) + "WAVE";
  w += "fmt " + u32(16) + u16(1) + u16(1) + u32(std::uint32_t(rate)) + u32(std::uint32_t(rate) * 2) + u16(2) +
       u16(16);
  w += "data" + u32(bytes) + std::string(bytes, '\0');
  return w;
}

// Sets an environment variable for the lifetime of the object.
class EnvScope {
 public:
  EnvScope(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      had_ = true;
      old_ = old;
    }
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvScope() {
    if (had_) {
      setenv(name_.c_str(), old_.c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  EnvScope(const EnvScope&) = delete;
  EnvScope& operator=(const EnvScope&) = delete;

 private:
  std::string name_, old_;
  bool had_ = false;
};

struct Rgb {
  int r, g, b;
};
inline Rgb RgbOf(std::uint32_t argb) {
  return {int((argb >> 16) & 0xff), int((argb >> 8) & 0xff), int(argb & 0xff)};
}
inline bool Near(Rgb a, Rgb b, int tolerance = 24) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}
inline std::ostream& operator<<(std::ostream& o, Rgb c) {
  return o << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

struct CameraSetup {
  Vec3 position{0, 0, -10};
  float orthographicSize = 5;
  Color background = Color::black();
};

// An app started on a scene made by the test: a camera and whatever the test adds.
class SdlApp : public ::testing::Test {
 protected:
  void TearDown() override { app.Shutdown(); }

  // Starts the app on a scene holding a camera and what build adds.
  void Start(std::function<void()> build, int width = 200, int height = 400,
             CameraSetup cam = CameraSetup()) {
    SceneManager::Register("SdlTestScene", [build, cam](Scene&) {
      auto* c = GameObject::Create("Main Camera");
      c->SetLocalPosition(cam.position);
      auto* camera = c->AddComponent<Camera>();
      camera->orthographicSize = cam.orthographicSize;
      camera->backgroundColor = cam.background;
      if (build) build();
    });
    sdl::AppOptions o;
    o.firstScene = "SdlTestScene";
    o.width = width;
    o.height = height;
    o.assetDir = assets.path().string();
    ASSERT_TRUE(app.Init(o));
  }

  // The pixel a world point falls on, worked out from the camera by hand.
  struct Pixel {
    int x, y;
  };
  Pixel PixelOf(Vec2 world) {
    Camera* cam = Camera::main();
    const auto& v = app.viewport();
    float ppu = float(v.drawableHeight) / (2 * cam->orthographicSize);
    Vec3 c = cam->gameObject()->position();
    return {int(std::floor(float(v.drawableWidth) / 2 + (world.x - c.x) * ppu)),
            int(std::floor(float(v.drawableHeight) / 2 - (world.y - c.y) * ppu))};
  }
  Rgb ColorAt(const sdl::Image& img, Vec2 world) {
    Pixel p = PixelOf(world);
    return RgbOf(img.At(p.x, p.y));
  }

  TempDir assets;
  sdl::App app;
};

}  // namespace nw::test
