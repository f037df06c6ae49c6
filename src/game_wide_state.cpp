/*
 * Writes start values over the game's static state, module by module, and then over the platform's
 * process-wide settings. It is a flat run of assignments and reset calls with no branches, so a
 * static that has no line here carries its value into the next test or level. Most lines stand
 * alone, but the stored settings must be handled in the order given.
 */
#include "game_wide_state.h"

#include "board/contance.h"
#include "board/pooling_manager.h"
#include "frontend/daily_gift_handler.h"
#include "frontend/daily_gift_items.h"
#include "frontend/home_controller.h"
#include "frontend/iap_controller.h"
#include "frontend/install_app_controller.h"
#include "frontend/inventory_manager.h"
#include "frontend/level_ads_controller.h"
#include "frontend/map_scene_controller.h"
#include "frontend/music_controller.h"
#include "frontend/popup_manager.h"
#include "frontend/scenes/game_play_scene.h"
#include "frontend/scenes/map_level_scene.h"
#include "frontend/size_scroll.h"
#include "frontend/sound_controller.h"
#include "frontend/zel_ads_controller.h"
#include "modes/coin_manager.h"
#include "pieces/conveyor_belt_controller.h"
#include "pieces/fountain.h"
#include "pieces/honey_comb.h"
#include "pieces/yogurt.h"
#include "platform/audio/asset_dir.h"
#include "platform/audio/audio_device.h"
#include "platform/clock/system_clock.h"
#include "platform/engine/input.h"
#include "platform/engine/random.h"
#include "platform/engine/screen.h"
#include "platform/lifecycle/application.h"
#include "platform/net/server_address.h"
#include "platform/notifications/local_notifications.h"
#include "platform/prefs/player_prefs.h"
#include "platform/purchase/purchase_service.h"
#include "services/video_ads_controller.h"
#include "services/zel_debug.h"
#include "services/zel_lib.h"
#include "turn/game_play_controller.h"
#include "turn/touch_input_handler.h"
#include "tutorial/help_game.h"

void ResetGameWideState() {
  // board/: the level state and the game's own flags (GameManager too), the piece pool.
  Contance::ResetAllForTests();
  PoolingManager::poolingManager.Reset();

  // pieces/: what a turn collects and the flags it clears at its end.
  Fountain::ResetData();
  // The queue is a static of its own and is emptied next to ResetData, so no piece activated in an
  // earlier level is left waiting in it.
  Fountain::activedQueue.clear();
  HoneyComb::ResetData();
  HoneyComb::activedQueue.clear();
  Yogurt::convertedThisTurn = false;
  ConveyorBeltController::conveyTurned = false;

  // turn/, modes/, tutorial/: the scene's controllers and their flags.
  GamePlayController::gamePlayController.Reset();
  GamePlayController::soundBossDie = false;
  TouchInputHandler::LastestTouchPosition = nw::Vec2{};
  CoinManager::coinManager.Reset();
  HelpGame::started = false;
  HelpGame::lessonsOn = false;

  // frontend/: the players, the pop-ups, the home screen and the daily task.
  SoundController::sound.Reset();
  MusicController::music.Reset();
  PopupManager::poupManager.Reset();
  InventoryManager::Instance.Reset();
  HomeController::ratioScale = 1.f;
  HomeController::secondsForLoadGetFreeCoins = 2.f;
  DailyGiftHandler::rewardTimeStamp = 0;
  DailyGiftHandler::coinReward = 0;
  DailyGiftHandler::quantityOfTaskCompleted = 0;
  DailyGiftHandler::quantityOfTask = 0;
  DailyGiftHandler::typeCollect = TileData::TileType::match_object;
  DailyGiftHandler::colorCollect = TileData::TileColor::blue;
  TaskItem::currentQuantity = 0;
  TaskItem::taskQuantity = 0;
  InstallAppController::hasItemInstall = false;
  IAPController::Instance.Reset();
  IAPController::purchaseListener.Reset();
  // Null and nullopt take away whatever level source and run seed a caller had set.
  GamePlayScene::SetLevelSource(nullptr);
  GamePlayScene::SetRunSeed(std::nullopt);
  SizeScroll::isload = false;
  SizeScroll::selected = false;
  // The start value is the full level count and not zero, so a limit set by an earlier run is
  // lifted.
  SizeScroll::playableLevels = SizeScroll::LEVEL_COUNT;
  MapLevelScene::SetLevelFile(std::nullopt);
  MapSceneController::isPopupDailyGift = false;
  LevelAdsController::isPopupLevelAds = false;
  HomeController::isFirstTime = false;
  // Despite the name, true means that the promotion has had its turn. False lets ShowFullScreen
  // try again.
  ZelAdsController::isFirstTime = false;
  SmartMoreAppsController::isLoaded = false;

  // services/: the ads switches and the level's counters.
  ZelLib::zelLib.Reset();
  // Both ad switches start switched on, unlike the flags around them.
  ZelLib::enabledBanner = true;
  ZelLib::enabledFullScreen = true;
  ZelDebug::InitItemCounter();
  ZelDebug::stepInGameNumber = 0;
  ZelDebug::isCreateSession = false;
  // The doubled backslash is an escape, so the value ends in a single one.
  ZelDebug::logDir = "LogData\\";
  VideoAdsController::videoAdsController.Reset();
  nw::VideoAds::Instance().Reset();

  // The platform's process-wide settings.
  nw::Random::Seed(nw::Random::kStartSeed);
  nw::Input::Clear();
  nw::Screen::SetSize(nw::Screen::kStartWidth, nw::Screen::kStartHeight);
  nw::Device::SetLanguage("en");
  nw::AudioDevice::SetCurrent(nullptr);
  nw::SetAssetDir({});
  // The store has to be taken away before DeleteAll. In the other order, the deletion would reach
  // the store that a caller had installed, and the one in memory would keep its old entries.
  nw::Prefs::SetStore(nullptr);
  nw::Prefs::DeleteAll();  // the built-in store in memory
  nw::ServerAddress::SetForRun("");
  // The clock has two separate settings, a set time and an offset, and both must be cleared.
  nw::SystemClock::Set(std::nullopt);
  nw::SystemClock::SetOffset(0);
  nw::Application::Reset();
  nw::PurchaseService::Instance().Reset();
  nw::LocalNotifications::Instance().Reset();
}
