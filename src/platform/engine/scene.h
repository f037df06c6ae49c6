#pragma once
// Scenes by name: built by a registered function, loaded in the background, then activated.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"

namespace nw {

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  const std::string& name() const { return name_; }
  const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* FindRoot(std::string_view name) const;

 private:
  friend class GameObject;
  friend class SceneManager;
  friend class Engine;
  void AddRoot(std::shared_ptr<GameObject> obj);
  std::shared_ptr<GameObject> TakeRoot(GameObject* obj);
  std::string name_;
  std::vector<std::shared_ptr<GameObject>> roots_;
};

// A background scene load; activated on a later frame once allowSceneActivation is true and the
// load has finished (readyAt, in unscaled seconds).
struct AsyncOperation {
  std::string sceneName;
  bool allowSceneActivation = true;
  bool isDone = false;
  float progress = 0;
  double readyAt = 0;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  static void Register(const std::string& name, Builder builder);
  static bool IsRegistered(const std::string& name);
  // Loads on the next frame.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  // Loads now (tests, start-up).
  static bool LoadScene(const std::string& name);
  static bool LoadScene(int buildIndex);
  // The scenes by build index, as the game's build lists them; index 0 opens at launch.
  static void SetBuildScenes(std::vector<std::string> names);
  static const std::vector<std::string>& BuildScenes();
  // How long a background load of this scene takes (0 unless set; tests set it).
  static void SetLoadSeconds(const std::string& name, double seconds);
  static Scene* GetActiveScene();
  static Scene* persistentScene();
};

}  // namespace nw
