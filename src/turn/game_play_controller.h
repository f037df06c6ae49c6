#pragma once
// The turn folder (src/turn/): this flow controller, the turn controller (map_controller.h) with
// its drop, cascade and turn-end phases, the touch and swap input, the match processor and the
// move rules, the goals.
// Calls out of the folder: board/ (the cells, pieces, gravity passes and spawner streams it
// schedules); pieces/ (the specials and effects a match fires); modes/ (the mode scripts, coins
// and popsicles it tells about the turn); frontend/ (sounds, music, popups, screen metrics);
// services/ (ads and the play log); tutorial/ (the hint waits while a tutorial runs).
//
// The game scene's flow controller, published as the scene singleton through which every board
// class reaches the other controllers of the scene. Once per frame it opens the gate (game state
// PLAYING, no effect holding the flow, no popup shown), reads the touch while input is on and
// advances the turn: execute, straight drop with spawn, diagonal drop, cascade check and turn
// end, each phase waited for as long as its animations take. While the board is idle it counts
// down the hint delay. It keeps the interceptor counter that running effects raise and lower,
// takes the reports of cleared and moved pieces, shows the moves left and runs the end-of-level
// checks.
#include <string>
#include <vector>

#include "board/game_constants.h"
#include "board/game_manager.h"
#include "board/ref.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/scheduler.h"

class MapController;
class EffectController;
class PopsicleController;
class BossScript;
class Clear_JuiceScript;
class PopupGame;
class ComboController;
class Grid;
class Tile;

class GamePlayController : public nw::Component {
 public:
  // Timing of the flow (seconds).
  static constexpr float EXECUTION_MARGIN = 0.05f;  // added to every phase's wait
  static constexpr float MIN_WAIT_BELOW = 0.25f;    // after an execution or a cascade, a wait
  static constexpr float MIN_WAIT = 0.3f;           //   below 0.25 becomes 0.3

  GamePlayController() = default;
  GamePlayController(const GamePlayController&) = default;

  void Awake() override;
  // The scene-start reset (flags, game state LOADING, moves, play log, analytics screen).
  void Start() override;
  // The frame gate and one frame of the turn flow.
  void Update() override;
  void OnDestroy() override;

  // ---- fields, in order ----
  Ref<MapController> mapController;
  Ref<EffectController> effectControll;
  Ref<PopsicleController> popsicleControll;
  Ref<BossScript> bossScript;
  Ref<Clear_JuiceScript> clearJuice;
  Ref<PopupGame> popupGame;
  nw::Handle<nw::GameObject> girl;
  nw::Handle<nw::GameObject> SOS;
  nw::Handle<nw::GameObject> popupFinish;
  nw::Handle<nw::TextRenderer> txt_finish;
  nw::Handle<nw::GameObject> BG_Score;
  nw::Handle<nw::GameObject> particleScore;
  static inline Ref<GamePlayController> gamePlayController;
  Ref<ComboController> comboCotroller;
  bool dropFlag = false;
  bool dropDiagonalFlag = false;
  bool cascadeFlag = false;
  bool executeFlag = false;
  bool isReceivingInput = false;
  bool isSwapFlag = false;
  bool finalTryFlag = false;
  bool bonusingFlag = false;
  bool noAnyMove = false;
  int gameInterceptorCount = 0;
  float executionDelay = -1.f;
  float helpDelay = GameConstants::TIME_DELAY_BEFORE_SHOWING_HELP;
  nw::Handle<nw::TextRenderer> moves;
  int quantity = 0;
  static inline bool soundBossDie = false;
  bool LoadSOS = false;
  float time = 1.1f;
  std::vector<Ref<Grid>> listTemp;

  // ---- the flow ----
  // True when the frame gate is open: PLAYING, no interceptor, no popup shown.
  bool IsFlowOpen() const;
  // One frame of the turn flow (dt: the frame's duration).
  void UpdateGameFlow();
  void UpdateGameFlow(float dt);
  // The drop phases; true when a drop was started this frame.
  bool UpdateDrop();
  // The cascade check, or the turn end when it finds nothing.
  void UpdateCascade();
  // Asks for a wait before the next phase; a longer pending wait is never shortened.
  void SetExecutionDelay(float time);
  // A piece was cleared (the position is not used).
  void OnTileCleared(nw::Vec3 position);
  // A piece finished a move.
  void OnTileFinishedMoving();

  // Raises the interceptor counter; Release lowers it, never below 0.
  void HoldFlow() { ++gameInterceptorCount; }
  void ReleaseFlow() {
    if (gameInterceptorCount > 0) --gameInterceptorCount;
  }

  // ---- moves counter and play log ----
  void UpdateMoveDisplay();
  void ScaleTextMove();
  void LogData();

  // ---- end of level ----
  // The state check after a turn with a move: win bonus, out of moves, no move left.
  nw::Sequence CheckStateGame();
  // The win bonus: the moves left become bonus specials.
  nw::Sequence SetTileType();
  // A plain piece for a bonus star, not chosen before in this bonus; none after 200 draws.
  Tile* GetRandomTile(const std::vector<Ref<Grid>>& containsList);
  // Fires every special on the board.
  void AutoEatSpecial();
  // Turns a piece into the mode's bonus special.
  void RandomTileType(Tile* tile);
  // The goal-complete banner, then the rate or win popup: in after 0.5 s (0.4 s), out 1.5 s
  // later (0.2 s), the popup 0.4 s after that and the score particles off 0.4 s later.
  void ShowPopupFinish(GameManager::GameMode gameMode);
  // The banner's text key by mode.
  static std::string FinishTextKey(GameManager::GameMode gameMode);
  // Worried characters, from ten moves left: every mode character not already worried or
  // cheering. Lose animations.
  void StateOrderSOS();
  void StateLoseCharacter();
  // Character clips on track 0.
  static constexpr const char* CLIP_WORRIED = "lo lang";
  static constexpr const char* CLIP_LOSE = "thua";
  static constexpr const char* CLIP_JUMP = "nhay";
  static constexpr const char* CLIP_HANDS_UP = "gio tay";
  // The boss's drop timing, at each turn end that is neither won nor lost.
  void BossDropBlocker();
  // Developer operations, called by no game code: the developers' object editor scene, loaded on
  // the next frame; "Welcome \n" appended to the play-log file named by the level ("12.txt").
  static constexpr const char* OBJECT_EDITOR = "ObjectEditor";
  void RePlay();
  void TestLogData();

  // The scene's flow controller, or none.
  static GamePlayController* Get() { return gamePlayController.Get(); }
  // The mode's characters that worry and lose: the seated customers, the popsicle mascot or the
  // clear-juice character.
  std::vector<nw::GameObject*> ModeCharacters() const;
  // Plays the clip when the character's skeleton has it (and, with keepWorriedOrWinning, when it
  // is neither worried nor cheering already); true when it plays.
  static bool PlayClip(nw::GameObject* character, const std::string& clip, bool loop,
                       bool keepWorriedOrWinning = false);

 private:
  // The frame duration the flow subtracts (scaled delta).
  static float FrameTime();
  // The win bonus's mascot and score panel.
  void GirlComesIn();
  void ScoreSlidesIn();
  // Lose animations and GAME_LOSE now; 0.5 s later the lose popup (no move left) or the offer of
  // more moves (out of moves).
  void LoseLevel(bool noMove);
  nw::Sequence FinishBanner();
};
