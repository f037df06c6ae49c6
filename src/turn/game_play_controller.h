#pragma once
// The game scene's flow controller, published as the scene singleton through which every board
// class reaches the other controllers of the scene. It keeps the turn flags, the interceptor
// counter that running effects raise and lower, and takes the reports of cleared and moved pieces.
#include <vector>

#include "board/ref.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"

class MapController;
class EffectController;
class PopsicleController;
class BossScript;
class Clear_JuiceScript;
class PopupGame;
class ComboController;
class Grid;

class GamePlayController : public nw::Component {
 public:
  GamePlayController() = default;
  GamePlayController(const GamePlayController&) = default;

  void Awake() override;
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
  float helpDelay = 3.6f;
  nw::Handle<nw::TextRenderer> moves;
  int quantity = 0;
  static inline bool soundBossDie = false;
  bool LoadSOS = false;
  float time = 1.1f;
  std::vector<Ref<Grid>> listTemp;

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

  // The scene's flow controller, or none.
  static GamePlayController* Get() { return gamePlayController.Get(); }
};
