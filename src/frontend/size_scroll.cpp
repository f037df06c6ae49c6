/*
 * Runs the level map: a scroll list of nine-button pages numbered from the bottom up, with a
 * marker on the level after the best finished one. Start builds and numbers the pages around that
 * level. When Update finds the list at an end, it adds up to four pages there with the list
 * disabled, and a timed sequence enables it again. The preferences LevelStart and LevelEnd tell
 * whether more can be loaded below and above. A button's name and label must agree: the marker is
 * placed by name, and new pages are numbered from labels.
 */
#include "frontend/size_scroll.h"

#include <charconv>
#include <string>

#include "board/map_data_base.h"
#include "frontend/click_item.h"
#include "frontend/level_ads_controller.h"
#include "frontend/loading_handler.h"
#include "frontend/music_controller.h"
#include "frontend/popup_manager.h"
#include "frontend/scroll_list.h"
#include "frontend/sound_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"
#include "platform/prefs/player_prefs.h"
#include "platform/tween/tween.h"

namespace {

// Makes the open face of a locked level invisible without deactivating it, so part positions stay
// the same.
constexpr nw::Color kClearWhite{1, 1, 1, 0};

bool Live(const nw::GameObject* obj) {
  return obj && !obj->IsPendingDestroy() && !obj->IsDestroyed();
}

int LiveChildren(const nw::GameObject* obj) {
  int n = 0;
  for (const auto& c : obj->children()) n += Live(c.get());
  return n;
}

// Part k of a level button (0 icon, 1 open face, 2 to 4 stars), past the glow when it has one.
nw::GameObject* Part(const nw::GameObject* button, int k) {
  if (!button) return nullptr;
  // A sixth live child means the glow sits at child 0, where PlaceMarker puts it. Then k = 1
  // yields child 2 instead of child 1, and callers need not know about the glow.
  int skip = LiveChildren(button) > 5 ? 1 : 0;
  for (const auto& c : button->children()) {
    if (!Live(c.get())) continue;
    if (skip > 0) {
      --skip;
      continue;
    }
    if (k-- == 0) return c.get();
  }
  return nullptr;
}

nw::SpriteRenderer* PartSprite(const nw::GameObject* button, int k) {
  nw::GameObject* part = Part(button, k);
  return part ? part->GetComponent<nw::SpriteRenderer>() : nullptr;
}

// The copy of the glow a copied button carries: its child 0 beyond the five parts.
void DropGlowCopy(nw::GameObject* button) {
  if (LiveChildren(button) > 5)
    for (const auto& c : button->children())
      if (Live(c.get())) {
        // Only the first live child goes, and the loop ends at once. From then on the Live checks
        // ignore it, so Part counts without the glow straight away.
        nw::GameObject::Destroy(c.get());
        return;
      }
}

// Destroys the children of a copied page beyond its nine buttons (marker, end sign).
void DropExtras(nw::GameObject* page) {
  int i = 0;
  for (const auto& c : page->children()) {
    if (!Live(c.get())) continue;
    // Counts live children in order, so the nine buttons must come before the extras on a page.
    if (i++ >= SizeScroll::PAGE_LEVELS) nw::GameObject::Destroy(c.get());
  }
}

// Keeps the child order, on which the numbering relies: index 0 is the page's lowest level and
// index 8 its highest.
std::vector<nw::GameObject*> Buttons(const nw::GameObject* page) {
  std::vector<nw::GameObject*> out;
  for (const auto& c : page->children())
    if (Live(c.get()) && c->GetComponent<ClickItem>()) out.push_back(c.get());
  return out;
}

// The top page comes first, so the highest levels are at the front and the lowest at the back.
std::vector<nw::GameObject*> Pages(const nw::GameObject* content) {
  std::vector<nw::GameObject*> out;
  for (const auto& c : content->children())
    if (Live(c.get())) out.push_back(c.get());
  return out;
}

void Rename(nw::GameObject* button, int number, SizeScroll* map) {
  const std::string text = std::to_string(number);
  button->SetName(text);
  if (nw::TextRenderer* label = SizeScroll::Label(button)) label->text = text;
  if (auto* item = button->GetComponent<ClickItem>()) item->bg = map->PopupLevel;
}

}  // namespace

// A level is open once the one before it is finished: level 12 needs "Level11" to read "Finish".
// Level 1 opens through the "Level0" entry that Start writes.
bool SizeScroll::IsOpen(int n) {
  if (n < 1 || n > LEVEL_COUNT || n > playableLevels) return false;
  return nw::Prefs::GetString("Level" + std::to_string(n - 1)) == "Finish";
}

nw::TextRenderer* SizeScroll::Label(const nw::GameObject* button) {
  nw::GameObject* face = Part(button, 1);
  nw::GameObject* label = face ? face->GetChild(0) : nullptr;
  return label ? label->GetComponent<nw::TextRenderer>() : nullptr;
}

int SizeScroll::Number(const nw::GameObject* button) {
  nw::TextRenderer* label = Label(button);
  if (!label) return 0;
  int n = 0;
  const std::string& t = label->text;
  // Text without leading digits leaves n at 0, so 0 stands for a button without a number.
  std::from_chars(t.data(), t.data() + t.size(), n);
  return n;
}

nw::GameObject* SizeScroll::Content() const {
  ScrollList* list = scrollRect.Get();
  return list ? list->content.Get() : nullptr;
}

void SizeScroll::Start() {
  RegisterMessage("Play", [this](const std::any&) { Play(); });
  RegisterMessage("SetActive", [this](const std::any&) { SetActive(); });
  nw::Log::Debug("Level map");
  selected = false;
  isload = false;
  if (nw::Prefs::GetInt("BestLevelFinish", 0) == 0) nw::Prefs::SetInt("BestLevelFinish", 0);
  // Written before SortBG, which already asks IsOpen for each button it numbers.
  nw::Prefs::SetString("Level0", "Finish");
  // Any value but 1 means that pages can still be added below. SortBG sets it to 1 when it builds
  // the first page itself, so this must come first.
  nw::Prefs::SetInt("LevelStart", 3);
  level = nw::Prefs::GetInt("BestLevelFinish", 0);
  SortBG(level);
  ScrollList* list = scrollRect.Get();
  if (list) list->SetVerticalNormalizedPosition(0.5f);
  PlaceMarker();
  if (MusicController* music = MusicController::music.Get()) music->PlayOnMap();
}

void SizeScroll::PlaceMarker() {
  ScrollList* list = scrollRect.Get();
  nw::GameObject* content = Content();
  if (!list || !content) return;
  // The marker goes to the level after the best finished one, found by the object name that Rename
  // gave its button.
  const std::string next = std::to_string(level + 1);
  nw::GameObject* button = nullptr;
  for (nw::GameObject* page : Pages(content))
    for (nw::GameObject* b : Buttons(page))
      if (b->name() == next) button = b;
  if (!button) {
    nw::Log::Debugf("Level map: no button for level {}", next);
    list->SetVerticalNormalizedPosition(0);
    return;
  }
  nw::GameObject* page = button->parent();
  if (nw::GameObject* m = marker.Get()) {
    m->SetParent(page, false);
    m->SetLocalPosition(button->localPosition());
    m->SetActive(true);
  }
  if (nw::GameObject* glow = effectmarker.Get()) {
    glow->SetParent(button, false);
    glow->SetLocalPosition({0, 0, 0});
    // Part expects the glow at child 0; anywhere else, the icon, face and star positions would be
    // off by one.
    glow->SetAsFirstSibling();
    glow->SetActive(true);
  }
  // Places the pages first, because the page's position is read just below.
  list->Layout();
  // Puts the button at the viewport's centre: with its page at -1080 and the button at 200 within
  // it, the top goes to 880 and the two cancel out. SetContentTop clamps the result. For the first
  // levels the list simply shows its bottom.
  if (level >= 8)
    list->SetContentTop(-(button->localPosition().y + page->localPosition().y));
  else
    list->SetVerticalNormalizedPosition(0);
}

void SizeScroll::CreateBG(int i) {
  if (i < 0 || i >= int(itemBG.size())) return;
  MakePage(itemBG[size_t(i)].Get(), true);
}

nw::GameObject* SizeScroll::MakePage(const nw::GameObject* templ, bool atTop) {
  nw::GameObject* content = Content();
  if (!templ || !content) {
    nw::Log::Error("Level map: no page template or content");
    return nullptr;
  }
  nw::GameObject* page = nw::GameObject::Instantiate(templ, content, false);
  if (atTop)
    page->SetAsFirstSibling();
  else
    page->SetAsLastSibling();
  page->SetActive(true);
  return page;
}

// Chooses the page templates and the lowest level number for the starting window. The templates
// are listed from the bottom up, since CreateBG puts each new page on top of the last.
void SizeScroll::SortBG(int levelFinish) {
  std::array<int, 4> templates{};
  int first = 1;
  const int q = levelFinish / 9, e = q % 4, m = levelFinish % 9;
  if (levelFinish >= 181) {
    templates = {3, 4, 1, 2};
    first = 172;
  } else if (levelFinish >= 37) {
    static constexpr std::array<std::array<int, 4>, 4> kAfter{
        {{3, 4, 1, 2}, {0, 1, 2, 3}, {1, 2, 3, 0}, {2, 3, 0, 1}}};
    static constexpr std::array<std::array<int, 4>, 4> kOn{
        {{2, 3, 4, 1}, {3, 4, 1, 2}, {0, 1, 2, 3}, {1, 2, 3, 4}}};
    // For 40 finished levels, q = 4, e = 0 and m = 4, so the pages start at 40 - 4 - 8 = 28. For
    // 45, m is 0 and 45 - 17 = 28 gives the same start. Either way a full page lies below the one
    // with the last finished level.
    templates = m != 0 ? kAfter[size_t(e)] : kOn[size_t(e)];
    first = m != 0 ? levelFinish - m - 8 : levelFinish - 17;
  } else {
    MakePage(itemBG1.Get(), false);
    templates = {1, 2, 3, 4};
    // Level 1 is on the map, so Update must not try to load anything below it.
    nw::Prefs::SetInt("LevelStart", 1);
  }
  for (int t : templates) CreateBG(t);
  if (levelFinish < 37)
    if (ScrollList* list = scrollRect.Get()) list->SetVerticalNormalizedPosition(0);
  ReadDataJson(first);
}

void SizeScroll::ItemInMap() {
  ItemAdd.clear();
  nw::GameObject* content = Content();
  if (!content) return;
  std::vector<nw::GameObject*> pages = Pages(content);
  // Walks the pages from the bottom, which puts ItemAdd in rising level order for ReadDataJson.
  for (auto it = pages.rbegin(); it != pages.rend(); ++it)
    for (nw::GameObject* b : Buttons(*it)) ItemAdd.emplace_back(b);
}

void SizeScroll::ReadDataJson(int start) {
  ItemInMap();
  int a = start;
  for (size_t i = 0; i < ItemAdd.size(); ++i) {
    nw::GameObject* button = ItemAdd[i].Get();
    if (!button) continue;
    // Numbers follow the position in ItemAdd: from start 28, item 0 is level 28 and item 35 is
    // level 63. The mode table is asked with the number less one.
    a = start + int(i);
    Rename(button, a, this);
    MapDataBase* modes = mapDataBase.Get();
    ChangeMode(modes ? modes->GetGameMode(a - 1) : GameManager::GameMode::order_fulfillment, button, a - 1);
  }
  nw::Prefs::SetInt("LevelEnd", a);
  if (nw::Prefs::GetInt("LevelEnd") >= LEVEL_COUNT)
    if (nw::GameObject* content = Content()) Finish(content->GetChild(0));
}

// Here i counts from 0, so the level's number is i + 1. Sets the icon for the mode, shows either
// the face or the lock, and stores the mode's word under the level's number.
void SizeScroll::ChangeMode(GameManager::GameMode mode, nw::GameObject* button, int i) {
  if (!button) return;
  const std::string* icon = &it4;
  const std::string* face = &it3;
  switch (mode) {
    case GameManager::GameMode::order_fulfillment:
      break;
    case GameManager::GameMode::boss_battle:
      icon = &it6;
      face = &it5;
      break;
    case GameManager::GameMode::popsicle:
      icon = &it8;
      face = &it7;
      break;
    case GameManager::GameMode::clear_juice:
      icon = &it2;
      face = &it1;
      break;
  }
  if (nw::SpriteRenderer* s = PartSprite(button, 0)) s->sprite = *icon;
  const bool open = IsOpen(i + 1);
  if (nw::SpriteRenderer* s = PartSprite(button, 1)) {
    // A locked button keeps its old face sprite, which its clear colour hides.
    if (open) s->sprite = *face;
    s->color = open ? nw::Color::white() : kClearWhite;
  }
  if (nw::GameObject* icons = Part(button, 0))
    if (nw::GameObject* lock = icons->GetChild(0)) lock->SetActive(!open);
  nw::Prefs::SetString("ModeLevel" + std::to_string(i + 1), GameManager::ModeWord(mode));
}

// A word that matches none of the four modes leaves the button unchanged.
void SizeScroll::ChangeMode(const std::string& mode, nw::GameObject* button, int i) {
  for (GameManager::GameMode m :
       {GameManager::GameMode::order_fulfillment, GameManager::GameMode::boss_battle,
        GameManager::GameMode::clear_juice, GameManager::GameMode::popsicle})
    if (mode == GameManager::ModeWord(m)) {
      ChangeMode(m, button, i);
      return;
    }
}

// For buttons beyond the last level: unlike ChangeMode, it asks for no mode and stores none.
void SizeScroll::ShowLocked(nw::GameObject* button) {
  if (nw::SpriteRenderer* s = PartSprite(button, 1)) s->color = kClearWhite;
  if (nw::GameObject* icons = Part(button, 0))
    if (nw::GameObject* lock = icons->GetChild(0)) lock->SetActive(true);
}

// There is one goal sign, so each call moves it from the page it was on.
void SizeScroll::Finish(nw::GameObject* page) {
  nw::GameObject* sign = goal.Get();
  if (!sign || !page) return;
  sign->SetActive(true);
  sign->SetParent(page, true);
  sign->SetLocalPosition(goalPlace);
}

void SizeScroll::Update() {
  // The back key goes to the popup stack first, then closes the level popup, and only with neither
  // open leaves for Home.
  if (nw::Input::backKeyDown() && !LevelAdsController::isPopupLevelAds) {
    PopupManager* stack = PopupManager::poupManager.Get();
    if (stack && stack->BackKeyHandler()) return;
    if (selected) {
      Btn_Exit();
    } else {
      nw::SceneManager::LoadScene("Home");
      return;
    }
  }
  ScrollList* list = scrollRect.Get();
  // While a load is being held, the list may still be near an end; isload keeps a second load from
  // starting.
  if (!list || isload) return;
  const float at = list->verticalNormalizedPosition();
  // LevelEnd is set to LEVEL_COUNT + 1 once nothing is left above, which ends loading in this
  // direction.
  if (at >= 0.999999f && nw::Prefs::GetInt("LevelEnd") <= LEVEL_COUNT)
    StartLoad(true);
  else if (at <= 0.000001f && nw::Prefs::GetInt("LevelStart") != 1)
    StartLoad(false);
}

// Needs a live scroll list, which Update has checked. The spinner loops without end until
// timeHandle stops it.
void SizeScroll::StartLoad(bool upward) {
  if (nw::GameObject* cover = bgLoading.Get()) cover->SetActive(true);
  if (nw::GameObject* spinner = loading.Get())
    nw::tween::RotateBy(spinner, -360, 1).Ease(nw::Ease::Linear).Loops(-1, nw::LoopType::Incremental);
  ScrollList* list = scrollRect.Get();
  list->SetEnabled(false);
  isload = true;
  list->StopMovement();
  if (upward)
    LoadMoreData();
  else
    LoadPreData();
}

void SizeScroll::LoadMoreData() {
  ScrollList* list = scrollRect.Get();
  nw::GameObject* content = Content();
  if (!list || !content) return;
  // Keeps the bottom edge in place, so the pages in view do not jump when others are added above
  // them.
  list->SetPivot(0);
  // Stops just short of the threshold that Update tests for the top.
  list->SetVerticalNormalizedPosition(0.9999f);
  // ItemAdd now collects only the new buttons, in rising order, as ReadDataNodeMoreJson expects.
  ItemAdd.clear();
  auto topButton = [&](int j) -> nw::GameObject* {
    std::vector<nw::GameObject*> pages = Pages(content);
    if (pages.empty()) return nullptr;
    std::vector<nw::GameObject*> b = Buttons(pages.front());
    return j < int(b.size()) ? b[size_t(j)] : nullptr;
  };
  const int start = Number(topButton(8));
  for (int repeat = 0; repeat < 4; ++repeat) {
    // Read again on each pass, because the page just added is now the top one: if its ninth button
    // says 63, the next page gets 64 to 72.
    const int c = Number(topButton(8));
    if (c >= LEVEL_COUNT) {
      nw::Prefs::SetInt("LevelEnd", LEVEL_COUNT + 1);
      break;
    }
    std::vector<nw::GameObject*> pages = Pages(content);
    if (pages.size() < 4) break;
    // Copies the fourth page from the top, so the backgrounds repeat every four pages.
    nw::GameObject* page = MakePage(pages[3], true);
    if (!page) break;
    DropExtras(page);
    std::vector<nw::GameObject*> buttons = Buttons(page);
    for (int j = 0; j < int(buttons.size()); ++j) {
      nw::GameObject* button = buttons[size_t(j)];
      const int d = c + j;
      // The copied page may hold the marked button, whose copy brings a glow along. The face is
      // cleared too, until its own level's state is applied.
      if (LiveChildren(button) > 5) {
        DropGlowCopy(button);
        if (nw::SpriteRenderer* s = PartSprite(button, 1)) s->color = kClearWhite;
      }
      Rename(button, d + 1, this);
      if (d < LEVEL_COUNT) {
        ItemAdd.emplace_back(button);
      } else {
        // Past the last level: numbered, but never opened.
        ShowLocked(button);
        nw::Prefs::SetInt("LevelEnd", LEVEL_COUNT + 1);
        Finish(page);
      }
    }
  }
  ReadDataNodeMoreJson(start);
  list->Layout();
  nw::Engine::Current().scheduler().Start(timeHandle(), gameObject());
}

void SizeScroll::LoadPreData() {
  ScrollList* list = scrollRect.Get();
  nw::GameObject* content = Content();
  if (!list || !content) return;
  // Keeps the top edge in place this time, since the new pages go below.
  list->SetPivot(1);
  list->SetVerticalNormalizedPosition(0.0001f);
  ItemAdd.clear();
  auto bottomButton = [&]() -> nw::GameObject* {
    std::vector<nw::GameObject*> pages = Pages(content);
    if (pages.empty()) return nullptr;
    std::vector<nw::GameObject*> b = Buttons(pages.back());
    return b.empty() ? nullptr : b.front();
  };
  const int start = Number(bottomButton());
  for (int repeat = 0; repeat < 4 && nw::Prefs::GetInt("LevelStart") != 1; ++repeat) {
    const int n = Number(bottomButton());
    std::vector<nw::GameObject*> pages = Pages(content);
    nw::GameObject* page = nullptr;
    // From a lowest level of 28 the passes add 19 to 27 and then 10 to 18. With n at 10 the last
    // pass builds the first page, 1 to 9, and setting LevelStart to 1 ends the loop.
    if (n > 10 && pages.size() >= 4) {
      page = MakePage(pages[pages.size() - 4], false);
      if (!page) break;
      std::vector<nw::GameObject*> buttons = Buttons(page);
      // Runs backwards so that ItemAdd falls without a break across pages (27, 26, ... 19, 18),
      // the order ReadDataNodePreJson counts in.
      for (int j = int(buttons.size()) - 1; j >= 0; --j) {
        nw::GameObject* button = buttons[size_t(j)];
        DropGlowCopy(button);
        Rename(button, n - 9 + j, this);
        if (nw::SpriteRenderer* s = PartSprite(button, 1)) s->color = nw::Color::white();
        ItemAdd.emplace_back(button);
      }
    } else {
      page = MakePage(itemBG1.Get(), false);
      if (!page) break;
      std::vector<nw::GameObject*> buttons = Buttons(page);
      for (int j = int(buttons.size()) - 1; j >= 0; --j) {
        Rename(buttons[size_t(j)], j + 1, this);
        ItemAdd.emplace_back(buttons[size_t(j)]);
      }
      nw::Prefs::SetInt("LevelStart", 1);
    }
    // Removes copies of the marker or the goal sign that came with the source page.
    DropExtras(page);
  }
  ReadDataNodePreJson(start);
  list->Layout();
  nw::Engine::Current().scheduler().Start(timeHandle(), gameObject());
}

void SizeScroll::ReadDataNodeMoreJson(int start) {
  MapDataBase* modes = mapDataBase.Get();
  for (size_t i = 0; i < ItemAdd.size(); ++i) {
    // start is the highest number before the load, which is also the zero-based index of the first
    // new level: after 63, index 63 is level 64.
    const int index = start + int(i);
    ChangeMode(modes ? modes->GetGameMode(index) : GameManager::GameMode::order_fulfillment, ItemAdd[i].Get(),
               index);
  }
}

void SizeScroll::ReadDataNodePreJson(int start) {
  MapDataBase* modes = mapDataBase.Get();
  for (size_t i = 0; i < ItemAdd.size(); ++i) {
    // One less for the level below start and one less for the zero-based index: from start 28,
    // item 0 has index 26, which is level 27.
    const int index = start - 2 - int(i);
    ChangeMode(modes ? modes->GetGameMode(index) : GameManager::GameMode::order_fulfillment, ItemAdd[i].Get(),
               index);
  }
}

// Ends a load after a fixed wait: lets Update load again, gives the list back to the player and
// stops the endless spinner.
nw::Sequence SizeScroll::timeHandle() {
  co_await nw::WaitSeconds{LOAD_HOLD_SECONDS};
  isload = false;
  if (ScrollList* list = scrollRect.Get()) list->SetEnabled(true);
  if (nw::GameObject* cover = bgLoading.Get()) cover->SetActive(false);
  if (nw::GameObject* spinner = loading.Get()) nw::tween::KillAll(spinner);
}

// ---- the level popup ----

void SizeScroll::Btn_Play() {
  if (SoundController* sound = SoundController::sound.Get()) sound->Click();
  nw::Handle<SizeScroll> self(this);
  nw::GameObject* panel = forground.Get();
  if (!panel) {
    Play();
    return;
  }
  // The popup closes only after the panel has slid out. The handle covers the case that the map is
  // gone by then, and the message reaches the handler registered in Start.
  nw::tween::Move(panel, forgroundGone, 0.2f).Ease(nw::Ease::Linear).OnComplete([self] {
    if (SizeScroll* s = self.Get()) s->gameObject()->SendMessage("Play");
  });
}

// Puts the panel and stars back to their waiting state before the popup is hidden, then covers the
// map while the change to GamePlay runs.
void SizeScroll::Play() {
  if (nw::GameObject* panel = forground.Get()) panel->SetLocalPosition(forgroundWaiting);
  for (auto* star : {&P_star1, &P_star2, &P_star3})
    if (nw::GameObject* s = star->Get()) s->SetActive(false);
  if (nw::GameObject* popup = PopupLevel.Get()) popup->SetActive(false);
  if (nw::GameObject* cover = popupLoading.Get()) cover->SetActive(true);
  LoadingHandler::Change(gameObject(), "GamePlay", 0.2f);
}

void SizeScroll::Btn_Exit() {
  if (SoundController* sound = SoundController::sound.Get()) sound->Click();
  // Cleared before the slide ends, so the map no longer counts a level as selected while the panel
  // is leaving.
  selected = false;
  nw::Handle<SizeScroll> self(this);
  nw::GameObject* panel = forground.Get();
  if (!panel) {
    SetActive();
    return;
  }
  nw::tween::Move(panel, forgroundGone, 0.2f).Ease(nw::Ease::Linear).OnComplete([self] {
    if (SizeScroll* s = self.Get()) s->gameObject()->SendMessage("SetActive");
  });
}

// Closes the level popup and resets its panel and stars for the next opening; unlike Play, it
// stays on the map.
void SizeScroll::SetActive() {
  if (nw::GameObject* panel = forground.Get()) panel->SetLocalPosition(forgroundWaiting);
  for (auto* star : {&P_star1, &P_star2, &P_star3})
    if (nw::GameObject* s = star->Get()) s->SetActive(false);
  if (nw::GameObject* popup = PopupLevel.Get()) popup->SetActive(false);
}
