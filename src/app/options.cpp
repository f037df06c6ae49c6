/*
 * Turns the command line into a LaunchOptions record and keeps one process-wide copy of it.
 * ParseOptions goes through the words from left to right, checks each value before storing it and
 * returns at the first one it refuses, with the message and exit code that main prints and
 * returns. On success main acts on the record itself, then passes it to SetLaunch; until then
 * Launch gives the defaults.
 */
#include "app/options.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "pieces/dev_test_scenes.h"
#include "platform/net/web_request.h"

namespace app {
namespace {

LaunchOptions g_launch;

// A century: far enough for any try of the daily gift, near enough that the clock's ticks
// (and every reward time stored from them) stay far inside their 64 bits.
constexpr int kMaxClockHours = 100 * 366 * 24;

// The whole word must be a number: from_chars stops at the x of "12x", so ptr falls short of end
// and the word is refused, but out already holds 12. Callers therefore parse into a local. Spaces
// and a leading plus are refused too, and a number too large for T comes back as an error in ec.
template <class T>
bool ParseInteger(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

// Unlike ParseInteger, this writes out only on success, so a caller may pass the final field
// directly. strtod also reads "inf" and "nan" and turns "1e999" into infinity; the isfinite test
// refuses all three.
bool ParseSeconds(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v) || v < 0) return false;
  out = v;
  return true;
}

// The message carries no newline, because main adds one after any result with a nonzero exit code.
ParseResult Fail(std::string message) {
  return {false, 2, "nectarwhirl: " + message + " (see --help)"};
}

}  // namespace

const char* HelpText() {
  return "Usage: nectarwhirl [options]\n"
         "  --data-dir DIR         keep the stored settings in DIR\n"
         "                         (default: $NECTARWHIRL_DATA_DIR, else ~/.local/share/nectarwhirl)\n"
         "  --level N              open level N at once (1 and up), past the first screens\n"
         "  --seed S               seed the random numbers with S (0 to 4294967295)\n"
         "  --quit-after SECONDS   run for SECONDS of game time, then exit 0\n"
         "  --screenshot FILE      save a PNG of the last frame when the run ends\n"
         "  --server URL           use the maker's server at URL (http:// or https://) for this run\n"
         "  --purchase OUTCOME     the local store's answer to every purchase: complete, fail,\n"
         "                         cancel, defer, twice (the same transaction delivered twice),\n"
         "                         late (delivered 5 s later), or restore (restores at start)\n"
         "  --clock +HOURS         run the local clock HOURS ahead of the system's (daily gift)\n"
         "  --verbose              write the game's log (debug lines too) to standard error\n"
         "  --renderer MODE        auto (default: SDL's software renderer unless a GPU draws),\n"
         "                         software or accelerated; SDL_RENDER_DRIVER is honoured under auto\n"
         "  --dev-scene NAME       developers only: open a test scene (demo, effect-bomb, random-color,\n"
         "                         object-editor, level-select); its log lines go to standard error\n"
         "  --fps                  show the frame rate in the top-left corner\n"
         "  --no-lessons           skip the lessons of the tutorial levels\n"
         "  --help                 this text\n"
         "Environment: NECTARWHIRL_ASSETS (asset folder), NECTARWHIRL_FONT (font file),\n"
         "LANG / LC_ALL / LC_MESSAGES (language), SDL_VIDEODRIVER, SDL_AUDIODRIVER, SDL_RENDER_DRIVER.\n";
}

// Options take effect in order: a repeated one overwrites the earlier value, and after a failure
// out keeps what was stored before the bad word. --help ends the parse at once, so a mistake
// before it is reported and one after it is not.
ParseResult ParseOptions(const std::vector<std::string>& args, LaunchOptions& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    bool inlineValue = false;
    if (name.rfind("--", 0) == 0) {
      if (size_t eq = name.find('='); eq != std::string::npos) {
        value = name.substr(eq + 1);
        name = name.substr(0, eq);
        inlineValue = true;
      }
    }
    if (name == "--help" || name == "-h") {
      if (inlineValue) return Fail("--help takes no value");
      return {false, 0, HelpText()};
    }
    if (name == "--verbose") {
      if (inlineValue) return Fail("--verbose takes no value");
      out.verbose = true;
      continue;
    }
    if (name == "--fps") {
      if (inlineValue) return Fail("--fps takes no value");
      out.fps = true;
      continue;
    }
    if (name == "--no-lessons") {
      if (inlineValue) return Fail("--no-lessons takes no value");
      out.lessons = false;
      continue;
    }
    // An option with a value needs its name here and a branch below: without this entry it is
    // refused as unknown, without the branch its value is read and dropped.
    bool known = name == "--data-dir" || name == "--level" || name == "--seed" || name == "--quit-after" ||
                 name == "--screenshot" || name == "--server" || name == "--dev-scene" ||
                 name == "--purchase" || name == "--clock" || name == "--renderer";
    if (!known) return Fail("unknown option " + args[i]);
    if (!inlineValue) {
      if (i + 1 >= args.size()) return Fail(name + " needs a value");
      // The next word is taken as it stands, even if it begins with dashes; the increment keeps
      // the loop from reading it again as an option.
      value = args[++i];
    }
    if (name == "--data-dir") {
      if (value.empty()) return Fail("--data-dir needs a folder");
      out.dataDir = value;
    } else if (name == "--level") {
      int level = 0;
      // Zero is refused because main takes a level above 0 to mean that one was asked for.
      if (!ParseInteger(value, level) || level < 1)
        return Fail("--level needs a level number, not \"" + value + "\"");
      out.level = level;
    } else if (name == "--seed") {
      // The 32-bit unsigned type sets the range: 4294967296 overflows and "-1" does not parse.
      std::uint32_t seed = 0;
      if (!ParseInteger(value, seed))
        return Fail("--seed needs a number from 0 to 4294967295, not \"" + value + "\"");
      out.seed = seed;
    } else if (name == "--quit-after") {
      if (!ParseSeconds(value, out.quitAfter))
        return Fail("--quit-after needs seconds, not \"" + value + "\"");
    } else if (name == "--screenshot") {
      if (value.empty()) return Fail("--screenshot needs a file");
      out.screenshot = value;
    } else if (name == "--dev-scene") {
      // main looks the scene up again by this same name, so only names SceneOf knows are stored.
      if (!dev_test_scenes::SceneOf(value))
        return Fail(
            "--dev-scene needs demo, effect-bomb, random-color, object-editor or level-select, not \"" +
            value + "\"");
      out.devScene = value;
    } else if (name == "--server") {
      if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0)
        return Fail("--server needs an http:// or https:// address, not \"" + value + "\"");
      if (!nw::WebRequests::IsWebAddress(value))
        return Fail("--server needs an address with a host and no spaces or control characters, not \"" +
                    value + "\"");
      out.server = value;
    } else if (name == "--purchase") {
      static const char* const kWords[] = {"complete", "fail", "cancel", "defer", "twice", "late", "restore"};
      bool ok = false;
      for (const char* w : kWords) ok |= value == w;
      if (!ok)
        return Fail("--purchase needs complete, fail, cancel, defer, twice, late or restore, not \"" + value +
                    "\"");
      out.purchase = value;
    } else if (name == "--renderer") {
      if (value != "auto" && value != "software" && value != "accelerated")
        return Fail("--renderer needs auto, software or accelerated, not \"" + value + "\"");
      out.renderer = value;
    } else if (name == "--clock") {
      double hours = 0;
      // The size test comes first, so value[0] and the text after it exist. "+36" gives 36 hours,
      // while "+-5" fails in ParseSeconds as negative.
      if (value.size() < 2 || value[0] != '+' || !ParseSeconds(value.substr(1), hours) ||
          hours > kMaxClockHours)
        return Fail(fmt::format("--clock needs +HOURS from 0 to {}, not \"{}\"", kMaxClockHours, value));
      // Stored with its plus sign, since main skips one character before reading the hours again.
      out.clock = value;
    }
  }
  return {};
}

// The reference is to the shared record, so a later SetLaunch changes what its holders see.
const LaunchOptions& Launch() {
  return g_launch;
}
// Taken by value, so main can go on reading its own record after the call.
void SetLaunch(LaunchOptions options) {
  g_launch = std::move(options);
}

}  // namespace app
