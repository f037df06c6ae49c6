/*
 * Plays one level without a window by stepping the engine in fixed frames and feeding it touches,
 * so that a turn runs through the game's own input and flow code. The constructor resets the
 * game-wide state, opens the scene and lets the board settle; after that, Swap injects a drag and
 * waits for rest through Settle. Settle relies on both controllers being there, so callers check
 * failure() before they play. Results are read partly from the controllers and partly from the
 * static fields of Contance and GameManager, which is why two sessions cannot run side by side.
 */
#include "headless_play.h"

#include <fmt/format.h>

#include <memory>
#include <set>

#include "board/contance.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/tile.h"
#include "build_command.h"
#include "frontend/scenes/persistent_objects.h"
#include "game_wide_state.h"
#include "level/map_building.h"
#include "modes/popup_game.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "platform/json/json_node.h"
#include "turn/game_play_controller.h"
#include "turn/map_condition_checker.h"
#include "turn/map_controller.h"
#include "tutorial/help_game.h"

namespace level_tool {
namespace {

constexpr double kFrame = 1.0 / 60;
// The limit is measured by adding up frames, not by a clock: 120 seconds are about 7200 steps,
// however fast the machine runs them.
constexpr double kSettleLimit = 120;  // seconds of game time a turn may take

}  // namespace

// Writes the form that ParseCellTouch reads: column 3 row 0 dragged to column 4 row 0 gives
// "3_0:4_0".
std::string CellTouch::Text() const {
  return fmt::format("{}_{}:{}_{}", from.column, from.row, to.column, to.row);
}

// The squared distance is 1 only for a shared side: (3,2) to (4,2) gives 1, a diagonal gives 2 and
// the same cell gives 0.
bool CellTouch::Neighbours() const {
  const int dc = from.column - to.column, dr = from.row - to.row;
  return dc * dc + dr * dr == 1;
}

// Splits at the first underscore and needs a number on both sides. Negative values are refused
// here; the upper bounds are left to Cell, which knows the board's size.
std::optional<CellKey> ParseCellKey(const std::string& text) {
  const size_t u = text.find('_');
  if (u == std::string::npos) return std::nullopt;
  const auto c = nw::JsonNode::ParseWholeNumber(text.substr(0, u));
  const auto r = nw::JsonNode::ParseWholeNumber(text.substr(u + 1));
  if (!c || !r || *c < 0 || *r < 0) return std::nullopt;
  return CellKey{static_cast<int>(*c), static_cast<int>(*r)};
}

// Checks only the form. The two cells may lie apart or off the board, which Neighbours and Cell
// can tell.
std::optional<CellTouch> ParseCellTouch(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const auto a = ParseCellKey(text.substr(0, colon));
  const auto b = ParseCellKey(text.substr(colon + 1));
  if (!a || !b) return std::nullopt;
  return CellTouch{*a, *b};
}

PlaySession::PlaySession(const GamePlayScene::LevelSource& source, int level, std::uint32_t seed,
                         bool lessons) {
  // The reset comes before the lesson switch, the seed and the level number are set, so that it
  // cannot undo them. All of these must be in place before Open, which starts the level with them.
  ResetGameWideState();
  HelpGame::lessonsOn = lessons;
  nw::Random::Seed(seed);
  Contance::NUMBER_LEVEL = level;
  // A lesson gives boosters: the wallet and the inventory are there, as in the game.
  if (lessons) persistent_objects::MakeRoot();
  const GamePlayScene::Objects o = GamePlayScene::Open(source);
  gp_ = o.gamePlayController;
  mc_ = o.mapController;
  // One frame runs after opening and before the board is examined below.
  engine_.Step(kFrame);
  // The tests run from the most basic to the most specific and the first that fails gives the
  // reason. The later ones dereference `mc_`, so the null test has to stay first.
  if (!gp_ || !mc_)
    failure_ = "the game scene has no flow or turn controller";
  else if (o.mapBuilding && !o.mapBuilding->levelError.empty())
    failure_ = o.mapBuilding->levelError;
  else if (mc_->gridList.empty())
    failure_ = "the level built no board";
  else if (!mc_->gameInputProcessor || !mc_->touchInputHandler)
    failure_ = "the board has no input or match processor";
  // Settle dereferences both controllers, so it runs only when the tests above found nothing.
  if (failure_.empty()) Settle();
}

void PlaySession::RunSeconds(double seconds) {
  engine_.RunSeconds(seconds, kFrame);
}

std::vector<std::string> PlaySession::Errors() const {
  std::vector<std::string> out;
  // The line "Got Errors..." is left out, so a log holding only that line yields an empty list.
  for (const nw::LogLine& line : capture_.Lines())
    if (line.level == nw::LogLevel::Error && line.text != "Got Errors...") out.push_back(line.text);
  return out;
}

bool PlaySession::Over() const {
  // Running out counts only in levels limited by moves, and it makes the level over even while
  // neither the win nor the lose flag is set.
  const bool outOfMoves =
      GameManager::limitType == GameManager::LimitType::MOVE_LIMIT && GameManager::MOVE <= 0;
  return Contance::GAME_WIN || Contance::GAME_LOSE || outOfMoves || (gp_ && gp_->noAnyMove);
}

bool PlaySession::NoMoveLeft() const {
  return gp_ && gp_->noAnyMove;
}

bool PlaySession::EndShown() const {
  const PopupGame* p = gp_ ? gp_->popupGame.Get() : nullptr;
  return p && (p->winShown || p->loseShown || p->outOfMoveShown);
}

namespace {

// A piece still changing into another: a rocket's target before the rocket lands, a piece
// turning into its special. The flow does not wait for these.
bool PieceChanging(const MapController& mc) {
  for (const Ref<Grid>& r : mc.gridList) {
    const Grid* g = r.Get();
    const Tile* t = g ? g->GetTile() : nullptr;
    if (t && t->isTransforming) return true;
  }
  return false;
}

}  // namespace

// At rest: playing, nothing processing, swapping or holding the flow, and no piece changing.
bool PlaySession::Idle() const {
  // Needs both controllers to be non-null. Each condition covers a different kind of activity, so
  // dropping one would let Settle return in the middle of a turn.
  return GameManager::gameState == GameManager::GameState::PLAYING && !mc_->isProcessing &&
         !mc_->isSwapping && gp_->gameInterceptorCount <= 0 && !mc_->HasProcessingGrids() &&
         !PieceChanging(*mc_);
}

// Steps until the level's opening has let the player in and the board is quiet for a few
// frames; false on the time limit.
bool PlaySession::Settle() {
  // Three quiet checks in a row are needed, and one busy frame sets the count back to 0, so a
  // short pause between two falls does not end the wait. A board already at rest returns after two
  // steps, at the third check.
  int quiet = 0;
  for (double t = 0; t < kSettleLimit; t += kFrame) {
    // Once set, `opened_` stays set, so later turns wait for the board alone, even while input is
    // closed.
    opened_ = opened_ || gp_->isReceivingInput;
    quiet = opened_ && Idle() ? quiet + 1 : 0;
    if (quiet >= 3) return true;
    engine_.Step(kFrame);
  }
  return false;
}

Grid* PlaySession::Cell(const CellKey& key) const {
  // The column needs its own test because cells are stored row after row: on a board 9 wide,
  // column 9 of row 0 would give index 9, which is column 0 of row 1.
  if (!mc_ || key.column >= Contance::width || key.row >= Contance::height) return nullptr;
  const size_t i = static_cast<size_t>(key.column + key.row * Contance::width);
  return i < mc_->gridList.size() ? mc_->gridList[i].Get() : nullptr;
}

bool PlaySession::Swap(Grid* from, Grid* to) {
  nw::Camera* cam = nw::Camera::main();
  // Without a camera or two cells with game objects nothing is touched, and the result is false.
  if (!cam || !from || !to || !from->gameObject() || !to->gameObject()) return false;
  const int movesBefore = GameManager::MOVE;
  // Each touch phase gets a frame of its own, so the game sees press, drag and lift one after the
  // other.
  nw::Input::InjectTouch(nw::TouchPhase::Began, cam->WorldToScreenPoint(from->gameObject()->position()));
  engine_.Step(kFrame);
  nw::Input::InjectTouch(nw::TouchPhase::Moved, cam->WorldToScreenPoint(to->gameObject()->position()));
  engine_.Step(kFrame);
  nw::Input::InjectTouch(nw::TouchPhase::Ended, cam->WorldToScreenPoint(to->gameObject()->position()));
  engine_.Step(kFrame);
  // Half a second runs before Settle, whose three quiet frames could otherwise pass before the
  // swap has shown any effect.
  for (int i = 0; i < 30; ++i) engine_.Step(kFrame);  // the swap's travel, or the bounce
  // `frozen_` is not cleared again: one turn that fails to settle marks the whole session.
  if (!Settle()) frozen_ = true;
  // A move is recognised by the changed move counter, or by a board that is still processing after
  // the wait.
  return GameManager::MOVE != movesBefore || mc_->isProcessing;
}

std::optional<CellTouch> PlaySession::Hint(std::string& why) const {
  // Having no move is told apart from a hint that names none, and `why` is written only in these
  // two cases.
  if (!mc_->AnyMove()) {
    why = "no move left";
    return std::nullopt;
  }
  Grid* from = nullptr;
  Grid* to = nullptr;
  if (!mc_->GetHelpSwap(from, to) || !from || !to) {
    why = "the hint names no swap";
    return std::nullopt;
  }
  return CellTouch{{from->gridPosition.Column(), from->gridPosition.Row()},
                   {to->gridPosition.Column(), to->gridPosition.Row()}};
}

std::vector<CellTouch> PlaySession::LegalMoves() const {
  std::vector<CellTouch> out;
  IMapConditionChecker* lines = mc_ ? mc_->mapConditionChecker.get() : nullptr;
  IMapConditionChecker* squares = mc_ ? mc_->mapConditionCheckerMatch2x2.get() : nullptr;
  if (!lines) return out;
  for (const Ref<Grid>& ref : mc_->gridList) {
    Grid* g = ref.Get();
    if (!g) continue;
    // Looking only right and up yields each pair once: the left or lower cell of the two reports
    // it.
    for (Grid::Direction d : {Grid::RIGHT, Grid::TOP}) {
      Grid* n = g->GetGridInDir(d);
      if (!n || !lines->CheckSwappable(g, n)) continue;
      // A swap counts when either checker accepts it. The 2x2 checker may be absent, and then the
      // line checker decides alone.
      if (!lines->CheckSwapExecutable(g, n) && !(squares && squares->CheckSwapExecutable(g, n))) continue;
      out.push_back({{g->gridPosition.Column(), g->gridPosition.Row()},
                     {n->gridPosition.Column(), n->gridPosition.Row()}});
    }
  }
  return out;
}

void PlaySession::RunOutEnd() {
  if (!Over()) {
    // While the level goes on there is no popup to wait for, so a fixed three seconds (180 frames)
    // run instead.
    engine_.RunSeconds(3.0, kFrame);
    return;
  }
  for (double t = 0; t < kSettleLimit && !EndShown(); t += kFrame) engine_.Step(kFrame);
  // An end that shows no popup is not frozen as long as the board has come to rest.
  if (!EndShown() && (mc_->isProcessing || mc_->HasProcessingGrids())) frozen_ = true;
}

// Returns the first problem found, or an empty text; cells without a piece are passed over.
std::string PlaySession::BrokenInvariant() const {
  if (!mc_ || !gp_) return {};
  if (gp_->gameInterceptorCount < 0)
    return fmt::format("the flow is held {} times (below zero)", gp_->gameInterceptorCount);
  std::set<const Tile*> seen;
  for (const auto& ref : mc_->gridList) {
    const Grid* g = ref.Get();
    if (!g) continue;
    const Tile* t = g->GetTile();
    if (!t) continue;
    const std::string cell = fmt::format("{}_{}", g->gridPosition.Column(), g->gridPosition.Row());
    // Pieces are told apart by address. If one piece sits in cells A and B, visited in that order,
    // and names A, then A passes and B is reported here. If it names B, the next test already
    // reports A.
    if (!seen.insert(t).second) return fmt::format("one piece is in two cells (one of them {})", cell);
    if (t->grid.Get() != g) return fmt::format("the piece of cell {} names another cell", cell);
  }
  return {};
}

std::string PlaySession::Board() const {
  return BoardRows(GamePlayScene::Find());
}

PlayState PlaySession::State() const {
  PlayState s;
  const std::string rows = Board();
  // Cuts the text at line breaks. "ab\ncd\n" gives two entries, because after the second one
  // `start` equals the size and the loop ends; a last line without a break is kept as well.
  size_t start = 0;
  while (start < rows.size()) {
    size_t end = rows.find('\n', start);
    if (end == std::string::npos) end = rows.size();
    s.board.push_back(rows.substr(start, end - start));
    start = end + 1;
  }
  s.movesLeft = GameManager::MOVE;
  s.score = Contance::SCORE;
  // A win takes precedence if both flags are set. Being out of moves alone still reads "playing".
  s.result = Contance::GAME_WIN ? "won" : Contance::GAME_LOSE ? "lost" : "playing";
  return s;
}

std::string FormatState(const PlayState& state) {
  std::string out;
  for (const std::string& line : state.board) out += line + '\n';
  out += fmt::format("moves left {}, score {}", state.movesLeft, state.score);
  // The result is added only once the level is decided, for example "moves left 3, score 500,
  // won".
  if (state.result != "playing") out += ", " + state.result;
  return out + '\n';
}

}  // namespace level_tool
