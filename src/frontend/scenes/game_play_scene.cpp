/*
 * Builds the level scene in code, lets callers choose its level texts and seed its random draws,
 * and opens it or looks up its components. The scene manager calls Build through the registered
 * function, so the level source and the run seed reach it through static state set beforehand.
 * Build creates objects and components and joins them by pointer, calling each helper once the
 * objects it is handed exist. Open goes the whole way: set the source, register, load, clear the
 * source, Find. Find looks components up by root object name, so its names must match those in
 * Build.
 */
#include "frontend/scenes/game_play_scene.h"

#include <optional>
#include <utility>

#include "board/border.h"
#include "board/contance.h"
#include "board/grid_spawner.h"
#include "board/map_data_base.h"
#include "board/pooling_manager.h"
#include "board/templates.h"
#include "board/tile_spawner.h"
#include "frontend/audio_setting.h"
#include "frontend/decorations/decorations.h"
#include "frontend/music_controller.h"
#include "frontend/popup_manager.h"
#include "frontend/read_json_map.h"
#include "frontend/scenes/economy_popups.h"
#include "frontend/scenes/game_play_finish.h"
#include "frontend/scenes/game_play_modes.h"
#include "frontend/scenes/scene_parts.h"
#include "frontend/sound_controller.h"
#include "level/cut_data_map.h"
#include "level/level_file.h"
#include "level/map_building.h"
#include "level/read_json.h"
#include "level/read_json1.h"
#include "modes/boss_script.h"
#include "modes/clear_juice_script.h"
#include "modes/coin_manager.h"
#include "modes/hud_layout.h"
#include "modes/load_mode_game.h"
#include "modes/mode_scene.h"
#include "modes/popsicle_controller.h"
#include "modes/popsicle_controller_create.h"
#include "modes/popup_game.h"
#include "modes/popup_game_scene.h"
#include "pieces/booster_bar.h"
#include "pieces/combo_controller.h"
#include "pieces/conveyor_belt_controller.h"
#include "pieces/effect_controller.h"
#include "pieces/effect_templates.h"
#include "pieces/portal.h"
#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"
#include "turn/touch_input_handler.h"
#include "tutorial/help_game.h"
#include "tutorial/help_game_scene.h"

namespace {

// Half the visible height: nine columns and a margin fit the portrait screen.
constexpr float kCameraSize = 8.5f;
// The level's dialogs use orders up to 20 of the popup layer; the popup stack draws above them.
constexpr int kOverLevelDialogs = 200;
// Where parked pieces and effects wait, far from the camera.
constexpr nw::Vec3 kParking{100.f, 100.f, 0.f};

// A function-local static, made on first use, so that the setter and Build reach the same source.
// It starts empty, which Build takes as a request for the default level file.
GamePlayScene::LevelSource& Source() {
  static GamePlayScene::LevelSource source;
  return source;
}

nw::GameObject* Make(const char* name, nw::GameObject* parent = nullptr) {
  return nw::GameObject::Create(name, parent);
}

// A small caption above a counter's number.
void MakeCaption(const char* name, nw::GameObject* label, const char* text) {
  nw::GameObject* obj = Make(name, label);
  obj->SetLocalPosition({0, HudLayout::CAPTION_ABOVE, 0});
  auto* caption = obj->AddComponent<nw::TextRenderer>();
  caption->text = text;
  caption->fontSize = HudLayout::CAPTION_SIZE;
  caption->color = nw::Color{1.f, 0.85f, 0.55f, 1.f};
}

// The frame piece template: a Border with its renderer.
nw::GameObject* MakeBorderTemplate(nw::GameObject* parent) {
  nw::GameObject* obj = Make("Border", parent);
  auto* border = obj->AddComponent<Border>();
  // The renderer gets only its sorting layer here. The frame sprites go to the BorderPainter in
  // Build, as a separate field beside this template.
  auto* render = obj->AddComponent<nw::SpriteRenderer>();
  render->sortingLayerName = BorderData::SORTING_LAYER;
  border->render = render;
  return obj;
}

// Keeps the board's clip on its cells (one unit each, centred on the container): pieces are drawn
// only inside the board, so refills come in through its top edge.
class BoardClip : public nw::Component {
 public:
  nw::Handle<nw::ClipArea> area;
  void LateUpdate() override {
    // The size is read again on each LateUpdate, so the clip follows a board size that is set
    // after Build has run. A board 9 wide and 7 high gives a clip of 9 by 7 units.
    if (nw::ClipArea* a = area.Get())
      a->size = {static_cast<float>(Contance::width), static_cast<float>(Contance::height)};
  }
};

// Searches the root objects only, so a child such as "GridContainer" can't be fetched this way. A
// null scene or a missing root gives nullptr.
template <class T>
T* RootComponent(nw::Scene* scene, const char* name) {
  nw::GameObject* obj = scene ? scene->FindRoot(name) : nullptr;
  return obj ? obj->GetComponent<T>() : nullptr;
}

}  // namespace

// Nothing is loaded here: the source runs inside Build. It stays set for every later build until
// it is replaced, and passing nullptr goes back to the default level file.
void GamePlayScene::SetLevelSource(LevelSource source) {
  Source() = std::move(source);
}

GamePlayScene::LevelSource GamePlayScene::TextsSource(std::vector<std::string> texts) {
  // The texts are moved into the closure, so the source stays valid after the caller's vector is
  // gone and can fill more than one store.
  return [texts = std::move(texts)](CutDataMap& store) {
    // Stops at the shorter of the two lists. With three texts and a store of two entries, entries
    // 0 and 1 are written and the third text is dropped; with one text, entry 1 keeps what it had.
    for (size_t i = 0; i < texts.size() && i < store.listLevel.size(); ++i)
      store.AddDataToListLevel(static_cast<int>(i), texts[i]);
  };
}

GamePlayScene::LevelSource GamePlayScene::FileSource(std::string path) {
  // The path is held by value and the file is read each time the source runs, not when the source
  // is made.
  return [path = std::move(path)](CutDataMap& store) { LevelFile::TryLoadStore(store, path); };
}

namespace {
// Both values outlive the scene, so the count carries on from one level to the next. Only
// SetRunSeed puts it back to 0.
std::optional<std::uint32_t> runSeed;
std::uint32_t levelsOpened = 0;
}  // namespace

void GamePlayScene::SetRunSeed(std::optional<std::uint32_t> seed) {
  runSeed = seed;
  levelsOpened = 0;
}

// Unsigned arithmetic wraps at 32 bits, which is well defined. With seed 1, opened 0 gives 1,
// opened 1 gives 0x9E3779BA, and opened 2 wraps to 0x3C6EF373. The multiplier is odd, so within
// one run no seed repeats before the count itself wraps.
std::uint32_t GamePlayScene::LevelSeed(std::uint32_t seed, std::uint32_t opened) {
  return seed + opened * 0x9E3779B9u;
}

void GamePlayScene::Build(nw::Scene&) {
  // The count is raised after its value is used: the first build passes 0 and so gets the run seed
  // unchanged, the second passes 1. Without a run seed neither the random source nor the count is
  // touched.
  if (runSeed) nw::Random::Seed(LevelSeed(*runSeed, levelsOpened++));
  // ---- board ----
  // The builder comes first: its Awake reads the level before any other component wakes, and its
  // Start builds the board before any other component starts.
  nw::GameObject* boardObj = Make("MapController");
  auto* builder = boardObj->AddComponent<MapBuilding>();
  auto* mc = boardObj->AddComponent<MapController>();
  auto* gs = boardObj->AddComponent<GridSpawner>();
  auto* ts = boardObj->AddComponent<TileSpawner>();
  auto* touch = boardObj->AddComponent<TouchInputHandler>();
  auto* belts = boardObj->AddComponent<ConveyorBeltController>();
  auto* portals = boardObj->AddComponent<PortalController>();
  auto* painter = boardObj->AddComponent<BorderPainter>();
  nw::GameObject* gridContainer = Make("GridContainer", boardObj);
  auto* clip = gridContainer->AddComponent<nw::ClipArea>();
  clip->sortingLayerName = "Tile";
  gridContainer->AddComponent<BoardClip>()->area = clip;
  nw::GameObject* templates = Make("Templates", boardObj);
  // Switched off before the first template goes in, so that no template is active in the scene,
  // even while it is being filled.
  templates->SetActive(false);
  SetUpGridSpawner(*gs, templates);
  SetUpTileSpawner(*ts, templates);
  painter->borderPrefab = MakeBorderTemplate(templates);
  painter->borderSprite = BorderPainter::DefaultSprites();
  Decorations::Build(templates);
  mc->gridSpawner = gs;
  mc->tileSpawner = ts;
  mc->conveyorBeltController = belts;
  mc->touchInputHandler = touch;
  ts->mapController = mc;

  // ---- camera ----
  nw::GameObject* cameraObj = Make("Main Camera");
  cameraObj->SetLocalPosition({0, 0, -10});
  auto* camera = cameraObj->AddComponent<nw::Camera>();
  camera->orthographicSize = kCameraSize;

  // ---- flow controller ----
  nw::GameObject* flowObj = Make("GamePlayController");
  auto* gp = flowObj->AddComponent<GamePlayController>();
  nw::GameObject* movesObj = Make("Moves", flowObj);
  movesObj->SetLocalPosition(HudLayout::MOVES);
  gp->moves = movesObj->AddComponent<nw::TextRenderer>();
  gp->moves->fontSize = HudLayout::NUMBER_SIZE;
  gp->moves->bold = true;
  // Beside the counter, not under it: only the number pulses when a move is spent.
  nw::GameObject* movesCaption = Make("MovesLabel", flowObj);
  movesCaption->SetLocalPosition(HudLayout::MOVES);
  MakeCaption("MovesCaption", movesCaption, "MOVES");

  // ---- level texts ----
  nw::GameObject* levelObj = Make("LevelData");
  auto* store = levelObj->AddComponent<CutDataMap>();
  auto* reader = levelObj->AddComponent<ReadJson1>();
  auto* twin = levelObj->AddComponent<ReadJson>();
  auto* modes = levelObj->AddComponent<MapDataBase>();
  auto* levelFile = levelObj->AddComponent<ReadJsonMap>();
  reader->cutDataMap = store;
  try {
    // The store is filled during Build because the builder's Awake reads the level from it. An
    // empty source means the default file.
    if (Source())
      Source()(*store);
    else
      LevelFile::TryLoadStore(*store, LevelFile::DefaultPath());
  } catch (const std::exception& e) {
    // A failing source doesn't stop the scene: the error is logged and Build goes on with whatever
    // the store holds by then.
    nw::Log::Errorf("GamePlay: the level texts could not be stored: {}", e.what());
  }

  // ---- pools ----
  nw::GameObject* poolObj = Make("PoolingManager");
  auto* pool = poolObj->AddComponent<PoolingManager>();
  nw::GameObject* tilePooling = Make("TilePooling", poolObj);
  nw::GameObject* effectPooling = Make("EffectPooling", poolObj);
  tilePooling->SetLocalPosition(kParking);
  effectPooling->SetLocalPosition(kParking);
  pool->tilePooling = tilePooling;
  pool->effectPooling = effectPooling;

  // ---- modes, effects, popsicles ----
  auto* loadMode = Make("LoadModeGame")->AddComponent<LoadModeGame>();
  auto* boss = Make("BossScript")->AddComponent<BossScript>();
  auto* clearJuice = Make("ClearJuice")->AddComponent<Clear_JuiceScript>();
  auto* popupGame = Make("PopupGame")->AddComponent<PopupGame>();
  auto* help = Make("HelpGame")->AddComponent<HelpGame>();
  loadMode->helpGame = help;
  mc->helpGame = help;
  GamePlayModes::SetUp(*loadMode, *boss, *clearJuice, *help);
  HelpGameScene::Build(*help, *loadMode, *boss, *clearJuice);
  // The mask hangs under the grid container, so it moves with the board.
  help->bg0 = HelpGameScene::MakeBoardMask(gridContainer);

  auto* fx = Make("EffectController")->AddComponent<EffectController>();
  fx->loadModeGame = loadMode;
  fx->bossScript = boss;
  fx->clear_Juice = clearJuice;
  SetUpEffectController(*fx, templates);
  SetUpRotationPool(*pool, *fx);

  nw::GameObject* popsicleObj = Make("PopsicleController");
  auto* popsicles = popsicleObj->AddComponent<PopsicleController>();
  popsicles->popsicleTemplate = popsicle_build::MakePopsicleTemplate(templates);
  popsicles->mapController = mc;
  // The value of loadMode->popsicle is taken at this point, so this call has to stay behind the
  // GamePlayModes::SetUp call that receives loadMode.
  ModeScene::MakePopsicleMode(*popsicles, loadMode->popsicle.Get());

  nw::GameObject* scoreObj = Make("Score");
  auto* coins = scoreObj->AddComponent<CoinManager>();
  scoreObj->SetLocalPosition(HudLayout::SCORE);
  coins->score = scoreObj->AddComponent<nw::TextRenderer>();
  coins->score->text = "0";
  coins->score->fontSize = HudLayout::NUMBER_SIZE;
  coins->score->bold = true;
  coins->score->sortingOrder = 10;  // over the star pops and the win's glow
  MakeCaption("ScoreCaption", scoreObj, "SCORE");
  ModeScene::MakeStarBar(*coins);

  // The sound and music players normally outlive the scenes; a scene started on its own gets them.
  SoundController::Ensure();
  MusicController::Ensure();

  // ---- scene changes, popups, back key ----
  scene_parts::MakeLoadingHandler();
  PopupManager* popupStack = scene_parts::MakePopupManager();
  // Added before the orders are raised, so that these popups are part of the stack when
  // RaiseOrders goes over it.
  economy_popups::AddTo(popupStack);
  // The shop and the coin popups open over the level's own dialogs (the out-of-moves offer).
  scene_parts::RaiseOrders(popupStack->gameObject(), kOverLevelDialogs);
  // The pause popup's music and sound switches apply the stored settings when the scene starts.
  Make("AudioSetting")->AddComponent<AudioSetting>();

  gp->mapController = mc;
  gp->effectControll = fx;
  gp->popsicleControll = popsicles;
  gp->bossScript = boss;
  gp->clearJuice = clearJuice;
  gp->popupGame = popupGame;
  // Needs gp->moves, which was set when the counter was made above.
  PopupGameScene::Build(*popupGame, gp->moves.Get());
  // Must be set before GamePlayFinish::SetUp, which is handed the bar's game object through this
  // field.
  gp->comboCotroller = MakeBoosterBar();
  GamePlayFinish::SetUp(*gp, *mc, scoreObj, gp->comboCotroller->gameObject());

  builder->mapController = mc;
  // The two parser fields are easy to swap: jsonParser takes the ReadJson, jsonParser1 the
  // ReadJson1 whose cutDataMap is the store filled above.
  builder->jsonParser = twin;
  builder->jsonParser1 = reader;
  builder->gridSpawner = gs;
  builder->tileSpawner = ts;
  builder->conveyorBeltController = belts;
  builder->popsicleController = popsicles;
  builder->portalController = portals;
  builder->borderPainter = painter;
  builder->gridContainer = gridContainer;
  builder->readJsonMap = levelFile;
  builder->mapDataBase = modes;
}

GamePlayScene::Objects GamePlayScene::Open(LevelSource source) {
  SetLevelSource(std::move(source));
  RegisterGamePlayScene();
  // Build runs within this call, so the source must be set and the scene registered before it.
  const bool loaded = nw::SceneManager::LoadScene(NAME);
  // Cleared whether or not the load worked, so a later load of the scene falls back to the default
  // file instead of reusing this caller's texts.
  SetLevelSource(nullptr);
  return loaded ? Find() : Objects{};
}

GamePlayScene::Objects GamePlayScene::Find() {
  Objects o;
  nw::Scene* scene = nw::SceneManager::GetActiveScene();
  // Root names are not unique between scenes: Home has a "Main Camera" too. Without this test Find
  // could hand out another scene's camera.
  if (!scene || scene->name() != NAME) return o;
  o.camera = RootComponent<nw::Camera>(scene, "Main Camera");
  o.gamePlayController = RootComponent<GamePlayController>(scene, "GamePlayController");
  // The board components share the one "MapController" root, so the same name is looked up for
  // each of them with a different type.
  o.mapController = RootComponent<MapController>(scene, "MapController");
  o.mapBuilding = RootComponent<MapBuilding>(scene, "MapController");
  o.gridSpawner = RootComponent<GridSpawner>(scene, "MapController");
  o.tileSpawner = RootComponent<TileSpawner>(scene, "MapController");
  o.conveyorBeltController = RootComponent<ConveyorBeltController>(scene, "MapController");
  o.portalController = RootComponent<PortalController>(scene, "MapController");
  o.borderPainter = RootComponent<BorderPainter>(scene, "MapController");
  o.cutDataMap = RootComponent<CutDataMap>(scene, "LevelData");
  o.readJson1 = RootComponent<ReadJson1>(scene, "LevelData");
  o.poolingManager = RootComponent<PoolingManager>(scene, "PoolingManager");
  o.effectController = RootComponent<EffectController>(scene, "EffectController");
  o.popsicleController = RootComponent<PopsicleController>(scene, "PopsicleController");
  return o;
}

void RegisterGamePlayScene() {
  nw::SceneManager::Register(GamePlayScene::NAME, &GamePlayScene::Build);
}
