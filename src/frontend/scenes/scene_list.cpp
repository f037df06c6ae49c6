/*
 * Gives the scene manager a builder for each scene under its name, then sets the build order.
 */
#include "frontend/scenes/scene_list.h"

#include "frontend/scenes/developer_scenes.h"
#include "frontend/scenes/first_scene.h"
#include "frontend/scenes/game_play_scene.h"
#include "frontend/scenes/home_scene.h"
#include "frontend/scenes/map_level_scene.h"
#include "platform/engine/scene.h"

namespace scene_list {

void RegisterGameScenes() {
  nw::SceneManager::Register(FirstScene::NAME, &FirstScene::Build);
  nw::SceneManager::Register(HomeScene::NAME, &HomeScene::Build);
  nw::SceneManager::Register(MapLevelScene::NAME, &MapLevelScene::Build);
  RegisterGamePlayScene();
  DeveloperScenes::Register();
  // A scene's place here is its build index, and index 0 opens at launch. Developer scenes are
  // registered above but not listed.
  nw::SceneManager::SetBuildScenes(
      {FirstScene::NAME, HomeScene::NAME, MapLevelScene::NAME, GamePlayScene::NAME});
}

}  // namespace scene_list
