// The developers' scenes headless: the object editor's panel runs the operations only the scene
// editor binds, the level-select panel numbers the level file's levels with their modes and
// plays or closes, and the cart builds its offers with its list's content moved to -500.
#include "frontend/scenes/developer_scenes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "frontend/currency_manager.h"
#include "frontend/install_app_controller.h"
#include "frontend/read_json_map.h"
#include "frontend/scenes/persistent_objects.h"
#include "level/level_file.h"
#include "modes/character_script.h"
#include "modes/load_mode_game.h"
#include "modes/popsicle_controller.h"
#include "pieces/dev_test_scenes.h"
#include "pieces/effect_controller.h"
#include "platform/engine/log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render.h"
#include "services/zel_debug.h"
#include "services/zel_lib.h"
#include "support/level_text.h"
#include "tests/frontend/frontend_fixture.h"
#include "turn/game_play_controller.h"

namespace {

class DeveloperScene : public nw::test::FrontEnd {
 protected:
  // The persistent objects are made before any test loads a scene.
  DeveloperScene() { persistent_objects::MakeRoot(); }
  // The level source is static and outlives the fixture, so a test's own texts would otherwise
  // reach the next test.
  ~DeveloperScene() override { GamePlayScene::SetLevelSource(nullptr); }

  // Set the level source before calling this, since loading the scene opens the level. Levels
  // count from 1.
  void OpenEditor(int level) {
    Contance::NUMBER_LEVEL = level;
    // A fatal assertion in a helper ends only the helper; the calling test goes on.
    ASSERT_TRUE(nw::SceneManager::LoadScene(DeveloperScenes::OBJECT_EDITOR));
    h.Seconds(8);  // the opening, the customers seated
  }
  // Opens the panel and presses one operation's button. The panel closes when an operation runs,
  // so it is opened anew for each call.
  void Run(const std::string& operation) {
    Tap("Editor");
    ASSERT_TRUE(FindPath("ObjectEditor/EditorPanel")->activeSelf());
    nw::GameObject* b = FindPath("ObjectEditor/EditorPanel/" + operation);
    ASSERT_NE(b, nullptr) << operation;
    // Clicked directly rather than by a touch, so the button's place on the screen does not
    // matter.
    b->GetComponent<UiButton>()->Click();
    h.Frames(1);
  }
  static std::string Text(nw::GameObject* obj) {
    auto* t = obj ? obj->GetComponent<nw::TextRenderer>() : nullptr;
    // A missing object or text gives a marker that fails the comparison with a readable message
    // instead of a crash.
    return t ? t->text : "<none>";
  }
};

TEST_F(DeveloperScene, TheObjectEditorRunsTheEditorsOperationsOnTheGameScene) {
  const std::string order =
      nw::test::LevelText({"R B G Y G", "B Y R G B", "G G R B R", "Y B Y R Y", "R G B Y G"}, 30);
  std::string level = order;
  // The goals go in just before the "objects" key. If the level text had no such key, insert would
  // throw and the test would fail here. Each of the three orders wants 3 pieces, which the counts
  // below rely on.
  level.insert(level.find(R"("objects")"),
               R"("goals": [{"type": "t", "object_type": "match_object", "color": "red", "value": 3},)"
               R"({"type": "t", "object_type": "match_object", "color": "blue", "value": 3},)"
               R"({"type": "t", "object_type": "match_object", "color": "green", "value": 3}], )");
  GamePlayScene::SetLevelSource(GamePlayScene::TextsSource({level}));
  OpenEditor(1);
  ASSERT_NE(GamePlayController::Get(), nullptr) << "the game scene under the editor";
  EXPECT_FALSE(FindPath("ObjectEditor/EditorPanel")->activeSelf());
  EXPECT_NE(FindPath("ObjectEditor")->GetComponent<LogDataBase>(), nullptr);
  for (const std::string& op : DeveloperScenes::EditorOperations())
    EXPECT_NE(FindPath("ObjectEditor/EditorPanel/" + op), nullptr) << op;

  // Read before the operation, because only the difference of 3 coins is checked.
  const int coins = CurrencyManager::Instance->CheckBalance(CurrencyManager::Currency::COIN);
  Run("AddCoin");
  EXPECT_FALSE(FindPath("ObjectEditor/EditorPanel")->activeSelf()) << "the panel closes to show it";
  // The balance is checked only after this second, not straight after the press.
  h.Seconds(1);
  EXPECT_EQ(CurrencyManager::Instance->CheckBalance(CurrencyManager::Currency::COIN), coins + 3);

  LoadModeGame* orders = GamePlayController::Get()->effectControll->loadModeGame.Get();
  // Fatal, because front() on an empty list is undefined.
  ASSERT_EQ(orders->listGoalCurrent.size(), 3u);
  // Fetched before DestroyGoalItemFinish, which takes one of the three orders out of the list.
  CharacterScript* first = orders->listGoalCurrent.front().Get();
  Run("CheckFinishItemGoal_Order");
  // The first order wants 3, so one finished item leaves 2 on display.
  EXPECT_EQ(first->txtvalue->text, "2") << "the display counts one down";
  Run("CountItemAte");
  EXPECT_EQ(Text(FindPath("ObjectEditor/ModeGame/Eater/Dish/Count/Text")), "5");
  Run("DestroyGoalItemFinish");
  EXPECT_EQ(orders->listGoalCurrent.size(), 2u);

  Run("MovePopsicleFinish");
  h.Seconds(1);
  EXPECT_EQ(Text(FindPath("ObjectEditor/PopsicleScript/Count")), "-1") << "no popsicle in this level";

  // These have no result checked here; the test asks only that the button exists and that the
  // scene runs on for half a second after each press.
  for (const char* op : {"Convey", "CollectPopsicle", "HandleEffect", "BossHit_HoaQua", "CreateEff", "SOS"}) {
    Run(op);
    h.Seconds(0.5);
  }

  // Loads the scene again, so the pointers taken above, such as orders and first, must not be used
  // after this.
  Run("RePlay");
  h.Frames(2);
  EXPECT_EQ(Active(), DeveloperScenes::OBJECT_EDITOR);
  EXPECT_NE(FindPath("ObjectEditor/EditorPanel"), nullptr) << "a fresh editor";
}

TEST_F(DeveloperScene, TestLogDataAppendsToTheLevelsFileInTheLogFolder) {
  const std::filesystem::path dir = std::filesystem::path(NW_BINARY_DIR) / "dev_scene_log";
  // The operation appends, so a file left by an earlier run would add its lines to the text
  // compared below.
  std::filesystem::remove_all(dir);
  // Set before the editor opens and removed after the last write. The variable belongs to the
  // whole process, so later tests would otherwise write to this folder too.
  setenv("NECTARWHIRL_DATA_DIR", dir.c_str(), 1);
  GamePlayScene::SetLevelSource(GamePlayScene::TextsSource(
      std::vector<std::string>(7, nw::test::LevelText({"R B G", "B Y R", "G G B"}, 20))));
  OpenEditor(7);
  // Run twice to show that the second press adds a line rather than replacing the first.
  Run("TestLogData");
  Run("TestLogData");
  unsetenv("NECTARWHIRL_DATA_DIR");
  std::ifstream in(dir / "LogData" / "7.txt");
  // If the file is missing this is an empty string, and the comparison below fails.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "Welcome \nWelcome \n");
}

// The level-select panel: the first buttons numbered from the level file, each with its mode's
// icon and the mode stored; close slides it off to the right in 1 s; Play opens the game scene.
TEST_F(DeveloperScene, TheLevelSelectPanelNumbersTheLevelsPlaysAndCloses) {
  ASSERT_TRUE(nw::SceneManager::LoadScene(DeveloperScenes::LEVEL_SELECT));
  h.Frames(1);
  ReadJsonMap* map = FindPath("ReadJsonMap")->GetComponent<ReadJsonMap>();
  // Fatal, because the loop below indexes the list up to this count.
  ASSERT_EQ(map->item.size(), static_cast<size_t>(DeveloperScenes::LEVEL_BUTTONS));
  // The expected modes come from the level file itself, so changed levels need no change here, as
  // long as their modes are among the four in the icon table; at() throws for another one.
  const std::vector<std::string> modes = map->GetGameModeList(LevelFile::ReadText(LevelFile::DefaultPath()));
  const std::map<std::string, std::string> icons = {{"order_fulfillment", "map_level_order"},
                                                    {"boss_battle", "map_level_boss"},
                                                    {"clear_juice", "map_level_clear_juice"},
                                                    {"popsicle", "map_level_popsicle"}};
  // The index counts from 0 and the labels from 1: k = 0 is button "1", with its mode stored under
  // "ModeLevel1".
  for (int k = 0; k < DeveloperScenes::LEVEL_BUTTONS; ++k) {
    nw::GameObject* b = map->item[static_cast<size_t>(k)].Get();
    EXPECT_EQ(b->name(), std::to_string(k + 1));
    // The order of the button's children matters: the first carries the icon, the second holds the
    // number's text as its own first child.
    EXPECT_EQ(Text(b->GetChild(1)->GetChild(0)), std::to_string(k + 1));
    EXPECT_EQ(b->GetChild(0)->GetComponent<nw::SpriteRenderer>()->sprite,
              icons.at(modes[static_cast<size_t>(k)]));
    EXPECT_EQ(nw::Prefs::GetString("ModeLevel" + std::to_string(k + 1)), modes[static_cast<size_t>(k)]);
  }
  // Index 0 is level 1, whose stored mode has to survive the call.
  map->ChangeMode("arcade", 0);
  EXPECT_EQ(nw::Prefs::GetString("ModeLevel1"), modes[0]) << "an unknown mode stores nothing";

  Tap("Forground/Close");
  // The slide's 1 s and a little more, so that the panel has come to rest.
  h.Seconds(1.05);
  EXPECT_NEAR(map->forground->position().x, 4.8f, 1e-3f);
  EXPECT_FALSE(map->P_star1->activeSelf() || map->P_star2->activeSelf() || map->P_star3->activeSelf());

  // Closing left the panel off to the right; it is put back so that its buttons can be tapped
  // again.
  map->forground->SetPosition({0, 0, 0});
  // Tapping a number only chooses the level; the scene changes after Play.
  Tap("Forground/3");
  EXPECT_EQ(Contance::NUMBER_LEVEL, 3);
  Tap("Forground/Play");
  // Caught between the press and the change of scene, while the loading picture is up.
  h.Seconds(0.6);
  EXPECT_TRUE(map->loading->activeSelf());
  EXPECT_GT(UntilScene("GamePlay"), 0) << "the game scene opens";
}

// The cart's offers: the open install offers become rows and its list's content rectangle moves
// to the anchored y of -500.
TEST_F(DeveloperScene, TheCartBuildsItsOffersAndMovesItsListToMinus500) {
  ZelLib* lib = ZelLib::CreateInstance();
  ASSERT_TRUE(nw::SceneManager::LoadScene(DeveloperScenes::LEVEL_SELECT));
  h.Frames(1);
  for (int i = 0; i < 3; ++i) {
    InstallItem offer;
    offer.id = i;
    offer.name = "App " + std::to_string(i);
    offer.installUrl = "https://store.example/app" + std::to_string(i);
    // Offers 0 and 2 pay 20 coins and offer 1 pays none, so two rows are expected.
    offer.coin = i == 1 ? 0 : 20;
    lib->InstallApp.push_back(offer);
    // The icon list runs parallel to the offers, so each offer gets an entry, here an empty one.
    lib->IconInstallAppList.emplace_back();
  }
  // Tapped only after the offers are in, since the rows are built from them.
  Tap("CartButton");
  nw::GameObject* content = FindPath("Cart/Viewport/Content");
  ASSERT_NE(content, nullptr);
  EXPECT_NEAR(content->GetComponent<nw::RectTransform>()->center().y, -500.f, 1e-3f);
  int rows = 0;
  // Counts children that are both active and carry an InstallAppItem; a hidden child or one of
  // another kind adds nothing.
  for (const auto& c : content->children()) rows += c->activeSelf() && c->GetComponent<InstallAppItem>();
  EXPECT_EQ(rows, 2) << "the offer of 0 coins is not listed";
}

// A press in the weighted-colour scene writes the chosen index to the log, one line a press.
TEST_F(DeveloperScene, EachPressInTheColourSceneLogsOnePick) {
  // The scene has to be registered before it can be loaded by name.
  dev_test_scenes::Register();
  ASSERT_TRUE(nw::SceneManager::LoadScene(dev_test_scenes::RANDOM_COLOR));
  // Starts after the scene is loaded, so lines logged by the loading are not captured.
  nw::LogCapture log;
  for (int i = 0; i < 3; ++i) {
    nw::Input::InjectTouch(nw::TouchPhase::Began, {100, 100});
    // The touch begins and ends before the next frame runs, and it must still count as one press.
    nw::Input::InjectTouch(nw::TouchPhase::Ended, {100, 100});
    h.Frames(2);
  }
  int picks = 0;
  for (const nw::LogLine& l : log.Lines())
    picks += l.level == nw::LogLevel::Debug && l.text.size() == 1 && l.text[0] >= '0' && l.text[0] <= '5';
  EXPECT_EQ(picks, 3);
}

}  // namespace
