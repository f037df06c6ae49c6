/*
 * Builds the level map as a tree of objects and joins them by storing handles in their
 * controllers. Build first reads the modes and level count from the level text, then makes the
 * scroll list and the SizeScroll on its content, and then fills that component with page
 * templates, markers, popup and covers, most of them left inactive until needed. The helpers take
 * the list or map as an argument, so these must exist first. Clicks reach the controllers through
 * lambdas that hold handles, so a click whose target is gone does nothing.
 */
#include "frontend/scenes/map_level_scene.h"

#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "board/map_data_base.h"
#include "frontend/buy_item.h"
#include "frontend/click_item.h"
#include "frontend/currency_box.h"
#include "frontend/decorations/decorations.h"
#include "frontend/level_ads_controller.h"
#include "frontend/map_scene_controller.h"
#include "frontend/read_json_map.h"
#include "frontend/scenes/economy_popups.h"
#include "frontend/scenes/scene_parts.h"
#include "frontend/scroll_list.h"
#include "frontend/show_event.h"
#include "frontend/size_scroll.h"
#include "frontend/sound_controller.h"
#include "frontend/ui_button.h"
#include "level/level_file.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"
#include "platform/services/localization.h"
#include "platform/tween/tween.h"
#include "tutorial/load_help_image.h"

namespace {

using nw::GameObject;
using nw::Vec3;

constexpr nw::Color kInk{0.35f, 0.12f, 0.02f, 1};
constexpr nw::Color kCream{1, 0.98f, 0.9f, 1};
constexpr const char* kPopupLayer = "UI";
constexpr int kPopupOrder = 40;
constexpr float kHeaderRow = 362;
constexpr float kFooterRow = -345;

// Keeps the override in a function-local static, so it is ready at first use and outlasts a scene.
// The reference lets SetLevelFile write what FillModes reads. An empty optional means no override,
// while a present but empty string still counts as one.
std::optional<std::string>& LevelFileOverride() {
  static std::optional<std::string> text;
  return text;
}

// The level button of place j on a page of the given template: a zigzag up the page, far
// enough apart sideways that neighbours never touch.
Vec3 ButtonPlace(int templ, int j) {
  // Rows are 80 units apart but buttons are 96 tall, so the sideways step, at least 115, is what
  // separates neighbours. On template 0, places 0, 1 and 2 lie at (-130, -320), (0, -240) and
  // (130, -160). The template number shifts the start of the turn and indexes kReach, so it must
  // stay within 0 to 5. Place 8 is at 320 and place 0 of a page 720 higher is at 400, which keeps
  // the step of 80 across pages.
  static constexpr int kTurn[] = {-1, 0, 1, 0};
  static constexpr float kReach[] = {130, 130, 130, 130, 115, 140};
  return {kReach[templ] * float(kTurn[(j + templ) % 4]), -320.f + 80.f * float(j), 0};
}

// Makes one button with both of its looks stacked in the same spot: Icon with its Lock, and Face
// with its Label. Lock and Label are children of their picture, so hiding a picture hides what
// belongs to it. The handles stored in ClickItem are how the button's label and stars are reached
// later.
GameObject* MakeLevelButton(GameObject* page, int templ, int j, ScrollList* list) {
  GameObject* obj = GameObject::Create("0", page);
  obj->SetLocalPosition(ButtonPlace(templ, j));
  auto* button = obj->AddComponent<UiButton>();
  button->size = {96, 96};
  // Under the header and the footer a button is out of reach.
  nw::Handle<ScrollList> lh(list);
  // The lambda can outlive the list, so it holds a handle and answers false once the list is gone.
  button->reach = [lh](nw::Vec2 world) {
    ScrollList* l = lh.Get();
    return l && l->InViewport(world);
  };
  auto* item = obj->AddComponent<ClickItem>();
  nw::SpriteRenderer* icon =
      scene_parts::MakeSprite(obj, "Icon", "map_level_order", {96, 96}, {0, 0, 0}, "Tile", 1);
  scene_parts::MakeSprite(icon->gameObject(), "Lock", "map_lock", {36, 40}, {30, -28, 0}, "Tile", 4);
  nw::SpriteRenderer* face =
      scene_parts::MakeSprite(obj, "Face", "map_level_order_open", {96, 96}, {0, 0, 0}, "Tile", 2);
  item->solevel =
      scene_parts::MakeText(face->gameObject(), "Label", "0", 32, {0, -8, 0}, kCream, true, "Tile", 3);
  // Pointers to the three separate fields let one loop fill them. The offsets s - 1 give x = -24,
  // 0 and 24, with the middle star 4 units lower than the outer two.
  nw::Handle<GameObject>* stars[] = {&item->star1, &item->star2, &item->star3};
  for (int s = 0; s < 3; ++s) {
    const std::string name = "Star" + std::to_string(s + 1);
    *stars[s] = scene_parts::MakeSprite(obj, name.c_str(), "map_star", {24, 24},
                                        {float(s - 1) * 24.f, s == 1 ? -40.f : -36.f, 0}, "Tile", 5)
                    ->gameObject();
  }
  item->order_fulfillment = "goal_order";
  item->boss_battle = "goal_boss";
  item->clear_juice = "goal_clear_juice";
  item->popsicle = "goal_popsicle";
  return obj;
}

// The buttons are children of the background sprite, so the page moves, shows and hides as one
// object. Here templ selects the zigzag, while art selects the picture, and the caller has to pair
// them.
GameObject* MakePageTemplate(GameObject* holder, const char* name, const char* art, int templ,
                             ScrollList* list) {
  nw::SpriteRenderer* bg =
      scene_parts::MakeSprite(holder, name, art, {480, MapLevelScene::PAGE_HEIGHT}, {0, 0, 0}, "bg1", 0);
  GameObject* page = bg->gameObject();
  for (int j = 0; j < SizeScroll::PAGE_LEVELS; ++j) MakeLevelButton(page, templ, j, list);
  return page;
}

// The mode table and the number of levels of the level file.
int FillModes(MapDataBase* modes, ReadJsonMap* file) {
  std::string text;
  if (LevelFileOverride()) {
    text = *LevelFileOverride();
  } else {
    try {
      text = LevelFile::ReadText(LevelFile::DefaultPath());
    } catch (const std::exception& e) {
      nw::Log::Errorf("Level map: {}", e.what());
    }
  }
  file->level = text;
  for (const std::string& mode : file->GetGameModeList(text)) modes->AddGameMode(mode);
  try {
    return int(LevelFile::SplitLevels(text).size());
  } catch (const std::exception& e) {
    nw::Log::Errorf("Level map: the level file cannot be read: {}", e.what());
    return 0;
  }
}

// A button whose action plays its own click, as the map's operations do.
template <class C, class F>
UiButton* Button(GameObject* parent, const char* name, const std::string& label, Vec3 at, nw::Vec2 size,
                 C* owner, F action, const char* sprite = "button", const char* layer = kPopupLayer,
                 int order = kPopupOrder + 3) {
  // MakeButton installs a handler that plays the click sound, and the assignment below replaces
  // that handler whole. This is why nullptr is passed here and why the sound is not heard twice
  // when the action plays its own.
  UiButton* button = scene_parts::MakeButton(parent, name, label, at, size, nullptr, layer, order, sprite);
  nw::Handle<C> h(owner);
  button->onClick = [h, action] {
    if (C* c = h.Get()) action(*c);
  };
  return button;
}

// Builds the popup and its loading cover and hands their parts to the map, which must already
// exist because the panel starts at its forgroundWaiting position. Sorting orders climb from the
// dim sheet at 40 through the panel at 41 and pictures at 42 to texts and buttons at 43 and 44, so
// a new piece needs an order that fits this stack.
void MakeLevelPopup(SizeScroll* map) {
  // At 1600 units square the sheet reaches well past the 480 x 854 reference screen, so a screen
  // of other proportions is still covered.
  nw::SpriteRenderer* dim = scene_parts::MakeSprite(nullptr, "PopupLevel", "fade", {1600, 1600}, {0, 0, 0},
                                                    kPopupLayer, kPopupOrder);
  dim->color = nw::Color{0, 0, 0, 0.55f};
  GameObject* popup = dim->gameObject();
  GameObject* panel = scene_parts::MakeSprite(popup, "Panel", "popup_panel", {420, 600},
                                              map->forgroundWaiting, kPopupLayer, kPopupOrder + 1)
                          ->gameObject();
  GameObject* content = GameObject::Create("Content", panel);
  GameObject* title = GameObject::Create("Title", content);
  title->SetLocalPosition({0, 215, 0});
  scene_parts::MakeText(title, "Text", "", 44, {0, 0, 0}, nw::Color{0.55f, 0.16f, 0.05f, 1}, true,
                        kPopupLayer, kPopupOrder + 3);
  scene_parts::MakeSprite(content, "ModePicture", "goal_order", {110, 110}, {0, 120, 0}, kPopupLayer,
                          kPopupOrder + 2);
  scene_parts::MakeText(content, "Goal", "", 26, {0, 40, 0}, kInk, false, kPopupLayer, kPopupOrder + 3);
  GameObject* stars = GameObject::Create("Stars", content);
  stars->SetLocalPosition({0, -20, 0});
  nw::Handle<GameObject>* filled[] = {&map->P_star1, &map->P_star2, &map->P_star3};
  // Each star is an empty outline with a filled picture one order above it. The fills start
  // inactive, so the popup shows no earned stars until one is switched on through the map's P_star
  // handles. Spacing of 64 leaves 8 units between pictures 56 wide.
  for (int s = 0; s < 3; ++s) {
    const std::string name = "Star" + std::to_string(s + 1);
    GameObject* star = GameObject::Create(name, stars);
    star->SetLocalPosition({float(s - 1) * 64.f, s == 1 ? 8.f : 0.f, 0});
    scene_parts::MakeSprite(star, "Empty", "map_star_empty", {56, 56}, {0, 0, 0}, kPopupLayer,
                            kPopupOrder + 2);
    GameObject* fill =
        scene_parts::MakeSprite(star, "Fill", "map_star", {56, 56}, {0, 0, 0}, kPopupLayer, kPopupOrder + 3)
            ->gameObject();
    fill->SetActive(false);
    *filled[s] = fill;
  }
  Button(
      content, "Close", "", {180, 240, 0}, {64, 64}, map, [](SizeScroll& s) { s.Btn_Exit(); },
      "button_close");
  UiButton* play = Button(content, "Play", nw::Localization::GetTermTranslation("play"), {0, -212, 0},
                          {210, 84}, map, [](SizeScroll& s) { s.Btn_Play(); });
  // Scaling the object shrinks picture and label together, so the 210 x 84 button appears as about
  // 189 x 76.
  play->gameObject()->SetLocalScale({0.9f, 0.9f, 1});
  // The two offers are centred at -95 and 95 and are 170 wide, so they span -180 to -10 and 10 to
  // 180. That leaves a gap of 20 between them and 30 to each side of the 420 wide panel.
  for (int k = 0; k < 2; ++k) {
    const char* name = k == 0 ? "Offer1" : "Offer2";
    nw::SpriteRenderer* back =
        scene_parts::MakeSprite(content, name, "map_offer", {170, 100}, {k == 0 ? -95.f : 95.f, -108.f, 0},
                                kPopupLayer, kPopupOrder + 2);
    GameObject* offer = back->gameObject();
    auto* buy = offer->AddComponent<BuyItem>();
    buy->item = {"booster_breaker", "booster_column", "booster_row"};
    buy->iconBooster = scene_parts::MakeSprite(offer, "Icon", "booster_breaker", {56, 56}, {-44, 10, 0},
                                               kPopupLayer, kPopupOrder + 3);
    buy->Number_Booster = scene_parts::MakeText(offer, "Count", "0", 24, {-44, -32, 0}, kInk, true,
                                                kPopupLayer, kPopupOrder + 4);
    UiButton* buyButton = Button(
        offer, "Buy", "", {34, 0, 0}, {84, 56}, buy,
        [](BuyItem& b) {
          // The Button helper adds no sound, so the click is played here, before the purchase is
          // tried.
          if (SoundController* sound = SoundController::sound.Get()) sound->Click();
          b.ClickBuyItem();
        },
        "map_coin_button", kPopupLayer, kPopupOrder + 3);
    // The price is a child of the buy button and is drawn one order above it, so it follows the
    // button and is not hidden by its picture.
    buy->Price_Booster = scene_parts::MakeText(buyButton->gameObject(), "Price", "10", 26, {8, 0, 0}, kCream,
                                               true, kPopupLayer, kPopupOrder + 4);
  }
  // A tip under Play, drawn anew each time the popup shows.
  nw::TextRenderer* tipText =
      scene_parts::MakeText(content, "Tip", "", 17, {0, -270, 0}, kInk, false, kPopupLayer, kPopupOrder + 3);
  auto* tip = tipText->gameObject()->AddComponent<LoadHelpImage>();
  tip->txtHelp = tipText;
  tip->lineChars = 44;
  nw::Handle<LoadHelpImage> th(tip);
  tipText->gameObject()->AddComponent<ShowEvent>()->action = [th] {
    if (LoadHelpImage* t = th.Get()) t->SetText(nw::Random::Range(0, 11));
  };
  // Switched off after everything under it is built, so the popup stays unseen until the map
  // activates it.
  popup->SetActive(false);
  map->PopupLevel = popup;
  map->forground = panel;

  // The loading cover has no parent, so it can show whether or not the level popup is active. Its
  // order, 50, puts it above all the popup's parts, which end at 44.
  nw::SpriteRenderer* cover = scene_parts::MakeSprite(nullptr, "PopupLoading", "fade", {1600, 1600},
                                                      {0, 0, 0}, kPopupLayer, kPopupOrder + 10);
  cover->color = nw::Color{0.08f, 0.03f, 0.06f, 0.7f};
  scene_parts::MakeSprite(cover->gameObject(), "Spinner", "spinner", {100, 100}, {0, 0, 0}, kPopupLayer,
                          kPopupOrder + 11);
  cover->gameObject()->SetActive(false);
  map->popupLoading = cover->gameObject();
}

// The controller sits on an object that stays active, while its footer button and its popup start
// inactive, so it can switch either on. The popup's orders begin at 60, above the level popup and
// its loading cover. The button is returned because Build adds it to the footer row.
GameObject* MakeLevelAds() {
  GameObject* obj = GameObject::Create("LevelAds");
  auto* ads = obj->AddComponent<LevelAdsController>();
  UiButton* open = Button(
      obj, "LevelAdsButton", "", {180, kFooterRow, 0}, {88, 88}, ads,
      [](LevelAdsController& c) { c.PopupLevelAds(); }, "map_ad_button", "UI", 5);
  open->gameObject()->SetActive(false);
  ads->levelAdsBtn = open->gameObject();
  nw::SpriteRenderer* dim = scene_parts::MakeSprite(obj, "LevelAdsPopup", "fade", {1600, 1600}, {0, 0, 0},
                                                    kPopupLayer, kPopupOrder + 20);
  dim->color = nw::Color{0, 0, 0, 0.55f};
  GameObject* popup = dim->gameObject();
  scene_parts::MakeSprite(popup, "Panel", "popup_panel", {420, 540}, {0, 0, 0}, kPopupLayer,
                          kPopupOrder + 21);
  nw::SpriteRenderer* picture = scene_parts::MakeSprite(popup, "Picture", "ad_picture", {340, 340},
                                                        {0, 40, 0}, kPopupLayer, kPopupOrder + 22);
  picture->gameObject()->SetActive(false);
  ads->imageAds = picture;
  ads->loading = scene_parts::MakeSprite(popup, "Loading", "spinner", {90, 90}, {0, 40, 0}, kPopupLayer,
                                         kPopupOrder + 23)
                     ->gameObject();
  UiButton* download = Button(
      popup, "Download", nw::Localization::GetTermTranslation("download"), {0, -200, 0}, {220, 80}, ads,
      [](LevelAdsController& c) { c.HandleDownloadBtn(); }, "button", kPopupLayer, kPopupOrder + 23);
  download->gameObject()->SetActive(false);
  ads->downloadBtn = download->gameObject();
  Button(
      popup, "Close", "", {180, 240, 0}, {64, 64}, ads, [](LevelAdsController& c) { c.CloseLevelAds(); },
      "button_close", kPopupLayer, kPopupOrder + 23);
  popup->SetActive(false);
  ads->levelAds = popup;
  return open->gameObject();
}

}  // namespace

// Must be called before Build, which takes the text once while building; a map already built keeps
// what it read. Passing an empty optional goes back to the default file.
void MapLevelScene::SetLevelFile(std::optional<std::string> text) {
  LevelFileOverride() = std::move(text);
}

void MapLevelScene::Build(nw::Scene&) {
  scene_parts::MakeCanvasCamera(nw::Color{0.55f, 0.82f, 0.55f, 1});
  scene_parts::MakeSprite(nullptr, "Background", "map_bg", {480, 854}, {0, 0, 0}, "bg0");

  GameObject* levelData = GameObject::Create("LevelData");
  auto* modes = levelData->AddComponent<MapDataBase>();
  auto* file = levelData->AddComponent<ReadJsonMap>();
  // An unreadable file gives 0 playable levels, and a file with more levels than LEVEL_COUNT is
  // cut to that count, so the map never offers a level beyond its own pages. The value is static
  // and so is shared beyond this scene.
  SizeScroll::playableLevels = std::min(FillModes(modes, file), SizeScroll::LEVEL_COUNT);

  GameObject* view = GameObject::Create("ScrollView");
  // Centre 6 and height 582 make the band run from -285 to 297. The header, 140 tall at 367, ends
  // exactly at 297, and the footer, 150 tall at -362, begins at -287. Moving either plate means
  // changing these constants too.
  view->SetLocalPosition({0, VIEW_CENTRE, 0});
  auto* list = view->AddComponent<ScrollList>();
  list->viewportSize = {480, VIEW_HEIGHT};
  // The same constant sizes the page pictures, so stacked pages meet without a gap or an overlap.
  list->pageHeight = PAGE_HEIGHT;
  GameObject* contentObj = GameObject::Create("Content", view);
  list->content = contentObj;
  auto* map = contentObj->AddComponent<SizeScroll>();
  map->scrollRect = list;
  map->mapDataBase = modes;
  map->it1 = "map_level_clear_juice_open";
  map->it2 = "map_level_clear_juice";
  map->it3 = "map_level_order_open";
  map->it4 = "map_level_order";
  map->it5 = "map_level_boss_open";
  map->it6 = "map_level_boss";
  map->it7 = "map_level_popsicle_open";
  map->it8 = "map_level_popsicle";
  map->goalPlace = {0, -200, 0};

  GameObject* templates = GameObject::Create("PageTemplates");
  // The loop number picks the name, the picture and the zigzag together. The bottom page below
  // takes 5, the last entry of the reach table.
  for (int t = 0; t < 5; ++t) {
    const std::string name = "Page" + std::to_string(t);
    const std::string art = "map_page_" + std::to_string(t);
    map->itemBG[size_t(t)] = MakePageTemplate(templates, name.c_str(), art.c_str(), t, list);
  }
  map->itemBG1 = MakePageTemplate(templates, "PageBottom", "map_page_bottom", 5, list);
  GameObject* marker = GameObject::Create("Marker", templates);
  GameObject* bee =
      scene_parts::MakeSprite(marker, "Pointer", "map_marker", {44, 44}, {0, 46, 0}, "Effect", 0)
          ->gameObject();
  // The bob moves the child picture between 46 and 56, taking 0.6 seconds each way, and leaves the
  // marker object itself still. The marker can therefore be placed on a level without disturbing
  // the tween.
  nw::tween::MoveLocalY(bee, 56, 0.6f).Ease(nw::Ease::InOutSine).Loops(-1, nw::LoopType::Yoyo);
  map->marker = marker;
  GameObject* glow = GameObject::Create("Glow", templates);
  GameObject* glowPicture =
      scene_parts::MakeSprite(glow, "Picture", "map_glow", {136, 136}, {0, 0, 0}, "Tile", 0)->gameObject();
  SpinInSteps(glow, 6.f, 2.f, false, glowPicture, 90.f);  // 30 steps a second; four spikes
  map->effectmarker = glow;
  map->goal = scene_parts::MakeSprite(templates, "Goal", "map_goal", {220, 110}, {0, 0, 0}, "Effect", 0)
                  ->gameObject();
  map->goal->SetActive(false);
  templates->SetActive(false);
  // The marker, glow and sign leave the hidden holder when placed, so they show on their own.
  marker->SetActive(false);
  glow->SetActive(false);

  // The header and the footer lie over the list; its viewport is the band between them.
  scene_parts::MakeSprite(nullptr, "Header", "map_header", {480, 140}, {0, 367, 0}, "UI", 0);
  scene_parts::MakeSprite(nullptr, "Footer", "map_footer", {480, 150}, {0, -362, 0}, "UI", 0);
  scene_parts::MakeText(nullptr, "Title", nw::Localization::GetTermTranslation("levels"), 48,
                        {-95, kHeaderRow, 0}, kCream, true, "UI", 1);
  GameObject* header = GameObject::Create("MapSceneController");
  auto* headerController = header->AddComponent<MapSceneController>();

  MakeLevelPopup(map);

  // Order 30 puts this cover above the header and footer but below the level popup at 40. The map
  // gets the spinner and the cover as separate handles and can switch them apart, but the spinner
  // needs its parent active to be seen.
  nw::SpriteRenderer* cover =
      scene_parts::MakeSprite(nullptr, "MapLoading", "fade", {1600, 1600}, {0, 0, 0}, "UI", 30);
  cover->color = nw::Color{0, 0, 0, 0.25f};
  map->loading =
      scene_parts::MakeSprite(cover->gameObject(), "Spinner", "spinner", {90, 90}, {0, 0, 0}, "UI", 31)
          ->gameObject();
  cover->gameObject()->SetActive(false);
  map->bgLoading = cover->gameObject();

  GameObject* adsButton = MakeLevelAds();

  // While a level is selected or the advertisement is open the list ignores touches and the wheel,
  // so it cannot scroll behind a popup. Both flags are static, so the lambda captures nothing.
  list->held = [] { return SizeScroll::selected || LevelAdsController::isPopupLevelAds; };

  nw::SpriteRenderer* plate =
      scene_parts::MakeSprite(nullptr, "Coins", "coin_plate", {180, 56}, {125, kHeaderRow, 0});
  plate->gameObject()->AddComponent<CurrencyBox>()->counter = scene_parts::MakeText(
      plate->gameObject(), "Counter", "", 30, {18, 0, 0}, nw::Color{1, 0.97f, 0.85f, 1}, true);
  // Shop, free coins and daily gift stand at -180, -60 and 60, and the advertisement button at 180
  // completes the row at an even step of 120.
  const economy_popups::Buttons footer = economy_popups::MakeButtons(
      {.shop = {-180, kFooterRow, 0}, .freeCoins = {-60, kFooterRow, 0}, .dailyGift = {60, kFooterRow, 0}});
  nw::Handle<MapSceneController> mh(headerController);
  // Turns a member function of the header controller into a click handler. The handle is captured
  // by value, so each button has its own copy and stays harmless after the controller is
  // destroyed.
  auto act = [mh](void (MapSceneController::*fn)()) {
    return [mh, fn] {
      if (MapSceneController* c = mh.Get()) (c->*fn)();
    };
  };
  footer.shop->onClick = act(&MapSceneController::PopupShop);
  footer.freeCoins->onClick = act(&MapSceneController::PopupGetCoin);
  footer.dailyGift->onClick = act(&MapSceneController::PopupDailyGift);
  headerController->getFreeCoinBtn = footer.freeCoins->gameObject();
  // On the coin plate: "+" buys coins; beside it the free-coin button, shown while an offer is open.
  // (The header's operations play the click themselves.)
  UiButton* addCoin = scene_parts::MakeButton(nullptr, "AddCoin", "", {8, kHeaderRow, 0}, {46, 46}, nullptr,
                                              "UI", 2, "icon_free_coins");
  addCoin->onClick = act(&MapSceneController::PopupGetCoin);
  headerController->addCoinBtn = addCoin->gameObject();
  // As a child of the plate at x = 125, the button lies at 203 on the screen. Its right edge at
  // 223 sticks out past the plate, which ends at 215, but stays inside the screen edge at 240.
  UiButton* buyCoins = scene_parts::MakeButton(plate->gameObject(), "BuyCoins", "+", {78, 0, 0}, {40, 40},
                                               nullptr, "UI", 3, "map_coin_button");
  buyCoins->onClick = act(&MapSceneController::PopupBuyCoin);
  // The order of adding is shop, free coins, daily gift, advertisement. The list has to be
  // complete before LayOutFooter runs, or a button added later would miss that first placement.
  for (UiButton* b : {footer.shop, footer.freeCoins, footer.dailyGift})
    headerController->footerButtons.emplace_back(b->gameObject());
  headerController->footerButtons.emplace_back(adsButton);
  headerController->LayOutFooter();  // placed before the first frame, for a touch on it
  economy_popups::AddTo(scene_parts::MakePopupManager());
  scene_parts::MakeLoadingHandler();
}
