/*
 * Builds the start-up scene: the persistent objects come first, then a camera, a still picture
 * with the title, a loader told which scene to open, and a turning picture to look at meanwhile.
 */
#include "frontend/scenes/first_scene.h"

#include "frontend/language_setting.h"
#include "frontend/loading_effect.h"
#include "frontend/loading_scene.h"
#include "frontend/scenes/persistent_objects.h"
#include "frontend/scenes/scene_parts.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"

void FirstScene::Build(nw::Scene&) {
  persistent_objects::MakeAll();
  scene_parts::MakeCanvasCamera(nw::Color{0.99f, 0.80f, 0.45f, 1});
  scene_parts::MakeSprite(nullptr, "Background", "home_bg", {480, 854}, {0, 0, 0}, "bg0");
  scene_parts::MakeText(nullptr, "Title", "Nectar Whirl", 58, {0, 180, 0}, nw::Color{0.55f, 0.16f, 0.05f, 1},
                        true);

  nw::GameObject* loaderObj = nw::GameObject::Create("Loader");
  loaderObj->AddComponent<LanguageSetting>();
  auto* loader = loaderObj->AddComponent<LoadingScene>();
  // Both static fields are copied here while the scene is being built, so they must be set before
  // it loads.
  loader->sceneLoading = nextScene;
  loader->openAtOnce = openAtOnce;

  nw::SpriteRenderer* picture = scene_parts::MakeSprite(nullptr, "Spinner", "spinner", {100, 100}, {0, 0, 0});
  auto* spinner = picture->gameObject()->AddComponent<LoadingEffect>();
  spinner->texture = picture;
  spinner->loading = true;

  scene_parts::MakeLoadingHandler();
}
