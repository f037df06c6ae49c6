/*
 * Settles whether a window gets SDL's software renderer or an accelerated one, and gathers two of
 * the facts behind that decision. ChooseRenderer touches no system state: it weighs a filled
 * RendererFacts and returns the choice with a reason for the log. GpuDeviceExists looks for device
 * nodes, and ProbeGlRenderer has a forked child create a GL context and send the driver's name
 * back through a pipe. An empty name stands for every way the probe can fail.
 */
#include "platform/sdl/renderer_choice.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>

#if defined(__unix__)
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace nw::sdl {
namespace {

std::string Lower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

constexpr int kProbeMilliseconds = 3000;

}  // namespace

std::optional<RendererMode> ParseRendererMode(const std::string& word) {
  if (word == "auto") return RendererMode::Auto;
  if (word == "software") return RendererMode::Software;
  if (word == "accelerated") return RendererMode::Accelerated;
  return std::nullopt;
}

bool IsSoftwareRasterizer(const std::string& glRenderer) {
  const std::string name = Lower(glRenderer);
  for (const char* soft : {"llvmpipe", "softpipe", "swrast"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

// The first matching test wins, so the order is the priority: the explicit mode, then the hint,
// then what was found out about the system.
RendererChoice ChooseRenderer(const RendererFacts& f) {
  if (f.asked == RendererMode::Software) return {true, false, "asked for by --renderer software"};
  if (f.asked == RendererMode::Accelerated) return {false, false, "asked for by --renderer accelerated"};
  if (!f.hint.empty()) {
    if (SDL_strcasecmp(f.hint.c_str(), "software") == 0) return {true, false, "SDL_RENDER_DRIVER=software"};
    return {false, true, "SDL_RENDER_DRIVER=" + f.hint};
  }
  const std::string video = Lower(f.videoDriver);
  if (video == "offscreen" || video == "dummy")
    return {true, false, "the " + video + " video driver has no GPU behind it"};
  if (!f.gpuDevice) return {true, false, "no GPU device on this system"};
  if (IsSoftwareRasterizer(f.glRenderer))
    return {true, false, "the GL driver draws on the CPU: " + f.glRenderer};
  // An unanswered probe still leaves the choice accelerated, since a GPU device was reported
  // above.
  if (f.glRenderer.empty()) return {false, false, "the GL driver could not be asked"};
  return {false, false, "the GL driver is " + f.glRenderer};
}

bool GpuDeviceExists() {
#if defined(__linux__)
  std::error_code ec;
  // With the error code, a missing /dev/dri gives an empty loop instead of an exception, and the
  // NVIDIA nodes are tried next.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = entry.path().filename().string();
    // rfind from position 0 is a prefix test: "card0" and "renderD128" match, "by-path" does not.
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
  }
  return std::filesystem::exists("/dev/nvidia0", ec) || std::filesystem::exists("/dev/nvidiactl", ec);
#else
  return true;
#endif
}

std::string ProbeGlRenderer() {
#if defined(__unix__)
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return {};
  }
  if (pid == 0) {
    // The child: a hidden window with a GL context, its renderer's name down the pipe, and out
    // without any clean-up (the display server drops the connection).
    close(fds[0]);
    std::string name;
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
      SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      SDL_GLContext context = w ? SDL_GL_CreateContext(w) : nullptr;
      using GetString = const unsigned char* (*)(unsigned);
      auto getString = context ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
      const unsigned char* text = getString ? getString(0x1F01) : nullptr;  // GL_RENDERER
      if (text) name = reinterpret_cast<const char*>(text);
    }
    size_t written = 0;
    while (written < name.size()) {
      const ssize_t n = write(fds[1], name.data() + written, name.size() - written);
      if (n <= 0) break;
      written += size_t(n);
    }
    // _exit skips the exit handlers and stdio buffers inherited from the parent, which exit would
    // run and flush a second time.
    _exit(0);
  }
  // While the parent held this end open, read would not report end of file after the child exits.
  close(fds[1]);
  std::string out;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kProbeMilliseconds);
  bool ended = false;
  while (!ended) {
    // Recomputed on each pass, so interruptions and partial reads do not extend the limit: after
    // 1200 ms, poll gets at most 1800.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    const int ready = poll(&p, 1, int(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    std::array<char, 256> buf;
    const ssize_t n = read(fds[0], buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ended = true;
    } else if (out.size() < 4096) {
      // Past the cap, input is still read but dropped, so the child cannot block on a full pipe;
      // out holds at most 4095 + 256 = 4351 bytes.
      out.append(buf.data(), size_t(n));
    }
  }
  close(fds[0]);
  // Without end of file the name may be cut short, so it is discarded; the kill also keeps waitpid
  // below from waiting on a stuck driver.
  if (!ended) {
    kill(pid, SIGKILL);
    out.clear();
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return out;
#else
  return {};
#endif
}

}  // namespace nw::sdl
