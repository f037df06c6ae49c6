// nectarwhirl-level rate FILE [N|N-M] --seeds K [--jobs J] [--player hint|goal|random]
#include "rate_command.h"

#include <fmt/format.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "command.h"
#include "headless_play.h"
#include "level/level_file.h"
#include "level/level_read_error.h"
#include "level_choice.h"
#include "platform/audio/asset_dir.h"
#include "platform/audio/audio_clip.h"
#include "platform/json/json_node.h"
#include "players.h"

namespace level_tool {

const char* const kRateUsage =
    "usage: nectarwhirl-level rate FILE [N|N-M] --seeds K [--jobs J] [--player hint|goal|random]\n"
    "\n"
    "Plays each level of the whole level file FILE (all of them, level N, or levels N to M)\n"
    "K times by a player, from seeds 1 to K, headless, J runs at a time (default: one per\n"
    "processor), and prints a line per level:\n"
    "  level  mode  won  moves-left  score  stars  losses\n"
    "won: the runs won of K; moves-left: the median moves left on a win (before the bonus);\n"
    "score and stars: the medians over every run; losses: out of moves, no move (no reshuffle\n"
    "found one), frozen (a turn that did not come to rest) and error (a crash, an exception, a\n"
    "board whose pieces and cells disagree).\n"
    "The players (all deterministic for a seed):\n"
    "  hint    (default) the game's own move hint: the first move it finds\n"
    "  goal    of the legal moves (swaps, special pairs, 2x2 squares) the one that leaves the\n"
    "          least of the level's goal once its turn has settled, tried on a copy of the game\n"
    "          (orders taken, boss health, crackers, ice and popsicles), ties by the score\n"
    "  random  a legal move drawn uniformly, from a generator seeded by the seed\n"
    "\n"
    "exit status: 0 every run played to its end, 1 a run broke (frozen or error) or FILE could\n"
    "             not be read, 2 bad arguments\n";

namespace {

// A run may take this long in real time before it counts as frozen.
constexpr unsigned kRunSecondsLimit = 300;
// Bounds a level whose turns each settle but which never ends by itself; the time limit alone
// would let it run on for minutes.
constexpr int kMaxTurns = 1000;

// The outcome words are also the keys of the losses column. A new one has to be added to the list
// in RunRate that prints it, and to Broken if it should fail the command.
struct RunResult {
  std::string mode;
  std::string outcome;  // "won", "out of moves", "no move", "frozen", "error"
  std::string detail;   // for errors
  int movesLeft = 0;
  int score = 0;
  int stars = 0;
};

// Tells a run that went wrong from one that was merely lost. Only the former is reported on stderr
// and turns the exit status to 1.
bool Broken(const RunResult& r) {
  return r.outcome == "frozen" || r.outcome == "error";
}

// A mode word outside the table is shown as it stands, and an empty one as "?". The longest short
// name, "clear juice", just fills the 11 characters of the table's mode column.
std::string ModeName(const std::string& word) {
  static const std::map<std::string, std::string> names{{"order_fulfillment", "order"},
                                                        {"boss_battle", "boss"},
                                                        {"popsicle", "popsicle"},
                                                        {"clear_juice", "clear juice"}};
  auto it = names.find(word);
  return it == names.end() ? (word.empty() ? "?" : word) : it->second;
}

// Counts the thresholds reached, and an equal score reaches one: with 1000, 2000 and 3000, a score
// of 2000 gives 2 stars. Without thresholds there are no stars.
int StarsOf(int score) {
  if (!Contance::SCORES) return 0;
  int n = 0;
  for (int threshold : *Contance::SCORES)
    if (score >= threshold) ++n;
  return n;
}

// One level played by the player from one seed, in this process, which ends after it: the
// session is left standing rather than torn down.
RunResult PlayOnce(const std::vector<std::string>& levels, int level, std::uint32_t seed, PlayerKind kind) {
  RunResult r;
  PlaySession& session = *new PlaySession(GamePlayScene::TextsSource(levels), level, seed);
  Player player(kind, seed);
  // Set ahead of the failure test, so that an error result carries its mode too.
  r.mode = ModeName(Contance::MODE);
  if (!session.failure().empty()) {
    r.outcome = "error";
    r.detail = session.failure();
    return r;
  }
  for (int turn = 0; turn < kMaxTurns && !session.Over() && !session.Frozen(); ++turn) {
    std::string why;
    const auto move = player.Choose(session, why);
    if (!move) break;
    session.Swap(session.Cell(move->from), session.Cell(move->to));
  }
  // The stuck state and the moves left are taken before RunOutEnd, so that they describe the board
  // as the player left it and not what the end of the level made of it.
  const bool noMove = session.NoMoveLeft();
  r.movesLeft = GameManager::MOVE;
  if (!session.Frozen()) session.RunOutEnd();
  r.score = Contance::SCORE;
  r.stars = StarsOf(r.score);
  // The order of these tests decides what a run counts as. Frozen and a broken board come first
  // and outrank even a win, so a won level whose board is inconsistent is still an error.
  if (session.Frozen()) {
    r.outcome = "frozen";
    r.detail = fmt::format("the board did not come to rest ({} moves left)", r.movesLeft);
  } else if (std::string broken = session.BrokenInvariant(); !broken.empty()) {
    r.outcome = "error";
    r.detail = broken;
  } else if ((noMove || session.NoMoveLeft()) && !Contance::GAME_WIN) {
    // Tested ahead of "out of moves", so a level that is over but was also stuck counts as stuck.
    // Both the state before RunOutEnd and the one after it count.
    r.outcome = "no move";
  } else if (Contance::GAME_WIN) {
    r.outcome = "won";
  } else if (session.Over()) {
    r.outcome = "out of moves";
  } else {
    // The player found no move although the board was not over: the reshuffle should have come.
    r.outcome = "no move";
  }
  return r;
}

// Results travel from a worker to the tool as one line: fields separated by tabs.
std::string Encode(const RunResult& r) {
  // A tab or newline inside free text would shift the fields or cut the line short for Decode. The
  // outcome needs no such care, since it is one of the fixed words.
  auto clean = [](std::string s) {
    std::replace(s.begin(), s.end(), '\t', ' ');
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
  };
  // The order of the fields is the contract with Decode, which reads them by position. Detail
  // comes last because it may be empty.
  return fmt::format("{}\t{}\t{}\t{}\t{}\t{}\n", clean(r.mode), r.outcome, r.movesLeft, r.score, r.stars,
                     clean(r.detail));
}

// Gives none for a line with too few fields or with a number that does not parse, and the caller
// then explains the run by the worker's exit status.
std::optional<RunResult> Decode(const std::string& line) {
  std::vector<std::string> f;
  std::stringstream in(line.substr(0, line.find('\n')));
  std::string part;
  while (std::getline(in, part, '\t')) f.push_back(part);
  // Five fields are enough: getline yields no part after a final tab, so an empty detail leaves
  // five and not six. An empty mode at the start still counts as a field.
  if (f.size() < 5) return std::nullopt;
  RunResult r;
  r.mode = f[0];
  r.outcome = f[1];
  const auto moves = nw::JsonNode::ParseWholeNumber(f[2]);
  const auto score = nw::JsonNode::ParseWholeNumber(f[3]);
  const auto stars = nw::JsonNode::ParseWholeNumber(f[4]);
  if (!moves || !score || !stars) return std::nullopt;
  r.movesLeft = *moves;
  r.score = *score;
  r.stars = *stars;
  if (f.size() > 5) r.detail = f[5];
  return r;
}

// A worker: a forked copy of the tool that plays one run and writes its result to `fd`. The
// game keeps its state in statics, so every run gets a process of its own.
[[noreturn]] void Worker(int fd, const std::vector<std::string>& levels, int level, std::uint32_t seed,
                         PlayerKind player) {
  // Covers the whole run, including the time the goal player waits for its tries. Forked copies do
  // not inherit the alarm, which is why each try sets its own.
  alarm(kRunSecondsLimit);
  std::string line;
  try {
    line = Encode(PlayOnce(levels, level, seed, player));
  } catch (const std::exception& e) {
    // An exception becomes an ordinary error line, so its text reaches the user. The mode stays
    // empty here, and the table takes it from another run of the level.
    RunResult r;
    r.outcome = "error";
    r.detail = fmt::format("exception: {}", e.what());
    line = Encode(r);
  }
  size_t written = 0;
  // A write may take only part of the line, so it goes on from where it stopped. After a failure
  // the parent finds the line missing or cut.
  while (written < line.size()) {
    const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  ::close(fd);
  std::fflush(nullptr);
  // Leaves without running the exit handlers and static destructors copied from the parent. As
  // _exit does not flush stdio, that is done by hand just before.
  _exit(0);
}

struct Job {
  int level = 0;
  std::uint32_t seed = 0;
};

// The parent's record of one worker. `fd` is the read end of its pipe, closed by hand once the
// worker has finished, and `output` gathers the pieces read until then.
struct Running {
  pid_t pid = -1;
  int fd = -1;
  Job job;
  std::string output;
};

// What a worker that left no result line died of.
std::string DeathOf(int status) {
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    // The alarm set in Worker ends the process by this signal, so it is reported as a time limit
    // and not as a crash.
    if (sig == SIGALRM) return fmt::format("no end within {} s", kRunSecondsLimit);
    return fmt::format("crashed ({})", strsignal(sig));
  }
  return fmt::format("exited {} without a result", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

// Checks the form alone: "7" gives 7 to 7 and "3-5" gives 3 to 5. A reversed range such as "5-3"
// is returned as it is and refused by the caller, which also knows the number of levels.
std::optional<std::pair<int, int>> ParseRange(const std::string& text) {
  const size_t dash = text.find('-');
  if (dash == std::string::npos) {
    const auto n = nw::JsonNode::ParseWholeNumber(text);
    if (!n) return std::nullopt;
    return std::make_pair(*n, *n);
  }
  const auto a = nw::JsonNode::ParseWholeNumber(text.substr(0, dash));
  const auto b = nw::JsonNode::ParseWholeNumber(text.substr(dash + 1));
  if (!a || !b) return std::nullopt;
  return std::make_pair(*a, *b);
}

// Takes a copy, so sorting leaves the caller's list alone. An even count gives the lower of the
// middle two: for 1, 2, 3, 4 the index is (4 - 1) / 2 = 1 and the result 2, a value some run
// really had.
template <class T>
T Median(std::vector<T> v) {
  if (v.empty()) return T{};
  std::sort(v.begin(), v.end());
  return v[(v.size() - 1) / 2];
}

void Progress(bool show, size_t done, size_t total) {
  if (!show) return;
  constexpr int kWidth = 40;
  // Multiplies before dividing, since done / total alone would be 0 until the end: 3 of 8 runs
  // fill 40 * 3 / 8 = 15 places. A total of 0 shows a full bar and avoids the division.
  const int filled = total ? static_cast<int>(kWidth * done / total) : kWidth;
  std::fprintf(stderr, "\r[%s%s] %zu/%zu runs", std::string(static_cast<size_t>(filled), '#').c_str(),
               std::string(static_cast<size_t>(kWidth - filled), '.').c_str(), done, total);
  // After the last run the bar is overwritten with blanks, so the table starts on an empty line.
  if (done == total) std::fprintf(stderr, "\r%*s\r", kWidth + 30, "");
  std::fflush(stderr);
}

}  // namespace

// Works in stages: options, level texts, range, a queue with one job per level and seed, a loop
// that keeps up to `jobs` workers going, and the table. Runs finish in no fixed order, but they
// are gathered by level and reduced to counts and medians, so that order does not show in the
// figures.
int RunRate(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  // 0 stands for an option not given. As --seeds accepts only 1 and up, the test after the loop
  // can tell a missing one.
  int seeds = 0;
  // hardware_concurrency may return 0 when it cannot tell, and with 0 jobs no worker would ever
  // start.
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  PlayerKind player = PlayerKind::hint;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--player") {
      const auto kind = i + 1 < args.size() ? ParsePlayer(args[i + 1]) : std::nullopt;
      if (!kind) {
        std::fprintf(stderr, "rate: --player is hint, goal or random\n");
        return kExitUsage;
      }
      player = *kind;
      ++i;
    } else if (a == "--seeds" || a == "--jobs") {
      const auto value = i + 1 < args.size() ? nw::JsonNode::ParseWholeNumber(args[i + 1]) : std::nullopt;
      if (!value || *value < 1) {
        std::fprintf(stderr, "rate: %s needs a whole number from 1\n", a.c_str());
        return kExitUsage;
      }
      (a == "--seeds" ? seeds : jobs) = *value;
      ++i;
    } else if (a.rfind("--", 0) == 0) {
      std::fprintf(stderr, "rate: unknown option \"%s\"\n", a.c_str());
      return kExitUsage;
    } else {
      positional.push_back(a);
    }
  }
  if (positional.empty() || positional.size() > 2 || seeds < 1) {
    std::fputs(kRateUsage, stderr);
    return kExitUsage;
  }
  // Each job is a thread with its own game: far more than the cores only costs memory.
  constexpr int kMaxJobs = 64;
  if (jobs > kMaxJobs) {
    std::fprintf(stderr, "rate: --jobs %d is more than %d; running %d\n", jobs, kMaxJobs, kMaxJobs);
    jobs = kMaxJobs;
  }
  const std::string& path = positional[0];
  std::string text;
  try {
    text = LevelFile::ReadText(path);
  } catch (const LevelReadError& e) {
    std::fprintf(stderr, "rate: %s\n", e.what());
    return kExitUsage;
  }
  std::vector<std::string> levels;
  try {
    levels = LevelFile::SplitLevels(text);
  } catch (const LevelReadError& e) {
    // Ends here for text that is not JSON or not a level file. If the outer shape is right, the
    // split's own error is printed below.
    if (int status = CheckWholeFile("rate", path, text); status >= 0) return status;
    std::fprintf(stderr, "rate: %s: %s\n", path.c_str(), e.what());
    return kExitFailed;
  }
  const int count = static_cast<int>(levels.size());
  int first = 1, last = count;
  if (positional.size() == 2) {
    const auto range = ParseRange(positional[1]);
    if (!range || range->first < 1 || range->second < range->first) {
      std::fprintf(stderr, "rate: levels are N or N-M, counted from 1, not \"%s\"\n", positional[1].c_str());
      return kExitUsage;
    }
    if (range->second > count) {
      std::fprintf(stderr, "rate: %s holds %d levels, there is no level %d\n", path.c_str(), count,
                   range->second);
      return kExitUsage;
    }
    first = range->first;
    last = range->second;
  }
  // Reached only without a range, since any valid range on an empty file asks for more than 0
  // levels and was refused above.
  if (count == 0) {
    std::fprintf(stderr, "rate: %s holds no level\n", path.c_str());
    return kExitFailed;
  }

  std::vector<Job> queue;
  // Each level gets the same seeds from 1 up: levels 2 to 4 with 3 seeds make 9 jobs.
  for (int level = first; level <= last; ++level)
    for (int s = 1; s <= seeds; ++s) queue.push_back({level, static_cast<std::uint32_t>(s)});
  std::map<int, std::vector<RunResult>> results;
  const bool showProgress = isatty(STDERR_FILENO) != 0;
  // Every sound's length read once here, not again by every run.
  std::error_code ec;
  // This has to come before the first fork, because a worker inherits only what the parent has
  // already read. With the error code, a folder that cannot be opened gives an empty walk instead
  // of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(nw::AssetDir() / "sounds", ec))
    if (entry.path().extension() == ".wav") nw::AudioClip(entry.path().stem().string()).length();
  // Each worker flushes every stream before it exits, so output still pending here would be
  // printed again by each of them.
  std::fflush(nullptr);

  std::vector<Running> running;
  size_t next = 0, done = 0;
  while (next < queue.size() || !running.empty()) {
    // Fills the free places before waiting. Since one job is enough to enter, poll below has at
    // least one pipe to watch.
    while (next < queue.size() && static_cast<int>(running.size()) < jobs) {
      int fds[2];
      if (::pipe(fds) != 0) {
        std::fprintf(stderr, "rate: cannot start a run (%s)\n", std::strerror(errno));
        return kExitFailed;
      }
      const Job job = queue[next++];
      const pid_t pid = ::fork();
      if (pid < 0) {
        std::fprintf(stderr, "rate: cannot start a run (%s)\n", std::strerror(errno));
        return kExitFailed;
      }
      if (pid == 0) {
        ::close(fds[0]);
        // Does not return, which keeps the child out of the parent's loop below.
        Worker(fds[1], levels, job.level, job.seed, player);
      }
      ::close(fds[1]);
      // The parent's copy of the write end is closed by now. If it stayed open, the pipe would
      // never reach its end and the run would never count as finished.
      running.push_back({pid, fds[0], job, {}});
    }
    std::vector<pollfd> polls;
    for (const Running& r : running) polls.push_back({r.fd, POLLIN, 0});
    // Waits without a limit of its own and relies on each worker's alarm. After an interrupted
    // call the revents are still 0, so the pass below skips every entry.
    if (::poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) break;
    // polls[i] belongs to running[i]. Going backwards, an erase moves only entries that were
    // already handled, so the two lists stay matched for the rest of the pass.
    for (size_t i = running.size(); i-- > 0;) {
      // A hangup or error counts as ready too, because a worker that has closed its end may raise
      // no POLLIN.
      if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Running& r = running[i];
      char buf[4096];
      const ssize_t n = ::read(r.fd, buf, sizeof buf);
      // One read per pass is enough: what is left in the pipe makes the next poll return at once.
      if (n > 0) {
        r.output.append(buf, static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      ::close(r.fd);
      int status = 0;
      ::waitpid(r.pid, &status, 0);
      // A complete result line counts whatever the exit status; the status is consulted only when
      // there is none.
      std::optional<RunResult> result = Decode(r.output);
      if (!result) {
        result = RunResult{};
        result->outcome = "error";
        result->detail = DeathOf(status);
      }
      // While a progress bar is shown, the message starts with a newline so that it does not run
      // into the bar.
      if (Broken(*result))
        std::fprintf(stderr, "%srate: level %d seed %u: %s%s%s\n", showProgress ? "\n" : "", r.job.level,
                     r.job.seed, result->outcome.c_str(), result->detail.empty() ? "" : ": ",
                     result->detail.c_str());
      results[r.job.level].push_back(*result);
      // `r` refers to this entry, so erasing comes after its last use.
      running.erase(running.begin() + static_cast<long>(i));
      Progress(showProgress, ++done, queue.size());
    }
  }

  std::printf("%5s  %-11s  %7s  %10s  %6s  %5s  %s\n", "level", "mode", "won", "moves-left", "score", "stars",
              "losses");
  int broken = 0, won = 0, total = 0;
  for (int level = first; level <= last; ++level) {
    const std::vector<RunResult>& runs = results[level];
    std::vector<int> movesLeft, scores, stars;
    std::map<std::string, int> losses;
    std::string mode = "?";
    int wins = 0;
    for (const RunResult& r : runs) {
      // Runs that ended without a mode are passed over, so one crash does not blank the level's
      // mode. It stays "?" only if no run gave one.
      if (!r.mode.empty()) mode = r.mode;
      // Score and stars take in every run, and one that died without a result enters with 0. Moves
      // left are gathered from wins alone.
      scores.push_back(r.score);
      stars.push_back(r.stars);
      if (r.outcome == "won") {
        ++wins;
        movesLeft.push_back(r.movesLeft);
      } else {
        ++losses[r.outcome];
      }
      if (Broken(r)) ++broken;
    }
    won += wins;
    total += static_cast<int>(runs.size());
    std::string lossText;
    // A fixed list keeps the reasons in the same order on every line. Two runs out of moves and
    // one frozen give "out of moves 2, frozen 1".
    for (const char* reason : {"out of moves", "no move", "frozen", "error"}) {
      auto it = losses.find(reason);
      if (it == losses.end()) continue;
      if (!lossText.empty()) lossText += ", ";
      lossText += fmt::format("{} {}", reason, it->second);
    }
    const std::string wonText = fmt::format("{}/{}", wins, runs.size());
    // With no win there is nothing to take a median of, and a 0 would read as a win on the very
    // last move.
    const std::string movesText = movesLeft.empty() ? "-" : std::to_string(Median(movesLeft));
    std::printf("%5d  %-11s  %7s  %10s  %6d  %5d  %s\n", level, mode.c_str(), wonText.c_str(),
                movesText.c_str(), Median(scores), Median(stars), lossText.empty() ? "-" : lossText.c_str());
  }
  const std::string by =
      player == PlayerKind::hint ? "" : fmt::format(" by the {} player", PlayerName(player));
  std::printf("rated %d levels x %d seeds%s: %d of %d runs won, %d broken\n", last - first + 1, seeds,
              by.c_str(), won, total, broken);
  std::fflush(stdout);
  // Lost runs do not affect the status, so a level the player never wins still ends the command
  // with success.
  return broken > 0 ? kExitFailed : kExitOk;
}

}  // namespace level_tool
