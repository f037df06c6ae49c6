// The in-game dialogs played headless: the win dialog and the stored progress, the out-of-moves
// offer bought or refused, the lose dialog and the pause.
#include "modes/popup_game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "frontend/currency_manager.h"
#include "frontend/daily_gift_handler.h"
#include "frontend/popup_manager.h"
#include "frontend/scenes/persistent_objects.h"
#include "frontend/scenes/scene_list.h"
#include "frontend/slide_popup.h"
#include "frontend/ui_button.h"
#include "modes/clear_juice_script.h"
#include "modes/load_mode_game.h"
#include "modes/popsicle_controller.h"
#include "pieces/piece_scene.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/time.h"
#include "platform/lifecycle/application.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/player_prefs.h"
#include "platform/services/device_services.h"
#include "services/zel_lib.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"
#include "turn/no_more_move_bottle.h"

namespace {

using piece_test::kFrame;
using piece_test::Level;

// One move (2_1 with 2_0) that clears G G G; the level's stars are at 100, 200 and 300 points.
const std::vector<std::string> kOneMove = {
    "R B Y",
    "R Y B",
    "G G B",
    "R P G",
};

class PopupGameTest : public piece_test::PieceScene {
 protected:
  PopupGameTest() : PieceScene(5) {
    nw::AudioDevice::SetCurrent(&audio);
    persistent_objects::MakeRoot();
  }
  ~PopupGameTest() override { nw::AudioDevice::SetCurrent(nullptr); }

  PopupGame& Popup() const { return *gp->popupGame.Get(); }
  nw::GameObject* Part(const std::string& path) const { return Popup().gameObject()->FindChild(path); }
  bool Shown(const std::string& path) const {
    nw::GameObject* o = Part(path);
    return o && o->activeInHierarchy();
  }
  void Tap(const std::string& path) {
    nw::GameObject* o = Part(path);
    ASSERT_NE(o, nullptr) << path;
    UiButton* b = o->GetComponent<UiButton>();
    ASSERT_NE(b, nullptr) << path;
    b->Click();
  }
  long Clicks() const {
    long n = 0;
    for (const auto& s : audio.started()) n += s.clip == "click";
    return n;
  }
  int Coins() const { return CurrencyManager::Instance->CheckBalance(CurrencyManager::Currency::COIN); }

  // Plays the one move; with win, the goals are met during it.
  void PlayMove(bool win) {
    Drag(Cell(2, 1), Cell(2, 0));
    if (win) Contance::GAME_WIN = true;
  }
  // Loads the one-move level with one move and plays it until the offer has slid in.
  void RunOutOfMoves(int coins) {
    nw::Prefs::SetInt("COIN", coins);
    Load(Level(kOneMove, 1));
    ASSERT_TRUE(Settle());
    PlayMove(false);
    ASSERT_TRUE(h.Until([&] { return Popup().outOfMoveShown; }, 10));
    h.Seconds(0.6);
    ASSERT_TRUE(Shown("DialogOutOfMove"));
  }

  nw::MemoryPrefs store;
  nw::PrefsScope scope{store};
  nw::SilentAudioDevice audio;
};

TEST_F(PopupGameTest, AWinStoresTheProgressAndShowsScoreAndStars) {
  Load(Level(kOneMove, 2));
  ASSERT_TRUE(Settle());
  DailyGiftHandler::quantityOfTaskCompleted = 6;  // the daily task's pieces so far
  PlayMove(true);
  ASSERT_TRUE(h.Until([&] { return Popup().winShown; }, 30));
  const int points = Contance::SCORE;
  ASSERT_GE(points, 300) << "the bonus moves reach three stars";
  // Stored the moment the dialog opens: a kill now loses nothing.
  EXPECT_EQ(nw::Prefs::GetString("Level1"), "Finish");
  EXPECT_EQ(nw::Prefs::GetInt("BestLevelFinish"), 1);
  EXPECT_EQ(nw::Prefs::GetInt("BestScoreSpecials"), points);
  EXPECT_EQ(nw::Prefs::GetInt("NumberStarSpecials"), 3);
  EXPECT_EQ(nw::Prefs::GetInt("NUMBER_LEVEL_TO_RATE"), 1);
  EXPECT_EQ(nw::Prefs::GetInt("QUANTITY_OF_TASK_COMPLETE"), 6) << "the daily task's progress is kept";
  EXPECT_TRUE(Shown("PanelPopup"));
  EXPECT_TRUE(Shown("DialogWin"));
  EXPECT_EQ(Popup().title->text, "Level 1");
  EXPECT_EQ(Popup().score->text, std::to_string(points));
  EXPECT_EQ(Popup().bestScore->text, std::to_string(points));
  h.Seconds(0.6);
  EXPECT_NEAR(Part("DialogWin")->position().y, 0.f, 1e-3f) << "slid to the middle";
  for (const char* star : {"DialogWin/Star1", "DialogWin/Star2", "DialogWin/Star3"}) EXPECT_TRUE(Shown(star));
  EXPECT_FALSE(Shown("DialogLose") || Shown("DialogOutOfMove"));
}

// The stars of the dialog and what is kept: best score and stars only ever go up.
TEST_F(PopupGameTest, StarsAndBestScoreAreStoredOnlyWhenBetter) {
  struct Case {
    const char* name;
    int level, score, storedStars, storedBest, storedLevel;
    int starsShown, starsAfter, bestAfter, bestLevelAfter;
  };
  const Case cases[] = {
      {"first win, below one star", 1, 50, 0, 0, 0, 0, 0, 50, 1},
      {"exactly at the third threshold", 2, 300, 0, 0, 1, 3, 3, 300, 2},
      {"two stars over one", 3, 250, 1, 100, 2, 2, 2, 250, 3},
      {"a worse replay keeps the record", 2, 120, 3, 900, 9, 1, 3, 900, 9},
      {"level 119 is the best", 119, 199, 0, 0, 100, 1, 1, 199, 119},
      {"level 120 is finished but not the best", 120, 199, 0, 0, 100, 1, 1, 199, 100},
      {"level 150 is finished but not the best", 150, 199, 0, 0, 100, 1, 1, 199, 100},
  };
  Load(Level(kOneMove, 5));
  ASSERT_TRUE(Settle());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Contance::NUMBER_LEVEL = c.level;
    Contance::TITLE = "Level " + std::to_string(c.level);
    Contance::SCORE = c.score;
    nw::Prefs::SetInt("NumberStar" + Contance::TITLE, c.storedStars);
    nw::Prefs::SetInt("BestScore" + Contance::TITLE, c.storedBest);
    nw::Prefs::SetInt("BestLevelFinish", c.storedLevel);
    for (const char* star : {"DialogWin/Star1", "DialogWin/Star2", "DialogWin/Star3"})
      Part(star)->SetActive(false);
    Popup().CheckRateGame();
    h.Seconds(2.5);
    const int shown = Shown("DialogWin/Star1") + Shown("DialogWin/Star2") + Shown("DialogWin/Star3");
    EXPECT_EQ(shown, c.starsShown);
    EXPECT_EQ(nw::Prefs::GetInt("NumberStar" + Contance::TITLE), c.starsAfter);
    EXPECT_EQ(nw::Prefs::GetInt("BestScore" + Contance::TITLE), c.bestAfter);
    EXPECT_EQ(Popup().bestScore->text, std::to_string(c.bestAfter));
    EXPECT_EQ(nw::Prefs::GetInt("BestLevelFinish"), c.bestLevelAfter);
    EXPECT_EQ(nw::Prefs::GetString("Level" + std::to_string(c.level)), "Finish");
  }
}

TEST_F(PopupGameTest, BuyingFiveMovesPaysOnceAndTheLevelGoesOn) {
  RunOutOfMoves(60);
  EXPECT_TRUE(Contance::GAME_LOSE);
  EXPECT_EQ(Popup().txtSuccessLose->text.rfind("Only ", 0), 0u) << Popup().txtSuccessLose->text;
  // A double tap: the second press comes while the offer slides away.
  Tap("DialogOutOfMove/Button_Buy");
  Step();
  Tap("DialogOutOfMove/Button_Buy");
  EXPECT_EQ(Coins(), 35);
  EXPECT_EQ(GameManager::MOVE, 5);
  EXPECT_EQ(gp->moves->text, "5");
  EXPECT_FALSE(Contance::GAME_LOSE || Contance::OutOfMove);
  h.Seconds(0.3);
  EXPECT_EQ(Coins(), 35);
  EXPECT_FALSE(Shown("DialogOutOfMove"));
  EXPECT_FALSE(Shown("PanelPopup"));
  EXPECT_TRUE(gp->isReceivingInput);
  // The bought moves play as any other.
  Grid* from = nullptr;
  Grid* to = nullptr;
  ASSERT_TRUE(mc->GetHelpSwap(from, to));
  Drag(from, to);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(GameManager::MOVE, 4);
}

TEST_F(PopupGameTest, TooFewCoinsOpenTheNotEnoughCoinsPopupAndChangeNothingElse) {
  RunOutOfMoves(24);
  PopupManager* stack = PopupManager::poupManager.Get();
  ASSERT_NE(stack, nullptr);
  nw::GameObject* obj = nw::GameObject::Create("NotEnoughCoins", stack->gameObject());
  auto* notEnough = obj->AddComponent<SlidePopup>();
  obj->SetActive(false);
  stack->popupNotEnoughCoinController = notEnough;
  Tap("DialogOutOfMove/Button_Buy");
  h.Seconds(0.5);
  EXPECT_TRUE(stack->IsShowingPopup());
  EXPECT_EQ(Coins(), 24);
  EXPECT_EQ(GameManager::MOVE, 0);
  EXPECT_TRUE(Contance::OutOfMove && Contance::GAME_LOSE);
  EXPECT_TRUE(Shown("DialogOutOfMove"));
  EXPECT_FALSE(gp->isReceivingInput);
}

// Declining the offer, by its button or the back key, shows the lose dialog; the offer is gone.
TEST_F(PopupGameTest, DecliningTheOfferShowsTheLoseDialog) {
  for (const bool backKey : {false, true}) {
    SCOPED_TRACE(backKey ? "back key" : "button");
    opened = false;
    RunOutOfMoves(100);
    DailyGiftHandler::quantityOfTaskCompleted = backKey ? 4 : 7;  // the daily task's pieces so far
    if (backKey) {
      nw::Input::InjectBackKey();
      Step();
    } else {
      Tap("DialogOutOfMove/Button_Exit_Lose");
    }
    h.Seconds(0.3);
    EXPECT_TRUE(Popup().loseShown);
    EXPECT_EQ(Part("DialogOutOfMove"), nullptr);
    EXPECT_TRUE(Shown("DialogLose"));
    EXPECT_EQ(Popup().level_PopupLose->text, "Level 1");
    EXPECT_EQ(Coins(), 100);
    EXPECT_TRUE(Contance::GAME_LOSE);
    EXPECT_EQ(nw::Prefs::GetInt("QUANTITY_OF_TASK_COMPLETE"), backKey ? 4 : 7)
        << "kept when the dialog opens";
    // The back key on the lose dialog does nothing.
    nw::Input::InjectBackKey();
    h.Seconds(0.5);
    EXPECT_FALSE(Contance::GAME_PAUSE);
    EXPECT_TRUE(Shown("DialogLose"));
  }
}

TEST_F(PopupGameTest, PauseFreezesTheBoardAndContinueLetsItGo) {
  Load(Level(kOneMove, 5));
  ASSERT_TRUE(Settle());
  nw::Input::InjectBackKey();
  h.Seconds(0.5);
  EXPECT_TRUE(Contance::GAME_PAUSE);
  EXPECT_TRUE(Shown("DialogPause"));
  EXPECT_EQ(nw::Time::timeScale(), 0.f);
  EXPECT_FALSE(gp->isReceivingInput);
  // Frozen: a swipe does nothing.
  Drag(Cell(2, 1), Cell(2, 0));
  h.Seconds(1);
  EXPECT_EQ(GameManager::MOVE, 5);
  Tap("DialogPause/Button_Continue");
  h.Seconds(0.5);
  EXPECT_FALSE(Contance::GAME_PAUSE);
  EXPECT_FALSE(Shown("DialogPause") || Shown("PanelPopup"));
  EXPECT_EQ(nw::Time::timeScale(), 1.f);
  EXPECT_TRUE(gp->isReceivingInput);
  PlayMove(false);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(GameManager::MOVE, 4);
}

// The pause dialog's switches show the stored states, as the home screen's do: the on face covers
// the off face while a switch is on; a tap turns the face and stores the new state.
TEST_F(PopupGameTest, ThePauseSwitchesShowTheStoredSoundAndMusic) {
  nw::Prefs::SetString("SOUND", "OFF");
  nw::Prefs::SetString("MUSIC", "ON");
  Load(Level(kOneMove, 5));
  ASSERT_TRUE(Settle());
  nw::Input::InjectBackKey();
  h.Seconds(0.5);
  ASSERT_TRUE(Shown("DialogPause"));
  EXPECT_TRUE(Shown("DialogPause/Toggle_Sound"));
  EXPECT_FALSE(Shown("DialogPause/Toggle_Sound/On")) << "sound off";
  EXPECT_TRUE(Shown("DialogPause/Toggle_Music/On")) << "music on";

  Tap("DialogPause/Toggle_Sound");
  EXPECT_TRUE(Shown("DialogPause/Toggle_Sound/On"));
  EXPECT_EQ(nw::Prefs::GetString("SOUND"), "ON");
  Tap("DialogPause/Toggle_Music");
  EXPECT_FALSE(Shown("DialogPause/Toggle_Music/On"));
  EXPECT_EQ(nw::Prefs::GetString("MUSIC"), "OFF");
  Tap("DialogPause/Toggle_Sound");
  EXPECT_FALSE(Shown("DialogPause/Toggle_Sound/On"));
  EXPECT_EQ(nw::Prefs::GetString("SOUND"), "OFF");
}

// Every way out of the level covers the screen with the loading overlay before the scene changes.
TEST_F(PopupGameTest, EveryWayOutShowsTheLoadingOverlay) {
  for (const char* button : {"DialogPause/Button_Replay", "DialogPause/Button_Home"}) {
    SCOPED_TRACE(button);
    opened = false;
    Load(Level(kOneMove, 5));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(Shown("LoadingScene"));
    nw::Input::InjectBackKey();
    h.Seconds(0.5);
    Tap(button);
    EXPECT_TRUE(Shown("LoadingScene"));
  }
}

// The offer's text follows the level's game mode, whatever the case and blanks of its mode word.
TEST_F(PopupGameTest, TheOfferTextFollowsTheGameMode) {
  Load(Level(kOneMove, 5));
  ASSERT_TRUE(Settle());
  Contance::MODE = " Popsicle ";
  GameManager::gameMode = GameManager::GameMode::popsicle;
  gp->popsicleControll->posicleCollect = 3;
  Popup().ShowPopupOutOfMove();
  EXPECT_EQ(Popup().txtSuccessLose->text, "Only 3 popsicles to finish");
}

// The operations a control may bind by name: a star burst that lives 0.56 s, a reshuffle asked of
// the turn controller, and coins credited one a frame after a wait.
TEST_F(PopupGameTest, TheNamedOperationsBurstAStarReshuffleAndCreditCoins) {
  nw::Prefs::SetInt("COIN", 10);
  Load(Level(kOneMove, 5));
  ASSERT_TRUE(Settle());
  nw::GameObject* root = Popup().gameObject();
  nw::GameObject* star = Part("DialogWin/Star2");
  const auto bursts = [&] {
    int n = 0;
    for (const auto& c : star->parent()->children()) n += c->name() == "EffectStar(Clone)";
    return n;
  };
  const double start = Now();
  root->SendMessage("CreateEff", std::any(nw::Handle<nw::GameObject>(star)));
  EXPECT_EQ(bursts(), 1);
  StepTo(start + FrameOf(0.56) - kFrame);
  EXPECT_EQ(bursts(), 1);
  Step(2);
  EXPECT_EQ(bursts(), 0);

  root->SendMessage("HandleNoMoreMove", std::any());
  EXPECT_TRUE(mc->noMoreMoveBottle->animating) << "the reshuffle's show has begun";
  ASSERT_TRUE(Settle());

  const double credit = Now();
  root->SendMessage("AddCoin", std::any(std::pair<int, float>(3, 0.5f)));
  StepTo(credit + FrameOf(0.5) - kFrame);
  EXPECT_EQ(Coins(), 10) << "nothing before the wait ends";
  h.Seconds(0.2);
  EXPECT_EQ(Coins(), 13) << "one coin for each of the three";
}

// Continue before the pause dialog has started to slide in: the dialog never crosses the screen,
// the play is not frozen afterwards, and the next pause slides it in from above as usual.
TEST_F(PopupGameTest, AContinueBeforeThePauseDialogSlidesInKeepsItAway) {
  Load(Level(kOneMove, 5));
  ASSERT_TRUE(Settle());
  nw::Input::InjectBackKey();
  Step();
  Step();
  ASSERT_TRUE(Contance::GAME_PAUSE);
  nw::GameObject* dialog = Part("DialogPause");
  ASSERT_NE(dialog, nullptr);
  Tap("DialogPause/Button_Continue");
  bool crossed = false;
  for (int i = 0; i < 40; ++i) {
    Step();
    crossed = crossed || (dialog->activeInHierarchy() && std::abs(dialog->position().y) < 4.f);
  }
  EXPECT_FALSE(crossed);
  EXPECT_FALSE(Contance::GAME_PAUSE || Shown("DialogPause") || Shown("PanelPopup"));
  EXPECT_EQ(nw::Time::timeScale(), 1.f);
  EXPECT_TRUE(gp->isReceivingInput);

  nw::Input::InjectBackKey();
  Step();
  EXPECT_GT(dialog->position().y, 4.f) << "above the screen until it slides in";
  h.Seconds(0.5);
  EXPECT_NEAR(dialog->position().y, 0.f, 1e-3f);
  EXPECT_EQ(nw::Time::timeScale(), 0.f);
}

// The on-screen pause button and a return to the game window pause a level being played; a
// second tap while paused, or a return to a lost level, changes nothing.
TEST_F(PopupGameTest, ThePauseButtonAndARegainedFocusPauseThePlay) {
  const auto tapPause = [&] {
    nw::GameObject* button = Part("Button_Pause");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeInHierarchy());
    const nw::Vec2 at = nw::Camera::main()->WorldToScreenPoint(button->position());
    nw::Input::InjectTouch(nw::TouchPhase::Began, at);
    Step();
    nw::Input::InjectTouch(nw::TouchPhase::Ended, at);
    Step();
  };
  const auto paused = [&] {
    return Contance::GAME_PAUSE && Shown("DialogPause") && nw::Time::timeScale() == 0.f &&
           !gp->isReceivingInput;
  };
  const auto resume = [&] {
    Tap("DialogPause/Button_Continue");
    h.Seconds(0.5);
    ASSERT_FALSE(Contance::GAME_PAUSE);
    ASSERT_TRUE(gp->isReceivingInput);
  };
  Load(Level(kOneMove, 1));
  ASSERT_TRUE(Settle());
  tapPause();
  h.Seconds(0.5);
  EXPECT_TRUE(paused());
  tapPause();
  h.Seconds(0.5);
  EXPECT_TRUE(paused()) << "still the one pause";
  resume();
  EXPECT_EQ(Clicks(), 2) << "pause and continue click; the tap while paused does not";

  nw::Application::SetFocus(false);
  h.Seconds(0.5);
  EXPECT_FALSE(Contance::GAME_PAUSE) << "losing the focus does not pause";
  nw::Application::SetFocus(true);
  h.Seconds(0.5);
  EXPECT_TRUE(paused());
  resume();

  PlayMove(false);
  ASSERT_TRUE(h.Until([&] { return Popup().outOfMoveShown; }, 10));
  h.Seconds(0.6);
  nw::Application::SetFocus(false);
  nw::Application::SetFocus(true);
  tapPause();
  h.Seconds(0.5);
  EXPECT_FALSE(Contance::GAME_PAUSE || Shown("DialogPause"));
  EXPECT_TRUE(Shown("DialogOutOfMove"));
}

// The back key while the target panel plays does not pause: the panel plays its 2.8 s and the
// board opens as usual; a pause is refused as well during a lesson and after a win.
TEST_F(PopupGameTest, NoPauseWhileTheTargetPanelPlaysDuringALessonOrAfterAWin) {
  Load(Level(kOneMove, 5));
  h.Seconds(0.5);
  ASSERT_TRUE(Contance::LOAD_TARGET);
  nw::Input::InjectBackKey();
  Step();
  Popup().ButtonPause();
  h.Seconds(0.5);
  EXPECT_FALSE(Contance::GAME_PAUSE || Shown("DialogPause") || Shown("PanelPopup"));
  EXPECT_EQ(nw::Time::timeScale(), 1.f);
  ASSERT_TRUE(h.Until([] { return !Contance::LOAD_TARGET; }, 2.5)) << "the panel plays on";
  ASSERT_TRUE(Settle());

  for (bool* flag : {&Contance::CHECK_HELP, &Contance::GAME_WIN}) {
    *flag = true;
    nw::Input::InjectBackKey();
    Step();
    Popup().ButtonPause();
    h.Seconds(0.5);
    EXPECT_FALSE(Contance::GAME_PAUSE || Shown("DialogPause"));
    EXPECT_EQ(Clicks(), 0);
    *flag = false;
  }
  nw::Input::InjectBackKey();
  h.Seconds(0.5);
  EXPECT_TRUE(Contance::GAME_PAUSE && Shown("DialogPause")) << "the same level pauses once nothing holds it";
}

// The rescue banner: the board is taken from the player under the panel, the banner comes down
// to the middle in 0.4 s, stays 1.5 s and leaves in 0.2 s; then it is gone and the board is back.
TEST_F(PopupGameTest, TheRescueBannerShowsForOneAndAHalfSecondsAndGivesTheBoardBack) {
  Load(Level(kOneMove, 5));
  ASSERT_TRUE(Settle());
  nw::GameObject* banner = Part("FrameSOS");
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->activeInHierarchy());
  ASSERT_NE(banner->FindChild("Text"), nullptr);
  EXPECT_EQ(banner->FindChild("Text")->GetComponent<nw::TextRenderer>()->text, "Rescue!");
  const double start = Now();
  Popup().SOS();
  EXPECT_TRUE(Shown("FrameSOS") && Shown("PanelPopup"));
  EXPECT_FALSE(gp->isReceivingInput);
  StepTo(start + FrameOf(0.2));
  EXPECT_GT(banner->position().y, 1.f) << "still coming down";
  StepTo(start + FrameOf(0.4));
  EXPECT_NEAR(banner->position().y, 0.f, 1e-3f);
  StepTo(start + FrameOf(1.9) - kFrame);
  EXPECT_NEAR(banner->position().y, 0.f, 1e-3f) << "held for 1.5 s";
  EXPECT_FALSE(gp->isReceivingInput);
  Step(2);
  EXPECT_LT(banner->position().y, 0.f) << "leaving";
  StepTo(start + FrameOf(2.1) - kFrame);
  EXPECT_NE(Part("FrameSOS"), nullptr);
  Step(2);
  EXPECT_EQ(Part("FrameSOS"), nullptr) << "destroyed";
  EXPECT_FALSE(Shown("PanelPopup"));
  EXPECT_TRUE(gp->isReceivingInput);
  Popup().SOS();
  EXPECT_TRUE(gp->isReceivingInput) << "shown once: a second call finds no banner";
  PlayMove(false);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(GameManager::MOVE, 4);
}

// Next on the win dialog: a second tap while the advertisement shows does not skip a level.
TEST_F(PopupGameTest, ADoubleTapOnNextOpensTheNextLevelOnly) {
  Load(Level(kOneMove, 2));
  ASSERT_TRUE(Settle());
  PlayMove(true);
  ASSERT_TRUE(h.Until([&] { return Popup().winShown; }, 30));
  h.Seconds(0.6);
  Tap("DialogWin/Button_Next");
  Step();
  Tap("DialogWin/Button_Next");
  h.Seconds(1);
  EXPECT_EQ(Contance::NUMBER_LEVEL, 2);
  EXPECT_EQ(nw::Prefs::GetString("Level1"), "Finish");
  EXPECT_EQ(nw::Prefs::GetString("Level2"), "");
}

// Next after level 199 opens level 200; after level 200, the last, it goes to the map.
TEST_F(PopupGameTest, NextAfterTheLastLevelGoesToTheMap) {
  scene_list::RegisterGameScenes();
  for (const auto& [level, scene, after] :
       {std::tuple{199, "GamePlay", 200}, std::tuple{200, "MapLevel", 200}}) {
    SCOPED_TRACE(level);
    opened = false;
    Load(Level(kOneMove, 2));
    ASSERT_TRUE(Settle());
    Contance::NUMBER_LEVEL = level;
    std::string loaded;
    const auto wanted = [&] {
      nw::Scene* s = nw::SceneManager::GetActiveScene();
      if (s && s->name() != "GamePlay") loaded = s->name();
      return !loaded.empty() || Contance::NUMBER_LEVEL != level;
    };
    Popup().Button_Next();
    h.Until(wanted, 3);
    EXPECT_EQ(Contance::NUMBER_LEVEL, after);
    if (std::string(scene) == "MapLevel") {
      EXPECT_EQ(loaded, "MapLevel");
    }
  }
}

// The rate request comes on the win that reaches the remote count, only online with a reward,
// and never again once the player has rated.
TEST_F(PopupGameTest, TheRateRequestComesAtTheRemoteCount) {
  ZelLib* lib = nw::GameObject::Create("ZelLib")->AddComponent<ZelLib>();
  ZelLib::zelLib = lib;
  lib->dataInfo.number_level_passed_to_rate.rate_condition = "3";
  lib->rewardInfo.rate_reward.coin = 10;
  Load(Level(kOneMove, 5));
  ASSERT_TRUE(Settle());
  struct Win {
    bool online;
    bool asked;
    int counterAfter;
  };
  const Win wins[] = {
      {true, false, 1}, {false, false, 2}, {false, false, 3}, {true, true, 0}, {true, false, 1}};
  auto& device = nw::DeviceServices::Instance();
  int n = 0;
  for (const Win& w : wins) {
    SCOPED_TRACE(++n);
    device.reachabilityOverride = w.online ? nw::NetworkReachability::ReachableViaLocalAreaNetwork
                                           : nw::NetworkReachability::NotReachable;
    Popup().winShown = false;
    Popup().CheckRateGame();
    h.Seconds(0.6);
    EXPECT_EQ(Shown("DialogRate"), w.asked);
    EXPECT_EQ(Popup().winShown, !w.asked);
    EXPECT_EQ(nw::Prefs::GetInt("NUMBER_LEVEL_TO_RATE"), w.counterAfter);
    if (w.asked) {
      Tap("DialogRate/Btn_Yes_Rate");
      h.Seconds(0.5);
      EXPECT_FALSE(Shown("DialogRate"));
      EXPECT_TRUE(Popup().winShown) << "the win dialog follows";
      EXPECT_EQ(nw::Prefs::GetInt("APP_RATED"), 1);
    }
  }
  // Rated: three more wins never ask.
  for (int k = 0; k < 3; ++k) Popup().CheckRateGame();
  h.Seconds(0.6);
  EXPECT_FALSE(Shown("DialogRate"));
  device.reachabilityOverride.reset();
  ZelLib::zelLib = nullptr;
}

// In the boss mode a purchase also ends a pending drop and starts the drop count again.
TEST_F(PopupGameTest, BuyingMovesInTheBossModeClearsThePendingDrop) {
  nw::Prefs::SetInt("COIN", 25);
  std::string level = Level(kOneMove, 1);
  level.replace(level.find("order_fulfillment"), std::string("order_fulfillment").size(), "boss_battle");
  Load(level);
  ASSERT_TRUE(Settle());
  PlayMove(false);
  ASSERT_TRUE(h.Until([&] { return Popup().outOfMoveShown; }, 10));
  h.Seconds(0.6);
  Contance::BOSS_DROP_BLOCK = true;
  GameManager::SPAW_TIME = 2;
  Tap("DialogOutOfMove/Button_Buy");
  h.Seconds(0.3);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(GameManager::MOVE, 5);
  EXPECT_FALSE(Contance::BOSS_DROP_BLOCK);
  EXPECT_EQ(GameManager::SPAW_TIME, 0);
}

TEST(RateCondition, ReadsAWholeNumberOrTheDefault) {
  const std::pair<const char*, int> cases[] = {{"10", 10}, {"3", 3},    {"0", 0},
                                               {"", 10},   {"abc", 10}, {"5x", 10}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(PopupGame::RateCondition(text), expected) << text;
}

// The offer's sentence counts what is left: one of a kind reads in the singular.
TEST_F(PopupGameTest, TheOutOfMovesOfferNamesOneLeftInTheSingular) {
  Load(Level(kOneMove, 5));
  ASSERT_TRUE(Settle());
  using Mode = GameManager::GameMode;
  struct Case {
    Mode mode;
    int left;
    const char* text;
  };
  const Case cases[] = {
      {Mode::order_fulfillment, 1, "Only 1 order to finish"},
      {Mode::order_fulfillment, 2, "Only 2 orders to finish"},
      {Mode::popsicle, 1, "Only 1 popsicle to finish"},
      {Mode::popsicle, 3, "Only 3 popsicles to finish"},
      {Mode::clear_juice, 1, "Only 1 cracker to finish"},
      {Mode::clear_juice, 0, "Only 0 crackers to finish"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GameManager::gameMode = c.mode;
    Contance::LIST_GOAL_OBJECT = std::vector<P_Goal_Object>(static_cast<size_t>(c.left + 1));
    LoadModeGame::countOrderFinish = 1;
    gp->popsicleControll->posicleCollect = c.left;
    gp->clearJuice->crackToCollect = c.left;
    Popup().ShowPopupOutOfMove();
    EXPECT_EQ(Popup().txtSuccessLose->text, c.text);
  }
}

}  // namespace

// The end dialogs slide to the middle in 0.4 s; Next waits 0.5 s behind the advertisement
// before the next level is taken.
TEST_F(PopupGameTest, TheEndDialogsSlideInOver0_4sAndNextWaitsHalfASecondForTheAdvert) {
  // Seconds from the dialog's first move to its last.
  const auto slideTime = [&](const char* path) {
    nw::GameObject* d = Part(path);
    double first = -1, last = -1;
    nw::Vec3 at = d ? d->position() : nw::Vec3{};
    for (double end = Now() + 1.2; d && Now() < end;) {
      Step();
      if (nw::Vec3::Distance(d->position(), at) > 1e-6f) {
        if (first < 0) first = Now() - kFrame;
        last = Now();
      }
      at = d->position();
    }
    return last - first;
  };
  Load(Level(kOneMove, 2));
  ASSERT_TRUE(Settle());
  PlayMove(true);
  ASSERT_TRUE(h.Until([&] { return Popup().winShown; }, 30));
  EXPECT_NEAR(slideTime("DialogWin"), 0.4, 2 * kFrame);
  Tap("DialogWin/Button_Next");
  h.Seconds(0.45);
  EXPECT_EQ(Contance::NUMBER_LEVEL, 1) << "still behind the advertisement";
  h.Seconds(0.1);
  EXPECT_EQ(Contance::NUMBER_LEVEL, 2);

  opened = false;
  nw::Prefs::SetInt("COIN", 100);
  Load(Level(kOneMove, 1));
  ASSERT_TRUE(Settle());
  PlayMove(false);
  ASSERT_TRUE(h.Until([&] { return Popup().outOfMoveShown; }, 10));
  EXPECT_NEAR(slideTime("DialogOutOfMove"), 0.4, 2 * kFrame);
  Tap("DialogOutOfMove/Button_Exit_Lose");
  ASSERT_TRUE(h.Until([&] { return Popup().loseShown; }, 2));
  EXPECT_NEAR(slideTime("DialogLose"), 0.4, 2 * kFrame);
}
