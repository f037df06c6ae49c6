/*
 * Drives the home screen's app promotions: the panels, their downloaded pictures and what the back
 * key closes. ZelAdsController keeps State and LastState; opening a panel saves the current state
 * and hiding it restores that state. Switching the smart panel on makes SmartMoreAppsController
 * hand the entries to its tiles, which then load their own pictures. The list panel instead clones
 * one card per frame from a template, and each card fills itself through SetItem. The entries,
 * pictures and event reports go through the shared ZelLib object, which may be absent, so the code
 * checks for it before use.
 */
#include "frontend/zel_ads_controller.h"

#include <charconv>
#include <cmath>

#include "frontend/popup_manager.h"
#include "frontend/store_link.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/screen.h"
#include "platform/prefs/player_prefs.h"
#include "platform/services/device_services.h"
#include "services/picture_fetch.h"
#include "services/zel_lib.h"

// ---- ZelAdsController ----

void ZelAdsController::Awake() {
  // The registered name must match the string Start gives to Invoke; the compiler does not check
  // that the two agree.
  RegisterMessage("ShowFullScreen", [this](const std::any&) { ShowFullScreen(); });
}

void ZelAdsController::Start() {
  Invoke("ShowFullScreen", delayShowFull);
}

void ZelAdsController::Update() {
  // The full-screen picture shows the facade's download once it is in, the stand-in until then.
  if (nw::SpriteRenderer* picture = sprite.Get()) {
    ZelLib* lib = ZelLib::zelLib.Get();
    if (lib && picture->picture != lib->FullSceenImage) picture->picture = lib->FullSceenImage;
  }
  // The popup stack is asked first. BackPress, which can quit the game, runs only when there is no
  // stack or the stack did not take the key.
  if (!nw::Input::backKeyDown()) return;
  PopupManager* stack = PopupManager::poupManager.Get();
  if (stack && stack->BackKeyHandler()) return;
  BackPress();
}

// Opens the smart panel, not the FullScreen object.
void ZelAdsController::ShowFullScreen() {
  if (isFirstTime) return;
  ZelLib* lib = ZelLib::zelLib.Get();
  if (!lib || lib->smartMoreApps.empty()) return;
  // Set only once there are entries, so a call made while the list is still empty does not use up
  // the run's one showing. It is set before the level check, so a player who has not finished
  // level 1 by now is not asked again in this run.
  isFirstTime = true;
  if (nw::Prefs::GetString("Level1", "Levle0") != "Finish") return;
  ShowSmartMoreApps();
  lib->SendLogScreen("Home FullScreen");
}

void ZelAdsController::ShowSmartMoreApps() {
  LastState = State;
  State = HomeState::MOREAPP;
  if (nw::GameObject* panel = SmartMoreApp.Get()) panel->SetActive(true);
}

void ZelAdsController::HideSmartMoreApps() {
  State = LastState;
  if (nw::GameObject* panel = SmartMoreApp.Get()) panel->SetActive(false);
}

void ZelAdsController::MoreAppShow() {
  LastState = State;
  State = HomeState::MOREAPP;
  nw::GameObject* panel = MoreApp.Get();
  if (!panel) return;
  panel->SetActive(true);
  // The global qualifier is needed because the member handle MoreApp hides the class of the same
  // name.
  if (auto* list = panel->GetComponent<::MoreApp>()) list->ShowMoreApp();
}

// The panel is not switched off here: HideMoreApp does that after it has destroyed the cards.
void ZelAdsController::MoreAppHide() {
  State = LastState;
  nw::GameObject* panel = MoreApp.Get();
  if (auto* list = panel ? panel->GetComponent<::MoreApp>() : nullptr) list->HideMoreApp();
}

void ZelAdsController::ClickImageFull() {
  ZelLib* lib = ZelLib::zelLib.Get();
  if (lib) store_link::Open(lib->dataInfo.appUrl);
  CloseFullScreen();
  if (lib) lib->SendEvent("Click FullScreen", "Advertisment", "Download");
}

// Update copies the facade's picture into the sprite whenever the two differ, so both references
// are dropped. The objects are destroyed rather than hidden, so the promotion cannot be shown
// again in this scene.
void ZelAdsController::CloseFullScreen() {
  if (ZelLib* lib = ZelLib::zelLib.Get()) lib->FullSceenImage.reset();
  if (nw::SpriteRenderer* picture = sprite.Get()) {
    picture->picture.reset();
    nw::GameObject::Destroy(picture->gameObject());
  }
  if (nw::GameObject* full = FullScreen.Get()) nw::GameObject::Destroy(full);
  State = HomeState::NOTHING;
}

void ZelAdsController::BackPress() {
  switch (State) {
    case HomeState::NOTHING:
      ExitOK();
      break;
    case HomeState::FULLSCREEN:
      CloseFullScreen();
      break;
    // Both panels use this one state, so the list panel's own switch decides which of them to
    // close.
    case HomeState::MOREAPP:
      // The list panel, when it is the one open, closes like the smart panel.
      if (nw::GameObject* list = MoreApp.Get(); list && list->activeSelf())
        MoreAppHide();
      else
        HideSmartMoreApps();
      break;
    // The key is swallowed in these two states, so it does not quit the game.
    case HomeState::SHOP:
    case HomeState::GETFREECOINS:
      break;
  }
}

void ZelAdsController::ExitOK() {
  nw::DeviceServices::Instance().Quit();
}

// ---- the smart panel ----

void SmartMoreAppsController::Awake() {
  // The flag is static and outlives the panel, so a newly made panel must clear it to get its own
  // tiles filled.
  isLoaded = false;
}

void SmartMoreAppsController::OnEnable() {
  if (isLoaded) return;
  LoadItemList();
  isLoaded = true;
}

void SmartMoreAppsController::LoadItemList() {
  ZelLib* lib = ZelLib::zelLib.Get();
  if (!lib) return;
  const std::vector<SmartMoreApp>& entries = lib->smartMoreApps;
  if (entries.size() > itemList.size())
    nw::Log::Debugf("{} promotion entries for {} tiles: the rest are left out", entries.size(),
                    itemList.size());
  for (size_t k = 0; k < entries.size() && k < itemList.size(); ++k) {
    SmartMoreAppItem* tile = itemList[k].Get();
    // An empty slot loses its entry; the entry does not move on to the next tile.
    if (!tile) continue;
    tile->appUrl = entries[k].url;
    tile->imageUrl = entries[k].image;
    tile->gameObject()->SetActive(true);
    tile->LoadItem();
  }
}

void SmartMoreAppItem::LoadItem() {
  if (imageUrl.empty()) return;
  if (nw::GameObject* spinner = loading.Get()) spinner->SetActive(true);
  nw::Engine::Current().scheduler().Start(LoadIcon(imageUrl), gameObject());
}

nw::Sequence SmartMoreAppItem::LoadIcon(std::string URL) {
  // The sequence writes into this tile's icon and calls back through this, so the tile must exist
  // for as long as it runs.
  return store_link::LoadPicture(std::move(URL), &icon, [this] { SetSprite(); });
}

void SmartMoreAppItem::SetSprite() {
  store_link::ShowPicture(imageAds.Get(), icon, loading.Get(), downloadBtn.Get());
}

void SmartMoreAppItem::OnClickItem() {
  if (appUrl.empty()) return;
  store_link::Open(appUrl);
  if (ZelLib* lib = ZelLib::zelLib.Get()) lib->SendEvent("More App Click", "More App", "Download");
}

// ---- the list panel ----

bool MoreApp::IsLandscape() {
  return nw::Screen::width() > nw::Screen::height();
}

void MoreApp::ShowMoreApp() {
  MoreAppItem.clear();
  nw::Engine::Current().scheduler().Start(Spawner(), gameObject());
}

void MoreApp::HideMoreApp() {
  for (const nw::Handle<nw::GameObject>& card : MoreAppItem)
    if (nw::GameObject* c = card.Get())
      if (auto* item = c->GetComponent<Item>()) item->DestroyItem();
  MoreAppItem.clear();
  gameObject()->SetActive(false);
}

// Sizes and places the content for the whole list first, then adds the cards one per frame. The
// entries are copied because the loop is spread over many frames, during which the facade's list
// may change.
nw::Sequence MoreApp::Spawner() {
  ZelLib* lib = ZelLib::zelLib.Get();
  const std::vector<MoreVo> entries = lib ? lib->MoreApp : std::vector<MoreVo>{};
  // The content is sized for at least 8 cards, two to a row, with an odd count rounded up: 8 gives
  // 4 rows and 1180 units, 9 gives 5 rows and 1475. In portrait, 1180 makes a height of 1190
  // centred at -730, so the edges lie at -1325 and -135.
  const int n = std::max<int>(8, int(entries.size()));
  dtsize = float((n + 1) / 2) * ROW;
  const bool landscape = IsLandscape();
  if (landscape) {
    containerSize.x = dtsize - 140;
    containerAnchored.x = dtsize * 0.5f;
  } else {
    containerSize.y = dtsize + 10;
    containerAnchored.y = -dtsize * 0.5f - 140;
  }
  // The content rectangle takes its size and anchored place; a plain content object only the place.
  if (nw::GameObject* c = Container.Get()) {
    if (auto* rect = c->GetComponent<nw::RectTransform>()) {
      rect->SetOffsetMin(containerAnchored - containerSize * 0.5f);
      rect->SetOffsetMax(containerAnchored + containerSize * 0.5f);
    } else {
      c->SetLocalPosition({containerAnchored.x, containerAnchored.y, 0});
    }
  }
  // Subtracting the content's own offset cancels it, so the first row stays at firstRow however
  // long the list is. With the content at -730, the parent moves to firstRow.y + 730.
  if (nw::GameObject* v = Viewport.Get())
    v->SetLocalPosition(landscape ? nw::Vec3{firstRow.x - containerAnchored.x, 0, 0}
                                  : nw::Vec3{0, firstRow.y - containerAnchored.y, 0});
  int d = 0;
  for (int i = 0; i < int(entries.size()); ++i) {
    const bool even = i % 2 == 0;
    const nw::GameObject* templ = ItemTemplate[even ? 0 : 1].Get();
    if (landscape)
      InsItemHorizontal(i, d, templ, true, even ? 1 : -1);
    else
      InsItemVerticle(i, d, templ, true, even ? 1 : -1);
    // Two neighbouring cards share a row, so d grows only after the odd one: cards 0 and 1 get d =
    // 0, cards 2 and 3 get d = 1. Card 5 stands at y = -590 on the mirrored side.
    if (!even) ++d;
    co_await nw::WaitFrame{};
  }
}

void MoreApp::InsItemVerticle(int index, int d, const nw::GameObject* templ, bool b, int hs) {
  nw::GameObject* container = Container.Get();
  if (!templ || !container) return;
  nw::GameObject* card = nw::GameObject::Instantiate(templ, container, false);
  card->SetActive(true);
  card->SetLocalPosition({templ->localPosition().x * float(hs), float(d) * -ROW, 0});
  if (hs < 0)
    if (auto* item = card->GetComponent<Item>()) {
      item->offsetMax.x = -20;
      item->offsetMin.x = 10;
    }
  Fill(card, index, b);
}

void MoreApp::InsItemHorizontal(int index, int d, const nw::GameObject* templ, bool b, int hs) {
  nw::GameObject* container = Container.Get();
  if (!templ || !container) return;
  nw::GameObject* card = nw::GameObject::Instantiate(templ, container, false);
  card->SetActive(true);
  card->SetLocalPosition({float(d) * ROW, templ->localPosition().y * float(hs), 0});
  if (auto* item = card->GetComponent<Item>()) {
    // Must be set before Fill, because setStar reads it to choose the direction in which the stars
    // run.
    item->landscape = true;
    if (hs < 0) {
      item->offsetMax.y = -20;
      item->offsetMin.y = 10;
    }
  }
  Fill(card, index, b);
}

void MoreApp::Fill(nw::GameObject* card, int index, bool) {
  ZelLib* lib = ZelLib::zelLib.Get();
  // Reads the facade's current list, not Spawner's copy, so the index is checked again. A card
  // without an entry keeps its template content but is still recorded for HideMoreApp.
  if (auto* item = card->GetComponent<Item>(); item && lib && index < int(lib->MoreApp.size()))
    item->SetItem(lib->MoreApp[size_t(index)]);
  MoreAppItem.emplace_back(card);
}

// ---- one card ----

void Item::OnCloned(const nw::CloneMap& map) {
  // Without this, the clone's handles would still point at the template's parts, and SetItem would
  // write its texts there.
  Title = map.Remap(Title);
  Description = map.Remap(Description);
  image = map.Remap(image);
  Star = map.Remap(Star);
}

std::string Item::getLimit(const std::string& input, int limit) {
  // Characters, not bytes: a cut never splits one.
  int chars = 0;
  for (size_t i = 0; i < input.size(); ++i) {
    // Skips UTF-8 continuation bytes, so a two-byte letter counts once and i always stops on the
    // first byte of a character.
    if ((static_cast<unsigned char>(input[i]) & 0xC0) == 0x80) continue;
    if (chars == limit) return input.substr(0, i) + "...";
    ++chars;
  }
  // With a limit of 15, 14 characters come back unchanged, exactly 15 come back whole with the
  // dots added, and 16 are cut to 15 plus the dots.
  return chars < limit ? input : input + "...";
}

void Item::SetItem(const MoreVo& entry) {
  item = entry;
  if (nw::TextRenderer* t = Description.Get()) t->text = getLimit(entry.description, DES_CHAR_LIMIT);
  if (nw::TextRenderer* t = Title.Get()) t->text = getLimit(entry.title, TITLE_CHAR_LIMIT);
  int stars = 0;
  // The whole string must be a number: "4" gives 4, while "4.5" stops at the point and counts as
  // 0, as do an empty or overflowing value. A 9 is then clamped to 5.
  const auto [end, ec] = std::from_chars(entry.star.data(), entry.star.data() + entry.star.size(), stars);
  if (ec != std::errc() || end != entry.star.data() + entry.star.size()) stars = 0;  // not a whole number
  setStar(std::clamp(stars, 0, 5));
  nw::Engine::Current().scheduler().Start(LoadImage(), gameObject());
}

void Item::setStar(int stars) {
  nw::GameObject* first = Star.Get();
  if (!first) return;
  // The existing star is the first, so 4 stars need three copies, at 15, 30 and 45 units from it.
  // The copies become children of the card and reuse the star's local position, so the star should
  // be a direct child too.
  for (int k = 1; k < stars; ++k) {
    nw::GameObject* copy = nw::GameObject::Instantiate(first, gameObject(), false);
    copy->SetName("StarCopy");
    const nw::Vec3 at = first->localPosition();
    const float step = STAR_STEP * float(k);
    copy->SetLocalPosition(landscape ? nw::Vec3{at.x, at.y + step, at.z} : nw::Vec3{at.x + step, at.y, at.z});
  }
}

nw::Sequence Item::LoadImage() {
  std::shared_ptr<nw::Texture2D> picture;
  co_await picture_fetch::Read(picture_fetch::Request(item.thumbnailUrl), &picture, false);
  // A failed load leaves the placeholder in place.
  if (!picture) co_return;
  text2d = picture;
  co_await nw::WaitSeconds{0.5f};
  if (nw::SpriteRenderer* s = image.Get()) s->picture = text2d;
  // The placeholder is found by position, so it must stay the card's second child.
  if (nw::GameObject* placeholder = gameObject()->GetChild(1)) nw::GameObject::Destroy(placeholder);
}

void Item::DestroyItem() {
  text2d.reset();
  nw::GameObject::Destroy(gameObject());
}

void Item::ItemClick() {
  store_link::Open(item.appUrl);
}
