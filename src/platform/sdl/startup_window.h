#pragma once
// A window that says the game is starting (until the game's scenes are wired in).
namespace nw::sdl {
// Returns the process exit code. quitAfter < 0 runs until the window is closed.
int RunStartupWindow(double quitAfter, const char* screenshotPath);
}  // namespace nw::sdl
