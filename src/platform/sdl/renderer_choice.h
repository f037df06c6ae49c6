#pragma once
// Which SDL renderer a window gets. An accelerated renderer only pays when a GPU draws: on Mesa's
// software GL (llvmpipe, softpipe, swrast) it costs a core's worth of CPU, many threads and a
// hundred MB more than SDL's own software renderer, for the same pixels.
//
//   auto         the SDL_RENDER_DRIVER hint when set; else software for the offscreen and dummy
//                video drivers, without a GPU device, or when the GL driver is a rasterizer on
//                the CPU; else accelerated
//   software     SDL's software renderer
//   accelerated  the best accelerated renderer SDL has (software when none can be made)
#include <optional>
#include <string>

namespace nw::sdl {

enum class RendererMode { Auto, Software, Accelerated };

// "auto", "software" or "accelerated"; none for any other word.
std::optional<RendererMode> ParseRendererMode(const std::string& word);

// What is known when the renderer is chosen.
struct RendererFacts {
  RendererMode asked = RendererMode::Auto;
  std::string hint;         // SDL_RENDER_DRIVER, empty when unset
  std::string videoDriver;  // SDL's current video driver
  bool gpuDevice = true;    // a GPU device node exists (or this system cannot tell)
  std::string glRenderer;   // the GL driver's renderer name; empty when it was not asked or failed
};

struct RendererChoice {
  bool software = false;
  bool useHint = false;  // the accelerated path leaves the driver to the hint
  std::string why;       // for the log: "software renderer (why)"
};

RendererChoice ChooseRenderer(const RendererFacts& facts);

// llvmpipe, softpipe and swrast: GL drawn by the CPU.
bool IsSoftwareRasterizer(const std::string& glRenderer);

// False when this system surely has no GPU to draw with (Linux: no /dev/dri node, no NVIDIA device).
bool GpuDeviceExists();

// The GL renderer name of the default display, asked in a short-lived child process so that the
// GL driver's threads and memory never enter this one; empty when it cannot be asked (no GL, no
// display, no answer within a few seconds). Call before SDL_Init.
std::string ProbeGlRenderer();

}  // namespace nw::sdl
