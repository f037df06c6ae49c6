// Start-up and scene changes: the first scene, the persistent objects, the loading handler,
// the interface language and the spinner, headless over simulated time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/grid.h"
#include "board/tile.h"
#include "frontend/currency_manager.h"
#include "frontend/daily_gift_handler.h"
#include "frontend/inventory_manager.h"
#include "frontend/language_setting.h"
#include "frontend/loading_effect.h"
#include "frontend/loading_scene.h"
#include "frontend/scenes/home_scene.h"
#include "frontend/scenes/map_level_scene.h"
#include "game_wide_state.h"
#include "modes/character_script.h"
#include "modes/load_mode_game.h"
#include "pieces/effect_controller.h"
#include "platform/clip/skeleton.h"
#include "platform/engine/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/render.h"
#include "services/zel_lib.h"
#include "tests/frontend/frontend_fixture.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

namespace {

using nw::test::FrontEnd;

int PersistentRootsNamed(const char* name) {
  int n = 0;
  for (const auto& root : nw::SceneManager::persistentScene()->roots())
    n += !root->IsDestroyed() && root->name() == name;
  return n;
}

TEST_F(FrontEnd, TheFirstSceneIsBuildIndexZeroAndOpensHomeAfterTheFadeAndTheWait) {
  ASSERT_EQ(nw::SceneManager::BuildScenes(),
            (std::vector<std::string>{"Loading", "Home", "MapLevel", "GamePlay"}));
  nw::LogCapture log;
  const double start = Now();
  Launch();
  EXPECT_EQ(Active(), "Loading");
  EXPECT_TRUE(log.Contains("HandleLoading...."));
  // 1.0 s of fade, then the loader's 1.0 s wait; shown on the next frame's activation.
  const double shown = UntilScene("Home");
  ASSERT_GT(shown, 0);
  EXPECT_GE(shown - start, 2.0 - 1e-9);
  EXPECT_LE(shown - start, 2.0 + 2 * kFrame);
}

// A scene change from a caller of the game, with a background load of a given length: the new
// scene shows no sooner than 1.0 s + the wait, and not before the load is done.
struct ChangeCase {
  const char* name;
  float wait;
  double loadSeconds;
  double shownAfter;  // seconds after the call
};
class SceneChange : public FrontEnd, public testing::WithParamInterface<ChangeCase> {};

TEST_P(SceneChange, ShowsTheSceneAtTheRightTime) {
  const ChangeCase& c = GetParam();
  Launch();
  ASSERT_GT(UntilScene("Home"), 0);
  h.Seconds(1);
  nw::SceneManager::SetLoadSeconds("MapLevel", c.loadSeconds);
  nw::GameObject* caller = FindPath("HomeController");
  const double called = Now();
  ASSERT_TRUE(LoadingHandler::Change(caller, "MapLevel", c.wait));
  const double shown = UntilScene("MapLevel");
  ASSERT_GT(shown, 0);
  EXPECT_GE(shown - called, c.shownAfter - 1e-9);
  EXPECT_LE(shown - called, c.shownAfter + 2 * kFrame);
}

INSTANTIATE_TEST_SUITE_P(FrontEnd, SceneChange,
                         testing::Values(ChangeCase{"InGameWait", 0.2f, 0, 1.2},
                                         ChangeCase{"LoaderWait", 1.0f, 0, 2.0},
                                         ChangeCase{"LoadLongerThanTheWait", 0.2f, 2.5, 3.5},
                                         ChangeCase{"LoadShorterThanTheWait", 1.0f, 0.5, 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The steps before the wait happen at the call: music down, the fade flag raised again.
TEST_F(FrontEnd, TheChangeTurnsTheMusicDownAndFadesOutAtOnce) {
  Launch();
  ASSERT_GT(UntilScene("Home"), 0);
  h.Seconds(1);
  MusicController* music = MusicController::music.Get();
  ASSERT_NE(music, nullptr);
  EXPECT_FLOAT_EQ(music->audioSource->volume, 0.54f);
  EXPECT_EQ(music->audioSource->clip.name(), "music_home");
  nw::Animator* fade = LoadingHandler::loading->fade->GetComponent<nw::Animator>();
  ASSERT_NE(fade, nullptr);
  std::vector<bool> heard;
  fade->Watch([&](const std::string& name, bool value) {
    if (name == "isFadeOut") heard.push_back(value);
  });
  fade->SetBool("isFadeOut", true);  // already set: the change must fire it again
  heard.clear();
  LoadingHandler::Change(FindPath("HomeController"), "MapLevel", 0.2f);
  EXPECT_FLOAT_EQ(music->audioSource->volume, 0.f);
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  ASSERT_GT(UntilScene("MapLevel"), 0);
  h.Frames(1);
  EXPECT_EQ(MusicController::music.Get(), music);  // the same player, now on the map's music
  EXPECT_EQ(music->audioSource->clip.name(), "music_map");
  EXPECT_FLOAT_EQ(music->audioSource->volume, 0.54f);
}

TEST_F(FrontEnd, AnUnknownSceneNameLogsAnErrorAndChangesNothing) {
  Launch();
  ASSERT_GT(UntilScene("Home"), 0);
  h.Seconds(1);
  MusicController* music = MusicController::music.Get();
  nw::Animator* fade = LoadingHandler::loading->fade->GetComponent<nw::Animator>();
  nw::LogCapture log;
  LoadingHandler::Change(FindPath("HomeController"), "HomeScene", 0.2f);
  h.Seconds(3);
  EXPECT_EQ(Active(), "Home");
  EXPECT_TRUE(log.Contains("HomeScene"));
  EXPECT_FALSE(fade->GetBool("isFadeOut"));
  EXPECT_FLOAT_EQ(music->audioSource->volume, 0.54f);

  // The timed loader that no scene places names that scene too.
  nw::GameObject* obj = nw::GameObject::Create("LoadingController");
  obj->AddComponent<LoadingController>();
  h.Seconds(4.5);
  EXPECT_EQ(Active(), "Home");
  bool error = false;
  for (const nw::LogLine& line : log.Lines()) error |= line.level == nw::LogLevel::Error;
  EXPECT_TRUE(error);
}

// The first scene loaded a second time: its new root, sound and music players go; the wallet and
// the inventory are still those of the first root.
TEST_F(FrontEnd, LoadingTheFirstSceneAgainKeepsTheFirstPersistentObjects) {
  FirstScene::openAtOnce = true;  // no scene change under way while the test reloads
  FirstScene::nextScene = "MapLevel";
  Launch();
  Bootstraping* root = Bootstraping::Instance.Get();
  ASSERT_NE(root, nullptr);
  CurrencyManager* wallet = CurrencyManager::Instance.Get();
  InventoryManager* inventory = InventoryManager::Instance.Get();
  SoundController* sound = SoundController::sound.Get();
  MusicController* music = MusicController::music.Get();
  ASSERT_NE(wallet, nullptr);
  ASSERT_NE(inventory, nullptr);
  EXPECT_EQ(wallet, root->currencyManager.Get());

  ASSERT_TRUE(nw::SceneManager::LoadScene(0));
  EXPECT_EQ(PersistentRootsNamed("Bootstraping"), 1);  // the copy went at creation
  h.Frames(2);
  EXPECT_EQ(Bootstraping::Instance.Get(), root);
  EXPECT_EQ(CurrencyManager::Instance.Get(), wallet);
  EXPECT_EQ(InventoryManager::Instance.Get(), inventory);
  EXPECT_EQ(SoundController::sound.Get(), sound);
  EXPECT_EQ(MusicController::music.Get(), music);
  EXPECT_EQ(PersistentRootsNamed("SoundController"), 1);
  EXPECT_EQ(PersistentRootsNamed("MusicController"), 1);
  EXPECT_EQ(PersistentRootsNamed("Bootstraping"), 1);
}

TEST_F(FrontEnd, ASceneKeepsTheFirstOfTwoLoadingHandlers) {
  Launch();
  LoadingHandler* first = LoadingHandler::loading.Get();
  ASSERT_NE(first, nullptr);
  nw::GameObject* second = nw::GameObject::Create("LoadingHandler2");
  second->AddComponent<LoadingHandler>();
  EXPECT_FALSE(second->IsDestroyed());  // at the end of the frame
  nw::Handle<nw::GameObject> copy(second);
  h.Frames(1);
  EXPECT_FALSE(copy);
  EXPECT_EQ(LoadingHandler::loading.Get(), first);
  // The next scene's handler takes over once the first one's scene is gone.
  ASSERT_GT(UntilScene("Home"), 0);
  ASSERT_NE(LoadingHandler::loading.Get(), nullptr);
  EXPECT_EQ(LoadingHandler::loading->gameObject()->scene(), nw::SceneManager::GetActiveScene());
}

// The interface language from the device's language, English when the game lacks it.
struct LanguageCase {
  const char* device;
  const char* shown;
};
class Language : public FrontEnd, public testing::WithParamInterface<LanguageCase> {};

TEST_P(Language, PicksTheDeviceLanguageOrEnglish) {
  nw::Localization::SetLanguagesForTest({{"English", {{"play", "Play"}}}, {"French", {{"play", "Jouer"}}}});
  nw::Device::SetLanguage(GetParam().device);
  nw::GameObject* obj = nw::GameObject::Create("Language");
  obj->AddComponent<LanguageSetting>();
  EXPECT_EQ(nw::Localization::GetTermTranslation("play"), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(FrontEnd, Language,
                         testing::Values(LanguageCase{"fr", "Jouer"}, LanguageCase{"en", "Play"},
                                         LanguageCase{"vi", "Play"}, LanguageCase{"xx", "Play"}),
                         [](const auto& info) { return std::string(info.param.device); });

TEST_F(FrontEnd, LanguageNamesMatchWithoutTheirRegion) {
  nw::Localization::SetLanguagesForTest({{"English", {}}, {"Portuguese", {}}});
  EXPECT_EQ(nw::Localization::FindLanguage("Portuguese (Brazil)"), "Portuguese");
  EXPECT_EQ(nw::Localization::FindLanguage("english"), "English");
  EXPECT_EQ(nw::Localization::FindLanguage("German"), "");
  LanguageSetting setting;
  setting.langDefault = "English";
  nw::Localization::SetCurrentLanguage("Portuguese");
  setting.SetLanguage("Klingon");
  EXPECT_EQ(nw::Localization::CurrentLanguage(), "English");
}

// A term after a count reads in the singular for one, where the language has that form; a
// language without it keeps its own word rather than English's singular.
TEST_F(FrontEnd, ATermAfterACountOfOneTakesItsSingularForm) {
  nw::Localization::SetLanguagesForTest(
      {{"English", {{"order", "orders"}, {"order_one", "order"}, {"coins", "coins"}}},
       {"French", {{"order", "commandes"}}}});
  struct Case {
    const char* language;
    const char* term;
    long long count;
    const char* shown;
  };
  const Case cases[] = {
      {"English", "order", 1, "order"},  {"English", "order", 2, "orders"},
      {"English", "order", 0, "orders"}, {"English", "order", -1, "orders"},
      {"English", "coins", 1, "coins"},  {"French", "order", 1, "commandes"},
      {"French", "coins", 1, "coins"},   {"English", "missing", 1, "missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.term + " " + std::to_string(c.count));
    ASSERT_TRUE(nw::Localization::SetCurrentLanguage(c.language));
    EXPECT_EQ(nw::Localization::GetTermTranslation(c.term, c.count), c.shown);
  }
}

// The spinner turns rotSpeed x frame time a pass, wraps at 360 and stays in the middle.
TEST_F(FrontEnd, TheSpinnerTurnsWrapsAndStaysCentred) {
  Launch();
  nw::GameObject* obj = FindPath("Spinner");
  ASSERT_NE(obj, nullptr);
  auto* spinner = obj->GetComponent<LoadingEffect>();
  ASSERT_TRUE(spinner->loading);
  const float before = spinner->rotAngle;
  h.Frames(6);
  EXPECT_NEAR(spinner->rotAngle, before - 300.f * 6 / 60, 1e-3);
  h.Frames(66);  // past a whole turn
  EXPECT_LT(spinner->rotAngle, -360.f);
  EXPECT_GE(spinner->DrawnAngle(), 0.f);
  EXPECT_LT(spinner->DrawnAngle(), 360.f);
  EXPECT_NEAR(obj->rotation(), spinner->DrawnAngle(), 1e-3);
  nw::Camera* cam = nw::Camera::main();
  for (auto [w, hgt] : {std::pair{480, 854}, std::pair{800, 600}, std::pair{101, 333}}) {
    nw::Screen::SetSize(w, hgt);
    h.Frames(1);
    nw::Vec2 at = cam->WorldToScreenPoint(obj->position());
    EXPECT_NEAR(at.x, float(w / 2), 0.01f) << w << "x" << hgt;
    EXPECT_NEAR(at.y, float(hgt / 2), 0.01f) << w << "x" << hgt;
    // size pixels a side
    EXPECT_NEAR(spinner->texture->size.y * float(hgt) / (2 * cam->orthographicSize), 100.f, 0.01f);
  }
}

// The whole road: first scene, home, a level, the map, home again.
TEST_F(FrontEnd, FromTheFirstSceneToALevelAndBack) {
  Launch();
  ASSERT_GT(UntilScene("Home"), 0);
  h.Seconds(0.6);
  // Level 1 not yet won: Play opens it straight away.
  Tap("HomeController/Play");
  ASSERT_GT(UntilScene("GamePlay", 3), 0);
  EXPECT_EQ(Contance::NUMBER_LEVEL, 1);
  // Once the target panel has played, the back key pauses; the pause dialog's map button leaves.
  ASSERT_TRUE(h.Until([] { return !Contance::LOAD_TARGET; }, 5));
  Contance::CHECK_HELP = false;  // no pause during a lesson; the lesson is not this walk's subject
  nw::Prefs::SetString("Level1", "Finish");
  nw::Prefs::SetString("Level2", "Finish");
  Back();
  h.Seconds(0.5);
  Tap("PopupGame/DialogPause/Button_Home");
  ASSERT_GT(UntilScene("MapLevel", 3), 0);
  h.Seconds(0.6);
  TapObject(FindDeep("ScrollView", "3"));
  h.Seconds(0.6);
  TapObject(FindDeep("PopupLevel", "Play"));
  ASSERT_GT(UntilScene("GamePlay", 3), 0);
  EXPECT_EQ(Contance::NUMBER_LEVEL, 3);
  ASSERT_TRUE(h.Until([] { return !Contance::LOAD_TARGET; }, 5));
  Contance::CHECK_HELP = false;  // no pause during a lesson; the lesson is not this walk's subject
  Back();
  h.Seconds(0.5);
  Tap("PopupGame/DialogPause/Button_Home");
  ASSERT_GT(UntilScene("MapLevel", 3), 0);
  h.Frames(1);
  // The map's back key opens the home screen at once.
  Back();
  EXPECT_EQ(Active(), "Home");
  h.Seconds(0.6);
  // Level 1 won: Play opens the map.
  Tap("HomeController/Play");
  ASSERT_GT(UntilScene("MapLevel", 3), 0);
}

TEST_F(FrontEnd, TheDeveloperStartOpensTheLevelAtOnceWithThePersistentObjects) {
  FirstScene::nextScene = "GamePlay";
  FirstScene::openAtOnce = true;
  Contance::NUMBER_LEVEL = 2;
  Launch();
  EXPECT_EQ(Active(), "GamePlay");
  EXPECT_NE(CurrencyManager::Instance.Get(), nullptr);
  EXPECT_NE(MusicController::music.Get(), nullptr);
  EXPECT_EQ(Contance::NUMBER_LEVEL, 2);
  // The skipped home screen's audio start: a fresh install stores both "ON"; the pause dialog's
  // switches show them.
  EXPECT_EQ(nw::Prefs::GetString("SOUND"), "ON");
  EXPECT_EQ(nw::Prefs::GetString("MUSIC"), "ON");
  h.Seconds(6);
  nw::Input::InjectBackKey();
  h.Seconds(0.5);
  nw::GameObject* popup = nw::SceneManager::GetActiveScene()->FindRoot("PopupGame");
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->FindChild("DialogPause/Toggle_Sound/On")->activeInHierarchy());
  EXPECT_TRUE(popup->FindChild("DialogPause/Toggle_Music/On")->activeInHierarchy());
}

TEST_F(FrontEnd, TheDeveloperStartAppliesAStoredOffToTheSounds) {
  nw::Prefs::SetString("SOUND", "OFF");
  FirstScene::nextScene = "GamePlay";
  FirstScene::openAtOnce = true;
  Contance::NUMBER_LEVEL = 9;
  Launch();
  EXPECT_EQ(nw::Prefs::GetString("SOUND"), "OFF");
  EXPECT_TRUE(SoundController::sound->audioSource->mute);
}

}  // namespace

namespace {

// What the level shows when it lets the player in: each cell's piece kind and colour, bottom row
// first, and who the customers holding a seat are.
std::string OpeningBoard() {
  const GamePlayScene::Objects o = GamePlayScene::Find();
  if (!o.mapController || !o.gamePlayController || !o.gamePlayController->isReceivingInput) return "";
  std::string out;
  for (const Ref<Grid>& r : o.mapController->gridList) {
    const Tile* t = r ? r->GetTile() : nullptr;
    out += t ? std::string(ToString(t->tileData.tileType)) + "/" + ToString(t->tileData.tileColor) : "-";
    out += " ";
  }
  const LoadModeGame* mode = o.effectController ? o.effectController->loadModeGame.Get() : nullptr;
  if (mode)
    for (const Ref<CharacterScript>& c : mode->listGoalCurrent)
      if (const nw::SkeletonAnimation* clips = c ? c->skeAnimation.Get() : nullptr)
        for (const nw::SkeletonPart& part : clips->skeleton()->parts)
          if (part.sprite.rfind("customer_head", 0) == 0)
            out += "\n" + part.sprite + " for " + c->gameObject()->name();
  return out;
}

// A run of the game as `nectarwhirl --seed 7` makes it, over the settings in store: the first
// scene, the home screen, Play.
std::string LevelOneOfARun(nw::MemoryPrefs& store) {
  ResetGameWideState();
  nw::test::Headless h;
  nw::PrefsScope scope(store);
  nw::Random::Seed(7);
  GamePlayScene::SetRunSeed(7);
  scene_list::RegisterGameScenes();
  ZelLib::CreateInstance();
  FirstScene::nextScene = "Home";
  FirstScene::openAtOnce = false;
  if (!nw::SceneManager::LoadScene(0)) return "";
  const auto active = [](const char* name) {
    const nw::Scene* s = nw::SceneManager::GetActiveScene();
    return s && s->name() == name;
  };
  if (!h.Until([&] { return active("Home"); }, 5)) return "";
  h.Seconds(1);
  nw::GameObject* home = nw::SceneManager::GetActiveScene()->FindRoot("HomeController");
  nw::GameObject* play = home ? home->FindChild("Play") : nullptr;
  if (!play) return "";
  play->GetComponent<UiButton>()->Click();
  h.Until([&] { return active(GamePlayScene::NAME) && !OpeningBoard().empty(); }, 20);
  h.Frames(1);
  return OpeningBoard();
}

}  // namespace

// One seed, one board: a first run draws the daily task and more before the level, a later run
// finds them stored; level 1 is the same board in both.
TEST(RunSeed, LevelOneIsOneBoardOnAFirstRunAndOnALaterOne) {
  nw::MemoryPrefs store;
  const std::string first = LevelOneOfARun(store);
  ASSERT_FALSE(first.empty());
  ASSERT_TRUE(store.HasKey("color")) << "the first run stored its daily task";
  EXPECT_EQ(LevelOneOfARun(store), first);
  ResetGameWideState();
}
