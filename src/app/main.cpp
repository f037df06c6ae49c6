// The nectarwhirl executable.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sdl/startup_window.h"

int main(int argc, char** argv) {
  double quitAfter = -1;
  const char* screenshot = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::printf(
          "Usage: nectarwhirl [options]\n"
          "  --quit-after SECONDS   run for SECONDS, then exit 0\n"
          "  --screenshot FILE      with --quit-after: save a PNG of the last frame\n"
          "  --help                 this text\n");
      return 0;
    } else if (a == "--quit-after" && i + 1 < argc) {
      quitAfter = std::atof(argv[++i]);
    } else if (a == "--screenshot" && i + 1 < argc) {
      screenshot = argv[++i];
    } else {
      std::fprintf(stderr, "nectarwhirl: unknown option %s (see --help)\n", a.c_str());
      return 2;
    }
  }
  return nw::sdl::RunStartupWindow(quitAfter, screenshot);
}
