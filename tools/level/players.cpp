/*
 * Picks the next move for an automatic player. The hint player asks the session, the random player
 * draws from the legal moves, and the goal player tries each legal move in a forked child and
 * keeps the best. A child reports two numbers through a pipe and exits, so its swap does not touch
 * the parent's session. Tries run one after another, so the time for a choice grows with the
 * number of legal moves.
 */
#include "players.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <vector>

#include "board/contance.h"
#include "mode_progress.h"
#include "platform/json/json_node.h"

namespace level_tool {
namespace {

// A tried move may take this long in real time; a copy that runs over counts as the worst move.
constexpr unsigned kTrySeconds = 60;

// The defaults are the worst possible values, so each early return in TryInCopy ranks its move
// last without a separate error flag.
struct Tried {
  int left = INT_MAX;  // goal left after the turn
  int score = INT_MIN;
};

// Goal left decides before score: 3 left with score 100 beats 4 left with score 900. A full tie is
// not better, which keeps the earlier move.
bool Better(const Tried& a, const Tried& b) {
  return a.left != b.left ? a.left < b.left : a.score > b.score;
}

// Plays `move` in a forked copy of this process and reads what its turn left.
Tried TryInCopy(PlaySession& session, const CellTouch& move) {
  Tried tried;
  int fds[2];
  if (::pipe(fds) != 0) return tried;
  // Pending output is written out before the fork, so the child does not start with a second copy
  // of it.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return tried;
  }
  if (pid == 0) {
    ::close(fds[0]);
    // SIGALRM ends a child that runs over; its pipe end then closes and the parent's read loop
    // finishes.
    alarm(kTrySeconds);
    session.Swap(session.Cell(move.from), session.Cell(move.to));
    char line[64];
    const int n =
        std::snprintf(line, sizeof line, "%d %d\n", session.Frozen() ? INT_MAX : GoalLeft(), Contance::SCORE);
    if (n > 0 && ::write(fds[1], line, static_cast<size_t>(n)) < 0) _exit(1);
    _exit(0);
  }
  ::close(fds[1]);
  std::string text;
  char buf[128];
  // A read of 0 is the end of file. It can only come because the parent closed its own copy of the
  // write end first.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const size_t space = text.find(' ');
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || space == std::string::npos) return tried;
  const auto left = nw::JsonNode::ParseWholeNumber(text.substr(0, space));
  // For "12 3400" and a newline, the space is at 2 and the newline at 7, so the score is 7 - 2 - 1
  // = 4 characters from position 3.
  const auto score = nw::JsonNode::ParseWholeNumber(text.substr(space + 1, text.find('\n') - space - 1));
  if (!left || !score) return tried;
  tried.left = static_cast<int>(*left);
  tried.score = static_cast<int>(*score);
  return tried;
}

}  // namespace

std::optional<PlayerKind> ParsePlayer(const std::string& word) {
  if (word == "hint") return PlayerKind::hint;
  if (word == "goal") return PlayerKind::goal;
  if (word == "random") return PlayerKind::random;
  return std::nullopt;
}

const char* PlayerName(PlayerKind kind) {
  switch (kind) {
    case PlayerKind::hint:
      return "hint";
    case PlayerKind::goal:
      return "goal";
    case PlayerKind::random:
      return "random";
  }
  return "?";
}

Player::Player(PlayerKind kind, std::uint32_t seed) : kind_(kind), random_(seed) {}

std::optional<CellTouch> Player::Choose(PlaySession& session, std::string& why) {
  if (kind_ == PlayerKind::hint) return session.Hint(why);
  if (kind_ == PlayerKind::goal) return BestForGoal(session, why);
  const std::vector<CellTouch> moves = session.LegalMoves();
  if (moves.empty()) {
    why = "no move left";
    return std::nullopt;
  }
  // The standard fixes the numbers mt19937 gives for a seed, but not those of its distributions,
  // so the plain remainder keeps the draw the same across libraries.
  return moves[random_() % moves.size()];
}

std::optional<CellTouch> Player::BestForGoal(PlaySession& session, std::string& why) {
  const std::vector<CellTouch> moves = session.LegalMoves();
  if (moves.empty()) {
    why = "no move left";
    return std::nullopt;
  }
  if (moves.size() == 1) return moves.front();
  size_t best = 0;
  Tried bestTried;
  for (size_t i = 0; i < moves.size(); ++i) {
    const Tried tried = TryInCopy(session, moves[i]);
    // A later move must be strictly better to take over. If every try fails, the first legal move
    // is played.
    if (i == 0 || Better(tried, bestTried)) {
      best = i;
      bestTried = tried;
    }
  }
  return moves[best];
}

}  // namespace level_tool
