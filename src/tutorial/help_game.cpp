/*
 * Drives the step-by-step lessons shown on certain levels. HelpController locks the whole board,
 * decides whether the level's lesson should run and hands over to RunStep, which lays out the
 * current step: text panel, holes in the dim covers, touchable cells and the guiding hand.
 * Btn_Continue raises step, closes the old holes and calls HelpController again, while
 * ContinueHelp hides the tutorial for a while and then takes the same path. When RunStep has no
 * step left, the lesson ends: the board is unlocked and, for some levels, a done flag is written
 * to the preferences.
 */
#include "tutorial/help_game.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "board/contance.h"
#include "board/game_constants.h"
#include "board/grid.h"
#include "frontend/inventory_manager.h"
#include "frontend/sound_controller.h"
#include "modes/character_script.h"
#include "modes/load_mode_game.h"
#include "pieces/booster.h"
#include "pieces/combo_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/physics2d.h"
#include "platform/engine/screen.h"
#include "platform/prefs/player_prefs.h"
#include "platform/services/localization.h"
#include "platform/tween/tween.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"
#include "tutorial/dim_cover.h"
#include "tutorial/text_wrap.h"

namespace {

using GC = GameConstants;

// These must match the cases of RunStep: a level missing here never reaches its case, and a level
// without a case ends at once.
constexpr std::array<int, 15> kLessons = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 14, 16, 161, 181};
// Levels 1, 4, 7 and 14 are in neither flag list, so having finished their lessons does not keep
// them from running again.
constexpr std::array<int, 10> kFlagTested = {2, 3, 5, 6, 8, 10, 12, 16, 161, 181};
constexpr std::array<int, 11> kFlagWritten = {2, 3, 5, 6, 8, 10, 12, 13, 16, 161, 181};
constexpr nw::Vec3 kHandParking{0, 0, -20};
constexpr nw::Vec2 kUp{0, 1}, kDown{0, -1}, kLeft{-1, 0}, kRight{1, 0};

template <size_t N>
bool In(const std::array<int, N>& list, int level) {
  return std::find(list.begin(), list.end(), level) != list.end();
}

MapController* Board() {
  GamePlayController* gp = GamePlayController::Get();
  return gp ? gp->mapController.Get() : nullptr;
}

using text_wrap::Wrap;

constexpr size_t kBubbleLine = 40, kDialogLine = 34;

ComboController* BoosterBar() {
  GamePlayController* gp = GamePlayController::Get();
  return gp ? gp->comboCotroller.Get() : nullptr;
}

nw::GameObject* BreakerButton(const ComboController& bar) {
  for (const Ref<UsableItem>& item : bar.boosterList) {
    auto* b = dynamic_cast<Booster*>(item.Get());
    if (b && b->type == Booster::BoosterType::BREAKER) return b->gameObject();
  }
  return nullptr;
}

// The saved key ends in the level number; a changed format would make finished lessons appear
// again.
std::string DoneKey(int level) {
  return std::string(HelpGame::DONE_KEY) + std::to_string(level);
}

}  // namespace

bool HelpGame::HasLesson(int level) {
  return In(kLessons, level);
}
bool HelpGame::TestsDoneFlag(int level) {
  return In(kFlagTested, level);
}
bool HelpGame::WritesDoneFlag(int level) {
  return In(kFlagWritten, level);
}

void HelpGame::Awake() {
  if (DimCover* c = spritehelp.Get()) c->Restore();
  RegisterDemonstrationMessages();
}

void HelpGame::Start() {
  step = 0;
}

// ---- cells ----

HelpGame::Index HelpGame::ReadString(const std::string& s) {
  // "3_5" is column 3, row 5. Both parts must be whole numbers to the last character: "3_", "3_5x"
  // and "35" give {-1, -1}.
  const size_t cut = s.find('_');
  if (cut == std::string::npos) return {-1, -1};
  Index out;
  auto number = [](std::string_view t, int& v) {
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && p == t.data() + t.size() && !t.empty();
  };
  const std::string_view text(s);
  if (!number(text.substr(0, cut), out.col) || !number(text.substr(cut + 1), out.row)) return {-1, -1};
  return out;
}

std::vector<HelpGame::Index> HelpGame::GetListIndex(const std::vector<std::string>& sIndex) {
  std::vector<Index> out;
  out.reserve(sIndex.size());
  // Unreadable names stay in the list as {-1, -1}, so results line up with the input, unlike
  // getListGrid, which drops them.
  for (const std::string& s : sIndex) out.push_back(ReadString(s));
  return out;
}

Grid* HelpGame::ClickAble(const std::string& index) const {
  MapController* map = Board();
  const Index at = ReadString(index);
  if (!map || at.col < 0 || at.row < 0 || at.col >= Contance::width || at.row >= Contance::height) {
    nw::Log::Warningf("tutorial: cell {} is not on this board; left out", index);
    return nullptr;
  }
  // Cells lie row by row: on a board 9 wide, column 3 of row 5 is entry 3 + 5 * 9 = 48.
  const size_t i = static_cast<size_t>(at.col + at.row * Contance::width);
  return i < map->gridList.size() ? map->gridList[i].Get() : nullptr;
}

std::vector<Grid*> HelpGame::getListGrid(const std::vector<std::string>& index) const {
  std::vector<Grid*> out;
  for (const std::string& s : index)
    if (Grid* g = ClickAble(s)) out.push_back(g);
  return out;
}

void HelpGame::EnableBoxGrid(const std::vector<Grid*>& listGrid, bool boxCollisder) {
  // Touches are cast onto the cells' colliders, so a cell with its collider off cannot be touched.
  for (Grid* g : listGrid)
    if (nw::BoxCollider2D* c = g ? g->boxCollider.Get() : nullptr) c->SetEnabled(boxCollisder);
}

void HelpGame::AllCells(bool touchable) {
  MapController* map = Board();
  if (!map) return;
  std::vector<Grid*> all;
  for (const Ref<Grid>& r : map->gridList)
    if (Grid* g = r.Get()) all.push_back(g);
  EnableBoxGrid(all, touchable);
}

void HelpGame::DestroyPixelGrid(const std::vector<std::string>& index) {
  const std::vector<Grid*> cells = getListGrid(index);
  // Cutting a hole changes just the picture; the collider is what lets the player use the cell.
  EnableBoxGrid(cells, true);
  Size = {0.48f, 0.48f};
  for (Grid* g : cells) {
    const nw::Vec3 at = g->gameObject()->position();
    DimCover::StampAll({at.x, at.y}, Size * StampUnit, Angle);
  }
}

void HelpGame::SetPosHand(const std::string& index) {
  Grid* g = ClickAble(index);
  nw::GameObject* h = hand.Get();
  if (!g || !h) return;
  h->SetPosition(g->gameObject()->position());
}

void HelpGame::SortingLayerGrid() {
  DimCover* mask = bg0.Get();
  MapController* map = Board();
  if (!mask || !map) return;
  // Stamps skip an indestructible cover, so the flag is down while the board's holes are cut. It
  // goes up again at the end, which keeps the lesson's StampAll calls from cutting this cover.
  mask->indestructible = false;
  mask->Restore();
  Size = {0.48f, 0.48f};
  std::vector<nw::Vec2> playable;
  for (const Ref<Grid>& r : map->gridList) {
    Grid* g = r.Get();
    if (!g || g->gridData.gridType != GridData::GridType::NORMAL_GRID) continue;
    const nw::Vec3 at = g->gameObject()->position();
    playable.push_back({at.x, at.y});
  }
  // Laid once for all the cells: a piece at a time, a large board took a long frame.
  mask->StampMany(playable, Size * StampUnit, Angle);
  mask->sortingLayerName = "bg0";
  mask->indestructible = true;
}

// ---- pulses and the hand ----

void HelpGame::LoopScaleButton(nw::GameObject* obj, nw::Vec3 vScale) {
  if (!obj) return;
  // One pulse at a time: a second one on top would fight the first.
  nw::tween::KillAll(obj);
  // Back to rest first: a pulse stopped halfway would otherwise leave its scale as the new
  // starting point. HelpController calls this at each step.
  obj->SetLocalScale({1, 1, 1});
  nw::tween::Scale(obj, vScale, 1.f).Ease(nw::Ease::OutElastic).Loops(-1, nw::LoopType::Yoyo);
}

void HelpGame::LoopScaleItem(nw::GameObject* obj, nw::Vec3 vScale) {
  if (!obj) return;
  // The pulse swings between the current scale and vScale. Nothing is stopped here, so a caller
  // must end the old pulse before starting another.
  nw::tween::Scale(obj, vScale, 0.75f).Ease(nw::Ease::Linear).Loops(-1, nw::LoopType::Yoyo);
}

// Without a rest scale the object stays at whatever size the pulse had reached.
void HelpGame::StopPulse(nw::GameObject* obj, const nw::Vec3* rest) {
  if (!obj) return;
  nw::tween::KillAll(obj);
  if (rest) nw::tween::Scale(obj, *rest, 0.01f);
}

void HelpGame::PulsePart(nw::GameObject* obj, nw::Vec3 pulse, nw::Vec3 artRest) {
  if (!obj) return;
  nw::Vec3 own = obj->localScale();
  // The scale noted at the first pulse wins, because the current one may be in mid-swing.
  auto known = std::find_if(partRest_.begin(), partRest_.end(),
                            [obj](const PartScale& p) { return p.part.Get() == obj; });
  if (known != partRest_.end())
    own = known->scale;
  else
    partRest_.push_back({obj, own});
  // The pulse is applied as a ratio, so it suits a part of another size: pulse 0.75 over rest 0.6
  // is 1.25, and a part at 0.8 swings to 1. A zero rest scale gives the factor 1.
  auto ratio = [](float a, float b) { return b != 0 ? a / b : 1.f; };
  LoopScaleItem(obj, {own.x * ratio(pulse.x, artRest.x), own.y * ratio(pulse.y, artRest.y),
                      own.z * ratio(pulse.z, artRest.z)});
}

void HelpGame::PartRest(nw::GameObject* obj) {
  if (!obj) return;
  auto known = std::find_if(partRest_.begin(), partRest_.end(),
                            [obj](const PartScale& p) { return p.part.Get() == obj; });
  if (known == partRest_.end()) return;
  // Copied before the erase, which ends the life of the entry.
  const nw::Vec3 own = known->scale;
  partRest_.erase(known);
  StopPulse(obj, &own);
}

void HelpGame::HandLoop(const std::string& cell, nw::Vec2 direction, float distance, float seconds) {
  // A hand that goes to a neighbour asks for that swap.
  // A short nudge on the spot asks for a tap there.
  const Index at = ReadString(cell);
  // The guide is recorded before the checks on hand and cell, so it is there even when no hand can
  // be shown.
  guideFrom = cell;
  guideTo.clear();
  // Down is one row less: from 3_5 the target is 3_4. The casts expect a unit step along one axis.
  if (distance > 0.4f)
    guideTo = std::to_string(at.col + static_cast<int>(direction.x)) + "_" +
              std::to_string(at.row + static_cast<int>(direction.y));
  nw::GameObject* h = hand.Get();
  Grid* g = ClickAble(cell);
  if (!h || !g) return;
  // An old move still running would drag the hand away from its new start.
  nw::tween::KillAll(h);
  h->SetActive(true);
  SetPosHand(cell);
  const nw::Vec3 from = g->gameObject()->position();
  nw::tween::Move(h, {from.x + direction.x * distance, from.y + direction.y * distance, 0}, seconds)
      .Ease(nw::Ease::Linear)
      .Loops(-1, nw::LoopType::Restart);
}

// ---- texts and panels ----

void HelpGame::Show(nw::GameObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}

// Bubble and Dialog switch each other's panel off, so the two do not show together.
void HelpGame::Bubble(const char* term) {
  shownTerm = term;
  Show(dialogHelp.Get(), false);
  Show(popupHelp.Get(), true);
  if (nw::TextRenderer* t = txtHeplPopup.Get())
    t->text = Wrap(nw::Localization::GetTermTranslation(term), kBubbleLine);
}

void HelpGame::Dialog(const char* title, const char* body) {
  shownTerm = title;
  Show(popupHelp.Get(), false);
  Show(dialogHelp.Get(), true);
  if (nw::TextRenderer* t = txtTitle.Get()) t->text = nw::Localization::GetTermTranslation(title);
  if (nw::TextRenderer* t = txtHeplDialog.Get())
    t->text = Wrap(nw::Localization::GetTermTranslation(body), kDialogLine);
}

void HelpGame::ContinueOn(bool on) {
  Show(btn_continue.Get(), on);
}

// Moves relative to the current place, so the shift lasts into later steps until another call
// undoes it; BubbleAt sets a fixed local place instead.
void HelpGame::BubbleBy(float dy) {
  if (nw::GameObject* b = popupHelp.Get()) b->SetPosition(b->position() + nw::Vec3{0, dy, 0});
}

void HelpGame::BubbleAt(float x, float y) {
  if (nw::GameObject* b = popupHelp.Get()) b->SetLocalPosition({x, y, 0});
}

float HelpGame::ScreenW() const {
  // At 100 pixels to a unit, a screen 1080 pixels wide is 10.8.
  return static_cast<float>(nw::Screen::width()) / 100.f;
}

void HelpGame::Hole(nw::GameObject* at, float w, float h, nw::Vec2 offset) {
  if (!at) return;
  const nw::Vec3 p = at->position();
  HoleAt({p.x + offset.x, p.y + offset.y}, w, h);
}

void HelpGame::HoleAt(nw::Vec2 at, float w, float h) {
  Size = {w, h};
  DimCover::StampAll(at, Size * StampUnit, Angle);
}

// The order matters: a cell named in both lists is shown through the cover but ends up
// untouchable.
void HelpGame::Cells(const std::vector<std::string>& show, const std::vector<std::string>& hide) {
  DestroyPixelGrid(show);
  EnableBoxGrid(getListGrid(hide), false);
}

nw::GameObject* HelpGame::FirstChild(nw::GameObject* obj) const {
  return obj ? obj->GetChild(0) : nullptr;
}

// Null when the mode, its goal list or the first customer is missing; PulsePart and PartRest
// accept that and do nothing.
nw::GameObject* HelpGame::FirstCustomerOrder() const {
  LoadModeGame* mode = loadModeGame.Get();
  if (!mode || mode->listGoalCurrent.empty()) return nullptr;
  CharacterScript* first = mode->listGoalCurrent.front().Get();
  return first ? first->Bg_item.Get() : nullptr;
}

nw::Vec2 HelpGame::FirstCustomerCutOut() const {
  nw::GameObject* order = FirstCustomerOrder();
  nw::GameObject* customer = order ? order->parent() : nullptr;
  if (!customer) return {};
  // The cut-out is centred between the seat and the top of the bubble: with the seat at y 2, the
  // order at 3 and a bubble 0.6 high, the top is 3.3 and the centre 2.65. Without a sprite the
  // order's own position is the top.
  float top = order->position().y;
  if (const auto* bubble = order->GetComponent<nw::SpriteRenderer>())
    top += std::abs(bubble->size.y * order->lossyScale().y) / 2;
  const nw::Vec3 seat = customer->position();
  return {seat.x, (seat.y + top) / 2};
}

// ---- the lesson ----

void HelpGame::EndAtOnce() {
  // HelpController locked the board, so each way out of a lesson comes through here to open it.
  // Clearing CHECK_HELP makes a later ContinueHelp return at once.
  AllCells(true);
  Contance::CHECK_HELP = false;
  if (nw::GameObject* o = gameObject()) o->SetActive(false);
}

void HelpGame::EndLesson(int level, bool writeFlag) {
  // Written when the steps have run out, so a lesson left halfway is not marked as done.
  if (writeFlag) nw::Prefs::SetString(DoneKey(level), DONE_VALUE);
  EndAtOnce();
}

void HelpGame::HelpController(int level) {
  LoopScaleButton(btn_continue.Get(), {1.1f, 1.05f, 1});
  // Locks the cells left open by the step before; RunStep then opens those the new step needs.
  AllCells(false);
  if (!lessonsOn || !HasLesson(level)) {
    EndAtOnce();
    return;
  }
  // This runs before each step, not just the first; the flag is written after the last step, so it
  // does not stop a lesson under way.
  if (TestsDoneFlag(level) && nw::Prefs::GetString(DoneKey(level), "") == DONE_VALUE) {
    EndAtOnce();
    return;
  }
  // Cleared each time, so a step without a hand leaves no guide from the step before.
  guideFrom.clear();
  guideTo.clear();
  guideBooster = false;
  // False means step has gone past the level's last one, which is how a lesson ends.
  if (!RunStep(level)) {
    EndDemonstration(level);
    EndLesson(level, WritesDoneFlag(level));
  } else if (step == 0) {
    // Started with the first step alone, after that step has been laid out.
    StartDemonstration(level);
  }
}

void HelpGame::Btn_Continue() {
  if (SoundController* s = SoundController::sound.Get()) s->Click();
  // The order matters: HelpController reads the step already raised and cuts the new holes, so the
  // old ones must be closed before it runs.
  ++step;
  if (DimCover* c = spritehelp.Get()) c->Restore();
  HelpController(Contance::NUMBER_LEVEL);
  if (nw::GameObject* parent = tf.Get()) {
    for (const auto& child : parent->children()) nw::GameObject::Destroy(child.get());
  }
}

nw::Sequence HelpGame::ContinueHelp(float time) {
  if (!Contance::CHECK_HELP) co_return;
  // The component may be destroyed during the wait, so after it nothing but the handles is used.
  nw::Handle<HelpGame> self(this);
  if (nw::GameObject* h = hand.Get()) {
    // The loop has to stop first, or it would pull the hand back from its parking place.
    nw::tween::KillAll(h);
    h->SetPosition(kHandParking);
    h->SetActive(false);  // parked out of sight
  }
  nw::Handle<nw::GameObject> obj(gameObject());
  if (nw::GameObject* o = obj.Get()) o->SetActive(false);
  co_await nw::WaitSeconds{time};
  // Shown again before the step advances: if that ends the lesson, EndAtOnce hides the object, and
  // this must not undo it.
  if (nw::GameObject* o = obj.Get()) o->SetActive(true);
  if (HelpGame* s = self.Get()) s->Btn_Continue();
}

// Returns true when the step has been laid out and false when the level has no such step. Panels,
// the continue button, the bubble's place and pulses carry over from the step before, so a step
// must set or undo what it needs changed; the holes in spritehelp and the touchable cells start
// afresh.
bool HelpGame::RunStep(int level) {
  const nw::Vec3 restSmall{0.6f, 0.6f, 1}, restSmaller{0.5f, 0.5f, 1}, restOne{1, 1, 1};
  switch (level) {
    case 1:
      Show(dialogHelp.Get(), false);
      switch (step) {
        case 0:
          Bubble(GC::FTUE_1_1);
          Hole(bgTop.Get(), ScreenW(), 2);
          return true;
        case 1:
          // The customer with the order bubble the text points at.
          Bubble(GC::FTUE_1_2);
          // Tested first, because the cut-out falls back to the origin when there is no order.
          if (FirstCustomerOrder()) HoleAt(FirstCustomerCutOut(), 1, 1);
          PulsePart(FirstCustomerOrder(), {0.75f, 0.75f, 1}, restSmall);
          return true;
        case 2: {
          // The step that follows a pulse ends it; moving on does not stop it by itself.
          PartRest(FirstCustomerOrder());
          Bubble(GC::FTUE_1_3);
          nw::GameObject* order = loadModeGame ? FirstChild(loadModeGame->Order_Mode.Get()) : nullptr;
          Hole(order, 1, 1);
          PulsePart(order, {0.65f, 0.65f, 1}, restSmaller);
          return true;
        }
        case 3:
          PartRest(loadModeGame ? FirstChild(loadModeGame->Order_Mode.Get()) : nullptr);
          Bubble(GC::FTUE_1_4);
          // ContinueHelp can still move the lesson on while the button is off.
          ContinueOn(false);
          Cells(GC::SHOW_GRID_LEVEL_1, GC::HIDE_GRID_LEVEL_1);
          HandLoop(GC::CLICKABLE_LEVEL_1, kDown);
          return true;
        case 4:
          ContinueOn(true);
          Bubble(GC::FTUE_1_5);
          Hole(bgTop.Get(), ScreenW(), 2);
          return true;
      }
      return false;
    case 2:
      Show(modepopsicle.Get(), false);
      switch (step) {
        case 0:
          Dialog(GC::FTUE_animated_title_match4, GC::FTUE_animated_body_rocket);
          ContinueOn(false);
          return true;
        case 1:
          Show(dialogHelp.Get(), false);
          Bubble(GC::FTUE_2_5);
          ContinueOn(false);
          BubbleBy(1);
          Cells(GC::SHOW_GRID_LEVEL_2, GC::HIDE_GRID_LEVEL_2);
          HandLoop(GC::CLICKABLE_LEVEL_2, kDown);
          return true;
        case 2:
          Bubble(GC::FTUE_2_6);
          ContinueOn(true);
          return true;
      }
      return false;
    case 3:
      Show(modepopsicle.Get(), false);
      switch (step) {
        case 0:
          Dialog(GC::FTUE_animated_title_powerups, GC::FTUE_animated_body_powerups);
          ContinueOn(false);
          return true;
        case 1:
          Bubble(GC::FTUE_3_1);
          ContinueOn(false);
          // The bubble stays 1.5 higher through steps 2 to 4, and step 5 brings it down again.
          BubbleBy(1.5f);
          Cells(GC::SHOW_GRID_LEVEL_3_1, GC::HIDE_GRID_LEVEL_3_1);
          HandLoop(GC::CLICKABLE_LEVEL_3_1, kLeft);
          return true;
        case 2:
          Bubble(GC::FTUE_3_2);
          ContinueOn(false);
          Cells(GC::SHOW_GRID_LEVEL_3_2, GC::HIDE_GRID_LEVEL_3_2);
          HandLoop(GC::CLICKABLE_LEVEL_3_2, kUp);
          return true;
        case 3:
          Bubble(GC::FTUE_3_3);
          ContinueOn(false);
          Cells(GC::SHOW_GRID_LEVEL_3_3, GC::HIDE_GRID_LEVEL_3_3);
          HandLoop(GC::CLICKABLE_LEVEL_3_3, kRight);
          return true;
        case 4:
          Bubble(GC::FTUE_3_4);
          ContinueOn(false);
          Cells(GC::SHOW_GRID_LEVEL_3_4, GC::HIDE_GRID_LEVEL_3_4);
          HandLoop(GC::CLICKABLE_LEVEL_3_4, kDown);
          return true;
        case 5:
          Bubble(GC::FTUE_3_5);
          ContinueOn(true);
          BubbleBy(-1.5f);
          return true;
      }
      return false;
    case 4:
    case 10:
      Show(dialogHelp.Get(), false);
      // Level 10 shares just the first step of level 4: from step 1 on it stops the boss's pulse
      // and ends the lesson.
      if (level == 10 && step >= 1) {
        PartRest(goalBoss.Get());
        return false;
      }
      switch (step) {
        case 0:
          Bubble(GC::FTUE_4_1);
          Hole(goalBoss.Get(), 1.3f, 1.5f, {0, 0.7f});
          PulsePart(goalBoss.Get(), {1.2f, 1.2f, 0.5f}, restOne);
          return true;
        case 1:
          PartRest(goalBoss.Get());
          Bubble(GC::FTUE_4_2);
          // The same hole is cut again, since Btn_Continue closed it on the way here.
          Hole(goalBoss.Get(), 1.3f, 1.5f, {0, 0.7f});
          return true;
        case 2:
          Bubble(GC::FTUE_4_3);
          Hole(healthBarBoss.Get(), 3, 0.3f);
          // The bar is not noted in partRest_, so the next step has to give its rest scale, 1,
          // itself.
          LoopScaleItem(healthBarBoss.Get(), {1.15f, 1.1f, 0.5f});
          return true;
        case 3:
          StopPulse(healthBarBoss.Get(), &restOne);
          Bubble(GC::FTUE_4_4);
          ContinueOn(false);
          BubbleBy(-1);
          Cells(GC::SHOW_GRID_LEVEL_4, GC::HIDE_GRID_LEVEL_4);
          HandLoop(GC::CLICKABLE_LEVEL_4, kDown);
          return true;
        case 4:
          Bubble(GC::FTUE_4_5);
          ContinueOn(true);
          BubbleBy(1);
          return true;
      }
      return false;
    case 5:
      Show(modepopsicle.Get(), false);
      switch (step) {
        case 0:
          ContinueOn(false);
          Dialog(GC::FTUE_animated_title_honey, GC::FTUE_animated_body_honey);
          return true;
        case 1:
          Bubble(GC::FTUE_5_1);
          ContinueOn(false);
          BubbleBy(1);
          Cells(GC::SHOW_GRID_LEVEL_5_1, GC::HIDE_GRID_LEVEL_5_1);
          HandLoop(GC::CLICKABLE_LEVEL_5_1, kDown);
          return true;
        case 2:
          Bubble(GC::FTUE_5_2);
          ContinueOn(true);
          // The three cells of the row shown, none touchable.
          Cells(GC::SHOW_GRID_LEVEL_5_2, GC::HIDE_GRID_LEVEL_5_2);
          return true;
        case 3:
          Bubble(GC::FTUE_5_3);
          ContinueOn(false);
          Cells(GC::SHOW_GRID_LEVEL_5_3, GC::HIDE_GRID_LEVEL_5_3);
          HandLoop(GC::CLICKABLE_LEVEL_5_2, kLeft);
          return true;
        case 4:
          Bubble(GC::FTUE_5_4);
          ContinueOn(true);
          BubbleBy(-1);
          return true;
      }
      return false;
    case 6:
      switch (step) {
        case 0:
          // One BREAKER is given before the bar reloads its counters, so the lesson has one to
          // spend even if the player had none.
          if (InventoryManager* inv = InventoryManager::Instance.Get())
            inv->AddItem(Booster::BoosterType::BREAKER, 1);
          if (ComboController* bar = BoosterBar()) {
            bar->LoadItemCounter();
            if (!booter) booter = BreakerButton(*bar);
          }
          Show(dialogHelp.Get(), false);
          ContinueOn(false);
          Bubble(GC::FTUE_6_1);
          Hole(booter.Get(), 1, 1);
          guideBooster = true;
          return true;
        case 1:
          Bubble(GC::FTUE_6_2);
          BubbleBy(2);
          // The empty hide list leaves each shown cell touchable.
          Cells(GC::SHOW_GRID_LEVEL_6, {});
          // A nudge of 0.05 is under the 0.4 limit of HandLoop, so guideTo stays empty and the
          // guide means a tap.
          HandLoop(GC::CLICKABLE_LEVEL_6_2, kUp, 0.05f, 0.5f);
          return true;
      }
      return false;
    case 7:
      Show(modepopsicle.Get(), true);
      switch (step) {
        case 0:
          ContinueOn(false);
          Dialog(GC::FTUE_animated_title_popsicle, GC::FTUE_animated_body_popsicle);
          return true;
        case 1:
          Bubble(GC::FTUE_7_1);
          ContinueOn(true);
          Hole(bgTop.Get(), 2.5f, 1.7f);
          return true;
        case 2:
          Bubble(GC::FTUE_7_2);
          ContinueOn(true);
          BubbleAt(0, 220);
          Cells(GC::SHOW_GRID_LEVEL_7_1, GC::HIDE_GRID_LEVEL_7_1);
          return true;
        case 3:
          Bubble(GC::FTUE_7_3);
          ContinueOn(false);
          // Steps 2 to 4 each set a fixed height, 220 or -170, so they do not depend on where the
          // last one left the bubble.
          BubbleAt(0, -170);
          Cells(GC::SHOW_GRID_LEVEL_7_2, GC::HIDE_GRID_LEVEL_7_2);
          HandLoop(GC::CLICKABLE_LEVEL_7_2, kDown);
          return true;
        case 4: {
          Bubble(GC::FTUE_7_4);
          ContinueOn(true);
          BubbleAt(0, 220);
          Cells(GC::SHOW_GRID_LEVEL_7_3, GC::HIDE_GRID_LEVEL_7_3);
          return true;
        }
      }
      return false;
    case 8:
      Show(modepopsicle.Get(), false);
      switch (step) {
        case 0:
          ContinueOn(false);
          Dialog(GC::FTUE_animated_title_match5, GC::FTUE_animated_body_rainbow);
          return true;
        case 1:
          ContinueOn(false);
          Bubble(GC::FTUE_8_1);
          BubbleAt(0, -170);
          Cells(GC::SHOW_GRID_LEVEL_8_1, GC::HIDE_GRID_LEVEL_8_1);
          HandLoop(GC::CLICKABLE_LEVEL_8_1, kDown);
          return true;
        case 2:
          ContinueOn(false);
          Bubble(GC::FTUE_8_2);
          BubbleAt(0, 220);
          Cells(GC::SHOW_GRID_LEVEL_8_2, {});
          HandLoop(GC::CLICKABLE_LEVEL_8_2, kDown);
          return true;
        case 3:
          ContinueOn(true);
          Bubble(GC::FTUE_8_3);
          BubbleAt(0, 0);
          return true;
      }
      return false;
    case 12:
      Show(dialogHelp.Get(), false);
      switch (step) {
        case 0:
          Bubble(GC::FTUE_12_1);
          BubbleAt(0, 260);
          Cells(GC::SHOW_GRID_LEVEL_12_1, GC::HIDE_GRID_LEVEL_12_1);
          return true;
        case 1:
          ContinueOn(false);
          Bubble(GC::FTUE_12_2);
          BubbleAt(0, -170);
          // The same cells as in step 0 are shown, with another hide list deciding which can be
          // touched.
          Cells(GC::SHOW_GRID_LEVEL_12_1, GC::HIDE_GRID_LEVEL_12_2);
          HandLoop(GC::CLICKABLE_LEVEL_12_1, kDown);
          return true;
        case 2:
          ContinueOn(false);
          Bubble(GC::FTUE_12_3);
          Cells(GC::SHOW_GRID_LEVEL_12_3, {});
          HandLoop(GC::CLICKABLE_LEVEL_12_2, kDown);
          return true;
        case 3:
          ContinueOn(true);
          Bubble(GC::FTUE_12_4);
          BubbleAt(0, 0);
          return true;
      }
      return false;
    case 13:
      Show(dialogHelp.Get(), false);
      if (step == 0) {
        Bubble(GC::FTUE_13_1);
        Hole(bgTop.Get(), ScreenW(), 2);
        return true;
      }
      return false;
    case 14:
      // Hidden for the dialog of step 0; in the later steps Bubble turns it on again.
      Show(popupHelp.Get(), false);
      switch (step) {
        case 0:
          ContinueOn(false);
          Show(modepopsicle.Get(), true);
          Dialog(GC::FTUE_animated_title_cracker, GC::FTUE_animated_body_cracker);
          return true;
        case 1:
          Bubble(GC::FTUE_14_1);
          ContinueOn(true);
          Hole(bgTop.Get(), 2.2f, 2);
          return true;
        case 2: {
          Bubble(GC::FTUE_14_2);
          ContinueOn(true);
          nw::GameObject* juice = FirstChild(clear_Juice.Get());
          Hole(juice, 1, 1);
          PulsePart(juice, {0.65f, 0.65f, 1}, restSmaller);
          return true;
        }
        case 3: {
          Bubble(GC::FTUE_14_3);
          ContinueOn(false);
          BubbleAt(0, 220);
          // Must name the same object that step 2 pulsed, or its scale is not restored.
          PartRest(FirstChild(clear_Juice.Get()));
          Cells(GC::SHOW_GRID_LEVEL_14_1, GC::HIDE_GRID_LEVEL_14_1);
          HandLoop(GC::CLICKABLE_LEVEL_14_1, kLeft);
          return true;
        }
        case 4:
          Bubble(GC::FTUE_14_4);
          ContinueOn(true);
          BubbleAt(0, 0);
          Hole(bgTop.Get(), ScreenW(), 2);
          return true;
      }
      return false;
    case 16:
      if (step == 0) {
        Show(popupHelp.Get(), false);
        ContinueOn(false);
        Show(modepopsicle.Get(), false);
        Dialog(GC::FTUE_animated_title_muffin, GC::FTUE_animated_body_muffin);
        return true;
      }
      return false;
    case 161:
    case 181:
      if (step == 0) {
        ContinueOn(false);
        Show(modepopsicle.Get(), false);
        // Both levels share one step and differ in the dialog; 161 also turns on color_Pie.
        if (level == 161) {
          Show(color_Pie.Get(), true);
          Dialog(GC::FTUE_animated_title_colorPie, GC::FTUE_animated_body_colorPie);
        } else {
          Dialog(GC::FTUE_animated_title_colorChanger, GC::FTUE_animated_body_colorChanger);
        }
        Show(popupHelp.Get(), false);
        return true;
      }
      return false;
  }
  // Reached by levels without a case, which HelpController already turns away through HasLesson.
  return false;
}
