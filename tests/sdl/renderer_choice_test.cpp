// The renderer a window gets: accelerated only where a GPU draws, the option and the hint first.
#include "platform/sdl/renderer_choice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

namespace {

using nw::sdl::ChooseRenderer;
using nw::sdl::RendererFacts;
using nw::sdl::RendererMode;

TEST(RendererChoice, SoftwareUnlessAGpuDrawsAndTheOptionOrHintDecideFirst) {
  struct Case {
    const char* name;
    RendererFacts facts;
    bool software;
    bool useHint;
    const char* why;
  };
  const RendererFacts x11{RendererMode::Auto, "", "x11", true, "Mesa Intel(R) UHD Graphics 620"};
  auto with = [&](auto change) {
    RendererFacts f = x11;
    change(f);
    return f;
  };
  const Case cases[] = {
      {"a real GPU", x11, false, false, "the GL driver is Mesa Intel(R) UHD Graphics 620"},
      {"llvmpipe", with([](auto& f) { f.glRenderer = "llvmpipe (LLVM 15.0.6, 256 bits)"; }), true, false,
       "the GL driver draws on the CPU: llvmpipe (LLVM 15.0.6, 256 bits)"},
      {"softpipe", with([](auto& f) { f.glRenderer = "softpipe"; }), true, false, "draws on the CPU"},
      {"swrast", with([](auto& f) { f.glRenderer = "Software Rasterizer (swrast)"; }), true, false,
       "draws on the CPU"},
      {"no GPU device", with([](auto& f) { f.gpuDevice = false, f.glRenderer.clear(); }), true, false,
       "no GPU device"},
      {"offscreen", with([](auto& f) { f.videoDriver = "offscreen"; }), true, false,
       "offscreen video driver"},
      {"dummy", with([](auto& f) { f.videoDriver = "dummy"; }), true, false, "dummy video driver"},
      {"GL not answering", with([](auto& f) { f.glRenderer.clear(); }), false, false, "could not be asked"},
      {"the hint asks for software", with([](auto& f) { f.hint = "software"; }), true, false,
       "SDL_RENDER_DRIVER=software"},
      {"the hint names a GL driver on llvmpipe",
       with([](auto& f) { f.hint = "opengles2", f.glRenderer = "llvmpipe"; }), false, true,
       "SDL_RENDER_DRIVER=opengles2"},
      {"the option asks for software on a GPU", with([](auto& f) { f.asked = RendererMode::Software; }), true,
       false, "--renderer software"},
      {"the option asks for acceleration offscreen",
       with([](auto& f) { f.asked = RendererMode::Accelerated, f.videoDriver = "offscreen"; }), false, false,
       "--renderer accelerated"},
      {"the option wins over the hint",
       with([](auto& f) { f.asked = RendererMode::Accelerated, f.hint = "software"; }), false, false,
       "--renderer accelerated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nw::sdl::RendererChoice choice = ChooseRenderer(c.facts);
    EXPECT_EQ(choice.software, c.software);
    EXPECT_EQ(choice.useHint, c.useHint);
    EXPECT_NE(choice.why.find(c.why), std::string::npos) << choice.why;
  }
}

TEST(RendererChoice, OnlyTheThreeModeWordsAreModes) {
  EXPECT_EQ(nw::sdl::ParseRendererMode("auto"), RendererMode::Auto);
  EXPECT_EQ(nw::sdl::ParseRendererMode("software"), RendererMode::Software);
  EXPECT_EQ(nw::sdl::ParseRendererMode("accelerated"), RendererMode::Accelerated);
  for (const char* word : {"", "Software", "gpu", "opengl"}) EXPECT_FALSE(nw::sdl::ParseRendererMode(word));
}

int Threads() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
  return -1;
}

// The GL driver is asked in a child: whatever it answers, its threads never start here.
TEST(RendererChoice, TheGlProbeLeavesThisProcessAsItWas) {
  const int before = Threads();
  const auto start = std::chrono::steady_clock::now();
  const std::string name = nw::sdl::ProbeGlRenderer();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(Threads(), before) << name;
  EXPECT_LT(seconds, 5.0);  // the probe gives up after 3 s
}

}  // namespace
