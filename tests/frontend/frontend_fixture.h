#pragma once
// The game's scenes headless, as the executable opens them: every scene registered, the first
// scene opened by its build index, a memory store, English texts only.
#include <gtest/gtest.h>

#include <string>

#include "board/contance.h"
#include "frontend/bootstraping.h"
#include "frontend/loading_handler.h"
#include "frontend/music_controller.h"
#include "frontend/popup_manager.h"
#include "frontend/scenes/first_scene.h"
#include "frontend/scenes/game_play_scene.h"
#include "frontend/scenes/scene_list.h"
#include "frontend/sound_controller.h"
#include "frontend/ui_button.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/scene.h"
#include "platform/engine/screen.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/player_prefs.h"
#include "platform/services/localization.h"
#include "support/headless.h"

namespace nw::test {

class FrontEnd : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  FrontEnd() {
    Contance::ResetAllForTests();
    Screen::SetSize(480, 854);
    Device::SetLanguage("en");
    Localization::SetLanguagesForTest({{"English", {{"play", "Play"}, {"levels", "Levels"}}}});
    FirstScene::nextScene = "Home";
    FirstScene::openAtOnce = false;
    scene_list::RegisterGameScenes();
  }
  ~FrontEnd() override {
    for (const std::string& name : SceneManager::BuildScenes()) SceneManager::SetLoadSeconds(name, 0);
    Localization::Reset();
  }

  std::string Active() const {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->name() : "";
  }
  double Now() { return h.engine().unscaledTime; }
  // Opens the first scene as the executable does, and runs its first frame.
  void Launch() {
    ASSERT_TRUE(SceneManager::LoadScene(0));
    h.Frames(1);
  }
  // Steps until the active scene is name; the time it became so (-1: not within maxSeconds).
  double UntilScene(const std::string& name, double maxSeconds = 10) {
    if (!h.Until([&] { return Active() == name; }, maxSeconds)) return -1;
    return Now();
  }
  // A tap on a button of the active scene, as a finger would make it, and the frames it takes.
  void Tap(const std::string& path) {
    GameObject* obj = FindPath(path);
    ASSERT_NE(obj, nullptr) << path;
    TapObject(obj);
  }
  void Back() {
    Input::InjectBackKey();
    h.Frames(1);
  }
  // The first object of that name in the subtree of a root of the active scene, inactive ones too.
  static GameObject* FindDeep(const std::string& root, const std::string& name) {
    return FindUnder(FindPath(root), name);
  }
  static GameObject* FindUnder(GameObject* obj, const std::string& name) {
    if (!obj) return nullptr;
    for (const auto& c : obj->children()) {
      if (c->name() == name && !c->IsPendingDestroy()) return c.get();
      if (GameObject* found = FindUnder(c.get(), name)) return found;
    }
    return nullptr;
  }
  // A tap on an object of the active scene, as a finger would make it, and the frames it takes.
  void TapObject(GameObject* obj) {
    ASSERT_NE(obj, nullptr);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Vec2 at = cam->WorldToScreenPoint(obj->position());
    Input::InjectTouch(TouchPhase::Began, at);
    Input::InjectTouch(TouchPhase::Ended, at);
    h.Frames(2);
  }
  static GameObject* FindPath(const std::string& path) {
    size_t slash = path.find('/');
    Scene* s = SceneManager::GetActiveScene();
    GameObject* root = s ? s->FindRoot(path.substr(0, slash)) : nullptr;
    if (!root || slash == std::string::npos) return root;
    return root->FindChild(path.substr(slash + 1));
  }

  MemoryPrefs store;
  PrefsScope scope{store};
  Headless h;
};

}  // namespace nw::test
