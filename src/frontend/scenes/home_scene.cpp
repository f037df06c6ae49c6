/*
 * Builds the home screen in code: the scenery and coin balance, the main and side buttons, the
 * promotion panels and the popup stack. Each controller component is created first, then its
 * buttons and panels are made and stored in its fields. Taps travel through onClick closures that
 * hold handles, not raw pointers, and do nothing when a handle gives null. Panels that open later
 * are built in full and then switched off, so opening one takes no more than switching its top
 * object on. Draw order within the "Popup" layer decides which panel covers which.
 */
#include "frontend/scenes/home_scene.h"

#include <functional>
#include <string>
#include <utility>

#include "frontend/audio_setting.h"
#include "frontend/currency_box.h"
#include "frontend/home_controller.h"
#include "frontend/popup_credit_controller.h"
#include "frontend/popup_manager.h"
#include "frontend/scenes/economy_popups.h"
#include "frontend/scenes/popups.h"
#include "frontend/scenes/scene_parts.h"
#include "frontend/ui_button.h"
#include "frontend/zel_ads_controller.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"
#include "platform/prefs/player_prefs.h"
#include "platform/services/localization.h"

namespace {

using nw::GameObject;
using nw::Vec3;

constexpr nw::Color kBrown{0.55f, 0.16f, 0.05f, 1};
constexpr nw::Color kInk{0.3f, 0.15f, 0.1f, 1};

// The counter starts as an empty text and is handed to the CurrencyBox on the same plate, so no
// balance is written here.
void MakeCoinBox() {
  nw::SpriteRenderer* plate =
      scene_parts::MakeSprite(nullptr, "Coins", "coin_plate", {180, 56}, {120, 370, 0});
  nw::TextRenderer* text = scene_parts::MakeText(plate->gameObject(), "Counter", "", 30, {18, 0, 0},
                                                 nw::Color{1, 0.97f, 0.85f, 1}, true);
  auto* box = plate->gameObject()->AddComponent<CurrencyBox>();
  box->counter = text;
}

// A button whose action plays its own click (the controller's operations do).
template <class C, class F>
UiButton* Button(GameObject* parent, const char* name, const std::string& label, Vec3 at, nw::Vec2 size,
                 C* owner, F action, const char* sprite, const char* layer = "UI", int order = 2) {
  UiButton* button = scene_parts::MakeButton(parent, name, label, at, size, nullptr, layer, order, sprite);
  // The closure keeps a handle to the owner and asks it again on every tap. The action takes a
  // reference, so the null test has to come before the call.
  nw::Handle<C> h(owner);
  button->onClick = [h, action] {
    if (C* c = h.Get()) action(*c);
  };
  return button;
}

// An empty object that marks a place. The position is relative to the parent, so the mark moves
// along with it.
GameObject* Anchor(GameObject* parent, const char* name, Vec3 at) {
  GameObject* obj = GameObject::Create(name, parent);
  obj->SetLocalPosition(at);
  return obj;
}

void MakeSmartPanel(ZelAdsController* ads) {
  // The dim sprite is the root of the whole panel, so switching this one object shows or hides
  // everything. At 1600 by 1600 it reaches well past the 480 by 854 background. The orders build
  // upwards from it: 10 dim, 11 panel, 12 tiles, 13 pictures and title, 14 spinners and buttons.
  nw::SpriteRenderer* dim = scene_parts::MakeSprite(ads->gameObject(), "SmartMoreApp", "fade", {1600, 1600},
                                                    {0, 0, 0}, "Popup", 10);
  dim->color = nw::Color{0, 0, 0, 0.55f};
  GameObject* panel = dim->gameObject();
  scene_parts::MakeSprite(panel, "Panel", "popup_panel", {420, 600}, {0, 0, 0}, "Popup", 11);
  scene_parts::MakeText(panel, "Title", nw::Localization::GetTermTranslation("more_games"), 36, {0, 250, 0},
                        kBrown, true, "Popup", 13);
  auto* smart = panel->AddComponent<SmartMoreAppsController>();
  // One large tile on top, four small ones below.
  const Vec3 places[] = {{0, 110, 0}, {-85, -60, 0}, {85, -60, 0}, {-85, -200, 0}, {85, -200, 0}};
  // Matched to places by index, so both arrays need an entry for each of the five tiles. Index 0
  // is the large tile.
  const nw::Vec2 sizes[] = {{340, 180}, {150, 120}, {150, 120}, {150, 120}, {150, 120}};
  for (int k = 0; k < 5; ++k) {
    const std::string name = "Tile" + std::to_string(k + 1);
    nw::SpriteRenderer* back =
        scene_parts::MakeSprite(panel, name.c_str(), "promo_tile", sizes[k], places[k], "Popup", 12);
    GameObject* tileObj = back->gameObject();
    auto* tile = tileObj->AddComponent<SmartMoreAppItem>();
    auto* hit = tileObj->AddComponent<UiButton>();
    // The tap area is set apart from the sprite and has to be given the same size, or the tile
    // would answer on a different area than it shows.
    hit->size = sizes[k];
    nw::Handle<SmartMoreAppItem> th(tile);
    hit->onClick = [th] {
      if (SmartMoreAppItem* t = th.Get()) t->OnClickItem();
    };
    // The picture is 16 smaller than the tile each way, which leaves a rim of 8 all round: 324 by
    // 164 on the large tile, 134 by 104 on a small one.
    nw::SpriteRenderer* picture = scene_parts::MakeSprite(
        tileObj, "Picture", "ad_picture", {sizes[k].x - 16, sizes[k].y - 16}, {0, 0, 0}, "Popup", 13);
    picture->gameObject()->SetActive(false);
    tile->imageAds = picture;
    GameObject* spinner =
        scene_parts::MakeSprite(tileObj, "Loading", "spinner", {48, 48}, {0, 0, 0}, "Popup", 14)
            ->gameObject();
    spinner->SetActive(false);
    tile->loading = spinner;
    // Placed from the tile's size so that it sits in the lower right corner of either kind. On the
    // large tile the centre is (136, -66), on a small one (41, -36); with a button of 60 by 40
    // both leave 4 units to the right and bottom edges.
    GameObject* get = scene_parts::MakeSprite(tileObj, "Download", "map_coin_button", {60, 40},
                                              {sizes[k].x / 2 - 34, -sizes[k].y / 2 + 24, 0}, "Popup", 14)
                          ->gameObject();
    get->SetActive(false);
    tile->downloadBtn = get;
    // The tile starts hidden, and so do its picture, spinner and download button. Showing the tile
    // alone therefore brings up just the back; the other parts have to be switched on one by one.
    tileObj->SetActive(false);
    smart->itemList.emplace_back(tile);
  }
  Button(
      panel, "Close", "", {180, 270, 0}, {64, 64}, ads, [](ZelAdsController& c) { c.HideSmartMoreApps(); },
      "button_close", "Popup", 14);
  // Every game of the maker: the list panel in the smart panel's place.
  Button(
      panel, "MoreAppShow", nw::Localization::GetTermTranslation("more_games"), {0, -281, 0}, {200, 34}, ads,
      [](ZelAdsController& c) {
        // Both panels use orders 10 to 14 of the "Popup" layer, so the smart panel is hidden
        // before the list opens; together their parts would mix.
        c.HideSmartMoreApps();
        c.MoreAppShow();
      },
      "button", "Popup", 14);
  // Switched off last, once every child is in place. The controller gets the top object, the dim,
  // and not the framed sprite inside it.
  panel->SetActive(false);
  ads->SmartMoreApp = panel;
}

// Makes one hidden card with its Item fields filled and its texts empty. Both templates are made
// with x at -105: a card 200 wide then covers -205 to -5, and its mirror image 5 to 205, which
// leaves a gap of 10 in the middle.
GameObject* MakeCardTemplate(GameObject* parent, const char* name, float x) {
  nw::SpriteRenderer* back =
      scene_parts::MakeSprite(parent, name, "promo_card", {200, 270}, {x, 0, 0}, "Popup", 12);
  GameObject* card = back->gameObject();
  auto* item = card->AddComponent<Item>();
  item->image = scene_parts::MakeSprite(card, "Thumbnail", "ad_picture", {120, 120}, {0, 50, 0}, "Popup", 13);
  scene_parts::MakeSprite(card, "Placeholder", "spinner", {48, 48}, {0, 50, 0}, "Popup", 14);
  item->Title = scene_parts::MakeText(card, "Title", "", 22, {0, -30, 0}, kBrown, true, "Popup", 14);
  item->Description =
      scene_parts::MakeText(card, "Description", "", 14, {0, -62, 0}, kInk, false, "Popup", 14);
  item->Star =
      scene_parts::MakeSprite(card, "Star", "map_star", {14, 14}, {-60, -100, 0}, "Popup", 14)->gameObject();
  auto* hit = card->AddComponent<UiButton>();
  hit->size = {200, 270};
  nw::Handle<Item> ih(item);
  // The tap goes to the Item of this very card, through a handle taken when the card was made.
  hit->onClick = [ih] {
    if (Item* i = ih.Get()) i->ItemClick();
  };
  card->SetActive(false);
  return card;
}

void MakeListPanel(ZelAdsController* ads) {
  nw::SpriteRenderer* dim =
      scene_parts::MakeSprite(ads->gameObject(), "MoreAppList", "fade", {1600, 1600}, {0, 0, 0}, "Popup", 10);
  dim->color = nw::Color{0, 0, 0, 0.55f};
  GameObject* panel = dim->gameObject();
  auto* list = panel->AddComponent<MoreApp>();
  // This holder stays active; the cards in it are switched off one by one by MakeCardTemplate.
  GameObject* templates = GameObject::Create("Templates", panel);
  // The odd card mirrors its template's place.
  list->ItemTemplate = {MakeCardTemplate(templates, "Even", -105), MakeCardTemplate(templates, "Odd", -105)};
  GameObject* viewport = GameObject::Create("Viewport", panel);
  list->Viewport = viewport;
  list->firstRow = {-300, 250};
  // The container is a child of the viewport, so its position is measured from there. The list
  // component gets both objects.
  GameObject* content = GameObject::Create("Container", viewport);
  content->AddComponent<nw::RectTransform>();
  list->Container = content;
  Button(
      panel, "Close", "", {190, 380, 0}, {64, 64}, ads, [](ZelAdsController& c) { c.MoreAppHide(); },
      "button_close", "Popup", 14);
  panel->SetActive(false);
  ads->MoreApp = panel;
}

// The full-screen promotion: the downloaded thumbnail over the dim screen (our own picture until
// it is in); a tap opens the app's page. It waits hidden until something opens it.
void MakeFullScreen(ZelAdsController* ads) {
  // Orders 20 to 22 lie above the 10 to 14 of the two other promotion panels, so this one covers
  // them if one is open.
  nw::SpriteRenderer* dim =
      scene_parts::MakeSprite(ads->gameObject(), "FullScreen", "fade", {1600, 1600}, {0, 0, 0}, "Popup", 20);
  dim->color = nw::Color{0, 0, 0, 0.7f};
  GameObject* full = dim->gameObject();
  nw::SpriteRenderer* picture =
      scene_parts::MakeSprite(full, "Picture", "ad_picture", {420, 620}, {0, 0, 0}, "Popup", 21);
  auto* hit = picture->gameObject()->AddComponent<UiButton>();
  // Only the picture opens the page: the tap area matches its 420 by 620, and the dim around it
  // has no button.
  hit->size = {420, 620};
  nw::Handle<ZelAdsController> ah(ads);
  hit->onClick = [ah] {
    if (ZelAdsController* c = ah.Get()) c->ClickImageFull();
  };
  Button(
      full, "Close", "", {190, 330, 0}, {64, 64}, ads, [](ZelAdsController& c) { c.CloseFullScreen(); },
      "button_close", "Popup", 22);
  full->SetActive(false);
  ads->FullScreen = full;
  ads->sprite = picture;
}

}  // namespace

void HomeScene::Build(nw::Scene&) {
  scene_parts::MakeCanvasCamera(nw::Color{0.99f, 0.80f, 0.45f, 1});
  scene_parts::MakeSprite(nullptr, "Background", "home_bg", {480, 854}, {0, 0, 0}, "bg0");
  scene_parts::MakeText(nullptr, "Title", "Nectar Whirl", 58, {0, 200, 0}, kBrown, true);
  MakeCoinBox();

  GameObject* homeObj = GameObject::Create("HomeController");
  auto* home = homeObj->AddComponent<HomeController>();
  Button(
      homeObj, "Play", nw::Localization::GetTermTranslation("play"), {0, -60, 0}, {240, 90}, home,
      [](HomeController& c) { c.HandlePlay(); }, "button");

  // The settings fold-out: the buttons wait under the settings button and slide up out of it.
  home->setting = Button(
                      homeObj, "Setting", "", {-190, -370, 0}, {76, 76}, home,
                      [](HomeController& c) { c.ToggleSetting(); }, "home_settings", "UI", 6)
                      ->gameObject();
  // The places stand straight above the settings button, 85 apart. Buttons 68 high leave 17
  // between them there.
  home->music = Anchor(homeObj, "MusicPlace", {-190, -110, 0});
  home->sound = Anchor(homeObj, "SoundPlace", {-190, -195, 0});
  home->credit = Anchor(homeObj, "CreditPlace", {-190, -280, 0});
  auto* audio = homeObj->AddComponent<AudioSetting>();
  nw::Handle<GameObject> settingButton(home->setting);
  // Makes one button of the fold-out at the settings button's own position, on order 4 against its
  // 6, so it is covered until it moves. This outer lambda captures by reference and is only used
  // within Build; the click closure outlives Build and so captures by value.
  auto folded = [&](const char* name, const char* sprite, std::function<void(HomeController&)> fn) {
    UiButton* b =
        scene_parts::MakeButton(homeObj, name, "", {-190, -370, 0}, {68, 68}, nullptr, "UI", 4, sprite);
    nw::Handle<GameObject> self(b->gameObject());
    nw::Handle<HomeController> hc(home);
    // Only a button that is out answers: folded, it lies under the settings button.
    b->onClick = [self, settingButton, hc, fn] {
      GameObject* me = self.Get();
      GameObject* under = settingButton.Get();
      HomeController* c = hc.Get();
      // Folded, the two positions are the same and the distance is 0, so the tap is ignored. At
      // the music place it is 370 - 110 = 260 and the tap counts. The limit of 1 leaves room for
      // rounding, and a button that is still sliding answers as soon as it is past it.
      if (me && under && c && nw::Vec3::Distance(me->position(), under->position()) > 1.f) fn(*c);
    };
    return b->gameObject();
  };
  nw::Handle<AudioSetting> ah(audio);
  // One closure serves both the on and the off button. It needs AudioSetting only; the
  // HomeController parameter is there to fit the signature that folded expects.
  auto musicSwitch = [ah](HomeController&) {
    if (AudioSetting* a = ah.Get()) a->HandleMusicBtn();
  };
  auto soundSwitch = [ah](HomeController&) {
    if (AudioSetting* a = ah.Get()) a->HandleSoundBtn();
  };
  // Both components must hold the same button object, hence the chained assignment: AudioSetting's
  // field is set first, then HomeController's.
  home->musicOn = audio->musicOnBtn = folded("MusicOn", "home_music_on", musicSwitch);
  home->musicOff = audio->musicOffBtn = folded("MusicOff", "home_music_off", musicSwitch);
  home->soundOn = audio->soundOnBtn = folded("SoundOn", "home_sound_on", soundSwitch);
  home->soundOff = audio->soundOffBtn = folded("SoundOff", "home_sound_off", soundSwitch);
  home->creditShow = folded("Credits", "home_credits", [](HomeController& c) { c.ShowCredits(); });

  // The economy's buttons: the shop beside Settings, and a column on the right rising from more
  // apps (in its slot) to daily gift and free coins, which move down when the slot is hidden.
  const economy_popups::Buttons side = economy_popups::MakeButtons(
      {.shop = {-55, -345, 0}, .freeCoins = {180, -85, 0}, .dailyGift = {180, -215, 0}});
  // The slot closes the column at x 180, where the steps are an even 130: -85, -215, -345. Daily
  // gift moved down one step lands exactly on the slot. The button is a child at (0, 0), so the
  // place stays marked by an object of its own.
  GameObject* slot = Anchor(side.bar, "MoreAppSlot", {180, -345, 0});
  home->moreApp = Button(
      slot, "MoreApp", "", {0, 0, 0}, {104, 104}, home, [](HomeController& c) { c.HandleMoreApp(); },
      "home_more_apps");
  scene_parts::MakeText(home->moreApp->gameObject(), "Label",
                        nw::Localization::GetTermTranslation("more_games"), 20, {0, -66, 0},
                        nw::Color{1, 0.98f, 0.9f, 1}, true, "UI", 3);
  nw::Handle<HomeController> hc(home);
  // Turns a HomeController operation into a click closure. The inner closure copies the handle and
  // the member pointer, so it stays valid after Build has returned.
  auto act = [hc](void (HomeController::*fn)()) {
    return [hc, fn] {
      if (HomeController* c = hc.Get()) (c->*fn)();
    };
  };
  side.shop->onClick = act(&HomeController::PopupShop);
  side.freeCoins->onClick = act(&HomeController::PopupGetCoin);
  side.dailyGift->onClick = act(&HomeController::PopupDailyGift);
  home->dailyGift = side.dailyGift->gameObject();
  home->getFreeCoins = side.freeCoins->gameObject();

  // Order 50 puts the cover above the promotion panels, whose highest order is 22; the spinner
  // follows on 51. It is a child of the cover, so one switch shows both.
  nw::SpriteRenderer* cover =
      scene_parts::MakeSprite(homeObj, "Loading", "fade", {1600, 1600}, {0, 0, 0}, "Popup", 50);
  cover->color = nw::Color{0.08f, 0.03f, 0.06f, 0.6f};
  scene_parts::MakeSprite(cover->gameObject(), "Spinner", "spinner", {100, 100}, {0, 0, 0}, "Popup", 51);
  cover->gameObject()->SetActive(false);
  home->loading = cover->gameObject();

  GameObject* adsObj = GameObject::Create("ZelAds");
  auto* ads = adsObj->AddComponent<ZelAdsController>();
  // The three makers attach their panels to the controller's object and fill its fields, so the
  // component has to exist first.
  MakeSmartPanel(ads);
  MakeListPanel(ads);
  MakeFullScreen(ads);
  home->zelAdsController = ads;

  PopupManager* stack = scene_parts::MakePopupManager();
  // The credits popup is made under the stack's own object and stored in its field, so the stack
  // has to be made before it.
  stack->popupCredit = popups::MakeCreditPopup(stack->gameObject());
  economy_popups::AddTo(stack);

  scene_parts::MakeLoadingHandler();
}
