#pragma once
// The SDL back-end as a whole: window, renderer, audio, input and the frame loop around an engine.
//
//   nw::SceneManager::Register("Loading", BuildLoading);   // the game's scenes, before Init
//   nw::sdl::App app;
//   nw::sdl::AppOptions options;
//   options.firstSceneIndex = 0;                           // or firstScene = "Loading"
//   if (!app.Init(options)) return 1;
//   int code = app.Run();
//   app.Shutdown();
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/event_pump.h"
#include "platform/sdl/renderer_choice.h"

struct SDL_Window;
struct SDL_Renderer;

namespace nw {
class Engine;
class AudioDevice;
}  // namespace nw

namespace nw::sdl {

class SceneRenderer;
class SdlAudioDevice;

struct AppOptions {
  std::string firstScene;    // loaded at the end of Init (must be registered)
  int firstSceneIndex = -1;  // or the scene at this build index (SceneManager::SetBuildScenes)
  std::string title = "Nectar Whirl";
  int width = 480, height = 854;               // window size in points (portrait reference size)
  double quitAfter = -1;                       // seconds of real time; < 0 runs until the window closes
  std::string screenshotPath;                  // a PNG of the last frame, written when the run ends
  std::string assetDir;                        // empty: $NECTARWHIRL_ASSETS, else the build's folder
  bool audio = true;                           // false: the silent device, without opening the sound card
  bool vsync = true;                           // false: only the frame cap
  double maxFps = 60;                          // the cap when there is no vsync
  RendererMode renderer = RendererMode::Auto;  // see renderer_choice.h
  // A frame that looks as the last one is neither drawn nor presented, and in software only what
  // changed is drawn again; with nothing changing the loop waits for input or the next timer.
  // False: every frame is drawn whole and presented.
  bool changesOnly = true;
};

// The pixels of the drawn frame, 0xAARRGGBB, rows from the top.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height ? pixels[size_t(y) * size_t(width) + size_t(x)] : 0;
  }
};

class App {
 public:
  App();
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Opens the window, the renderer, the fonts and the sound card (silently without one), sets
  // the device language from the environment, creates the engine and loads the first scene.
  // False (logged) when there is no video.
  bool Init(const AppOptions& options);
  // Frames until the window closes, Quit is asked or quitAfter has passed. The exit code: 0, or 1
  // when the screenshot could not be written.
  int Run();
  // Engine first (its sources stop), then audio, fonts, renderer, window and SDL. Safe to repeat.
  void Shutdown();

  // One frame of the loop: events, an engine step of the real elapsed time (clamped by the engine),
  // draw and present (what changed), then the wait for the next frame: the frame cap while
  // things move, else input or the next timer, at most kIdleStep. False once the run is over.
  bool Frame();
  static constexpr double kIdleStep = 0.05;  // under the engine's clamp: game time keeps pace
  // One frame with a given step, drawn but not presented (tests read the picture back); whole
  // unless `changesOnly`.
  void StepFrame(double delta = 1.0 / 60, bool changesOnly = false);
  // The last frame drawn again, whole, without a step.
  void DrawAgain();
  void Quit() { pump_.RequestQuit(); }

  Image ReadPixels() const;
  bool SaveScreenshot(const std::string& path) const;

  bool initialized() const { return window_ != nullptr; }
  Engine& engine() { return *engine_; }
  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  SceneRenderer& sceneRenderer() { return *sceneRenderer_; }
  EventPump& eventPump() { return pump_; }
  const Viewport& viewport() const { return viewport_; }
  // The device sounds play on: the SDL mixer, or the silent device when audio could not open.
  AudioDevice& audio();
  bool audioOpen() const { return audio_ != nullptr; }
  bool vsync() const { return vsync_; }
  // The renderer chosen and why.
  const RendererChoice& rendererChoice() const { return choice_; }

 private:
  void UpdateViewport();
  void CreateRenderer();
  void WaitForInput(double seconds);

  AppOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false;
  RendererChoice choice_;
  bool ttf_ = false;
  std::unique_ptr<SdlAudioDevice> audio_;
  std::unique_ptr<SceneRenderer> sceneRenderer_;
  std::unique_ptr<Engine> engine_;
  EventPump pump_;
  Viewport viewport_;
  unsigned long long runStart_ = 0, lastFrame_ = 0;
  double runStartGameTime_ = 0;  // the engine's unscaled time when the run began
  bool running_ = false;
  bool changesOnly_ = false;  // the draw hook's way this frame
  int quietFrames_ = 0;       // frames in a row that drew nothing
  int exitCode_ = 0;
};

}  // namespace nw::sdl
