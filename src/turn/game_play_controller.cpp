/*
 * Drives the board from frame to frame during a level and plays the sequences that end it.
 * Clearing or moving a tile opens a processing phase and raises a flag; Update then waits out
 * executionDelay and takes one step at a time: straight fall, diagonal fall, match check. A step
 * that moves or matches something leads to another round, and a match check that finds nothing
 * closes the phase. CheckStateGame judges the outcome: a win spends the leftover moves on bonus
 * specials, sets them off and ends in the finish banner, while a loss leads to a popup. Delayed
 * steps test a handle first, since objects may be gone by then.
 */
#include "turn/game_play_controller.h"

#include <fmt/format.h>

#include <exception>

#include "board/contance.h"
#include "board/game_constants.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/music_controller.h"
#include "frontend/popup_manager.h"
#include "frontend/sound_controller.h"
#include "modes/boss_script.h"
#include "modes/character_script.h"
#include "modes/clear_juice_script.h"
#include "modes/coin_manager.h"
#include "modes/load_mode_game.h"
#include "modes/popsicle_controller.h"
#include "modes/popup_game.h"
#include "pieces/combine_booster.h"
#include "pieces/effect_controller.h"
#include "platform/clip/skeleton.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/services/localization.h"
#include "platform/tween/tween.h"
#include "services/zel_debug.h"
#include "services/zel_lib.h"
#include "turn/map_controller.h"
#include "tutorial/help_game.h"

void GamePlayController::Awake() {
  // The newest controller takes over the static reference, so OnDestroy must check that it still
  // points to the object being destroyed before clearing it.
  gamePlayController = this;
  Contance::ISLOADED = false;
  soundBossDie = false;
}

void GamePlayController::OnDestroy() {
  if (gamePlayController.Get() == this) gamePlayController.Reset();
}

void GamePlayController::Start() {
  isReceivingInput = dropFlag = dropDiagonalFlag = executeFlag = isSwapFlag = false;
  finalTryFlag = bonusingFlag = noAnyMove = false;
  // Raised from the start so that the first processing phase reaches a match check even if no fall
  // was asked for.
  cascadeFlag = true;
  gameInterceptorCount = 0;
  // A negative value means no wait is running; 0 would still hold the flow for one frame.
  executionDelay = -1.f;
  helpDelay = GameConstants::TIME_DELAY_BEFORE_SHOWING_HELP;

  HelpGame::started = false;
  if (MapController* mc = mapController.Get()) mc->isProcessing = false;

  // While the state is LOADING, IsFlowOpen is false and Update neither reads touches nor advances
  // the board.
  GameManager::gameState = GameManager::GameState::LOADING;
  // Must be set before UpdateMoveDisplay, which writes this number and picks the worried clips
  // from it.
  GameManager::MOVE = Contance::LIMIT;

  UpdateMoveDisplay();
  ZelDebug::InitItemCounter();

  // The play log is optional: an exception from it is noted and the level starts anyway.
  try {
    LogData();
  } catch (const std::exception& e) {
    nw::Log::Debug(e.what());
  } catch (...) {
    nw::Log::Debug("LogData failed");
  }

  // The number is padded to two digits: level 7 is sent as "Game Play - Level 07", and level 123
  // keeps its three.
  if (ZelLib* lib = ZelLib::zelLib.Get())
    lib->SendLogScreen(fmt::format("Game Play - Level {:02d}", Contance::NUMBER_LEVEL));
}

float GamePlayController::FrameTime() {
  return nw::Time::deltaTime();
}

bool GamePlayController::IsFlowOpen() const {
  if (GameManager::gameState != GameManager::GameState::PLAYING) return false;
  // This is a count, not a flag: with two holders, both must let go before the flow runs again.
  if (gameInterceptorCount > 0) return false;
  if (PopupManager* pm = PopupManager::poupManager.Get())
    if (pm->IsShowingPopup()) return false;
  return true;
}

void GamePlayController::Update() {
  if (!IsFlowOpen()) return;
  // Touches are read before the flow step, so a move begun by a touch can be taken up in the same
  // frame.
  if (isReceivingInput)
    if (MapController* mc = mapController.Get()) mc->ReadTouchInput();
  UpdateGameFlow(FrameTime());
}

void GamePlayController::UpdateGameFlow() {
  UpdateGameFlow(FrameTime());
}

void GamePlayController::UpdateGameFlow(float dt) {
  MapController* mc = mapController.Get();
  if (!mc) return;
  // On an idle board the hint timer runs down and calls ShowHelp once, in the frame where it
  // reaches 0 or less. It stays spent until executeFlag sets it again.
  if (!mc->isProcessing) {
    if (helpDelay > 0.f) {
      helpDelay -= dt;
      if (helpDelay <= 0.f) mc->ShowHelp();
    }
    return;
  }
  // A newly executed move hides the hint, rearms its timer and begins the round with a straight
  // fall.
  if (executeFlag) {
    mc->HideHelp();
    helpDelay = GameConstants::TIME_DELAY_BEFORE_SHOWING_HELP;
    executeFlag = false;
    // Gives the move a minimum wait, but leaves a longer delay that is already running untouched.
    if (executionDelay < MIN_WAIT_BELOW) executionDelay = MIN_WAIT;
    dropFlag = true;
  }
  // The frame that takes the delay below 0 still returns, so the step comes one frame later. With
  // a delay of 0.5 and frames of 0.25 it goes to 0.25, 0 and -0.25, and the fourth frame acts.
  if (executionDelay >= 0.f) {
    executionDelay -= dt;
    return;
  }
  // The match check waits until nothing falls and no cell is still being processed. Otherwise
  // cascadeFlag stays raised and the check is tried again in a later frame.
  if (!UpdateDrop() && !mc->HasProcessingGrids()) UpdateCascade();
}

// Returns true if pieces have started to move. Straight falls go first, and a diagonal step
// follows once they are done. If Drop gives 0.3, the next step is diagonal; if that gives 0.2, a
// straight fall is tried again; when both give 0 in one call, it returns false with cascadeFlag
// raised.
bool GamePlayController::UpdateDrop() {
  MapController* mc = mapController.Get();
  if (!mc) return false;
  if (dropFlag) {
    dropFlag = false;
    // The diagonal step is armed whatever Drop returns: it runs right below if nothing fell, or
    // after the delay if something did.
    dropDiagonalFlag = true;
    float d = mc->Drop();
    if (d > 0.f) {
      SetExecutionDelay(d);
      return true;
    }
    cascadeFlag = true;
  }
  if (!dropDiagonalFlag) return false;
  dropDiagonalFlag = false;
  float d = mc->DropDiagonal();
  // Written as a negation so that a NaN also counts as no movement.
  if (!(d > 0.f)) {
    cascadeFlag = true;
    return false;
  }
  SetExecutionDelay(d);
  // A diagonal slide can open space above the cell it left, so a straight fall has to be tried
  // again.
  dropFlag = true;
  return true;
}

void GamePlayController::UpdateCascade() {
  if (!cascadeFlag) return;
  // Lowered before the check, so one raise gives one check; UpdateDrop raises it again after the
  // next fall has settled.
  cascadeFlag = false;
  MapController* mc = mapController.Get();
  if (!mc) return;
  // Matches leave gaps, so the round starts again with a fall. Without a match the board is at
  // rest and the phase is closed.
  if (mc->Cascade()) {
    dropFlag = true;
    if (executionDelay < MIN_WAIT_BELOW) executionDelay = MIN_WAIT;
  } else {
    mc->FinishProcessingPhase(true);
  }
}

void GamePlayController::SetExecutionDelay(float t) {
  // The longest request wins, and the margin is added only when the delay is raised. With 0.3
  // left, a request of 0.5 gives 0.5 plus the margin, while one of 0.2 changes nothing.
  if (executionDelay < t) executionDelay = t + EXECUTION_MARGIN;
}

void GamePlayController::OnTileCleared(nw::Vec3) {
  MapController* mc = mapController.Get();
  // A tile can be cleared while the board is idle; without an open phase UpdateGameFlow would
  // return before acting on the flag.
  if (mc && !mc->isProcessing) mc->StartProcessingPhase(false);
  if (!dropFlag && !dropDiagonalFlag) dropFlag = true;
}

void GamePlayController::OnTileFinishedMoving() {
  MapController* mc = mapController.Get();
  if (mc && !mc->isProcessing) mc->StartProcessingPhase(false);
  // A piece that has landed may slide on, so this starts with the diagonal step, where
  // OnTileCleared starts with the straight one. A fall already pending is left as it is.
  if (!dropFlag && !dropDiagonalFlag) dropDiagonalFlag = true;
}

// ---- moves counter and play log ----

void GamePlayController::UpdateMoveDisplay() {
  ScaleTextMove();
  // Called on each refresh at 9 moves or fewer; PlayClip leaves a character that is already
  // worried alone, so its clip does not restart.
  if (GameManager::MOVE <= 9) StateOrderSOS();
  if (nw::TextRenderer* t = moves.Get()) t->text = std::to_string(GameManager::MOVE);
  if (Contance::GAME_WIN) isReceivingInput = false;
}

void GamePlayController::ScaleTextMove() {
  nw::TextRenderer* t = moves.Get();
  nw::GameObject* obj = t ? t->gameObject() : nullptr;
  if (!obj) return;
  nw::tween::Scale(obj, nw::Vec3(1.3f, 1.3f, 1.f), 0.1f);
  nw::Handle<nw::GameObject> h(obj);
  // Timed to the length of the growing tween, so shrinking starts as growing ends. The handle
  // covers the text being destroyed in between.
  nw::tween::Call(0.1f, [h] {
    if (nw::GameObject* o = h.Get()) nw::tween::Scale(o, nw::Vec3(1.f, 1.f, 1.f), 0.1f);
  }).Target(obj);
}

void GamePlayController::LogData() {
  // The step is counted even when there is no play log to write it to.
  ++ZelDebug::stepInGameNumber;
  ZelLib* lib = ZelLib::zelLib.Get();
  ZelDebug* dbg = lib ? lib->zelDebug.Get() : nullptr;
  if (!dbg) return;
  dbg->AddStepGameLog(dbg->GetSceneNameLoaded(), ZelDebug::stepInGameNumber);
}

// ---- end of level ----
// The characters' clips belong to the game modes; here the flags, the timings, the banner's
// slides and the popups they lead to.

namespace {

constexpr nw::Vec3 kGirlPlace{0, 2.f, 0};
constexpr float kGirlIn = 0.25f;
constexpr float kScoreSlideAfter = 0.1f;
constexpr float kScoreSlide = 0.5f;
constexpr float kGirlAfterAutoEat = 1.f;
constexpr float kBonusStarEvery = 0.2f;
constexpr float kPopupAfterLose = 0.5f;

bool IsSlowWinMode() {
  return GameManager::gameMode == GameManager::GameMode::popsicle ||
         GameManager::gameMode == GameManager::GameMode::clear_juice;
}

void SetMovesColor(nw::TextRenderer* t, nw::Color c) {
  if (t) t->color = c;
}

}  // namespace

std::string GamePlayController::FinishTextKey(GameManager::GameMode gameMode) {
  switch (gameMode) {
    case GameManager::GameMode::order_fulfillment:
      return Contance::FINISH_MODE_ORDER;
    case GameManager::GameMode::boss_battle:
      return "complete_goal_boss";
    case GameManager::GameMode::popsicle:
      return "complete_goal_popsicle";
    case GameManager::GameMode::clear_juice:
      return "complete_goal_cracker";
  }
  // Reached only by a value outside the four modes, which gets the order text.
  return Contance::FINISH_MODE_ORDER;
}

void GamePlayController::GirlComesIn() {
  nw::GameObject* g = girl.Get();
  if (!g) return;
  g->SetActive(true);
  nw::tween::MoveLocal(g, kGirlPlace, kGirlIn);
  // The looping clip is queued behind the jump only if the jump could start, so a character
  // without that clip is left as it was.
  if (PlayClip(g, CLIP_JUMP, false)) {
    if (auto* clips = g->GetComponentInChildren<nw::SkeletonAnimation>())
      clips->AddAnimation(0, CLIP_HANDS_UP, true);
  }
}

bool GamePlayController::PlayClip(nw::GameObject* character, const std::string& clip, bool loop,
                                  bool keepWorriedOrWinning) {
  auto* clips = character ? character->GetComponentInChildren<nw::SkeletonAnimation>(true) : nullptr;
  // A null character, a missing skeleton and an unknown clip all end here with false, so callers
  // may pass characters without testing them.
  if (!clips || !clips->skeleton() || !clips->skeleton()->FindClip(clip)) return false;
  // With this option a worried or winning character keeps its clip; without it the new clip
  // replaces whatever is playing.
  if (keepWorriedOrWinning) {
    const std::string now = clips->CurrentName(0);
    if (now == CLIP_WORRIED || now == Contance::THANG) return false;
  }
  return clips->SetAnimation(0, clip, loop);
}

void GamePlayController::ScoreSlidesIn() {
  if (nw::GameObject* o = particleScore.Get()) o->SetActive(true);
  nw::Handle<nw::GameObject> panel = BG_Score;
  nw::Engine::Current().scheduler().DelayedCall(
      kScoreSlideAfter,
      [panel] {
        if (nw::GameObject* p = panel.Get())
          nw::tween::MoveLocalX(p, 0.f, kScoreSlide).Ease(nw::Ease::OutBack);
      },
      gameObject());
}

void GamePlayController::LoseLevel(bool noMove) {
  SetMovesColor(moves.Get(), nw::Color::white());
  StateLoseCharacter();
  // Set at once, while the popup follows half a second later.
  Contance::GAME_LOSE = true;
  nw::Handle<GamePlayController> self(this);
  nw::Engine::Current().scheduler().DelayedCall(
      kPopupAfterLose,
      [self, noMove] {
        GamePlayController* gp = self.Get();
        PopupGame* popup = gp ? gp->popupGame.Get() : nullptr;
        // With no move left the lose dialog opens, or its jingle plays alone if there is no
        // dialog. Running out of moves opens the out-of-move popup instead.
        if (noMove) {
          // The lose dialog plays the lose jingle itself.
          if (popup)
            popup->Lose();
          else if (MusicController* m = MusicController::music.Get())
            m->GameLose();
        } else if (popup) {
          popup->ShowPopupOutOfMove();
        }
      },
      gameObject());
}

nw::Sequence GamePlayController::CheckStateGame() {
  nw::Handle<GamePlayController> self(this);
  // Input closes before any wait below, so no swap can slip in while the outcome is pending.
  if (Contance::GAME_WIN || GameManager::MOVE < 1 || noAnyMove) isReceivingInput = false;
  // The warning needs the exact count MOVE_SOS, and LoadSOS keeps it from repeating when this
  // check runs again at the same count.
  if (GameManager::MOVE == GameConstants::MOVE_SOS && !LoadSOS && !Contance::GAME_WIN) {
    LoadSOS = true;
    SetMovesColor(moves.Get(), nw::Color(1, 0, 0, 1));
    StateOrderSOS();
  }
  // This branch comes before the win branch on purpose: a win on the last move has nothing left to
  // turn into specials, so it goes straight to AutoEatSpecial.
  if (GameManager::MOVE < 1 || noAnyMove) {
    co_await nw::WaitSeconds{time};
    GamePlayController* gp = self.Get();
    if (!gp) co_return;
    // The outcome is read after the wait, so a win reached in the meantime still counts. A board
    // without moves is tested first and loses even then.
    if (gp->noAnyMove) {
      gp->LoseLevel(true);
    } else if (Contance::GAME_WIN) {
      gp->ScoreSlidesIn();
      if (MusicController* m = MusicController::music.Get()) m->BonusTime();
      nw::Engine::Current().scheduler().DelayedCall(
          kGirlAfterAutoEat,
          [self] {
            if (GamePlayController* g = self.Get()) g->GirlComesIn();
          },
          gp->gameObject());
      gp->AutoEatSpecial();
    } else {
      gp->LoseLevel(false);
    }
    co_return;
  }
  if (Contance::GAME_WIN && !Contance::GAME_PAUSE) {
    SetMovesColor(moves.Get(), nw::Color::white());
    // With time at 0, the popsicle and juice modes wait 1.5 seconds before the closing show and
    // the other modes 0.5. SetTileType puts time back to 0 at its end.
    if (IsSlowWinMode()) time += 1.f;
    co_await nw::WaitSeconds{time + 0.5f};
    GamePlayController* gp = self.Get();
    if (!gp) co_return;
    gp->GirlComesIn();
    gp->ScoreSlidesIn();
    nw::Engine::Current().scheduler().Start(gp->SetTileType(), gp->gameObject());
    if (MusicController* m = MusicController::music.Get()) m->BonusTime();
  }
}

nw::Sequence GamePlayController::SetTileType() {
  nw::Handle<GamePlayController> self(this);
  co_await nw::WaitSeconds{0.5f};
  if (!self.Get()) co_return;
  // Copied because the loop lowers MOVE itself: testing against MOVE directly, 6 leftover moves
  // would stop after 3 rounds.
  const int bonus = GameManager::MOVE;
  // GetRandomTile skips the cells in this list, so it must start empty or cells from an earlier
  // run would be passed over.
  listTemp.clear();
  for (int i = 0; i < bonus; ++i) {
    GamePlayController* gp = self.Get();
    if (!gp) co_return;
    if (GameManager::MOVE > 0) {
      --GameManager::MOVE;
      if (CoinManager* coins = CoinManager::coinManager.Get()) coins->CoinBonusStar();
      gp->ScaleTextMove();
    }
    if (nw::TextRenderer* t = gp->moves.Get()) t->text = std::to_string(GameManager::MOVE);
    MapController* mc = gp->mapController.Get();
    // A star flies to the piece, which turns into the bonus special when it lands; a move
    // without a target piece is still spent and scored, with no star.
    if (Tile* p = mc ? gp->GetRandomTile(mc->gridList) : nullptr)
      if (EffectController* fx = gp->effectControll.Get()) fx->CreateEffectStarEnd(p);
    // Spaces the stars out: 6 moves take 1.2 seconds, and with the waits before and after the loop
    // the specials go off after about 2.1.
    co_await nw::WaitSeconds{kBonusStarEvery};
  }
  co_await nw::WaitSeconds{0.4f};
  if (GamePlayController* gp = self.Get()) {
    gp->AutoEatSpecial();
    gp->time = 0.f;
  }
}

// Draws cells at random, up to MAX_RESET times, instead of scanning the board. It can therefore
// return null although a suitable piece exists, and the caller must accept that.
Tile* GamePlayController::GetRandomTile(const std::vector<Ref<Grid>>& containsList) {
  if (containsList.empty()) return nullptr;
  const int count = static_cast<int>(containsList.size());
  for (int i = 0; i < GameConstants::MAX_RESET; ++i) {
    Grid* g = containsList[static_cast<size_t>(nw::Random::Range(0, count))].Get();
    if (!g || g->gridData.gridType == GridData::GridType::NULL_GRID) continue;
    bool taken = false;
    for (const Ref<Grid>& r : listTemp) taken = taken || r.Get() == g;
    if (taken) continue;
    Tile* t = g->GetTile();
    // Only plain pieces qualify, so a special already on the board is not overwritten by the
    // bonus.
    if (!t || t->tileData.tileType != TileData::TileType::match_object) continue;
    // The cell is remembered, not the piece, so one cell is not chosen twice in the same bonus.
    listTemp.emplace_back(g);
    return t;
  }
  return nullptr;
}

void GamePlayController::AutoEatSpecial() {
  isSwapFlag = true;
  MapController* mc = mapController.Get();
  bool found = false;
  if (mc) {
    for (const Ref<Grid>& r : mc->gridList) {
      Grid* g = r.Get();
      if (!g || g->gridData.gridType == GridData::GridType::NULL_GRID) continue;
      Tile* t = g->GetTile();
      if (!t || !t->isSpecialActivable) continue;
      found = true;
      // These two kinds need a partner, so a neighbour is tried first; other specials are executed
      // where they stand.
      const bool pairs = t->tileData.tileType == TileData::TileType::rainbow ||
                         t->tileData.tileType == TileData::TileType::magnet;
      // A rainbow or magnet with no plain neighbour to pair with is cleared by a hit on its cell;
      // left standing it would keep the bonus from ever reaching the banner.
      if (!pairs)
        mc->ExecuteTile(t, g, false, true, 0.f);
      else if (!CombineBooster::ActiveWithNearTile(mc, t))
        mc->ExecuteTile(t, g, true, true, 0.f);
    }
  }
  // Specials were set off, so the banner has to wait: it is reached only by a later call that
  // finds none left.
  if (found) return;
  SetExecutionDelay(0.5f);
  nw::Handle<GamePlayController> self(this);
  nw::Engine::Current().scheduler().DelayedCall(
      0.5f,
      [self] {
        if (GamePlayController* g = self.Get()) g->ShowPopupFinish(GameManager::gameMode);
        if (SoundController* s = SoundController::sound.Get()) s->ShowTarget();
      },
      gameObject());
}

void GamePlayController::RandomTileType(Tile* tile) {
  if (!tile) return;
  TileData::TileType kind;
  switch (GameManager::gameMode) {
    case GameManager::GameMode::order_fulfillment:
    case GameManager::GameMode::boss_battle:
      // The draw is 0 or 1, so column and row breakers are equally likely.
      kind =
          nw::Random::Range(0, 2) == 1 ? TileData::TileType::column_breaker : TileData::TileType::row_breaker;
      break;
    case GameManager::GameMode::popsicle:
      kind = TileData::TileType::bomb_rainbow;
      break;
    case GameManager::GameMode::clear_juice:
      kind = TileData::TileType::x_rainbow;
      break;
    default:
      return;
  }
  // The piece keeps its colour and changes only its kind.
  tile->TransformInto(TileData(kind, tile->tileData.tileColor));
}

void GamePlayController::ShowPopupFinish(GameManager::GameMode gameMode) {
  if (nw::GameObject* o = popupFinish.Get()) o->SetActive(true);
  if (nw::TextRenderer* t = txt_finish.Get())
    t->text = nw::Localization::GetTermTranslation(FinishTextKey(gameMode));
  nw::Engine::Current().scheduler().Start(FinishBanner(), gameObject());
}

// The banner slides in after 0.5 seconds, stays for 1.5 once it has arrived, and slides out. The
// rating check comes 3.0 seconds after the start and the score particles go off at 3.4. Each wait
// adds the length of the slide before it to the pause, so changing a slide means changing its wait
// too.
nw::Sequence GamePlayController::FinishBanner() {
  nw::Handle<GamePlayController> self(this);
  nw::Handle<nw::GameObject> banner = popupFinish;
  co_await nw::WaitSeconds{0.5f};
  if (nw::GameObject* b = banner.Get()) nw::tween::Move(b, nw::Vec3(0, 0, 0), 0.4f);
  co_await nw::WaitSeconds{0.4f + 1.5f};
  if (nw::GameObject* b = banner.Get()) nw::tween::Move(b, nw::Vec3(0, -10.f, 0), 0.2f);
  co_await nw::WaitSeconds{0.2f + 0.4f};
  GamePlayController* gp = self.Get();
  if (!gp) co_return;
  if (PopupGame* p = gp->popupGame.Get()) p->CheckRateGame();
  // The banner object is used up here, so a later ShowPopupFinish would find nothing to show.
  if (nw::GameObject* b = banner.Get()) nw::GameObject::Destroy(b);
  co_await nw::WaitSeconds{0.4f};
  if (GamePlayController* g = self.Get())
    if (nw::GameObject* o = g->particleScore.Get()) o->SetActive(false);
}

std::vector<nw::GameObject*> GamePlayController::ModeCharacters() const {
  std::vector<nw::GameObject*> out;
  switch (GameManager::gameMode) {
    case GameManager::GameMode::order_fulfillment: {
      const EffectController* fx = effectControll.Get();
      if (const LoadModeGame* modes = fx ? fx->loadModeGame.Get() : nullptr)
        for (const Ref<CharacterScript>& c : modes->listGoalCurrent)
          if (c) out.push_back(c->gameObject());
      break;
    }
    case GameManager::GameMode::popsicle:
      // This entry may be null when the popsicle object is gone; callers rely on PlayClip to turn
      // it down.
      if (const PopsicleController* p = popsicleControll.Get()) out.push_back(p->ObjectPopsicle.Get());
      break;
    case GameManager::GameMode::clear_juice:
      if (const Clear_JuiceScript* c = clearJuice.Get()) out.push_back(c->gameObject());
      break;
    case GameManager::GameMode::boss_battle:
      // The boss is left out because it is animated through BossScript, so StateOrderSOS does
      // nothing in this mode.
      break;
  }
  return out;
}

void GamePlayController::StateOrderSOS() {
  for (nw::GameObject* character : ModeCharacters()) PlayClip(character, CLIP_WORRIED, true, true);
}

void GamePlayController::StateLoseCharacter() {
  switch (GameManager::gameMode) {
    case GameManager::GameMode::order_fulfillment:
      for (nw::GameObject* customer : ModeCharacters()) PlayClip(customer, CLIP_LOSE, true);
      break;
    case GameManager::GameMode::boss_battle:
      // When the player loses, the boss gets the clip that PlayClip treats as the winning one.
      if (BossScript* b = bossScript.Get())
        b->AnimationWinOrLose(b->gameObject(), std::string(Contance::THANG), true);
      break;
    case GameManager::GameMode::popsicle:
      if (PopsicleController* p = popsicleControll.Get()) p->Popsicle_Lose();
      break;
    case GameManager::GameMode::clear_juice:
      if (Clear_JuiceScript* c = clearJuice.Get()) c->Clear_Juice_Lose();
      break;
  }
}

void GamePlayController::RePlay() {
  nw::SceneManager::LoadSceneAsync(OBJECT_EDITOR);
}

void GamePlayController::TestLogData() {
  ZelDebug::AppendTextToFile(std::to_string(Contance::NUMBER_LEVEL) + ".txt", "Welcome \n");
}

void GamePlayController::BossDropBlocker() {
  if (GameManager::gameMode != GameManager::GameMode::boss_battle) return;
  const int spawnTime = Contance::bossScripts.spawn_time_B;
  // Without this test a spawn time of 0 would match a counter just reset to 0 and drop on every
  // call.
  if (spawnTime <= 0) return;
  // A boss that throws nothing never clears the pending drop, which would turn off the move
  // check for the rest of the level: such a boss does not drop.
  if (Contance::bossScripts.quantity_B <= 0) return;
  // With a spawn time of 3, a counter of 2 gives the warning sound and the happy clip, and a
  // counter of 3 makes the boss throw and resets it to 0. The counter is not advanced here.
  if (GameManager::SPAW_TIME == spawnTime) {
    // Raised before the throw, so the drop already counts as pending while the boss carries it
    // out.
    Contance::BOSS_DROP_BLOCK = true;
    if (BossScript* b = bossScript.Get()) b->BossDropObstacle_Blocker();
    GameManager::SPAW_TIME = 0;
  } else if (GameManager::SPAW_TIME + 1 == spawnTime) {
    if (SoundController* s = SoundController::sound.Get()) s->BossPrepareDropItem();
    if (BossScript* b = bossScript.Get())
      b->AnimationWinOrLose(b->gameObject(), std::string(Contance::HAPPY), true);
  }
}
