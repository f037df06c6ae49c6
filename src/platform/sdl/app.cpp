#include "platform/sdl/app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/asset_dir.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/screen.h"
#include "platform/lifecycle/application.h"
#include "platform/sdl/device.h"
#include "platform/sdl/image_decoder.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/services/device_services.h"

namespace nw::sdl {
namespace {

double Seconds(unsigned long long from, unsigned long long to) {
  return double(to - from) / double(SDL_GetPerformanceFrequency());
}

bool HeadlessVideo() {
  const char* d = SDL_GetCurrentVideoDriver();
  return d && (std::strcmp(d, "offscreen") == 0 || std::strcmp(d, "dummy") == 0);
}

std::string HintText(const char* name) {
  const char* v = SDL_GetHint(name);
  return v ? v : "";
}

// The index of the render driver of that name; -1 when there is none.
int DriverIndex(const char* name) {
  const int n = SDL_GetNumRenderDrivers();
  for (int i = 0; i < n; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && SDL_strcasecmp(info.name, name) == 0) return i;
  }
  return -1;
}

}  // namespace

App::App() = default;
App::~App() {
  Shutdown();
}

AudioDevice& App::audio() {
  return audio_ ? static_cast<AudioDevice&>(*audio_) : AudioDevice::Current();
}

bool App::Init(const AppOptions& options) {
  if (window_) Shutdown();
  options_ = options;
  exitCode_ = 0;
  pump_ = EventPump();
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // The GL driver is asked before SDL starts here: its probe runs in a child process.
  RendererFacts facts;
  facts.asked = options.renderer;
  facts.hint = HintText(SDL_HINT_RENDER_DRIVER);
  const std::string videoAsked = HintText(SDL_HINT_VIDEODRIVER);
  const bool headlessAsked = SDL_strcasecmp(videoAsked.c_str(), "offscreen") == 0 ||
                             SDL_strcasecmp(videoAsked.c_str(), "dummy") == 0;
  if (facts.asked == RendererMode::Auto && facts.hint.empty() && !headlessAsked) {
    facts.gpuDevice = GpuDeviceExists();
    if (facts.gpuDevice) facts.glRenderer = ProbeGlRenderer();
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    Log::Errorf("video: SDL could not start ({})", SDL_GetError());
    return false;
  }

  if (const char* video = SDL_GetCurrentVideoDriver()) facts.videoDriver = video;
  choice_ = ChooseRenderer(facts);
  // Software drawing presents straight from the window's pixels: without this SDL would present
  // them through the system's GL stack (a CPU rasterizer when headless), slower and far larger.
  if (choice_.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

  int w = std::max(1, options.width), h = std::max(1, options.height);
  SDL_Rect usable;
  if (!HeadlessVideo() && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.w > 0) {
    // A small desktop: the same shape, inside nine tenths of it.
    double fit = std::min({1.0, 0.9 * usable.h / h, 0.9 * usable.w / w});
    w = std::max(1, int(w * fit));
    h = std::max(1, int(h * fit));
  }
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    Log::Errorf("video: no window ({})", SDL_GetError());
    SDL_Quit();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 120, 200);
  CreateRenderer();
  InstallImageDecoder();
  if (!renderer_) {
    Log::Errorf("video: no renderer ({})", SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
    return false;
  }

  ttf_ = TTF_Init() == 0;
  if (!ttf_) Log::Errorf("text: SDL_ttf could not start ({}); texts are not drawn", TTF_GetError());
  if (!options.assetDir.empty()) SetAssetDir(options.assetDir);
  Log::Debugf("assets: {}", AssetDir().string());
  sceneRenderer_ = std::make_unique<SceneRenderer>(renderer_);

  if (options.audio) {
    audio_ = SdlAudioDevice::Open();
    if (audio_) AudioDevice::SetCurrent(audio_.get());
  }
  ApplyDeviceLanguage();

  engine_ = std::make_unique<Engine>();
  DeviceServices::Instance().opener = [](const std::string& url) { return OpenURL(url); };
  engine_->drawHook = [this] {
    const SDL_Rect view{viewport_.viewX, viewport_.viewY, viewport_.ViewWidth(), viewport_.ViewHeight()};
    SDL_RenderSetViewport(renderer_, &view);
    sceneRenderer_->Draw(*engine_,
                         changesOnly_ ? SceneRenderer::Redraw::Changes : SceneRenderer::Redraw::Whole);
    SDL_RenderSetViewport(renderer_, nullptr);  // screenshots read the whole window
  };
  UpdateViewport();
  if (options.firstSceneIndex >= 0) {
    SceneManager::LoadScene(options.firstSceneIndex);
  } else if (!options.firstScene.empty()) {
    if (!SceneManager::IsRegistered(options.firstScene)) {
      Log::Errorf("start: scene {} is not registered", options.firstScene);
    } else {
      SceneManager::LoadScene(options.firstScene);
    }
  }
  return true;
}

void App::CreateRenderer() {
  vsync_ = false;
  if (!choice_.software) {
    const Uint32 flags = SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    const std::string hint = HintText(SDL_HINT_RENDER_DRIVER);
    auto make = [&](Uint32 f) -> SDL_Renderer* {
      // The hint names the driver unless it names the software one, which the choice overrode.
      if (choice_.useHint || (!hint.empty() && SDL_strcasecmp(hint.c_str(), "software") != 0))
        return SDL_CreateRenderer(window_, -1, f);
      const int n = SDL_GetNumRenderDrivers();
      for (int i = 0; i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) != 0 || !info.name ||
            SDL_strcasecmp(info.name, "software") == 0)
          continue;
        if (SDL_Renderer* r = SDL_CreateRenderer(window_, i, f)) return r;
      }
      return nullptr;
    };
    renderer_ = make(flags);
    if (!renderer_ && options_.vsync) renderer_ = make(SDL_RENDERER_ACCELERATED);
    if (!renderer_) {
      Log::Debugf("video: no accelerated renderer ({}), drawing in software", SDL_GetError());
      choice_.software = true;
      choice_.why = "no accelerated renderer could be made";
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, DriverIndex("software"), SDL_RENDERER_SOFTWARE);
  if (!renderer_) return;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    // The software renderer reports vsync but does not wait for the display.
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && SDL_strcasecmp(info.name, "software") != 0;
    Log::Debugf("video: {} renderer{} ({})", info.name, vsync_ ? " with vsync" : "", choice_.why);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void App::UpdateViewport() {
  if (!window_ || !renderer_) return;
  SDL_GetWindowSize(window_, &viewport_.windowWidth, &viewport_.windowHeight);
  int dw = 0, dh = 0;
  if (SDL_GetRendererOutputSize(renderer_, &dw, &dh) != 0 || dw <= 0 || dh <= 0) {
    dw = viewport_.windowWidth;
    dh = viewport_.windowHeight;
  }
  viewport_.drawableWidth = std::max(1, dw);
  viewport_.drawableHeight = std::max(1, dh);
  // The camera keeps its height; a wider window than the reference shape sees more of the world
  // to the sides. A narrower one shows the reference shape across its width, centred, with bars
  // above and below, so that the whole view still fits.
  const long long shapeW = std::max(1, options_.width), shapeH = std::max(1, options_.height);
  const long long w = viewport_.drawableWidth, h = viewport_.drawableHeight;
  viewport_.viewX = 0;
  viewport_.viewY = 0;
  viewport_.viewWidth = int(w);
  viewport_.viewHeight = int(h);
  if (w * shapeH < shapeW * h) {
    viewport_.viewHeight = int(std::clamp(w * shapeH / shapeW, 1LL, h));
    viewport_.viewY = int(h - viewport_.viewHeight) / 2;
  }
  Screen::SetSize(viewport_.viewWidth, viewport_.viewHeight);
}

void App::StepFrame(double delta, bool changesOnly) {
  if (!engine_) return;
  pump_.Pump(viewport_);
  if (pump_.TakeRenderReset()) sceneRenderer_->DropCaches();
  UpdateViewport();
  changesOnly_ = changesOnly;
  engine_->Step(delta);
  changesOnly_ = false;
}

void App::DrawAgain() {
  if (!sceneRenderer_) return;
  const SDL_Rect view{viewport_.viewX, viewport_.viewY, viewport_.ViewWidth(), viewport_.ViewHeight()};
  SDL_RenderSetViewport(renderer_, &view);
  sceneRenderer_->DrawAgain();
  SDL_RenderSetViewport(renderer_, nullptr);
}

void App::WaitForInput(double seconds) {
  const int ms = int(std::ceil(seconds * 1000));
  if (ms <= 0) return;
  // Without a display there is no input to wait for, and SDL would poll for it every millisecond.
  if (HeadlessVideo()) {
    SDL_Delay(Uint32(ms));
  } else {
    SDL_WaitEventTimeout(nullptr, ms);
  }
}

bool App::Frame() {
  if (!engine_) return false;
  unsigned long long now = SDL_GetPerformanceCounter();
  if (!running_) {
    running_ = true;
    runStart_ = now;
    lastFrame_ = now - SDL_GetPerformanceFrequency() / 60;
    runStartGameTime_ = engine_->unscaledTime;
    quietFrames_ = 0;
  }
  double delta = Seconds(lastFrame_, now);
  lastFrame_ = now;

  pump_.Pump(viewport_);
  if (pump_.TakeRenderReset()) sceneRenderer_->DropCaches();
  const bool exposed = pump_.TakeExposed();
  UpdateViewport();  // every frame: a move to a denser display changes pixels, not points
  changesOnly_ = options_.changesOnly;
  engine_->Step(delta);  // draws through the hook
  changesOnly_ = false;

  // Counted in game time, which a slow frame clamps: a shot at N seconds shows the same moment
  // of the game on a busy machine as on a quiet one.
  bool timeUp = options_.quitAfter >= 0 && engine_->unscaledTime - runStartGameTime_ >= options_.quitAfter;
  bool last = pump_.quitRequested() || DeviceServices::Instance().quitRequested || timeUp;
  const bool software = choice_.software;
  const SceneRenderer::Damage& damage = sceneRenderer_->damage();
  const bool drawn = damage.drawn;
  // An accelerated renderer's back buffer holds nothing certain once presented: a picture wanted
  // from a frame that was not drawn is drawn again. Software keeps the window's pixels.
  if (!drawn && !software && (exposed || (last && !options_.screenshotPath.empty()))) DrawAgain();
  if (last && !options_.screenshotPath.empty() && !SaveScreenshot(options_.screenshotPath)) exitCode_ = 1;
  // A window shown again or moved on screen gets every pixel, not only the changed rectangles.
  if (!exposed && damage.drawn && !damage.whole && !damage.rects.empty()) {
    SDL_RenderFlush(renderer_);
    SDL_UpdateWindowSurfaceRects(window_, damage.rects.data(), int(damage.rects.size()));
  } else if (damage.drawn || exposed) {
    SDL_RenderPresent(renderer_);
  }
  quietFrames_ = drawn ? 0 : quietFrames_ + 1;

  // While things move: without vsync, cap the rate; with it, a looser cap for when it does not
  // hold the frame (a hidden or minimized window, or a frame not presented). At rest: the next
  // input, timer or idle step, whichever comes first.
  double frameTime = Seconds(now, SDL_GetPerformanceCounter());
  if (last) return false;
  if (options_.changesOnly && quietFrames_ >= 2 && pump_.activeTouches() == 0) {
    const Engine& e = *engine_;
    const double due = engine_->scheduler().SecondsToNextDue(e.time, e.unscaledTime, e.timeScale);
    const double cap = options_.maxFps > 0 ? 1.0 / options_.maxFps : 0;
    const double step = std::max(cap, std::min({kIdleStep, engine_->maxDeltaTime / 2, due}));
    WaitForInput(step - frameTime);
    return true;
  }
  double fps = vsync_ && drawn ? options_.maxFps * 2 : options_.maxFps;
  double target = fps > 0 ? 1.0 / fps : 0;
  if (frameTime < target) SDL_Delay(Uint32((target - frameTime) * 1000));
  return true;
}

int App::Run() {
  if (!engine_) return 1;
  running_ = false;
  std::uint64_t frames = 0;
  while (Frame()) ++frames;
  Log::Debugf("run: {} frames in {:.2f} s", frames + 1, Seconds(runStart_, SDL_GetPerformanceCounter()));
  running_ = false;
  return exitCode_;
}

Image App::ReadPixels() const {
  Image img;
  if (!renderer_) return img;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return img;
  img.width = w;
  img.height = h;
  img.pixels.assign(size_t(w) * size_t(h), 0);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, img.pixels.data(), w * 4) != 0) {
    Log::Errorf("read pixels: {}", SDL_GetError());
    return Image{};
  }
  return img;
}

bool App::SaveScreenshot(const std::string& path) const {
  Image img = ReadPixels();
  if (img.pixels.empty()) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img.pixels.data(), img.width, img.height, 32,
                                                      img.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    Log::Errorf("screenshot: {}", SDL_GetError());
    return false;
  }
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) Log::Errorf("screenshot: cannot write {} ({})", path, IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

void App::Shutdown() {
  // A phone reports the focus loss before it ends the game; the desktop does it here.
  if (engine_) Application::SetFocus(false);
  DeviceServices::Instance().opener = nullptr;
  engine_.reset();  // scene objects go first: their audio sources stop
  Input::Clear();
  if (audio_) {
    if (&AudioDevice::Current() == audio_.get()) AudioDevice::SetCurrent(nullptr);
    audio_.reset();
  }
  sceneRenderer_.reset();
  if (!options_.assetDir.empty()) SetAssetDir({});
  if (ttf_) TTF_Quit();
  ttf_ = false;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
  }
  running_ = false;
}

}  // namespace nw::sdl
