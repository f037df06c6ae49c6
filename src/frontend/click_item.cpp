/*
 * Drives one level button and fills the level popup it opens. The label text is the key to
 * everything: it yields the level number and the names of the stored stars, state and mode. Start
 * reads those settings for the button itself. Click checks that opening is allowed, then draws the
 * offers, sets title, mode and stars, and schedules the animations. Level number and mode are left
 * in Contance.
 */
#include "frontend/click_item.h"

#include <charconv>

#include "board/contance.h"
#include "frontend/buy_item.h"
#include "frontend/level_ads_controller.h"
#include "frontend/scroll_list.h"
#include "frontend/size_scroll.h"
#include "frontend/sound_controller.h"
#include "frontend/ui_button.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/engine/render.h"
#include "platform/prefs/player_prefs.h"
#include "platform/services/localization.h"
#include "platform/tween/tween.h"

namespace {

// Passes null through, so nested lookups in the popup layout need no check at each level.
nw::GameObject* ChildAt(const nw::GameObject* obj, size_t i) {
  return obj ? obj->GetChild(i) : nullptr;
}

}  // namespace

void ClickItem::Awake() {
  for (auto* star : {&star1, &star2, &star3})
    if (nw::GameObject* s = star->Get()) s->SetActive(false);
  if (auto* button = GetComponent<UiButton>()) {
    // The callback holds a handle rather than a raw pointer, so a press after this component is
    // gone does nothing.
    nw::Handle<ClickItem> self(this);
    button->onClick = [self] {
      if (ClickItem* c = self.Get()) c->Click();
    };
  }
}

// Points the label and stars at the clone's own children. bg is not remapped, so a clone keeps the
// popup handle it was copied with.
void ClickItem::OnCloned(const nw::CloneMap& map) {
  solevel = map.Remap(solevel);
  star1 = map.Remap(star1);
  star2 = map.Remap(star2);
  star3 = map.Remap(star3);
}

std::string ClickItem::Label() const {
  nw::TextRenderer* label = solevel.Get();
  return label ? label->text : std::string();
}

void ClickItem::Start() {
  const std::string label = Label();
  // This key has a space before the label and the one below has none: level 12 uses
  // "NumberStarLevel 12" and "Level12". Both spellings must match the stored names.
  ShowStar(nw::Prefs::GetInt("NumberStarLevel " + label, 0));
  // A finished level gets alpha 0 on the sprite of the label's parent, which makes that face
  // invisible.
  if (nw::Prefs::GetString("Level" + label) == "Finish")
    if (nw::TextRenderer* text = solevel.Get())
      if (nw::GameObject* face = text->gameObject()->parent())
        if (auto* sprite = face->GetComponent<nw::SpriteRenderer>()) sprite->color = nw::Color{1, 1, 1, 0};
}

void ClickItem::ShowStar(int numberstar) {
  if (numberstar < 1 || numberstar > 3) return;
  nw::Handle<nw::GameObject>* stars[] = {&star1, &star2, &star3};
  for (int i = 0; i < numberstar; ++i)
    if (nw::GameObject* s = stars[i]->Get()) s->SetActive(true);
}

nw::GameObject* ClickItem::Content() const {
  return ChildAt(ChildAt(bg.Get(), 0), 0);
}

void ClickItem::ShowP_Star(int numberstar) {
  nw::GameObject* row = ChildAt(Content(), 3);
  if (numberstar < 1 || numberstar > 3) return;
  for (int i = 0; i < numberstar; ++i)
    if (nw::GameObject* filled = ChildAt(ChildAt(row, size_t(i)), 1)) filled->SetActive(true);
}

void ClickItem::Click() {
  const std::string label = Label();
  int n = 0;
  // A label that does not start with a number leaves n at 0, and IsOpen then decides on level 0.
  std::from_chars(label.data(), label.data() + label.size(), n);
  if (!SizeScroll::IsOpen(n)) return;
  // Not under an open popup, nor at the end of a drag of the list.
  if (SizeScroll::selected || SizeScroll::isload || LevelAdsController::isPopupLevelAds) return;
  // Searches all ancestors, because the list may sit several levels above the button.
  if (nw::GameObject* obj = gameObject())
    for (nw::GameObject* p = obj->parent(); p; p = p->parent())
      if (auto* list = p->GetComponent<ScrollList>(); list && list->Dragged()) return;
  nw::GameObject* popup = bg.Get();
  if (!popup) return;
  if (SoundController* sound = SoundController::sound.Get()) sound->Click();
  RandomItem();
  // While this stays set, the check above makes further clicks on level buttons return early.
  SizeScroll::selected = true;
  popup->SetActive(true);
  nw::GameObject* content = Content();
  if (nw::GameObject* title = ChildAt(ChildAt(content, 0), 0))
    if (auto* text = title->GetComponent<nw::TextRenderer>())
      text->text = nw::Localization::GetTermTranslation("level") + " " + label;
  Contance::NUMBER_LEVEL = n;
  ChangeMode(nw::Prefs::GetString("ModeLevel" + label));
  // The calls below run later, so they take handles and check that the objects still exist.
  nw::Handle<nw::GameObject> panel(ChildAt(popup, 0));
  nw::Handle<nw::GameObject> play(ChildAt(content, 5));
  nw::Handle<ClickItem> self(this);
  nw::Scheduler& scheduler = nw::Engine::Current().scheduler();
  scheduler.DelayedCall(
      0.1f,
      [panel] {
        if (nw::GameObject* p = panel.Get()) nw::tween::Move(p, {0, 0, 0}, 0.4f).Ease(nw::Ease::OutBack);
      },
      popup);
  // The pulse starts at 0.4 s, slightly before the panel's move ends at 0.1 + 0.4 = 0.5 s.
  scheduler.DelayedCall(
      0.4f,
      [self, play] {
        if (ClickItem* c = self.Get()) c->LoopScaleButtonPlay(play.Get());
      },
      popup);
  ShowP_Star(nw::Prefs::GetInt("NumberStarLevel " + label, 0));
  // RandomItem has shifted the array; restoring it lets the next click draw from all three
  // boosters again.
  itemarray = {0, 1, 2};
}

// An unknown mode leaves picture and goal text as they are, but is still stored in Contance::MODE.
void ClickItem::ChangeMode(const std::string& mode) {
  nw::GameObject* content = Content();
  auto* picture = ChildAt(content, 1) ? ChildAt(content, 1)->GetComponent<nw::SpriteRenderer>() : nullptr;
  auto* goalText = ChildAt(content, 2) ? ChildAt(content, 2)->GetComponent<nw::TextRenderer>() : nullptr;
  const std::string* sprite = nullptr;
  std::string term;
  if (mode == "order_fulfillment") {
    sprite = &order_fulfillment;
    term = Contance::TARGET_MODE_ORDER;
  } else if (mode == "boss_battle") {
    sprite = &boss_battle;
    term = "splat_boss";
  } else if (mode == "clear_juice") {
    sprite = &clear_juice;
    term = "clear_cracker";
  } else if (mode == "popsicle") {
    sprite = &popsicle;
    term = "find_popsicle";
  }
  if (sprite) {
    if (picture) picture->sprite = *sprite;
    if (goalText) goalText->text = nw::Localization::GetTermTranslation(term);
  }
  Contance::MODE = mode;
}

// The array keeps its size, so the old last value stays behind: removing k = 0 from {0, 1, 2}
// gives {1, 2, 2}. Callers must then use only the first n - 1 elements.
void ClickItem::Delete_k(std::array<int, 3>& A, int k, int n) {
  if (k < 0 || n > int(A.size())) return;
  for (int i = k; i + 1 < n; ++i) A[size_t(i)] = A[size_t(i + 1)];
}

// Needs itemarray to be {0, 1, 2} on entry, because the drawn value b0 also serves as the index to
// delete. If b0 is 1, the array becomes {0, 2, 2}, and the second draw from its first two places
// gives 0 or 2, never 1 again.
void ClickItem::RandomItem() {
  nw::GameObject* content = Content();
  b0 = itemarray[size_t(nw::Random::Range(0, 3))];
  if (nw::GameObject* offer = ChildAt(content, 6))
    if (auto* buy = offer->GetComponent<BuyItem>()) buy->SetBooster(b0, b0);
  Delete_k(itemarray, b0, 3);
  b1 = itemarray[size_t(nw::Random::Range(0, 2))];
  if (nw::GameObject* offer = ChildAt(content, 7))
    if (auto* buy = offer->GetComponent<BuyItem>()) buy->SetBooster(b1, b1);
}

void ClickItem::LoopScaleButtonPlay(nw::GameObject* button) {
  if (!button) return;
  // Ends the pulse of an earlier opening; the new one loops without end and would otherwise run
  // alongside it.
  nw::tween::KillAll(button);
  nw::tween::Scale(button, nw::Vec3{1, 1, 1}, 1).Ease(nw::Ease::OutElastic).Loops(-1, nw::LoopType::Yoyo);
}
