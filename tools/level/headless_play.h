#pragma once
// One level played headless in the game scene, with simulated time: the session that `play`
// and `replay` share. Touches go in at the screen points of cells, as a finger's would.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/scenes/game_play_scene.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

class Grid;
class GamePlayController;
class MapController;

namespace level_tool {

// A cell as the level format names it: column, then row from the bottom.
struct CellKey {
  int column = 0;
  int row = 0;
};

// A touch that presses one cell and drags onto another, written "C_R:C_R".
struct CellTouch {
  CellKey from, to;
  std::string Text() const;
  // The two cells share a side: the only pairs a swap can change.
  bool Neighbours() const;
};
std::optional<CellKey> ParseCellKey(const std::string& text);
std::optional<CellTouch> ParseCellTouch(const std::string& text);

// What the player sees after a turn.
struct PlayState {
  std::vector<std::string> board;  // build's printer, one line per entry
  int movesLeft = 0;
  int score = 0;
  std::string result;  // "playing", "won" or "lost"
};

class PlaySession {
 public:
  // Builds level `level` of the store `source` fills, in a fresh engine seeded with `seed`, and
  // lets the starting board settle.
  // With `lessons`, the tutorial levels run their lessons.
  PlaySession(const GamePlayScene::LevelSource& source, int level, std::uint32_t seed, bool lessons = false);
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  // Empty when the level can be played; otherwise why not.
  const std::string& failure() const { return failure_; }
  // The error lines the game logged so far.
  std::vector<std::string> Errors() const;

  // Won, lost, out of moves, or no move found by the reshuffle: no touch plays a turn any more.
  bool Over() const;
  // The level's end has come to its popup: the win, the lose or the offer of more moves.
  bool EndShown() const;
  // The reshuffle found no arrangement with a move: the level is lost.
  bool NoMoveLeft() const;
  Grid* Cell(const CellKey& key) const;
  // Touches `from`, drags onto `to`, lifts, and runs the turn out. True when a move was made.
  bool Swap(Grid* from, Grid* to);
  // The move the game's hint names; none when the board has no move or the hint names none
  // (`why` says which).
  std::optional<CellTouch> Hint(std::string& why) const;
  // Every move the swap input takes now (a swap that matches, in a line or a 2x2 square, a pair
  // of specials, a rainbow or magnet with a coloured piece), each pair once, in board order: the
  // cell first, then its right or upper neighbour.
  std::vector<CellTouch> LegalMoves() const;
  // Lets the end-of-level check of the last turn run out; a level that is over plays its end
  // sequence (a win its whole bonus) until its popup shows.
  void RunOutEnd();

  // Simulated time runs on, frame by frame.
  void RunSeconds(double seconds);
  // Runs until the board is quiet (nothing falling, clearing or held); false on the time limit.
  bool RunUntilQuiet() { return Settle(); }

  PlayState State() const;
  std::string Board() const;

  // A turn or the end sequence did not come to rest within the time limit.
  bool Frozen() const { return frozen_; }
  // What is wrong with the board as a player would see it (a piece in two cells, a cell whose
  // piece names another cell, the flow held below zero); empty when nothing is.
  std::string BrokenInvariant() const;

 private:
  bool Idle() const;
  bool Settle();

  nw::LogCapture capture_;
  nw::Engine engine_;
  GamePlayController* gp_ = nullptr;
  MapController* mc_ = nullptr;
  std::string failure_;
  bool opened_ = false;  // the level's opening has let the player in
  bool frozen_ = false;
};

// The state as play prints it: the board, then "moves left M, score S[, won|, lost]".
std::string FormatState(const PlayState& state);

}  // namespace level_tool
