/*
 * Runs the dialogs laid over a level (pause, rating, win, out of moves, lose, rescue banner) and
 * the scene changes that end it. The flags in Contance say which state the level is in, and most
 * buttons test them first, so a tap in the wrong state does nothing. A win goes through
 * CheckRateGame, which stores the progress and reaches Win directly or by way of the rating
 * dialog; running out of moves leads to AfterPurchase or to Lose. Slides and waits finish in later
 * callbacks, which hold handles and check them because the object may be gone by then. Once
 * LeaveLevel sets leaving_, the exit buttons stay dead.
 */
#include "modes/popup_game.h"

#include <charconv>
#include <cmath>
#include <string>

#include "board/contance.h"
#include "board/game_manager.h"
#include "frontend/daily_gift_handler.h"
#include "frontend/loading_handler.h"
#include "frontend/music_controller.h"
#include "frontend/popup_manager.h"
#include "frontend/sound_controller.h"
#include "frontend/ui_toggle.h"
#include "modes/boss_script.h"
#include "modes/clear_juice_script.h"
#include "modes/load_mode_game.h"
#include "modes/popsicle_controller.h"
#include "pieces/combo_controller.h"
#include "platform/clip/skeleton.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/render.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/lifecycle/application.h"
#include "platform/prefs/player_prefs.h"
#include "platform/services/localization.h"
#include "platform/tween/tween.h"
#include "services/zel_debug.h"
#include "services/zel_lib.h"
#include "turn/game_play_controller.h"
#include "turn/map_condition_checker.h"
#include "turn/map_controller.h"

namespace {

// Durations in seconds, handed to the scheduler and the tweens.
constexpr float kSlideDelay = 0.1f;
constexpr float kSlideIn = 0.4f;
constexpr float kSlideOut = 0.2f;
constexpr float kPauseSlide = 0.2f;
// ButtonPause puts this tag on its delayed slide, and Button_Continue looks for it to learn
// whether the dialog has set off yet.
constexpr const char* kPauseSlideIn = "pause-slide-in";
constexpr float kAdWait = 0.5f;
constexpr float kSceneWait = 0.2f;
constexpr float kBurstLife = 0.56f;
constexpr float kSosIn = 0.4f;
constexpr float kSosShown = 1.5f;
constexpr float kSosOut = 0.2f;
// Keys of stored values; under another name the counts a player already has would no longer be
// found.
constexpr const char* kRateCounter = "NUMBER_LEVEL_TO_RATE";
constexpr const char* kTaskComplete = "QUANTITY_OF_TASK_COMPLETE";

void Click() {
  if (SoundController* s = SoundController::sound.Get()) s->Click();
}

void SetInput(bool on) {
  if (GamePlayController* gp = GamePlayController::Get()) gp->isReceivingInput = on;
}

std::string LevelTitle(int level) {
  return nw::Localization::GetTermTranslation("level") + " " + std::to_string(level);
}

void StoreTaskProgress() {
  nw::Prefs::SetInt(kTaskComplete, DailyGiftHandler::quantityOfTaskCompleted);
}

// The stars the level score earns on the level's three thresholds.
int StarsOfScore() {
  // Tested from the highest threshold down: with thresholds 100, 200 and 300 a score of 250 earns
  // 2 stars. A level without thresholds earns none.
  if (!Contance::SCORES) return 0;
  const auto& s = *Contance::SCORES;
  const int points = Contance::SCORE;
  if (points >= s[2]) return 3;
  if (points >= s[1]) return 2;
  if (points >= s[0]) return 1;
  return 0;
}

// The win's records, which only ever go up: the best score and the stars.
void StoreBestScoreAndStars() {
  // Both keys end in the level's title, so each title has its own record. Zero stars are not
  // written at all.
  const std::string best = "BestScore" + Contance::TITLE;
  if (nw::Prefs::GetInt(best, 0) < Contance::SCORE) nw::Prefs::SetInt(best, Contance::SCORE);
  const std::string key = "NumberStar" + Contance::TITLE;
  const int stars = StarsOfScore();
  if (stars > 0 && nw::Prefs::GetInt(key, 0) < stars) nw::Prefs::SetInt(key, stars);
}

// An armed booster is put down; with none armed, board input is left as it is (the level's opening
// keeps it off).
void PutDownBooster() {
  if (ComboController::boosterSelected) ComboController::DeSelectBooster();
}

// Slides obj to `to` after the usual short delay.
void SlideIn(nw::GameObject* obj, nw::Vec3 to, float duration, nw::Ease ease) {
  // The delayed call belongs to obj and keeps a handle, so an object destroyed within the 0.1 s is
  // simply not moved.
  if (!obj) return;
  nw::Handle<nw::GameObject> h(obj);
  nw::Engine::Current().scheduler().DelayedCall(
      kSlideDelay,
      [h, to, duration, ease] {
        if (nw::GameObject* o = h.Get()) nw::tween::Move(o, to, duration).Ease(ease);
      },
      obj);
}

}  // namespace

// The whole text has to be one integer: "5" gives 5, while "5x", " 5", an empty text or a number
// too large for int gives the default.
int PopupGame::RateCondition(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return RATE_CONDITION_DEFAULT;
  return value;
}

void PopupGame::OnCloned(const nw::CloneMap& map) {
  tgSound = map.Remap(tgSound);
  tgMusic = map.Remap(tgMusic);
}

void PopupGame::Awake() {
  // The pointer form of any_cast yields null for another type, so a message with the wrong
  // argument is ignored. "AddCoin" expects exactly a pair of int and float: the number of coins
  // and the delay in seconds.
  RegisterMessage("CreateEff", [this](const std::any& a) {
    if (const auto* h = std::any_cast<nw::Handle<nw::GameObject>>(&a)) CreateEff(h->Get());
  });
  RegisterMessage("HandleNoMoreMove", [this](const std::any&) { HandleNoMoreMove(); });
  RegisterMessage("AddCoin", [this](const std::any& a) {
    if (const auto* args = std::any_cast<std::pair<int, float>>(&a))
      nw::Engine::Current().scheduler().Start(AddCoin(args->first, args->second), gameObject());
  });
}

void PopupGame::Start() {
  Reset();
  HandleAudio();
  // The event belongs to the application and can outlast this popup, hence the handle in the
  // callback and the unsubscribing in OnDestroy.
  focusHandler_ = nw::Application::focusChanged().Subscribe([h = nw::Handle<PopupGame>(this)](bool f) {
    if (PopupGame* self = h.Get()) self->OnApplicationFocus(f);
  });
}

void PopupGame::OnDestroy() {
  if (focusHandler_) nw::Application::focusChanged().Unsubscribe(focusHandler_);
  // Zero marks that no subscription is held, so a second call would not unsubscribe again.
  focusHandler_ = 0;
}

// These values are static and the time scale is global, so a change of scene does not clear them.
// Without this the next level could begin paused, lost or with its clock stopped.
void PopupGame::Reset() {
  nw::Time::SetTimeScale(1);
  Contance::GAME_LOSE = false;
  Contance::GAME_PAUSE = false;
  Contance::GAME_WIN = false;
  Contance::OutOfMove = false;
}

void PopupGame::HandleAudio() {
  // Sets the toggles without notifying, so showing the stored choice does not count as a tap. Any
  // stored text other than "ON" shows as off.
  if (UiToggle* t = tgSound.Get()) t->SetIsOnWithoutNotify(nw::Prefs::GetString("SOUND") == "ON");
  if (UiToggle* t = tgMusic.Get()) t->SetIsOnWithoutNotify(nw::Prefs::GetString("MUSIC") == "ON");
}

void PopupGame::Update() {
  // The popup stack gets the back key first, and the level reacts only if no popup there used it.
  // A running level is paused, the out-of-moves offer is declined, and a paused level continues.
  // On the lose dialog OutOfMove is already false, so the key does nothing.
  if (!nw::Input::backKeyDown() || leaving_) return;
  if (PopupManager* stack = PopupManager::poupManager.Get())
    if (stack->BackKeyHandler()) return;
  if (!Contance::GAME_PAUSE && !Contance::GAME_LOSE)
    ButtonPause();
  else if (Contance::OutOfMove)
    Button_Exit_Lose();
  else if (Contance::GAME_PAUSE)
    Button_Continue();
}

void PopupGame::OnApplicationFocus(bool focus) {
  // Pauses when the focus returns, not when it goes, so the player comes back to the pause dialog.
  // ButtonPause applies its own refusals on top.
  if (focus && !Contance::GAME_PAUSE && !Contance::GAME_LOSE) ButtonPause();
}

void PopupGame::SetPanel(bool on) {
  if (nw::GameObject* p = panelPopup.Get()) p->SetActive(on);
}

// ---- pause ----

void PopupGame::ButtonPause() {
  // Refused while the target panel plays, during a lesson and after a win; also while paused or
  // lost: the pause button stays on screen under every dialog.
  if (Contance::LOAD_TARGET || Contance::GAME_WIN || Contance::CHECK_HELP || leaving_) return;
  if (Contance::GAME_PAUSE || Contance::GAME_LOSE) return;
  if (PopupManager* stack = PopupManager::poupManager.Get())
    if (stack->IsShowingPopup()) return;
  Click();
  PutDownBooster();
  // The flag is set at once and blocks a second pause, but the clock stops only when the dialog
  // has arrived, about 0.3 s later. Continue can therefore come before TimeScalePause has run.
  Contance::GAME_PAUSE = true;
  inputBeforePause_ = false;
  SetPanel(true);
  nw::GameObject* dialog = dialogPause.Get();
  // With no dialog there is no slide to wait for, so the level stops immediately.
  if (!dialog) return TimeScalePause();
  dialog->SetActive(true);
  nw::Handle<PopupGame> self(this);
  nw::Handle<nw::GameObject> h(dialog);
  nw::Engine::Current().scheduler().DelayedCall(
      kSlideDelay,
      [self, h] {
        nw::GameObject* o = h.Get();
        if (!o) return;
        nw::tween::Move(o, nw::Vec3(0, 0, 0), kPauseSlide).Ease(nw::Ease::OutBack).OnComplete([self] {
          if (PopupGame* p = self.Get()) p->TimeScalePause();
        });
      },
      dialog, false, kPauseSlideIn);
}

void PopupGame::TimeScalePause() {
  // The pause may have ended before this callback runs; stopping the clock then would freeze a
  // level that is being played.
  if (!Contance::GAME_PAUSE) return;
  nw::Time::SetTimeScale(0);
  const GamePlayController* gp = GamePlayController::Get();
  // Has to be read before input is switched off in the next step, otherwise it would always be
  // false and FinishMove could not restore it.
  inputBeforePause_ = gp && gp->isReceivingInput;
  SetInput(false);
}

void PopupGame::Button_Continue() {
  if (!Contance::GAME_PAUSE) return;
  Click();
  PutDownBooster();
  // The clock runs again before the dialog slides away, and GAME_PAUSE stays true until FinishMove
  // ends the pause.
  nw::Time::SetTimeScale(1);
  nw::GameObject* dialog = dialogPause.Get();
  if (!dialog) return FinishMove();
  nw::Scheduler& scheduler = nw::Engine::Current().scheduler();
  if (scheduler.HasTagged(dialog, kPauseSlideIn)) {
    // Continued before the dialog set off: it stays out of sight.
    scheduler.CancelTagged(dialog, kPauseSlideIn);
    return FinishMove();
  }
  // Ends a slide-in that is still under way. Its completion would call TimeScalePause while
  // GAME_PAUSE is still true and stop the clock again.
  nw::tween::KillAll(dialog);
  // Pixels become units at 100 to one, and the integer division drops the rest: a height of 1334
  // gives -13.
  const float off = -static_cast<float>(static_cast<int>(nw::Screen::height()) / 100);
  nw::Handle<PopupGame> self(this);
  nw::tween::Move(dialog, nw::Vec3(0, off, 0), kPauseSlide).Ease(nw::Ease::OutBack).OnComplete([self] {
    if (PopupGame* p = self.Get()) p->FinishMove();
  });
}

void PopupGame::FinishMove() {
  SetPanel(false);
  // Input comes back as it was: a pause during the level's opening leaves it to the opening.
  const GamePlayController* gp = GamePlayController::Get();
  // After a full pause input is off now, and the remembered value decides. If Continue came before
  // TimeScalePause, nothing was remembered and input was never touched, so its present state is
  // kept.
  SetInput(inputBeforePause_ || (gp && gp->isReceivingInput));
  inputBeforePause_ = false;
  Contance::GAME_PAUSE = false;
  if (nw::GameObject* dialog = dialogPause.Get()) {
    // Parked above the centre, where the next pause starts its slide.
    dialog->SetLocalPosition(nw::Vec3(0, 8.f, 0));
    dialog->SetActive(false);
  }
}

void PopupGame::Toggle_Sound(bool on) {
  // Keeps the toggle in step with the choice without firing its change handler again.
  if (UiToggle* t = tgSound.Get()) t->SetIsOnWithoutNotify(on);
  SoundController* s = SoundController::sound.Get();
  if (on) {
    Click();
    nw::Prefs::SetString("SOUND", "ON");
    if (s) s->SoundOn();
  } else {
    // Switching off plays no click, unlike switching on.
    if (s) s->SoundOff();
    nw::Prefs::SetString("SOUND", "OFF");
  }
}

void PopupGame::Toggle_Music(bool on) {
  if (UiToggle* t = tgMusic.Get()) t->SetIsOnWithoutNotify(on);
  Click();
  nw::Prefs::SetString("MUSIC", on ? "ON" : "OFF");
  if (MusicController* m = MusicController::music.Get()) on ? m->MusicOn() : m->MusicOff();
}

// ---- win ----

void PopupGame::CheckRateGame() {
  nw::PrefsBatch batch;  // the win's progress, whole or not at all
  const int level = Contance::NUMBER_LEVEL;
  nw::Prefs::SetString("Level" + std::to_string(level), "Finish");
  // The highest finished level only goes up, so replaying an old level does not lower it; levels
  // from 120 on are not recorded here.
  if (nw::Prefs::GetInt("BestLevelFinish", 0) < level && level < 120)
    nw::Prefs::SetInt("BestLevelFinish", level);
  SetPanel(true);
  // Counts the wins since the last rating request. If a request is due but another condition
  // fails, such as the connection, the counter keeps growing and the next win tries again.
  const int counter = nw::Prefs::GetInt(kRateCounter, 0) + 1;
  nw::Prefs::SetInt(kRateCounter, counter);
  // Stored with the rest, before a rate request holds the win dialog back.
  StoreBestScoreAndStars();
  StoreTaskProgress();
  ZelLib* lib = ZelLib::zelLib.Get();
  const int condition =
      lib ? RateCondition(lib->dataInfo.number_level_passed_to_rate.rate_condition) : RATE_CONDITION_DEFAULT;
  // All of these must hold: the library is there, the device is online, the game is not yet rated,
  // enough wins have passed and the reward pays coins. Otherwise the win dialog comes straight
  // away.
  const bool ask = lib && lib->IsInternetConnection() && nw::Prefs::GetInt(ZelLib::APP_RATED_KEY, 0) == 0 &&
                   counter >= condition && lib->rewardInfo.rate_reward.coin > 0;
  if (!ask) return Win();
  // Win is now held back until Btn_Yes_Rate or Btn_No_Rate is pressed; both check this flag.
  rateShown = true;
  if (nw::GameObject* d = dialogRate.Get()) {
    d->SetActive(true);
    SlideIn(d, nw::Vec3(0, 0, 0), kSlideIn, nw::Ease::OutBack);
  }
  nw::Prefs::SetInt(kRateCounter, 0);
}

void PopupGame::Btn_Yes_Rate() {
  if (!rateShown) return;
  if (ZelLib* lib = ZelLib::zelLib.Get()) {
    lib->SendEvent("Game Play Rating", "Rating", "Click");
    lib->Rate();
  }
  // A stored 1 stops later requests. Closing the dialog and going on to the win is left to
  // Btn_No_Rate.
  nw::Prefs::SetInt(ZelLib::APP_RATED_KEY, 1);
  Btn_No_Rate();
}

void PopupGame::Btn_No_Rate() {
  if (!rateShown) return;
  // Cleared before the delay starts, so a second tap cannot schedule a second Win.
  rateShown = false;
  nw::GameObject* d = dialogRate.Get();
  if (d) nw::tween::Move(d, nw::Vec3(0, -10.f, 0), kSlideOut).Ease(nw::Ease::Linear);
  nw::Handle<PopupGame> self(this);
  // Without a dialog this handle is empty, and the win still follows after the delay.
  nw::Handle<nw::GameObject> dh(d);
  nw::Engine::Current().scheduler().DelayedCall(
      0.4f,
      [self, dh] {
        if (PopupGame* p = self.Get()) p->Win();
        if (nw::GameObject* o = dh.Get()) o->SetActive(false);
      },
      gameObject());
}

void PopupGame::Win() {
  // Through the rating dialog this runs long after CheckRateGame has returned and closed its
  // batch, so it opens one of its own.
  nw::PrefsBatch batch;
  if (ZelLib* lib = ZelLib::zelLib.Get()) lib->SendLogScreen("Win Screen");
  winShown = true;
  if (nw::GameObject* d = dialogWin.Get()) d->SetActive(true);
  CheckTitleAndScore();
  SlideIn(dialogWin.Get(), nw::Vec3(0, 0, 0), kSlideIn, nw::Ease::OutBack);
  CheckStars();
  ZelDebug::LogData(Contance::NUMBER_LEVEL);
  StoreTaskProgress();
}

void PopupGame::CheckTitleAndScore() {
  if (nw::TextRenderer* t = title.Get()) t->text = LevelTitle(Contance::NUMBER_LEVEL);
  const std::string key = "BestScore" + Contance::TITLE;
  // The record is raised before it is read back for display: with an old best of 900 and a score
  // of 1200, both texts show 1200.
  if (nw::Prefs::GetInt(key, 0) < Contance::SCORE) nw::Prefs::SetInt(key, Contance::SCORE);
  if (nw::TextRenderer* t = score.Get()) t->text = std::to_string(Contance::SCORE);
  if (nw::TextRenderer* t = bestScore.Get()) t->text = std::to_string(nw::Prefs::GetInt(key, 0));
}

void PopupGame::CheckStars() {
  if (!Contance::SCORES) return;
  const int stars = StarsOfScore();
  nw::GameObject* shown[3] = {star1.Get(), star2.Get(), star3.Get()};
  // The stars start one after another at 1, 1.5 and 2 s, and the index picks the sound that goes
  // with each.
  for (int i = 0; i < stars; ++i) EffectStars(shown[i], 1.f + 0.5f * static_cast<float>(i), i);
  const std::string key = "NumberStar" + Contance::TITLE;
  if (stars > 0 && nw::Prefs::GetInt(key, 0) < stars) nw::Prefs::SetInt(key, stars);
}

void PopupGame::EffectStars(nw::GameObject* star, float delay, int starIndex) {
  if (!star) return;
  star->SetActive(true);
  nw::Handle<nw::GameObject> h(star);
  nw::Handle<PopupGame> self(this);
  nw::Engine::Current().scheduler().DelayedCall(
      delay,
      [h, self, starIndex] {
        nw::GameObject* s = h.Get();
        if (!s) return;
        // Three loops of 0.13275 s take about 0.4 s; the sound and the burst follow only when they
        // have ended.
        nw::tween::Scale(s, nw::Vec3(1.03f, 1.03f, 1.03f), 0.13275f)
            .Loops(3, nw::LoopType::Yoyo)
            .OnComplete([h, self, starIndex] {
              nw::GameObject* s = h.Get();
              if (!s) return;
              if (SoundController* snd = SoundController::sound.Get()) snd->StarOut(starIndex);
              if (PopupGame* p = self.Get()) p->CreateEff(s);
            });
      },
      star);
}

void PopupGame::CreateEff(nw::GameObject* star) {
  nw::GameObject* t = effectStar.Get();
  if (!star || !t) return;
  // The copy goes under the star's parent and not under the star, so the star's scale does not act
  // on it. It is removed after 0.56 s.
  nw::GameObject* copy = nw::GameObject::Instantiate(t, star->parent());
  copy->SetPosition(star->position());
  copy->SetLocalRotation(0);
  copy->SetActive(true);
  nw::Handle<nw::GameObject> ch(copy);
  nw::Engine::Current().scheduler().DelayedCall(kBurstLife, [ch] {
    if (nw::GameObject* c = ch.Get()) nw::GameObject::Destroy(c);
  });
}

nw::Sequence PopupGame::AddCoin(int numberStar, float time) {
  // Waits first, then credits one coin per frame: 5 coins take five frames. The wallet is fetched
  // anew each time because it may vanish between frames; a count of zero or less adds nothing.
  co_await nw::WaitSeconds{time};
  for (int i = 0; i < numberStar; ++i) {
    if (CurrencyManager* wallet = CurrencyManager::Instance.Get()) wallet->Credit(currency, 1);
    co_await nw::WaitFrame{};
  }
}

// ---- out of moves and lose ----

void PopupGame::ShowPopupOutOfMove() {
  // Opens the offer's two ways out: Button_Buy and Button_Exit_Lose both refuse while this is
  // false.
  Contance::OutOfMove = true;
  outOfMoveShown = true;
  SetPanel(true);
  SetTextSuccessionLose();
  if (nw::GameObject* d = dialogOutOfMove.Get()) {
    d->SetActive(true);
    SlideIn(d, nw::Vec3(0, 0, 0), kSlideIn, nw::Ease::OutQuad);
  }
}

// Builds the "only ... left" line from what the current game mode counts. A missing mode component
// counts as 0, so the text is still complete.
void PopupGame::SetTextSuccessionLose() {
  nw::TextRenderer* text = txtSuccessLose.Get();
  if (!text) return;
  auto term = [](const char* key) { return nw::Localization::GetTermTranslation(key); };
  auto counted = [](const char* key, long long n) { return nw::Localization::GetTermTranslation(key, n); };
  using Mode = GameManager::GameMode;
  const Mode mode = GameManager::gameMode;
  std::string out;
  if (mode == Mode::boss_battle) {
    const GamePlayController* gp = GamePlayController::Get();
    const BossScript* boss = gp ? gp->bossScript.Get() : nullptr;
    const double percent = boss ? boss->currentPercent : 0;
    // Rounds to a whole percent; in the default rounding mode a half goes to the even neighbour,
    // so 12.5 shows 12 and 37.6 shows 38.
    out = term("only") + " " + std::to_string(static_cast<long>(std::nearbyint(percent))) + " % " +
          term("to_kill_boss");
  } else if (mode == Mode::popsicle) {
    const GamePlayController* gp = GamePlayController::Get();
    const PopsicleController* p = gp ? gp->popsicleControll.Get() : nullptr;
    const int left = p ? p->posicleCollect : 0;
    out =
        term("only") + " " + std::to_string(left) + " " + counted("popsicle", left) + " " + term("to_finish");
  } else if (mode == Mode::clear_juice) {
    const GamePlayController* gp = GamePlayController::Get();
    const Clear_JuiceScript* c = gp ? gp->clearJuice.Get() : nullptr;
    const int left = c ? c->crackToCollect : 0;
    out = term("only") + " " + std::to_string(left) + " " + counted("craker", left) + " " + term("to_finish");
  } else {
    // Goals minus finished orders: 3 goals with 1 finished leave 2. Without a goal list the count
    // starts from 0.
    const int left = (Contance::LIST_GOAL_OBJECT ? static_cast<int>(Contance::LIST_GOAL_OBJECT->size()) : 0) -
                     LoadModeGame::countOrderFinish;
    out = term("only") + " " + std::to_string(left) + " " + counted("order", left) + " " + term("to_finish");
  }
  text->text = out;
}

void PopupGame::Button_Buy() {
  // A second tap while the first purchase slides the offer away pays nothing.
  if (!Contance::OutOfMove || leaving_) return;
  Click();
  CurrencyManager* wallet = CurrencyManager::Instance.Get();
  // Too few coins leave the offer open and OutOfMove set, so the player can still buy later or
  // give up.
  if (!wallet || !wallet->IsSufficient(currency, PRICE_MOVES)) {
    if (PopupManager* stack = PopupManager::poupManager.Get())
      if (IPopupController* p = stack->popupNotEnoughCoinController.Get()) stack->ShowPopup(p, true, true);
    return;
  }
  wallet->Dedit(currency, PRICE_MOVES);
  // The count is replaced, not increased. The flags are cleared right here and not after the
  // slide, which is what makes the second tap return early.
  GameManager::MOVE = BOUGHT_MOVES;
  Contance::GAME_LOSE = false;
  Contance::OutOfMove = false;
  outOfMoveShown = false;
  if (nw::TextRenderer* m = move.Get()) m->text = std::to_string(BOUGHT_MOVES);
  if (nw::GameObject* d = dialogOutOfMove.Get()) {
    const float right = static_cast<float>(nw::Screen::width()) / 100.f;
    nw::tween::Move(d, nw::Vec3(right, 0, 0), kSlideOut);
  }
  nw::Handle<PopupGame> self(this);
  nw::Engine::Current().scheduler().DelayedCall(
      kSlideOut,
      [self] {
        if (PopupGame* p = self.Get()) p->AfterPurchase();
      },
      gameObject());
}

void PopupGame::AfterPurchase() {
  // Runs when the dialog has slid out: input returns, the characters recover, the panel goes and
  // the dialog is parked above the screen centre for its next use.
  SetInput(true);
  StateOrderSOS();
  SetPanel(false);
  if (nw::GameObject* d = dialogOutOfMove.Get()) {
    d->SetActive(false);
    d->SetLocalPosition(nw::Vec3(0, 10.f, 0));
  }
  GamePlayController* gp = GamePlayController::Get();
  MapController* mc = gp ? gp->mapController.Get() : nullptr;
  // New moves are no help on a board where no move is possible, so such a board goes to
  // NoMoreMove, unless noAnyMove is already set.
  if (!mc || gp->noAnyMove) return;
  if (!mc->AnyMove()) mc->NoMoreMove();
}

void PopupGame::StateOrderSOS() {
  GamePlayController* gp = GamePlayController::Get();
  if (GameManager::gameMode == GameManager::GameMode::boss_battle) {
    // In a boss level the drop block and the spawn time are cleared too, and the boss goes back to
    // its looping clip.
    Contance::BOSS_DROP_BLOCK = false;
    GameManager::SPAW_TIME = 0;
    if (BossScript* b = gp ? gp->bossScript.Get() : nullptr)
      b->AnimationWinOrLose(b->gameObject(), std::string(Contance::NGOI), true);
    return;
  }
  if (!gp) return;
  for (nw::GameObject* c : gp->ModeCharacters()) {
    const auto* clips = c ? c->GetComponentInChildren<nw::SkeletonAnimation>(true) : nullptr;
    // Only characters still playing the THUA clip are switched; one that is busy with another clip
    // keeps it.
    if (clips && clips->CurrentName(0) == Contance::THUA)
      GamePlayController::PlayClip(c, std::string(Contance::NGOI), true);
  }
}

void PopupGame::Button_Exit_Lose() {
  if (!Contance::OutOfMove || leaving_) return;
  Click();
  // Cleared before the slide, so neither a second tap nor the purchase button can act while the
  // dialog leaves.
  Contance::OutOfMove = false;
  nw::GameObject* d = dialogOutOfMove.Get();
  if (d) nw::tween::Move(d, nw::Vec3(0, -10.f, 0), kSlideOut);
  nw::Handle<PopupGame> self(this);
  nw::Handle<nw::GameObject> dh(d);
  nw::Engine::Current().scheduler().DelayedCall(
      kSlideOut,
      [self, dh] {
        if (PopupGame* p = self.Get()) {
          p->outOfMoveShown = false;
          p->Lose();
        }
        // The offer is destroyed and not just hidden, since Lose has already taken over and this
        // level will not show it again.
        if (nw::GameObject* o = dh.Get()) nw::GameObject::Destroy(o);
      },
      gameObject());
}

void PopupGame::Lose() {
  if (ZelLib* lib = ZelLib::zelLib.Get()) lib->SendLogScreen("Lose Screen");
  if (auto* m = MusicController::music.Get()) m->GameLose();
  loseShown = true;
  SetPanel(true);
  if (nw::TextRenderer* t = level_PopupLose.Get()) t->text = LevelTitle(Contance::NUMBER_LEVEL);
  if (nw::GameObject* d = dialogLose.Get()) {
    d->SetActive(true);
    SlideIn(d, nw::Vec3(0, 0, 0), kSlideIn, nw::Ease::OutBack);
  }
  StoreTaskProgress();
}

void PopupGame::HandleNoMoreMove() {
  GamePlayController* gp = GamePlayController::Get();
  if (MapController* mc = gp ? gp->mapController.Get() : nullptr) mc->NoMoreMove();
}

// ---- rescue banner ----

void PopupGame::SOS() {
  nw::GameObject* banner = frameSOS.Get();
  // sosShowing_ keeps a second call from starting another run over the first. After one run the
  // banner is destroyed, so later calls end here as well.
  if (!banner || sosShowing_) return;
  sosShowing_ = true;
  SetInput(false);
  SetPanel(true);
  banner->SetActive(true);
  nw::Handle<PopupGame> self(this);
  nw::Handle<nw::GameObject> h(banner);
  // Slides in for 0.4 s, stays 1.5 s and slides out in 0.2 s, so board input is off for about 2.1
  // s.
  nw::tween::Move(banner, nw::Vec3(0, 0, 0), kSosIn).OnComplete([self, h] {
    nw::Engine::Current().scheduler().DelayedCall(
        kSosShown,
        [self, h] {
          nw::GameObject* b = h.Get();
          if (!b) return;
          nw::tween::Move(b, nw::Vec3(0, -10.f, 0), kSosOut).OnComplete([self, h] {
            if (nw::GameObject* gone = h.Get()) nw::GameObject::Destroy(gone);
            PopupGame* p = self.Get();
            if (!p) return;
            p->sosShowing_ = false;
            p->SetPanel(false);
            SetInput(true);
          });
        },
        h.Get());
  });
}

// ---- leaving the level ----

void PopupGame::LeaveLevel(const char* scene, bool withAd, std::function<void()> then) {
  // Set first, because the scene change can be half a second away and a further tap on an exit
  // button must not start another one.
  leaving_ = true;
  Click();
  if (nw::GameObject* l = loadingScene.Get()) l->SetActive(true);
  std::string name = scene;
  nw::Handle<PopupGame> self(this);
  // Holds its own copies of the scene name and of then, as it may run after this method has
  // returned. The step in then comes just before the change, and only if the popup still exists.
  auto change = [self, name, then] {
    PopupGame* p = self.Get();
    if (!p) return;
    if (then) then();
    LoadingHandler::Change(p->gameObject(), name, kSceneWait);
  };
  if (!withAd) return change();
  if (ZelLib* lib = ZelLib::zelLib.Get()) {
    lib->HideBanner();
    lib->ShowInterstitial();
  }
  // Leaves 0.5 s after asking for the ad before the scene changes; without an ad the change
  // happens at once.
  nw::Engine::Current().scheduler().DelayedCall(kAdWait, change, gameObject(), true);
}

void PopupGame::Button_Replay() {
  if (leaving_) return;
  nw::Time::SetTimeScale(1);
  // Nothing is delayed on this route, so the flags can be cleared right away; Button_Yes clears
  // them only after the wait for the ad.
  Reset();
  Contance::ResetData();
  LeaveLevel("GamePlay", false, nullptr);
}

void PopupGame::Button_Home() {
  if (leaving_) return;
  Reset();
  LeaveLevel("MapLevel", false, nullptr);
}

void PopupGame::Button_Yes() {
  if (leaving_) return;
  nw::Handle<PopupGame> self(this);
  // The flags keep their values during the ad wait, so the level stays paused or ended until just
  // before the scene changes.
  LeaveLevel("GamePlay", true, [self] {
    if (PopupGame* p = self.Get()) p->Reset();
  });
}

void PopupGame::Button_Reset() {
  if (leaving_) return;
  // The level data is cleared now, the state flags later in the step that Button_Yes passes on.
  Contance::ResetData();
  Button_Yes();
}

void PopupGame::Button_No() {
  if (leaving_) return;
  nw::Handle<PopupGame> self(this);
  LeaveLevel("MapLevel", true, [self] {
    if (PopupGame* p = self.Get()) p->Reset();
  });
}

void PopupGame::Button_Menu() {
  Button_No();
}

void PopupGame::Button_Next() {
  // The leaving flag makes a second tap do nothing, so no level is skipped.
  if (leaving_) return;
  // After the last level there is no next one: the map opens and the level number stays as it is.
  if (Contance::NUMBER_LEVEL >= LAST_LEVEL) return LeaveLevel("MapLevel", true, nullptr);
  Contance::ResetData();
  nw::Handle<PopupGame> self(this);
  LeaveLevel("GamePlay", true, [self] {
    // The number goes up only in this last step, from 7 to 8 for example, so the current level
    // keeps its own number through the ad wait.
    ++Contance::NUMBER_LEVEL;
    if (PopupGame* p = self.Get()) p->Reset();
  });
}
