/*
 * Builds two developer scenes in code and registers them by name. The object editor is the
 * ordinary game scene with a panel of buttons on top, one for each entry of the Operations table,
 * which call single methods of the running game's controllers. The level select fills a
 * ReadJsonMap with its pictures, buttons and cover, lets it read the level file, and adds a cart
 * of offers beside it. Click actions hold handles rather than pointers and look their targets up
 * at the click, because the objects may be gone by then.
 */
#include "frontend/scenes/developer_scenes.h"

#include <algorithm>
#include <any>
#include <functional>
#include <string>
#include <utility>

#include "board/contance.h"
#include "frontend/popup_controller_get_coin.h"
#include "frontend/read_json_map.h"
#include "frontend/scenes/game_play_scene.h"
#include "frontend/scenes/scene_parts.h"
#include "frontend/ui_button.h"
#include "level/level_file.h"
#include "modes/boss_script.h"
#include "modes/character_script.h"
#include "modes/load_mode_game.h"
#include "modes/popsicle_controller.h"
#include "modes/popup_game.h"
#include "pieces/conveyor.h"
#include "pieces/conveyor_belt_controller.h"
#include "pieces/effect_controller.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"
#include "services/zel_debug.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

namespace DeveloperScenes {
namespace {

using nw::GameObject;

constexpr const char* kLayer = "Popup";
constexpr nw::Color kInk{0.16f, 0.09f, 0.22f, 1};
constexpr nw::Color kCream{1.f, 0.97f, 0.88f, 1};

nw::SpriteRenderer* Sprite(GameObject* parent, const char* name, const char* sprite, nw::Vec2 size,
                           nw::Vec3 at, int order) {
  return scene_parts::MakeSprite(parent, name, sprite, size, at, kLayer, order);
}

nw::TextRenderer* Text(GameObject* parent, const char* name, const std::string& text, float height,
                       nw::Vec3 at, int order, nw::Color color = kInk) {
  return scene_parts::MakeText(parent, name, text, height, at, color, true, kLayer, order);
}

// Builds the face, its tap area of the same size and a label one order above the face, so the
// label is drawn over it. onClick may be null; callers whose action needs a handle to the button
// itself set it afterwards.
UiButton* Button(GameObject* parent, const std::string& name, const std::string& label, nw::Vec3 at,
                 nw::Vec2 size, std::function<void()> onClick, int order) {
  nw::SpriteRenderer* face = Sprite(parent, name.c_str(), "button", size, at, order);
  GameObject* obj = face->gameObject();
  auto* b = obj->AddComponent<UiButton>();
  b->size = size;
  b->onClick = std::move(onClick);
  // A long name takes a smaller type to stay on its button.
  const float fit = label.empty() ? 1.f : size.x * 1.7f / static_cast<float>(label.size());
  // On a 4.2 by 0.8 button the type is 0.36 high for a short name such as "SOS"; the 25 letters of
  // "CheckFinishItemGoal_Order" bring it down to 4.2 * 1.7 / 25, about 0.29. An empty label skips
  // the division by its length.
  Text(obj, "Label", label, std::min(size.y * 0.45f, fit), {0, 0, 0}, order + 1);
  return b;
}

// ---- the object editor ----

GamePlayController* Flow() {
  return GamePlayController::Get();
}
// Walks from the game controller over the effect controller to the order mode, and gives null as
// soon as one link is missing.
LoadModeGame* Orders() {
  GamePlayController* gp = Flow();
  EffectController* fx = gp ? gp->effectControll.Get() : nullptr;
  return fx ? fx->loadModeGame.Get() : nullptr;
}
// The first entry of the current goals, or null when there is no order mode, no goal or a dead
// first entry. A non-null answer also means that Orders() is non-null, which the operations below
// rely on.
CharacterScript* FirstSeated() {
  LoadModeGame* l = Orders();
  return l && !l->listGoalCurrent.empty() ? l->listGoalCurrent.front().Get() : nullptr;
}

// The editor's own parts: the eater of CountItemAte (its dish and count label at child 0 / 0 and
// child 0 / 0 / 1 / 0), the older popsicle counter with its bowl, and the unused session list.
struct EditorParts {
  nw::Handle<GameObject> modeGame;
  nw::Handle<PopsicleScript> popsicles;
  int eaten = 6;
};

// Creates the objects that some operations need and the game scene is not asked for. Both groups
// start inactive and stay so until their operation switches them on, so they do not show over the
// board before that.
void MakeEditorParts(GameObject* root, EditorParts& parts) {
  root->AddComponent<LogDataBase>();

  GameObject* modeGame = GameObject::Create("ModeGame", root);
  modeGame->SetLocalPosition({-1.2f, -4.75f, 0});
  GameObject* eater = GameObject::Create("Eater", modeGame);
  GameObject* dish = GameObject::Create("Dish", eater);
  Sprite(dish, "Icon", "muffin_1", {0.7f, 0.7f}, {0, 0, 0}, 60);
  // Count must be made after the dish's icon: that makes it child 1 of the dish, and the label is
  // reached by child index, not by name.
  GameObject* count = GameObject::Create("Count", dish);
  count->SetLocalPosition({0.55f, 0, 0});
  Text(count, "Text", std::to_string(parts.eaten), 0.4f, {0, 0, 0}, 61, kCream);
  modeGame->SetActive(false);
  parts.modeGame = modeGame;

  GameObject* counterObj = GameObject::Create("PopsicleScript", root);
  counterObj->SetLocalPosition({1.6f, -4.75f, 0});
  Sprite(counterObj, "Bowl", "popsicle_bowl", {0.9f, 0.7f}, {0, 0, 0}, 60);
  auto* counter = counterObj->AddComponent<PopsicleScript>();
  counter->item = counterObj->FindChild("Bowl");
  counter->countPopsicle = Text(counterObj, "Count", "", 0.4f, {0.7f, 0, 0}, 61, kCream);
  counterObj->SetActive(false);
  parts.popsicles = counter;
}

// One button of the panel: its label and the call behind it. The button is passed in because some
// operations use its object or its place on the screen.
struct Operation {
  const char* name;
  std::function<void(GameObject* button, EditorParts& parts)> run;
};

const std::vector<Operation>& Operations() {
  // The table is built once and lives until the program ends, so the buttons can keep an index
  // into it. Each entry finds its target when it runs, and does nothing when that target is
  // missing, as the boss is on a level without one.
  static const std::vector<Operation> kOperations = {
      {"CreateEff",
       [](GameObject* button, EditorParts&) {
         if (PopupGame* p = Flow() ? Flow()->popupGame.Get() : nullptr) p->CreateEff(button);
       }},
      {"HandleNoMoreMove",
       [](GameObject*, EditorParts&) {
         if (PopupGame* p = Flow() ? Flow()->popupGame.Get() : nullptr) p->HandleNoMoreMove();
       }},
      {"AddCoin",
       [](GameObject*, EditorParts&) {
         if (PopupGame* p = Flow() ? Flow()->popupGame.Get() : nullptr)
           nw::Engine::Current().scheduler().Start(p->AddCoin(3, 0.5f), p->gameObject());
       }},
      {"SOS",
       [](GameObject*, EditorParts&) {
         if (PopupGame* p = Flow() ? Flow()->popupGame.Get() : nullptr) p->SOS();
       }},
      {"CheckFinishItemGoal_Order",
       [](GameObject*, EditorParts&) {
         CharacterScript* c = FirstSeated();
         if (!c) return;
         const std::string& name = c->gameObject()->name();
         // Passes the part of the name after its first space. A name without a space goes whole,
         // because npos + 1 wraps to 0.
         Orders()->CheckFinishItemGoal_Order(name.substr(name.find(' ') + 1));
       }},
      {"MoveListGoal",
       [](GameObject*, EditorParts&) {
         LoadModeGame* l = Orders();
         CharacterScript* c = FirstSeated();
         if (l && c) l->MoveListGoal(c->gameObject(), l->pos ? l->pos->GetChild(2) : nullptr);
       }},
      {"DestroyGoalItemFinish",
       [](GameObject*, EditorParts&) {
         if (CharacterScript* c = FirstSeated()) Orders()->DestroyGoalItemFinish(c->gameObject(), 0);
       }},
      {"CountItemAte",
       [](GameObject*, EditorParts& parts) {
         LoadModeGame* l = Orders();
         GameObject* eater = parts.modeGame.Get();
         if (!l || !eater) return;
         eater->SetActive(true);
         // The order mode is pointed at the editor's own eater, already active, before the count
         // is asked for.
         l->modeGame = eater;
         if (parts.eaten > 0) l->CountItemAte(1, parts.eaten);
       }},
      {"HandleEffect",
       [](GameObject*, EditorParts&) {
         if (BossScript* b = Flow() ? Flow()->bossScript.Get() : nullptr) b->HandleEffect();
       }},
      {"BossHit_HoaQua",
       [](GameObject*, EditorParts&) {
         if (BossScript* b = Flow() ? Flow()->bossScript.Get() : nullptr)
           nw::Engine::Current().scheduler().Start(b->BossHit_HoaQua(), b->gameObject());
       }},
      {"MovePopsicleFinish",
       [](GameObject* button, EditorParts& parts) {
         PopsicleScript* counter = parts.popsicles.Get();
         if (!counter) return;
         counter->gameObject()->SetActive(true);
         // The flyer has no parent, so hiding the panel does not hide it; it is then placed where
         // the pressed button stands.
         nw::SpriteRenderer* flyer = Sprite(nullptr, "Popsicle", "popsicle_square", {0.8f, 0.8f}, {}, 62);
         flyer->gameObject()->SetPosition(button->position());
         flyer->gameObject()->SetLocalScale({1.5f, 1.5f, 1});
         counter->MovePopsicleFinish(flyer->gameObject());
       }},
      {"CollectPopsicle",
       [](GameObject*, EditorParts&) {
         PopsicleController* pc = Flow() ? Flow()->popsicleControll.Get() : nullptr;
         if (!pc) return;
         for (const Ref<Popsicle>& p : pc->popsicleList)
           if (Popsicle* popsicle = p.Get()) {
             // CollectPopsicle is called directly only for a popsicle whose CheckCollect answers
             // false.
             if (!popsicle->CheckCollect()) popsicle->CollectPopsicle();
           }
       }},
      {"Convey",
       [](GameObject*, EditorParts&) {
         MapController* mc = Flow() ? Flow()->mapController.Get() : nullptr;
         ConveyorBeltController* belts = mc ? mc->conveyorBeltController.Get() : nullptr;
         if (!belts) return;
         for (const Ref<Conveyor>& c : belts->conveyorList)
           if (Conveyor* segment = c.Get()) {
             segment->Convey();
             // The segment is its own target, so the call needs no neighbour.
             segment->ConveyTo(segment);
           }
         // The links are taken by reference, so what the calls change stays in the controller's
         // list.
         for (ConveyorBelt& link : belts->conveyorBeltList) {
           link.AddConveyorToList(link.fromConveyor.Get());
           link.Convey();
         }
       }},
      {"TestLogData",
       [](GameObject*, EditorParts&) {
         if (GamePlayController* gp = Flow()) gp->TestLogData();
       }},
      {"RePlay",
       [](GameObject*, EditorParts&) {
         if (GamePlayController* gp = Flow()) gp->RePlay();
       }},
  };
  return kOperations;
}

// The editor's toggle and its panel of operations over the board; the board takes no touch while
// the panel is open.
void MakeEditorPanel() {
  GameObject* root = GameObject::Create("ObjectEditor");
  // Shared by the click actions of all the operation buttons, so the parts outlive this function
  // and every button works on the same ones.
  auto parts = std::make_shared<EditorParts>();
  MakeEditorParts(root, *parts);

  GameObject* panel = GameObject::Create("EditorPanel", root);
  nw::SpriteRenderer* dim = Sprite(panel, "Dim", "fade", {60, 60}, {0, 0, 0}, 50);
  dim->color = nw::Color{0, 0, 0, 0.6f};
  nw::Handle<GameObject> panelHandle(panel);
  // The one place that opens or closes the panel, so its visibility and the board's input flag
  // change together. Code that hides the panel without it would leave the board without input.
  auto show = [panelHandle](bool on) {
    if (GameObject* p = panelHandle.Get()) p->SetActive(on);
    if (GamePlayController* gp = Flow()) gp->isReceivingInput = !on;
  };
  const auto& ops = Operations();
  for (size_t i = 0; i < ops.size(); ++i) {
    // Two columns, filled row by row: entry 0 is at (-2.2, 6.2), entry 1 at (2.2, 6.2) and entry 2
    // starts the next row at y 5.25.
    const float x = i % 2 == 0 ? -2.2f : 2.2f;
    const float y = 6.2f - 0.95f * static_cast<float>(i / 2);
    const std::string name = ops[i].name;
    // Made without an action, since the action needs a handle to the button this call returns.
    UiButton* b = Button(panel, name, name, {x, y, 0}, {4.2f, 0.8f}, nullptr, 52);
    nw::Handle<GameObject> self(b->gameObject());
    const size_t index = i;
    b->onClick = [self, parts, index, show] {
      nw::Log::Debugf("object editor: {}", Operations()[index].name);
      // The panel closes before the operation runs, so the board already takes input again and
      // anything the operation does to that flag afterwards stands.
      show(false);
      if (GameObject* me = self.Get()) Operations()[index].run(me, *parts);
    };
  }
  // The count is rounded up to whole rows, which puts Close in the row under the last one: 15
  // operations fill 8 rows, and Close lies at 6.2 - 0.95 * 8 = -1.4.
  Button(
      panel, "Close", "Close", {0, 6.2f - 0.95f * static_cast<float>((ops.size() + 1) / 2), 0}, {4.2f, 0.8f},
      [show] { show(false); }, 52);
  // Hidden directly and not through show, so building the panel leaves the board's input flag
  // alone.
  panel->SetActive(false);

  // Kept out of the panel, since a child of it would vanish with it and could not open it again.
  // Its order of 48 is under the dim screen's 50, so the open panel is drawn over it.
  UiButton* toggle = Button(root, "Editor", "Edit", {-4.05f, 7.85f, 0}, {0.9f, 0.8f}, nullptr, 48);
  toggle->gameObject()->SetParent(nullptr, true);
  // The new state is taken from the panel itself, so the toggle stays right after Close or an
  // operation has hidden the panel.
  toggle->onClick = [panelHandle, show] {
    GameObject* p = panelHandle.Get();
    show(!(p && p->activeSelf()));
  };
}

void BuildObjectEditor(nw::Scene& scene) {
  // Levels count from 1, so a number not yet chosen becomes 1 before the game scene is built; a
  // level picked earlier is kept.
  if (Contance::NUMBER_LEVEL < 1) Contance::NUMBER_LEVEL = 1;
  GamePlayScene::Build(scene);
  MakeEditorPanel();
}

// ---- the level-select panel and the cart ----

// World units: the camera shows 8.54 of height, one unit a hundred reference pixels.
constexpr float kHalfHeight = 4.27f;

// Creates the panel's objects and fills the handles and picture names of map. It must run before
// ReadDataJson, which can only number buttons that are already in map.item.
void MakeLevelSelect(ReadJsonMap& map) {
  map.it1 = "map_level_clear_juice_open";
  map.it2 = "map_level_clear_juice";
  map.it3 = "map_level_order_open";
  map.it4 = "map_level_order";
  map.it5 = "map_level_boss_open";
  map.it6 = "map_level_boss";
  map.it7 = "map_level_popsicle_open";
  map.it8 = "map_level_popsicle";

  nw::SpriteRenderer* back = Sprite(nullptr, "BgPopup", "fade", {12, 12}, {0, 0, 0}, 0);
  back->color = nw::Color{0.05f, 0.02f, 0.08f, 0.55f};
  map.bg_popup = back->gameObject();

  GameObject* panel = Sprite(nullptr, "Forground", "popup_panel", {4.5f, 6.6f}, {0, 0, 0}, 1)->gameObject();
  map.forground = panel;
  Text(panel, "Title", "Levels", 0.36f, {0, 2.85f, 0}, 3);
  for (int k = 0; k < LEVEL_BUTTONS; ++k) {
    // Four buttons to a row, from x -1.5 to 1.5: k = 5 is column 1 of row 1, at (-0.5, 1.15).
    const float x = -1.5f + 1.0f * static_cast<float>(k % 4);
    const float y = 2.1f - 0.95f * static_cast<float>(k / 4);
    // The name holds the level number. "0" means none yet; ReadDataJson replaces it for the levels
    // found in the file.
    GameObject* button = GameObject::Create("0", panel);
    button->SetLocalPosition({x, y, 0});
    // Child 0 the mode icon, child 1 the open face with the label.
    Sprite(button, "Icon", "map_level_order", {0.8f, 0.8f}, {0, 0, 0}, 4);
    // The icon and this face start with the order pictures, and a level whose mode ChangeMode does
    // not know keeps them.
    nw::SpriteRenderer* face = Sprite(button, "Face", "map_level_order_open", {0.8f, 0.8f}, {0, 0, 0}, 5);
    Text(face->gameObject(), "Label", "0", 0.26f, {0, -0.06f, 0}, 6, kCream);
    auto* tap = button->AddComponent<UiButton>();
    tap->size = {0.8f, 0.8f};
    nw::Handle<GameObject> self(button);
    tap->onClick = [self] {
      GameObject* b = self.Get();
      if (!b) return;
      // The name is read at the tap, because the number is only given after this action is made. A
      // button that is still called "0" gives 0 and chooses nothing.
      const int level = std::atoi(b->name().c_str());
      if (level < 1) return;
      Contance::NUMBER_LEVEL = level;
      nw::Log::Debugf("level select: level {}", level);
    };
    // Added in order of k, since ReadJsonMap takes the place in this list as the level's index.
    map.item.emplace_back(button);
  }
  // Pointers to the map's own handles, so the loop fills its three fields directly, with the stars
  // at x -0.5, 0 and 0.5.
  nw::Handle<GameObject>* stars[] = {&map.P_star1, &map.P_star2, &map.P_star3};
  for (int s = 0; s < 3; ++s)
    *stars[s] = Sprite(panel, ("PStar" + std::to_string(s + 1)).c_str(), "map_star", {0.4f, 0.4f},
                       {-0.5f + 0.5f * static_cast<float>(s), -2.55f, 0}, 4)
                    ->gameObject();
  nw::Handle<ReadJsonMap> mh(&map);
  Button(
      panel, "Play", "Play", {-1.0f, -2.95f, 0}, {1.6f, 0.55f},
      [mh] {
        if (ReadJsonMap* m = mh.Get()) m->Btn_Play();
      },
      4);
  Button(
      panel, "Close", "Close", {1.0f, -2.95f, 0}, {1.6f, 0.55f},
      [mh] {
        if (ReadJsonMap* m = mh.Get()) m->Btn_Exit();
      },
      4);

  // Order 30 puts the cover above the panel, the cart and the cart's button, whose label is the
  // highest of them at 21. The spinner is its child, so the two appear together when Play switches
  // the cover on.
  nw::SpriteRenderer* cover = Sprite(nullptr, "Loading", "fade", {12, 12}, {0, 0, 0}, 30);
  cover->color = nw::Color{0.08f, 0.03f, 0.06f, 0.7f};
  Sprite(cover->gameObject(), "Spinner", "spinner", {1, 1}, {0, 0, 0}, 31);
  cover->gameObject()->SetActive(false);
  map.loading = cover->gameObject();
}

// The cart of free-coin offers: the rating row and the install list, whose content rectangle
// takes the list's anchored y of -500 (in reference pixels) when its rows are built.
void MakeCart() {
  GameObject* cart = Sprite(nullptr, "Cart", "popup_panel", {4.5f, 5.f}, {0, 0, 0}, 10)->gameObject();
  auto* controller = cart->AddComponent<CartController>();
  Text(cart, "Title", "Free coins", 0.34f, {0, 2.1f, 0}, 12);

  GameObject* rateRow = Sprite(cart, "RateRow", "shop_row", {3.8f, 0.9f}, {0, 1.45f, 0}, 11)->gameObject();
  Sprite(rateRow, "Star", "rate_star", {0.6f, 0.6f}, {-1.45f, 0, 0}, 12);
  nw::Handle<CartController> ch(controller);
  // The cart's rating button has no action of its own: it shows the reward.
  UiButton* rate = Button(rateRow, "RateApp", "", {1.25f, 0, 0}, {1.1f, 0.55f}, nullptr, 12);
  Text(rate->gameObject(), "Coin", "", 0.22f, {0, -0.12f, 0}, 14);
  Text(rateRow, "Sentence", "", 0.2f, {-0.2f, 0, 0}, 12);
  rateRow->SetActive(false);
  controller->rateApp = rate;

  // The list's viewport: the content's rectangle hangs 500 pixels (5 units) under it once built.
  GameObject* viewport = GameObject::Create("Viewport", cart);
  viewport->SetLocalPosition({0, 4.9f, 0});
  // From here down sizes are in reference pixels, a hundred to the unit: a row of 380 by 90 comes
  // out as 3.8 by 0.9, the size of the rating row above.
  viewport->SetLocalScale({0.01f, 0.01f, 1});
  GameObject* content = GameObject::Create("Content", viewport);
  content->AddComponent<nw::RectTransform>()->SetSize({380, 300});
  auto* list = cart->AddComponent<InstallAppController>();
  GameObject* templ = Sprite(content, "ItemTemplate", "shop_row", {380, 90}, {0, 60, 0}, 11)->gameObject();
  auto* row = templ->AddComponent<InstallAppItem>();
  row->icon = Sprite(templ, "Icon", "app_icon", {64, 64}, {-140, 0, 0}, 12);
  row->Loading = Sprite(templ, "Loading", "spinner", {36, 36}, {-140, 0, 0}, 13)->gameObject();
  row->appname = Text(templ, "AppName", "", 20, {-10, 18, 0}, 12);
  row->description = Text(templ, "Description", "", 14, {-10, -4, 0}, 12);
  row->coin = Text(templ, "Coin", "", 18, {-10, -26, 0}, 12);
  nw::Handle<InstallAppItem> rh(row);
  UiButton* get = Button(templ, "Get", "Get", {135, 0, 0}, {80, 50}, nullptr, 12);
  get->onClick = [rh] {
    if (InstallAppItem* r = rh.Get()) r->InstallNow();
  };
  row->GetButton = get;
  // The template only serves as the pattern for the list's rows, so it is not shown itself.
  templ->SetActive(false);
  list->ItemTemplate = templ;
  list->ListParent = content;
  // Five pixels more than a row's height of 90, which leaves a gap between rows.
  list->rowSpacing = 95;
  controller->installAppController = list;
  cart->SetActive(false);

  // The cart's button, bound to its offers' fill.
  UiButton* open = Button(nullptr, "CartButton", "Cart", {1.55f, -3.85f, 0}, {1.2f, 0.5f}, nullptr, 20);
  nw::Handle<GameObject> cartHandle(cart);
  open->onClick = [cartHandle, ch] {
    GameObject* c = cartHandle.Get();
    if (!c) return;
    c->SetActive(!c->activeSelf());
    // Tested after the flip, so the offers are filled on opening and not on closing, and the cart
    // is already active when that happens.
    if (CartController* cc = ch.Get(); cc && c->activeSelf()) cc->SetEnableButton();
  };
}

void BuildLevelSelect(nw::Scene&) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetLocalPosition({0, 0, -10});
  auto* camera = cam->AddComponent<nw::Camera>();
  camera->orthographicSize = kHalfHeight;
  camera->backgroundColor = nw::Color{0.99f, 0.80f, 0.45f, 1};
  scene_parts::MakeLoadingHandler();

  GameObject* obj = GameObject::Create("ReadJsonMap");
  auto* map = obj->AddComponent<ReadJsonMap>();
  // A level file that cannot be read is logged and the scene is still built, with buttons that
  // keep the name "0" and so choose no level.
  try {
    map->level = LevelFile::ReadText(LevelFile::DefaultPath());
  } catch (const std::exception& e) {
    nw::Log::Errorf("Level select: {}", e.what());
  }
  MakeLevelSelect(*map);
  map->ReadDataJson(map->level);
  MakeCart();
}

}  // namespace

const std::vector<std::string>& EditorOperations() {
  // The names are taken from the operations table on the first call, so a new operation appears
  // here, in the same order, without a second list to keep up.
  static const std::vector<std::string> kNames = [] {
    std::vector<std::string> names;
    for (const Operation& op : Operations()) names.emplace_back(op.name);
    return names;
  }();
  return kNames;
}

// Has to run before either scene is loaded by name. Nothing is built here; the scene manager only
// gets the two build functions.
void Register() {
  nw::SceneManager::Register(OBJECT_EDITOR, &BuildObjectEditor);
  nw::SceneManager::Register(LEVEL_SELECT, &BuildLevelSelect);
}

}  // namespace DeveloperScenes
