#pragma once
// The frontend folder (src/frontend/): the scenes built in code, the popups, the sound and music
// players, the inventory, the daily gift and the level file component.
// Calls out of the folder: every game folder, to create the scene objects and set their fields
// (board/, level/, turn/, pieces/, modes/, tutorial/); services/ for the persistent facade.
//
// The game scene "GamePlay", built in code: the objects the board builder and the board need,
// with their fields set as the scene editor would set them.
//
//   "MapController"       MapBuilding (first, so that it reads the level and builds the board
//                         before any other component wakes or starts), MapController,
//                         GridSpawner, TileSpawner, TouchInputHandler, ConveyorBeltController,
//                         PortalController, BorderPainter
//     "GridContainer"     parent of every cell, the board centred on it
//     "Templates"         inactive: cell, piece, device, frame and popsicle templates
//   "Main Camera"         Camera
//   "GamePlayController"  GamePlayController (the scene singleton); "Moves", the moves label
//   "LevelData"           CutDataMap (the level text store), ReadJson1, ReadJson, MapDataBase,
//                         ReadJsonMap
//   "PoolingManager"      PoolingManager; "TilePooling" and "EffectPooling" parked far off screen
//   "EffectController"    EffectController
//   "PopsicleController"  PopsicleController
//   "Score"               CoinManager and its label; CountStarLevel and the star bar
//   "LoadModeGame", "BossScript", "ClearJuice", "PopupGame", "HelpGame"
//   "Decorations"         the spinning sun rays and the mascot; their flyer template is in "Templates"
//   "SoundController"     made only when no sound player lives yet
//
// The level text store is filled from the level source (the game's level file by default) when
// the scene is built; Contance::NUMBER_LEVEL picks the level. The builder reads it when the scene
// is built (Awake) and builds the board on the scene's first frame (Start).
//
// In the game:  RegisterGamePlayScene() once at start-up, then the loading handler loads "GamePlay".
// In a test or a tool:  Contance::NUMBER_LEVEL = 1;
//               GamePlayScene::Objects o = GamePlayScene::Open(GamePlayScene::TextsSource({text}));
//               engine.Step(1.0 / 60);  // o.mapController->gridList ...
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nw {
class Scene;
class Camera;
}  // namespace nw
class CutDataMap;
class GamePlayController;
class MapController;
class MapBuilding;
class GridSpawner;
class TileSpawner;
class ConveyorBeltController;
class PortalController;
class BorderPainter;
class PoolingManager;
class EffectController;
class PopsicleController;
class ReadJson1;

class GamePlayScene {
 public:
  GamePlayScene() = delete;

  static constexpr const char* NAME = "GamePlay";

  // Fills the scene's level text store.
  using LevelSource = std::function<void(CutDataMap&)>;
  // None: the game's level file (LevelFile::DefaultPath()).
  static void SetLevelSource(LevelSource source);
  // A source that stores these texts, level 1 in entry 0.
  static LevelSource TextsSource(std::vector<std::string> texts);
  // A source that loads a whole level file.
  static LevelSource FileSource(std::string path);

  // The scene builder registered under "GamePlay".
  static void Build(nw::Scene& scene);

  // With a run seed, every build of the scene seeds the random source again before anything in
  // it draws: the first level opened in the run draws from the seed itself, the n-th from
  // LevelSeed(seed, n), whatever the screens before drew. Setting it (or none) restarts the count.
  static void SetRunSeed(std::optional<std::uint32_t> seed);
  static std::uint32_t LevelSeed(std::uint32_t seed, std::uint32_t opened);

  // The main components of the active GamePlay scene; none where the scene lacks them.
  struct Objects {
    nw::Camera* camera = nullptr;
    GamePlayController* gamePlayController = nullptr;
    MapController* mapController = nullptr;
    MapBuilding* mapBuilding = nullptr;
    GridSpawner* gridSpawner = nullptr;
    TileSpawner* tileSpawner = nullptr;
    ConveyorBeltController* conveyorBeltController = nullptr;
    PortalController* portalController = nullptr;
    BorderPainter* borderPainter = nullptr;
    CutDataMap* cutDataMap = nullptr;
    ReadJson1* readJson1 = nullptr;
    PoolingManager* poolingManager = nullptr;
    EffectController* effectController = nullptr;
    PopsicleController* popsicleController = nullptr;
  };
  static Objects Find();

  // Registers the scene, loads it at once with this level source (the source is not kept for
  // later loads) and returns its objects; all none when the scene could not be loaded.
  static Objects Open(LevelSource source);
};

// Registers GamePlayScene::Build under "GamePlay" with nw::SceneManager.
void RegisterGamePlayScene();
