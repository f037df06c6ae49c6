// The in-game dialogs played headless: the win dialog and the stored progress, the out-of-moves
// offer bought or refused, the lose dialog and the pause.
#include "modes/popup_game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "frontend/currency_manager.h"
#include "frontend/daily_gift_handler.h"
#include "frontend/popup_manager.h"
#include "frontend/scenes/persistent_objects.h"
#include "frontend/slide_popup.h"
#include "frontend/ui_button.h"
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

// The back key while the target panel plays pauses at once; the panel waits frozen and plays the
// rest of its 2.8 s after Continue, and the board lets the player in only when the opening says so.
TEST_F(PopupGameTest, TheBackKeyPausesTheTargetPanelWhichPlaysOnAfterContinue) {
  const double opened = nw::Time::timeAsDouble();
  Load(Level(kOneMove, 5));
  h.Seconds(0.5);
  ASSERT_TRUE(Contance::LOAD_TARGET);
  nw::Input::InjectBackKey();
  Step();
  EXPECT_TRUE(Contance::GAME_PAUSE);
  EXPECT_TRUE(Shown("DialogPause")) << "at once, over the panel";
  h.Seconds(5);
  EXPECT_EQ(nw::Time::timeScale(), 0.f);
  EXPECT_TRUE(Contance::LOAD_TARGET) << "the panel waits while paused";
  nw::GameObject* panel = nw::GameObject::Find("PanelTarget");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->activeInHierarchy());
  EXPECT_FALSE(gp->isReceivingInput);

  Tap("DialogPause/Button_Continue");
  h.Seconds(0.5);
  EXPECT_FALSE(Contance::GAME_PAUSE || Shown("DialogPause"));
  EXPECT_EQ(nw::Time::timeScale(), 1.f);
  EXPECT_FALSE(gp->isReceivingInput) << "Continue does not open the board before the opening does";
  ASSERT_TRUE(h.Until([] { return !Contance::LOAD_TARGET; }, 5));
  EXPECT_NEAR(nw::Time::timeAsDouble() - opened, 2.8, 2 * kFrame) << "2.8 s of play time, the pause left out";
  ASSERT_TRUE(Settle());
  PlayMove(false);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(GameManager::MOVE, 4);
}

TEST_F(PopupGameTest, PauseIsRefusedAfterAWin) {
  Load(Level(kOneMove, 5));
  ASSERT_TRUE(Settle());
  Contance::GAME_WIN = true;
  Popup().ButtonPause();
  EXPECT_FALSE(Contance::GAME_PAUSE);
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
  DailyGiftHandler::quantityOfTaskCompleted = 6;  // the daily task's pieces so far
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

}  // namespace
