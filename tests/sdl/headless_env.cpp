// These tests run SDL headless whoever starts them: offscreen video, dummy audio, the software
// renderer (values already in the environment win). SDL's system libraries leak a few bytes that
// are not ours, so leak detection is off in this test program only.
#include <cstdlib>

extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}

namespace {

struct HeadlessSdl {
  HeadlessSdl() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
  }
} g_headless;

}  // namespace
