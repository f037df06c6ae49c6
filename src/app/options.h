#pragma once
// Command-line options of the nectarwhirl executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct LaunchOptions {
  std::string dataDir;                // --data-dir: the stored settings folder
  int level = 0;                      // --level: 0 when not given
  std::optional<std::uint32_t> seed;  // --seed
  double quitAfter = -1;              // --quit-after: < 0 runs until closed
  std::string screenshot;             // --screenshot: PNG of the last frame
  bool verbose = false;               // --verbose: the game's debug log on standard error
  std::string server;                 // --server: the maker's server for this run (http or https)
  std::string devScene;               // --dev-scene: a developer test scene instead of the game
  bool fps = false;                   // --fps: the frame-rate read-out in the window's corner
  bool lessons = true;                // --no-lessons: the tutorial levels skip their lessons
  std::string purchase;               // --purchase: how the local store answers (see --help)
  std::string clock;              // --clock: the local clock's start ("+HOURS" from now, at most a century)
  std::string renderer = "auto";  // --renderer: auto, software or accelerated
};

struct ParseResult {
  bool run = true;  // false: exit with exitCode, printing message (to stdout when exitCode is 0)
  int exitCode = 0;
  std::string message;
};

ParseResult ParseOptions(const std::vector<std::string>& args, LaunchOptions& out);
const char* HelpText();

// The options of this run, for the game to read once it starts.
const LaunchOptions& Launch();
void SetLaunch(LaunchOptions options);

}  // namespace app
