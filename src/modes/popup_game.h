#pragma once
// The in-game dialogs: pause with the sound and music switches, the out-of-moves offer, the lose
// dialog, the rate request and the win dialog with its stars. The only writer of the stored
// progress of a won level; it also leaves the scene for the next level, a replay or the map.
#include <functional>
#include <string>

#include "board/ref.h"
#include "frontend/currency_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/scheduler.h"
#include "platform/services/event.h"

class UiToggle;

class PopupGame : public nw::Component {
 public:
  PopupGame() = default;
  PopupGame(const PopupGame&) = default;
  void OnCloned(const nw::CloneMap& map) override;
  // Registers the operations a control may name: "CreateEff", "HandleNoMoreMove", "AddCoin".
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // Regaining the focus pauses a level being played.
  void OnApplicationFocus(bool focus);

  static constexpr int PRICE_MOVES = 25;
  static constexpr int BOUGHT_MOVES = 5;
  static constexpr int LAST_LEVEL = 200;
  static constexpr int RATE_CONDITION_DEFAULT = 10;

  // Dialogs (hidden at start) and their parts.
  nw::Handle<nw::GameObject> panelPopup, dialogPause, dialogWin, dialogLose, dialogRate, dialogOutOfMove,
      frameSOS, loadingScene;
  nw::Handle<nw::TextRenderer> level_PopupLose, txtSuccessLose, move, title, score, bestScore;
  nw::Handle<nw::GameObject> star1, star2, star3, effectStar;
  nw::Handle<UiToggle> tgSound, tgMusic;  // the pause dialog's switches
  CurrencyManager::Currency currency = CurrencyManager::Currency::COIN;

  // Read by the level tool and the end-of-level checks.
  bool loseShown = false;
  bool outOfMoveShown = false;
  bool winShown = false;
  bool rateShown = false;

  // Called by the turn engine.
  void Lose();
  void ShowPopupOutOfMove();
  void CheckRateGame();

  // Bound to the dialogs' controls.
  void ButtonPause();
  void Button_Continue();
  void Toggle_Sound(bool on);
  void Toggle_Music(bool on);
  void Button_Replay();
  void Button_Home();
  void Button_Yes();
  void Button_Reset();
  void Button_No();
  void Button_Menu();
  void Button_Next();
  void Button_Buy();
  void Button_Exit_Lose();
  void Btn_Yes_Rate();
  void Btn_No_Rate();
  void Button_Yes_Rate() {}
  void Button_No_Rate() {}
  // The rescue banner, once: board input off under the panel, in for 0.4 s, shown 1.5 s, out in
  // 0.2 s; then it is destroyed and the board is given back.
  void SOS();
  // Asks the turn controller for a reshuffle.
  void HandleNoMoreMove();
  // One star burst at star: a copy of effectStar, destroyed after 0.56 s.
  void CreateEff(nw::GameObject* star);
  // Waits `time` seconds, then credits one unit of currency per frame, numberStar times.
  nw::Sequence AddCoin(int numberStar, float time);

  // The remote rate condition; a text that is not a whole number reads as the default.
  static int RateCondition(const std::string& text);
  // Whether the scene is being left (every later way out does nothing).
  bool Leaving() const { return leaving_; }

 private:
  void Reset();
  void HandleAudio();
  void TimeScalePause();
  void FinishMove();
  void Win();
  void CheckTitleAndScore();
  void CheckStars();
  void EffectStars(nw::GameObject* star, float delay, int starIndex);
  void SetTextSuccessionLose();
  void StateOrderSOS();
  void AfterPurchase();
  void SetPanel(bool on);
  // Leaves for scene; with an advertisement first, `then` runs 0.5 s later before the change.
  void LeaveLevel(const char* scene, bool withAd, std::function<void()> then);

  bool leaving_ = false;
  bool sosShowing_ = false;
  bool inputBeforePause_ = false;  // board input when the pause froze the time
  nw::Event<bool>::Id focusHandler_ = 0;
};
